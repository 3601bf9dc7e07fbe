#pragma once

// The colour table every window takes its colours from, filled from one of
// five schemes: 0 "成功", 1 "喜悦", 2 "竞争", 3 "海阔天空", 4 "奋斗".

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAbstractItemView;
class QWidget;

inline constexpr int ColorCount = 43;
inline constexpr int ColorSchemeCount = 5;

extern std::array<QColor, ColorCount> ColorPalette;

QString ColorSchemeName(int scheme);

// The main window implements this to take the pictures of a scheme.
class ISchemePictureTarget
{
public:
    virtual ~ISchemePictureTarget() = default;
    virtual void loadSchemePicture(const QString &controlName, const QString &filePath) = 0;
};
extern ISchemePictureTarget *SchemePictureTarget;

// Picture files of a scheme folder and the main-window control each fills.
const std::vector<std::pair<QString, QString>> &SchemePictureFiles();
// "Images/Project<n+1>/" below the program folder.
QString SchemePictureFolder(int scheme);

// Sets all colours of the palette to the scheme's; mode 1 first hands the
// scheme's existing pictures to SchemePictureTarget. A scheme outside 0..4
// changes nothing.
void ApplyColorScheme(int mode, int scheme);

// The two families of windows colour themselves by different entries.
enum class WindowFamily { Large, Dialog };

// The colouring a window does when shown: background, text, entry fields,
// grids and the buttons of the family.
void ApplyWindowColors(QWidget *window, WindowFamily family);

// Row colour of a zebra grid: the selected cell entry 18, odd record numbers
// (counted from 1) entry 10, even ones and an empty grid entry 11.
QColor ZebraCellColor(int recordNumber, bool selected);

// The cell painter of zebra grids.
class TZebraDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A row's own text colour, selected or not (such as the red of a
    // reversed bill); an invalid colour keeps the normal text.
    std::function<QColor(int row)> rowTextColor;
    // The selected cell keeps the normal text instead of the row's colour.
    bool plainWhenSelected = false;
    // A cell's picture, drawn centred in place of its text; a null icon
    // leaves the cell as it is.
    std::function<QIcon(const QModelIndex &index)> cellPicture;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Gives the grid alternating row colours from the palette.
void DrawGridZebra(QAbstractItemView *grid);

// The check mark of a picked or flagged grid cell.
QIcon CheckMarkPicture();
