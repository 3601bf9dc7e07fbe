/*
 * Shows the colour schemes, event sounds and function switches on three pages and carries them
 * between the widgets and the stored settings. LoadParams() copies the globals ColorSchemeIndex,
 * SoundFlag and SoundType into widgets that the page builders must have created first. A colour
 * choice is applied as a preview but leaves ColorSchemeIndex alone, so done() can return to the
 * old scheme. A toggled switch goes to the account set at once, and the grid is then read again.
 * SaveParams(), called from done(), moves the widget values into the globals and the workstation
 * settings.
 */
#include "admin/UntSetParam.h"

#include "admin/RightsTree.h"
#include "admin/TickGrid.h"
#include "admin/WorkstationSettings.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmSetParam *FrmSetParam = nullptr;

namespace {

// Checked when a switch is toggled and again in done() before colours and sounds are saved.
constexpr int ParamsMenuNo = 1107;
constexpr int SwitchTickColumn = 0;

// The position in this list is what SoundType holds and what SoundFileOf() receives, so reordering
// the names would put another label on a stored choice.
const QStringList &soundNames()
{
    static const QStringList names = { QStringLiteral("启动"), QStringLiteral("打字"), QStringLiteral("扔东西"),
        QStringLiteral("照相机"), QStringLiteral("波浪"), QStringLiteral("提款机"), QStringLiteral("游戏"),
        QStringLiteral("叫声"), QStringLiteral("钢琴"), QStringLiteral("关闭") };
    return names;
}

} // namespace

TFrmSetParam::TFrmSetParam(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSetParam"), QStringLiteral("系统参数"), QStringLiteral("  系统参数设置  "), true, parent)
{
    Pages = new QTabWidget(this);
    Pages->addTab(buildColorPage(), QStringLiteral("界面风格(&C)"));
    Pages->addTab(buildSoundPage(), QStringLiteral("声音效果(&S)"));
    Pages->addTab(buildSwitchPage(), QStringLiteral("业务重组(&G)"));
    // Connected after the pages are added, because QTabWidget emits currentChanged for the first
    // tab and the sound would play while the window is being built.
    connect(Pages, &QTabWidget::currentChanged, this, [] { PlayActionSound(4); });
    body()->addWidget(Pages);
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    PanHelp = addButton(QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    connect(PanOk, &TKvPanel::clicked, this, &QDialog::accept);
    connect(PanCancel, &TKvPanel::clicked, this, &QDialog::reject);
    connect(PanHelp, &TKvPanel::clicked, this, [] { HelpContext(704); });
    LoadParams();
}

QWidget *TFrmSetParam::buildColorPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    ComboBoxColor = new QComboBox(page);
    ComboBoxColor->setObjectName(QStringLiteral("ComboBoxColor"));
    // Items are added in scheme order, so the combo box index is the scheme number itself.
    for (int scheme = 0; scheme < ColorSchemeCount; ++scheme)
        ComboBoxColor->addItem(ColorSchemeName(scheme));
    top->addWidget(new QLabel(QStringLiteral("界面风格"), page));
    top->addWidget(ComboBoxColor);
    top->addStretch();
    layout->addLayout(top);
    // What a window looks like in the chosen scheme.
    SampleArea = new QWidget(page);
    auto *sample = new QGridLayout(SampleArea);
    auto *title = new QLabel(QStringLiteral("示例窗口"), SampleArea);
    sample->addWidget(title, 0, 0, 1, 4);
    const QString labels[]
        = { QStringLiteral("货品名称"), QStringLiteral("单位名称"), QStringLiteral("日期"), QStringLiteral("数量") };
    const QString values[] = { QStringLiteral("板蓝根颗粒"), QStringLiteral("康泰医药公司"),
        QStringLiteral("2024-03-05"), QStringLiteral("120.00") };
    // Two label and field pairs share a row. For i = 3 the row is 1 + 3 / 2 = 2, the label goes in
    // column 2 and the field in column 3.
    for (int i = 0; i < 4; ++i) {
        sample->addWidget(new QLabel(labels[i], SampleArea), 1 + i / 2, (i % 2) * 2);
        sample->addWidget(new QLineEdit(values[i], SampleArea), 1 + i / 2, (i % 2) * 2 + 1);
    }
    sample->addWidget(new TKvPanel(QStringLiteral("确定"), SampleArea), 3, 1);
    sample->addWidget(new TKvPanel(QStringLiteral("退出"), SampleArea), 3, 3);
    auto *grid = new QTableWidget(3, 3, SampleArea);
    grid->setHorizontalHeaderLabels({ QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("数量") });
    DrawGridZebra(grid);
    sample->addWidget(grid, 4, 0, 1, 4);
    layout->addWidget(SampleArea);
    // The first addItem() on an empty combo box moves its index to 0; connecting only now keeps
    // that from applying scheme 0 to the program.
    connect(ComboBoxColor, &QComboBox::currentIndexChanged, this, &TFrmSetParam::ComboBoxColorChange);
    return page;
}

QWidget *TFrmSetParam::buildSoundPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    const QString events[] = { QStringLiteral("系统启动"), QStringLiteral("点击按钮"), QStringLiteral("点击菜单"),
        QStringLiteral("切换页面"), QStringLiteral("提示信息"), QStringLiteral("系统退出") };
    for (int i = 0; i < 6; ++i) {
        SoundBox[i] = new QCheckBox(events[i], page);
        SoundBox[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        SoundList[i] = new QComboBox(page);
        SoundList[i]->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        SoundList[i]->addItems(soundNames());
        SoundTest[i] = new QToolButton(page);
        SoundTest[i]->setText(QStringLiteral("试听"));
        grid->addWidget(SoundBox[i], i, 0);
        grid->addWidget(SoundList[i], i, 1);
        grid->addWidget(SoundTest[i], i, 2);
        // The lambda keeps the pointer to this row's list, so the test button plays the sound
        // selected there at that moment, saved or not.
        QComboBox *list = SoundList[i];
        connect(
            SoundTest[i], &QToolButton::clicked, this, [list] { PlaySoundFile(SoundFileOf(list->currentIndex())); });
    }
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *TFrmSetParam::buildSwitchPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DBGridReGroup = CreateTickGrid(
        page, QStringLiteral("DBGridReGroup"), { QStringLiteral("允许(Y/N)"), QStringLiteral("项目名称") });
    DBGridReGroup->setColumnWidth(SwitchTickColumn, 80);
    layout->addWidget(DBGridReGroup);
    OnTickToggle(DBGridReGroup, SwitchTickColumn, [this](int row) { DBGridReGroupDblClick(row); });
    return page;
}

void TFrmSetParam::LoadParams()
{
    // Signals are held back because setting the index would otherwise run the preview and repaint
    // the main window during loading.
    ComboBoxColor->blockSignals(true);
    ComboBoxColor->setCurrentIndex(qBound(0, ColorSchemeIndex, ColorSchemeCount - 1));
    ComboBoxColor->blockSignals(false);
    for (int i = 0; i < 6; ++i) {
        // SoundFlag and SoundType keep event n in slot n, so widget 0 reads slot 1 and widget 5
        // reads slot 6. A sound number outside the list goes to the nearer end.
        SoundBox[i]->setChecked(SoundFlag[i + 1]);
        SoundList[i]->setCurrentIndex(qBound(0, SoundType[i + 1], int(soundNames().size()) - 1));
    }
    LoadSwitches();
}

// Rebuilds the grid and fills m_codes and m_modifiable in the same pass, so that one row number
// indexes all three.
void TFrmSetParam::LoadSwitches()
{
    // Remembered before the rows are replaced, so the operator stays on the same line after a
    // toggle.
    const int keep = DBGridReGroup->currentRow();
    const auto rows
        = DM->accountSet().select(QStringLiteral("SELECT ItemCode, ItemName, UseFlag, ModifyFlag FROM ReGroup "
                                                 "WHERE Flag = 1 AND (Flag2 = 0 OR Flag2 = 1) "
                                                 "ORDER BY ItemCode"));
    m_codes.clear();
    m_modifiable.clear();
    DBGridReGroup->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        // Trimmed because the length of the code decides the row colour below; trailing blanks
        // would make a two-character code look longer.
        const QString code = rows[i].value(0).toString().trimmed();
        const bool modifiable = rows[i].value(3).toInt() != 0;
        m_codes << code;
        m_modifiable << modifiable;
        SetTickCell(DBGridReGroup, i, SwitchTickColumn, rows[i].value(2).toInt() != 0);
        SetTextCell(DBGridReGroup, i, 1, TreeItemText(code, rows[i].value(1).toString()));
        // The order of the tests matters: a two-character code gets its own colour even when it
        // cannot be changed, and a four-character code gets the third colour only when it can.
        if (code.size() == 2)
            PaintGridRow(DBGridReGroup, i, QColor(231, 222, 214));
        else if (!modifiable)
            PaintGridRow(DBGridReGroup, i, QColor(227, 227, 227));
        else if (code.size() == 4)
            PaintGridRow(DBGridReGroup, i, QColor(247, 247, 239));
    }
    if (keep >= 0 && keep < DBGridReGroup->rowCount())
        DBGridReGroup->setCurrentCell(keep, SwitchTickColumn);
}

QString TFrmSetParam::ItemCodeAt(int row) const
{
    return row >= 0 && row < m_codes.size() ? m_codes.at(row) : QString();
}

void TFrmSetParam::DBGridReGroupDblClick(int row)
{
    // The empty-code test comes first because it also rejects a row outside the list, for which
    // m_modifiable.at() would be out of range.
    if (ItemCodeAt(row).isEmpty() || !m_modifiable.at(row) || !RequireRight(ParamsMenuNo))
        return;
    SwitchTreeNode(DM->accountSet(), TreeScope::systemSwitches(), ItemCodeAt(row));
    // LoadSwitches() keeps the current row, so the toggled row is made current before the reload.
    DBGridReGroup->setCurrentCell(row, SwitchTickColumn);
    LoadSwitches();
}

void TFrmSetParam::ComboBoxColorChange()
{
    PreviewColorScheme(ComboBoxColor->currentIndex());
}

void TFrmSetParam::PreviewColorScheme(int scheme)
{
    ApplyColorScheme(1, scheme);
    ApplyWindowColors(this, WindowFamily::Large);
    if (FrmMain)
        FrmMain->PaintPalette();
}

// Copies each choice into its global as well as into the workstation settings, so the running
// program uses it without a restart.
void TFrmSetParam::SaveParams()
{
    ColorSchemeIndex = ComboBoxColor->currentIndex();
    ApplyColorScheme(1, ColorSchemeIndex);
    WriteWorkstationSettings(
        QStringLiteral("SetColor"), { { QStringLiteral("ProjectFlag"), QString::number(ColorSchemeIndex) } });
    QList<QPair<QString, QString>> sounds;
    // For event 1, SoundBox[0] and SoundList[0] are written under SoundFlag1 and SoundType1, with
    // the flag as 1 or 0.
    for (int event = 1; event <= 6; ++event) {
        SoundFlag[event] = SoundBox[event - 1]->isChecked();
        SoundType[event] = SoundList[event - 1]->currentIndex();
        sounds.append(
            { QStringLiteral("SoundFlag%1").arg(event), SoundFlag[event] ? QStringLiteral("1") : QStringLiteral("0") });
        sounds.append({ QStringLiteral("SoundType%1").arg(event), QString::number(SoundType[event]) });
    }
    WriteWorkstationSettings(QStringLiteral("SetSound"), sounds);
}

// QDialog leads accept(), reject() and the title bar's close button here, so colours and sounds
// are settled in this one place.
void TFrmSetParam::done(int result)
{
    // The switches hold for the menus and every operator's rights however
    // the window is left.
    ApplyMenuGroups();
    ApplyUserRange(CurrentUserCode);
    // Without the right, OK ends like leaving: the scheme in ColorSchemeIndex replaces the
    // previewed one and the sound choices are dropped.
    if (result == QDialog::Accepted && MenuCommandAllowed(ParamsMenuNo))
        SaveParams();
    else
        ApplyColorScheme(1, ColorSchemeIndex);
    // The main window may still show the preview, so it is repainted after the final scheme is
    // applied.
    if (FrmMain)
        FrmMain->PaintPalette();
    TAdminWindow::done(result);
}
