// The switches, periods and code-level pages of the basic settings: each
// change is written when it is made.

#include "admin/UntSetSys.h"

#include "admin/AdminRefusal.h"
#include "admin/SystemSettings.h"
#include "admin/TickGrid.h"
#include "core/AccountSetPeriods.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int SettingsMenuNo = 1108;
// Column 0 carries the switch's name and, hidden behind it, its Id.
constexpr int SwitchTickColumn = 1;

} // namespace

QWidget *TFrmSetSys::buildSwitchesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DBGrid1
        = CreateTickGrid(page, QStringLiteral("DBGrid1"), { QStringLiteral("配置名称"), QStringLiteral("允许(Y/N)") });
    DBGrid1->setColumnWidth(0, 420);
    layout->addWidget(DBGrid1);
    OnTickToggle(DBGrid1, SwitchTickColumn, [this](int row) { DBGrid1DblClick(row); });
    return page;
}

// Refills the whole grid from SysCon, for the first showing as well as after a toggle.
void TFrmSetSys::LoadSwitches()
{
    // Taken before the refill, so that the user's row can be made current again; it is -1 when no
    // row was current, and then none is selected.
    const int keep = DBGrid1->currentRow();
    // The fixed order by Id lets a kept row number still mean the same switch after a reload, as
    // long as no record came or went.
    const auto rows = DM->accountSet().select(QStringLiteral("SELECT Id, Name, State FROM SysCon ORDER BY Id"));
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SetTextCell(DBGrid1, i, 0, rows[i].value(1).toString());
        // The Id travels with the row so that DBGrid1DblClick can find the record. The text cell
        // has to be set first, because item() returns null for a cell without an item.
        DBGrid1->item(i, 0)->setData(Qt::UserRole, rows[i].value(0).toInt());
        // Any State other than 0 shows as ticked; a null one converts to 0 and shows as unticked.
        SetTickCell(DBGrid1, i, SwitchTickColumn, rows[i].value(2).toInt() != 0);
    }
    if (keep >= 0 && keep < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(keep, SwitchTickColumn);
}

void TFrmSetSys::DBGrid1DblClick(int row)
{
    // The right is asked for last, so a row outside the grid ends the call without a check of
    // rights.
    if (row < 0 || row >= DBGrid1->rowCount() || !RequireRight(SettingsMenuNo))
        return;
    ToggleSwitch(DM->accountSet(), DBGrid1->item(row, 0)->data(Qt::UserRole).toInt());
    // LoadSwitches keeps the row that is current when it starts, so the toggled row is made
    // current before the reload.
    DBGrid1->setCurrentCell(row, SwitchTickColumn);
    LoadSwitches();
}

QWidget *TFrmSetSys::buildPeriodsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    EdtYear = new QSpinBox(page);
    EdtYear->setObjectName(QStringLiteral("EdtYear"));
    // The range lifts the box from its initial 0 to 1000. The signal is connected further down, so
    // building the page reads no periods.
    EdtYear->setRange(1000, 3000);
    EdtYear->setGroupSeparatorShown(false);
    LabPeriodCount = new QLabel(page);
    PanSetPeriod = new TKvPanel(QStringLiteral("设置期间"), page);
    PanSetPeriod->setObjectName(QStringLiteral("PanSetPeriod"));
    top->addWidget(new QLabel(QStringLiteral("会计年度"), page));
    top->addWidget(EdtYear);
    top->addWidget(new QLabel(QStringLiteral("期间数"), page));
    top->addWidget(LabPeriodCount);
    top->addStretch();
    top->addWidget(PanSetPeriod);
    layout->addLayout(top);
    DBGrid2 = CreateTickGrid(page, QStringLiteral("DBGrid2"),
        { QStringLiteral("期间数"), QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("状态") });
    layout->addWidget(DBGrid2);
    connect(EdtYear, &QSpinBox::valueChanged, this, &TFrmSetSys::EdtYearChange);
    connect(PanSetPeriod, &TKvPanel::clicked, this, &TFrmSetSys::PanSetPeriodClick);
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, &TFrmSetSys::DBGrid2DblClick);
    return page;
}

// Shows the stored periods of the chosen year; a year without any empties the grid and shows the
// count 0. The write handlers call it directly, because the spin box sends no signal while its
// value stays the same.
void TFrmSetSys::EdtYearChange()
{
    const auto periods = ReadYearPeriods(DM->accountSet(), EdtYear->value());
    DBGrid2->setRowCount(int(periods.size()));
    for (int i = 0; i < int(periods.size()); ++i) {
        SetTextCell(DBGrid2, i, 0, QString::number(periods[i].number));
        SetTextCell(DBGrid2, i, 1, periods[i].firstDate);
        SetTextCell(DBGrid2, i, 2, periods[i].endDate);
        SetTickCell(DBGrid2, i, 3, periods[i].state);
    }
    LabPeriodCount->setText(QString::number(periods.size()));
}

void TFrmSetSys::PanSetPeriodClick()
{
    // The sound comes before the check of rights, so a refused click is heard too.
    PlayActionSound(2);
    if (!RequireRight(SettingsMenuNo))
        return;
    CreateYearPeriods(DM->accountSet(), QString::number(EdtYear->value()));
    EdtYearChange();
}

void TFrmSetSys::DBGrid2DblClick(int row, int column)
{
    // Double clicks on the number or state column end here before any right is asked for.
    if ((column != 1 && column != 2) || row < 0 || !RequireRight(SettingsMenuNo))
        return;
    // Stays empty unless SelectDate fills it, and an empty result leaves the stored date alone.
    QString picked;
    SelectDate(DBGrid2->item(row, column)->text(), picked);
    if (picked.isEmpty())
        return;
    // The period's number is read from the grid rather than derived from the row. A double click
    // on the end date of the row showing 3 passes 3 and true; on its start date, 3 and false.
    SetPeriodDate(DM->accountSet(), EdtYear->value(), DBGrid2->item(row, 0)->text().toInt(), column == 2, picked);
    EdtYearChange();
}

QWidget *TFrmSetSys::buildLevelsPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    ComboBox3 = new QComboBox(page);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The order is binding: the index goes as the file number to ReadCodeLevels,
    // CodedFileHasRecords and SaveCodeLevels. A new entry in the middle would shift the files
    // after it.
    ComboBox3->addItems(
        { QStringLiteral("货品"), QStringLiteral("科目"), QStringLiteral("单位"), QStringLiteral("仓库") });
    EdtLevel = new QSpinBox(page);
    EdtLevel->setObjectName(QStringLiteral("EdtLevel"));
    // The upper limit matches the six EdtLen fields and the loops over them.
    EdtLevel->setRange(1, 6);
    grid->addWidget(new QLabel(QStringLiteral("编码档案"), page), 0, 0);
    grid->addWidget(ComboBox3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("级数"), page), 0, 2);
    grid->addWidget(EdtLevel, 0, 3);
    static const QString names[] = { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六") };
    for (int i = 0; i < 6; ++i) {
        EdtLen[i] = new QLineEdit(page);
        EdtLen[i]->setObjectName(QStringLiteral("EdtLen%1").arg(i + 1));
        // One character per field limits a level's length to a single digit, 9 at most.
        EdtLen[i]->setMaxLength(1);
        InstallEditKeyFilter(EdtLen[i], 2);
        // Three levels share a grid row, each taking a column for the label and one for the field.
        // For i = 4 that gives row 2, label in column 2, field in column 3.
        grid->addWidget(new QLabel(QStringLiteral("第%1级长度").arg(names[i]), page), 1 + i / 3, (i % 3) * 2);
        grid->addWidget(EdtLen[i], 1 + i / 3, (i % 3) * 2 + 1);
    }
    SBtnSave = new TKvPanel(QStringLiteral("保存"), page);
    SBtnSave->setObjectName(QStringLiteral("SBtnSave"));
    SBtnSave->setToolTip(QStringLiteral("保存"));
    grid->addWidget(SBtnSave, 3, 5);
    // Row 4 holds nothing and takes up the spare height, which keeps the fields together at the
    // top.
    grid->setRowStretch(4, 1);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TFrmSetSys::ComboBox3Change);
    connect(EdtLevel, &QSpinBox::valueChanged, this, &TFrmSetSys::EdtLevelChange);
    connect(SBtnSave, &TKvPanel::clicked, this, &TFrmSetSys::SBtnSaveClick);
    // The combo box went to index 0 while it was being filled, before its signal was connected, so
    // the first file has to be loaded explicitly.
    LoadCodeLevels(0);
    return page;
}

void TFrmSetSys::ComboBox3Change()
{
    LoadCodeLevels(ComboBox3->currentIndex());
}

// The lengths go in before the count, because EdtLevelChange then zeroes those beyond the new
// count. In the reverse order, stored lengths of unused levels could reappear in read-only fields.
void TFrmSetSys::LoadCodeLevels(int file)
{
    const CodeLevels levels = ReadCodeLevels(DM->accountSet(), file);
    for (int i = 0; i < 6; ++i)
        EdtLen[i]->setText(QString::number(levels.lengths[i]));
    EdtLevel->setValue(levels.count);
    // Needed although setValue may already have triggered it: going from one file with 3 levels to
    // another with 3 changes no value and sends no signal.
    EdtLevelChange();
    // Once the file has records the number of levels is locked; the length fields stay as
    // EdtLevelChange left them.
    EdtLevel->setEnabled(!CodedFileHasRecords(DM->accountSet(), file));
}

// Opens the first count fields and closes the rest. Lowering the count from 4 to 2 sets the third
// and fourth lengths to 0, and raising it again does not bring the old lengths back.
void TFrmSetSys::EdtLevelChange()
{
    const int count = EdtLevel->value();
    for (int i = 0; i < 6; ++i) {
        const bool editable = i < count;
        EdtLen[i]->setReadOnly(!editable);
        QPalette palette = EdtLen[i]->palette();
        palette.setColor(QPalette::Base, ColorPalette[editable ? 19 : 3]);
        EdtLen[i]->setPalette(palette);
        if (!editable)
            EdtLen[i]->setText(QStringLiteral("0"));
    }
}

// Collects all six lengths, the zeros of the closed levels included, and leaves the decision to
// SaveCodeLevels.
void TFrmSetSys::SBtnSaveClick()
{
    if (!RequireRight(SettingsMenuNo))
        return;
    const int file = ComboBox3->currentIndex();
    CodeLevels levels;
    // An empty field converts to 0 in the loop below, the same value a closed level has.
    levels.count = EdtLevel->value();
    for (int i = 0; i < 6; ++i)
        levels.lengths[i] = EdtLen[i]->text().trimmed().toInt();
    const QString refusal = SaveCodeLevels(DM->accountSet(), file, levels);
    // An empty refusal means the levels were saved. Both outcomes are shown through the same
    // message call, so only the text tells them apart.
    const QString text = refusal.isEmpty() ? CodedFileMessageName(file) + QStringLiteral("的级别已更改！") : refusal;
    ShowRefusal(Warning(text));
}
