/*
 * Checks the colour schemes and what is painted with them. ApplyColorScheme fills the global
 * ColorPalette, and zebra rows, windows, grids and buttons then take their colours from fixed
 * entries of it. Its first argument is a mode, and in mode 1 it also hands picture files to
 * SchemePictureTarget. Palette and target are shared state, so the tests apply a scheme before
 * they compare colours.
 */
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(ColorScheme, FillsThePaletteFromTheScheme)
{
    struct Case
    {
        int scheme;
        int entry;
        QRgb rgb;
    };
    const Case cases[] = {
        { 4, 1, 0xA2C2CF },
        { 4, 31, 0x000000 },
        { 0, 1, 0xF9F0EB },
        { 0, 23, 0xAAC4C2 },
        { 1, 5, 0xC2CDEA },
        { 2, 18, 0xE8F7E5 },
        { 3, 26, 0x94EAE7 },
        { 3, 42, 0xF7F7EF },
        { 4, 0, 0xF9E9EA },
        { 2, 33, 0xFF0000 },
    };
    for (const Case &c : cases) {
        ApplyColorScheme(3, c.scheme);
        // rgb() returns the colour with its alpha byte set, so the mask removes that byte before
        // the comparison with six-digit values.
        EXPECT_EQ(ColorPalette[c.entry].rgb() & 0xFFFFFF, c.rgb) << "scheme " << c.scheme << " entry " << c.entry;
    }
}

TEST(ColorScheme, OutOfRangeSchemeKeepsThePalette)
{
    // Starts from a valid scheme, so that the palette has known contents to keep.
    ApplyColorScheme(3, 2);
    const auto before = ColorPalette;
    for (const int scheme : { 5, -1, 100 }) {
        ApplyColorScheme(1, scheme);
        EXPECT_EQ(ColorPalette, before) << scheme;
    }
}

TEST(ColorScheme, SchemeNames)
{
    EXPECT_EQ(ColorSchemeName(0), QStringLiteral("成功"));
    EXPECT_EQ(ColorSchemeName(3), QStringLiteral("海阔天空"));
    EXPECT_EQ(ColorSchemeName(4), QStringLiteral("奋斗"));
    EXPECT_EQ(ColorSchemeName(5), QString());
}

// Stands in for the window that shows the pictures and records the path given to each control
// name.
class RecordingTarget : public ISchemePictureTarget
{
public:
    void loadSchemePicture(const QString &controlName, const QString &filePath) override
    {
        loaded[controlName] = filePath;
    }
    std::map<QString, QString> loaded;
};

TEST(ColorScheme, PicturesOnlyInModeOneAndOnlyThoseThatExist)
{
    QTemporaryDir dir;
    BuildProgramPaths(dir.path());
    const QString folder = SchemePictureFolder(1);
    // Folder names count from one and schemes from zero, so scheme 1 lies in Project2.
    EXPECT_EQ(folder, ImagesDir + QStringLiteral("Project2/"));
    QDir().mkpath(folder);
    for (const auto &[file, control] : SchemePictureFiles()) {
        // One file is left out on purpose; its control, Image15, must then get no picture.
        if (file == QStringLiteral("Exit.bmp"))
            continue;
        // An empty file is enough, since the target records paths and does not read the pictures.
        QFile picture(folder + file);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    RecordingTarget target;
    // The global points at a local object, so it has to be cleared again before the test returns.
    SchemePictureTarget = &target;

    ApplyColorScheme(3, 1);
    EXPECT_TRUE(target.loaded.empty());

    ApplyColorScheme(1, 1);
    // Size and absence are checked before the lookups below, because operator[] on a map adds a
    // missing key.
    EXPECT_EQ(target.loaded.size(), SchemePictureFiles().size() - 1);
    EXPECT_EQ(target.loaded.count(QStringLiteral("Image15")), 0u);
    EXPECT_EQ(target.loaded[QStringLiteral("ImageBackGround")], folder + QStringLiteral("WallPaper.jpg"));
    EXPECT_EQ(target.loaded[QStringLiteral("Image14")], folder + QStringLiteral("YJXX.bmp"));
    SchemePictureTarget = nullptr;
}

TEST(ZebraGrid, RowColoursByRecordNumber)
{
    ApplyColorScheme(3, 4);
    struct Case
    {
        int recordNumber;
        bool selected;
        int entry;
    };
    // Odd record numbers take entry 10 and even ones, zero included, take 11. Selection overrides
    // both with entry 18.
    for (const Case c : { Case { 0, false, 11 }, Case { 1, false, 10 }, Case { 2, false, 11 }, Case { 3, false, 10 },
             Case { 2, true, 18 }, Case { 1, true, 18 } })
        EXPECT_EQ(ZebraCellColor(c.recordNumber, c.selected), ColorPalette[c.entry])
            << c.recordNumber << (c.selected ? " selected" : "");
}

TEST(ZebraGrid, DelegatePaintsRowsFromThePalette)
{
    ApplyColorScheme(3, 0);
    QStandardItemModel model(3, 1);
    QTableView grid;
    grid.setModel(&model);
    DrawGridZebra(&grid);
    auto *delegate = dynamic_cast<TZebraDelegate *>(grid.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // initStyleOption is protected in Qt's delegates; the using declaration makes it callable
    // here.
    struct Probe : TZebraDelegate
    {
        using TZebraDelegate::initStyleOption;
    };
    for (int row = 0; row < 3; ++row) {
        QStyleOptionViewItem option;
        static_cast<Probe *>(delegate)->initStyleOption(&option, model.index(row, 0));
        // Rows count from 0 and record numbers from 1, so row 0 is record 1 and takes entry 10, as
        // an odd record does.
        EXPECT_EQ(option.backgroundBrush.color(), ColorPalette[row % 2 == 0 ? 10 : 11]) << row;
    }
}

TEST(WindowColors, LargeWindowsAndDialogsTakeTheirEntries)
{
    ApplyColorScheme(3, 4);
    struct Case
    {
        WindowFamily family;
        int back;
        int gridBack;
        int buttonRest;
    };
    for (const Case c : { Case { WindowFamily::Large, 1, 12, 3 }, Case { WindowFamily::Dialog, 2, 16, 6 } }) {
        QDialog window;
        // Both controls are children of the window, which is how ApplyWindowColors can reach them
        // and what deletes them at the end of the round.
        auto *grid = new QTableView(&window);
        auto *button = new TKvPanel(QStringLiteral("确定(&O)"), &window);
        ApplyWindowColors(&window, c.family);
        EXPECT_EQ(window.palette().color(QPalette::Window), ColorPalette[c.back]);
        EXPECT_EQ(window.palette().color(QPalette::Base), ColorPalette[27]);
        // The grid has a background of its own, entry 12 or 16, and must not simply inherit the
        // window's entry 27.
        EXPECT_EQ(grid->palette().color(QPalette::Base), ColorPalette[c.gridBack]);
        EXPECT_EQ(button->faceColor(), ColorPalette[c.buttonRest]);
    }
}

} // namespace
