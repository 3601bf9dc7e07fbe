/*
 * Holds the colours of the five schemes and puts them on windows, grids and cells.
 * ApplyColorScheme copies one column of the table into ColorPalette, and the painting helpers read
 * their colours from there by entry number. ApplyWindowColors copies colours into widget palettes,
 * so a window has to be run through it again after a scheme change, while the zebra delegate looks
 * them up whenever a cell is prepared for painting.
 */
#include "core/UntColor.h"

#include "core/GlobalSettings.h"
#include "core/KvPanel.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTableView>
#include <QTreeView>

// Null until a window offers itself for the pictures; ApplyColorScheme then changes colours only.
// Just null is tested, so the pointer has to be cleared before its target is destroyed.
ISchemePictureTarget *SchemePictureTarget = nullptr;

namespace {

// RRGGBB of every entry under schemes 0 to 4.
constexpr unsigned SchemeColors[ColorCount][ColorSchemeCount] = {
    { 0xF9F0EB, 0xFAECEC, 0xF8F1E1, 0xF5F8FD, 0xF9E9EA }, // 0
    { 0xF9F0EB, 0xFAECEC, 0xF8F1E1, 0xF5F8FD, 0xA2C2CF }, // 1
    { 0xF7ECE6, 0xF0D8D8, 0xF9FBEE, 0xF9F2E2, 0xA9D6E7 }, // 2
    { 0xDDD9CD, 0xF0D8D8, 0xFDFAFA, 0xF3DCB0, 0x9FCADB }, // 3
    { 0xE9E5D9, 0xFAF1F1, 0xEFDDDD, 0xF8F0E0, 0xA9D6E7 }, // 4
    { 0xCAACAC, 0xC2CDEA, 0xE8F7E5, 0xC8B38B, 0xBEE3F1 }, // 5
    { 0xDDD9CD, 0xCFDEE5, 0xDCE4F7, 0xDDE8FC, 0x7FB1C6 }, // 6
    { 0xE7E3D7, 0xD4E6F2, 0xE7EDFD, 0xE7EFFC, 0x8FC2D7 }, // 7
    { 0xCBC7BB, 0xB0C2CE, 0xC9D1E4, 0xC4CFE3, 0xC2DDE7 }, // 8
    { 0xE9E5D9, 0xF0D8D8, 0xE9EDF8, 0xF3DCB0, 0xB3D1DC }, // 9
    { 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xD9F2FC }, // 10
    { 0xF7F7EF, 0xF4F7F8, 0xF9FBEF, 0xF9F1E2, 0xE7F7FE }, // 11
    { 0xFFFEF9, 0xFBFEFC, 0xFBFEFC, 0xFBFEFC, 0xABD1E1 }, // 12
    { 0xDDD9CD, 0xE6EBEF, 0xE9F7E6, 0xDDE8FC, 0x7FB1C6 }, // 13
    { 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xFFFEF9 }, // 14
    { 0xFCFCF4, 0xFBF1F2, 0xF2FCF1, 0xE8F0FC, 0xCCE9F3 }, // 15
    { 0xF7F8FA, 0xF7F8FA, 0xF7F8FA, 0xF7F8FA, 0xF7F8FA }, // 16
    { 0xFEF0C3, 0xBCC7E3, 0xE3E7CE, 0xF3DCB0, 0x9FC3D1 }, // 17
    { 0xFFF0C2, 0xDEE6EB, 0xE8F7E5, 0x9FA9F7, 0x93CFE8 }, // 18
    { 0xF7F7EF, 0xE5EBEF, 0xE8F7E5, 0xDCE8FB, 0xB6D3DE }, // 19
    { 0xDDD9CD, 0xDDD9CD, 0xDDD9CD, 0xDDD9CD, 0xDDD9CD }, // 20
    { 0x808080, 0x808080, 0x808080, 0x808080, 0x808080 }, // 21
    { 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xA2C2CF }, // 22
    { 0xAAC4C2, 0x9EB4C5, 0x87ADA7, 0xAB90BE, 0x3C91B5 }, // 23
    { 0xDDD9CD, 0xD8F0B3, 0xE5BAA4, 0xFA8EBF, 0x4692B2 }, // 24
    { 0xE9E5D9, 0xF0C9B3, 0xACE5A4, 0xFAA58E, 0x54A2C3 }, // 25
    { 0xCAACAC, 0x62B7EE, 0xB7BAEB, 0x94EAE7, 0xA9D6E7 }, // 26
    { 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xFFFEF9, 0xFFFEF9 }, // 27
    { 0xF9F0EB, 0xFAECEC, 0xF8F1E1, 0xF5F8FD, 0xA2C2CF }, // 28
    { 0xE9E5D9, 0xF6E8E8, 0xE9EDF8, 0xFFFFFF, 0xD9F2FC }, // 29
    { 0x000000, 0x000000, 0x000000, 0x000000, 0x000000 }, // 30
    { 0x000000, 0x000000, 0x000000, 0x000000, 0x000000 }, // 31
    { 0x808080, 0x808080, 0x808080, 0x808080, 0x808080 }, // 32
    { 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000 }, // 33
    { 0xB9B973, 0xB9B973, 0xB9B973, 0xB9B973, 0xB9B973 }, // 34
    { 0xE7DED6, 0xE7DED6, 0xE7DED6, 0xE7DED6, 0xE7DED6 }, // 35
    { 0xF7F7EF, 0xF7F7EF, 0xF7F7EF, 0xF7F7EF, 0xF7F7EF }, // 36
    { 0x191919, 0x191919, 0x191919, 0x191919, 0x191919 }, // 37
    { 0x646464, 0x646464, 0x646464, 0x646464, 0x646464 }, // 38
    { 0x800000, 0x800000, 0x800000, 0x800000, 0x800000 }, // 39
    { 0xB9C995, 0xB9C995, 0xB9C995, 0xB9C995, 0xB9C995 }, // 40
    { 0xC3BFB3, 0xC3BFB3, 0xC3BFB3, 0xC3BFB3, 0xC3BFB3 }, // 41
    { 0xF7F7EF, 0xF7F7EF, 0xF7F7EF, 0xF7F7EF, 0xF7F7EF }, // 42
};

// Windows made before the start-up applies a scheme still get colours.
std::array<QColor, ColorCount> schemeColors(int scheme)
{
    // Takes one column of the table: entry 1 under scheme 4 is 0xA2C2CF. The scheme is used as an
    // index unchecked, so callers must pass 0 to 4.
    std::array<QColor, ColorCount> colors;
    for (int entry = 0; entry < ColorCount; ++entry)
        colors[entry] = QColor::fromRgb(SchemeColors[entry][scheme]);
    return colors;
}

// Row numbers of SchemeColors, unscoped so that they can index ColorPalette directly. Other files
// use the same numbers as plain literals, so moving a row means changing those too.
enum Entry {
    LargeBack = 1,
    DialogBack = 2,
    LargeGridFixed = 9,
    LargeGridBack = 12,
    DialogGridFixed = 13,
    DialogGridBack = 16,
    SelectedCell = 18,
    OddRow = 10,
    EvenRow = 11,
    EntryField = 27,
    NormalText = 31,
};

} // namespace

// Filled during static initialisation. A static object in another source file may be built earlier
// and must not read it.
std::array<QColor, ColorCount> ColorPalette = schemeColors(0);

// A number outside 0 to 4 gives an empty name.
QString ColorSchemeName(int scheme)
{
    static const QStringList names { QStringLiteral("成功"), QStringLiteral("喜悦"), QStringLiteral("竞争"),
        QStringLiteral("海阔天空"), QStringLiteral("奋斗") };
    return scheme >= 0 && scheme < names.size() ? names.at(scheme) : QString();
}

// Pairs of file name and control name. The file is looked up in the scheme's folder, and the
// control name tells the target where the picture goes.
const std::vector<std::pair<QString, QString>> &SchemePictureFiles()
{
    static const std::vector<std::pair<QString, QString>> files {
        { QStringLiteral("WallPaper.jpg"), QStringLiteral("ImageBackGround") },
        { QStringLiteral("Arrow.bmp"), QStringLiteral("ImgArrow") },
        { QStringLiteral("JHYW.bmp"), QStringLiteral("Image3") },
        { QStringLiteral("XHYW.bmp"), QStringLiteral("Image4") },
        { QStringLiteral("KCYW.bmp"), QStringLiteral("Image5") },
        { QStringLiteral("QTYW.bmp"), QStringLiteral("Image6") },
        { QStringLiteral("GGGL.bmp"), QStringLiteral("Image7") },
        { QStringLiteral("CWGL.bmp"), QStringLiteral("Image8") },
        { QStringLiteral("XTGL.bmp"), QStringLiteral("Image9") },
        { QStringLiteral("JYLC.bmp"), QStringLiteral("Image10") },
        { QStringLiteral("KCZK.bmp"), QStringLiteral("Image11") },
        { QStringLiteral("WLFX.bmp"), QStringLiteral("Image12") },
        { QStringLiteral("ZJLL.bmp"), QStringLiteral("Image13") },
        { QStringLiteral("YJXX.bmp"), QStringLiteral("Image14") },
        { QStringLiteral("Exit.bmp"), QStringLiteral("Image15") },
    };
    return files;
}

QString SchemePictureFolder(int scheme)
{
    // Folders count from 1: scheme 0 reads "Project1/", scheme 4 "Project5/". ImagesDir is joined
    // as it stands, so it has to end with a slash.
    return ImagesDir + QStringLiteral("Project%1/").arg(scheme + 1);
}

// Mode 1 loads the pictures as well; any other mode changes the colours alone. An unknown scheme
// changes nothing.
void ApplyColorScheme(int mode, int scheme)
{
    if (scheme < 0 || scheme >= ColorSchemeCount)
        return;
    if (mode == 1 && SchemePictureTarget) {
        const QString folder = SchemePictureFolder(scheme);
        for (const auto &[file, control] : SchemePictureFiles()) {
            const QString path = folder + file;
            // A file missing from the folder is passed over, and its control keeps the picture it
            // had.
            if (QFileInfo::exists(path))
                SchemePictureTarget->loadSchemePicture(control, path);
        }
    }
    // Comes after the pictures, so a target that reads ColorPalette while loading still sees the
    // previous scheme.
    ColorPalette = schemeColors(scheme);
}

// Sets the window's own palette first, which children without colours of their own inherit, then
// treats grids and buttons one by one. The family picks between two sets of background entries;
// text, entry field and selection colours are common to both.
void ApplyWindowColors(QWidget *window, WindowFamily family)
{
    const bool dialog = family == WindowFamily::Dialog;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ColorPalette[dialog ? DialogBack : LargeBack]);
    palette.setColor(QPalette::WindowText, ColorPalette[NormalText]);
    palette.setColor(QPalette::Text, ColorPalette[NormalText]);
    palette.setColor(QPalette::Base, ColorPalette[EntryField]);
    window->setPalette(palette);
    // Without this a child widget used as window would not paint its Window colour.
    window->setAutoFillBackground(true);

    // The search goes through all levels. Grids need their own Base, or they would inherit the
    // entry field colour set above.
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        QPalette gridPalette = grid->palette();
        gridPalette.setColor(QPalette::Base, ColorPalette[dialog ? DialogGridBack : LargeGridBack]);
        gridPalette.setColor(QPalette::Highlight, ColorPalette[SelectedCell]);
        // Selected text keeps the normal text colour, since the highlight is one of the scheme's
        // own colours.
        gridPalette.setColor(QPalette::HighlightedText, ColorPalette[NormalText]);
        grid->setPalette(gridPalette);
        const QColor fixed = ColorPalette[dialog ? DialogGridFixed : LargeGridFixed];
        // Colours both Button and Window, so the header changes whichever of the two the style
        // paints it with. The header's other palette entries are kept.
        auto colourHeader = [&](QHeaderView *header) {
            if (!header)
                return;
            QPalette headerPalette = header->palette();
            headerPalette.setColor(QPalette::Button, fixed);
            headerPalette.setColor(QPalette::Window, fixed);
            header->setPalette(headerPalette);
        };
        // Only tables and trees have headers to colour; a plain list such as the account sets gets
        // just the grid colours.
        if (auto *table = qobject_cast<QTableView *>(grid)) {
            colourHeader(table->horizontalHeader());
            colourHeader(table->verticalHeader());
        } else if (auto *tree = qobject_cast<QTreeView *>(grid)) {
            colourHeader(tree->header());
        }
    }
    for (TKvPanel *button : window->findChildren<TKvPanel *>())
        button->setColorFamily(family);
}

// Record numbers count from 1. Records 1 and 3 get entry 10, record 2 gets entry 11, and 0 or a
// negative number falls to entry 11. Selection goes before both.
QColor ZebraCellColor(int recordNumber, bool selected)
{
    if (selected)
        return ColorPalette[SelectedCell];
    return ColorPalette[recordNumber >= 1 && recordNumber % 2 == 1 ? OddRow : EvenRow];
}

void TZebraDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Has to run first: it fills the option from the model, and the lines below replace parts of
    // that.
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    // Rows count from 0 and records from 1, so the top row is odd. This replaces any background
    // the model supplies.
    option->backgroundBrush = ZebraCellColor(index.row() + 1, selected);
    option->palette.setColor(QPalette::Text, ColorPalette[NormalText]);
    option->palette.setColor(QPalette::HighlightedText, ColorPalette[NormalText]);
    option->palette.setColor(QPalette::Highlight, ColorPalette[SelectedCell]);
    // Optional hook: an invalid colour leaves the row's text normal. A valid one also applies to
    // the selected row unless plainWhenSelected is set.
    if (rowTextColor) {
        const QColor text = rowTextColor(index.row());
        if (text.isValid()) {
            option->palette.setColor(QPalette::Text, text);
            if (!plainWhenSelected)
                option->palette.setColor(QPalette::HighlightedText, text);
        }
    }
    if (cellPicture) {
        const QIcon picture = cellPicture(index);
        // A null picture leaves the cell with its text; any other takes the text's place.
        if (!picture.isNull()) {
            option->icon = picture;
            // The style draws the icon only with this flag set.
            option->features |= QStyleOptionViewItem::HasDecoration;
            // The picture's first available size, 14 by 14 for CheckMarkPicture; an icon that
            // lists none keeps the size already in the option.
            option->decorationSize = picture.availableSizes().value(0, option->decorationSize);
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->text.clear();
        }
    }
}

void DrawGridZebra(QAbstractItemView *grid)
{
    // The view does not take ownership of a delegate, so the grid is also made its parent and
    // frees it. A second call leaves the earlier delegate alive until then.
    grid->setItemDelegate(new TZebraDelegate(grid));
}

QIcon CheckMarkPicture()
{
    // Drawn on the first call and shared afterwards. A QPixmap needs the running application
    // object, so the first call must not come before that exists.
    static const QIcon mark = [] {
        QPixmap tick(14, 14);
        tick.fill(Qt::transparent);
        QPainter painter(&tick);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({ QPointF(2.5, 7.5), QPointF(5.5, 10.5), QPointF(11.5, 3.5) }));
        // Ends the painting before the pixmap is handed to the icon.
        painter.end();
        return QIcon(tick);
    }();
    return mark;
}
