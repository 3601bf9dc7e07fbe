/*
 * Lets the user choose and rename the columns of one bill family, one format at a time. The chosen
 * format is held in the caller's string behind m_defaultSign, so FormatClick changes it there and
 * Format reads it back. Edits go to the account set and ShowLayoutRows then refills the grid,
 * whose first column carries each row's id and no-modify mark.
 */
#include "admin/LayoutPage.h"

#include "admin/BillLayouts.h"
#include "admin/TickGrid.h"
#include "admin/UntModifyName.h"
#include "core/KvPanel.h"
#include "core/Rights.h"
#include "core/UntDm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int LayoutMenuNo = 1110;
constexpr int ShownColumn = 2;

} // namespace

// Keeps a reference to defaultSign, so that string must outlive the page. The grid starts empty;
// ShowLayoutRows has to be called to fill it.
TLayoutPage::TLayoutPage(QChar family, const QString &suffix, QString &defaultSign, int editTarget, QWidget *parent)
    : QWidget(parent)
    , m_family(family)
    , m_defaultSign(defaultSign)
    , m_editTarget(editTarget)
{
    auto *layout = new QVBoxLayout(this);
    auto *formats = new QHBoxLayout;
    static const QString captions[] = { QStringLiteral("简单格式"), QStringLiteral("折扣格式"),
        QStringLiteral("税票格式A"), QStringLiteral("税票格式B") };
    static const QString names[] = { QStringLiteral("PanSimple"), QStringLiteral("PanRebate"),
        QStringLiteral("PanRateA"), QStringLiteral("PanRateB") };
    for (int i = 0; i < 4; ++i) {
        PanFormat[i] = new TKvPanel(captions[i], this);
        PanFormat[i]->setObjectName(names[i] + suffix);
        formats->addWidget(PanFormat[i]);
        // The array counts from 0 and formats from 1, so panel 0 selects format 1 and panel 3
        // format 4.
        connect(PanFormat[i], &TKvPanel::clicked, this, [this, i] { FormatClick(i + 1); });
    }
    layout->addLayout(formats);
    Grid = CreateTickGrid(this, QStringLiteral("DBGrid") + suffix,
        { QStringLiteral("项目名称"), QStringLiteral("显示名称"), QStringLiteral("是否显示") });
    Grid->setColumnWidth(0, 160);
    Grid->setColumnWidth(1, 160);
    layout->addWidget(Grid);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    PanDisplay = new TKvPanel(QStringLiteral("显示"), this);
    PanDisplay->setObjectName(QStringLiteral("PanDisplay") + suffix);
    PanUnDisplay = new TKvPanel(QStringLiteral("不显示"), this);
    PanUnDisplay->setObjectName(QStringLiteral("PanUnDisplay") + suffix);
    PanModifyName = new TKvPanel(QStringLiteral("修改名称"), this);
    PanModifyName->setObjectName(QStringLiteral("PanModifyName") + suffix);
    for (TKvPanel *button : { PanDisplay, PanUnDisplay, PanModifyName })
        actions->addWidget(button);
    layout->addLayout(actions);
    connect(PanDisplay, &TKvPanel::clicked, this, [this] { SetShown(true); });
    connect(PanUnDisplay, &TKvPanel::clicked, this, [this] { SetShown(false); });
    connect(PanModifyName, &TKvPanel::clicked, this, &TLayoutPage::ModifyNameClick);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TLayoutPage::ModifyNameClick);
    connect(Grid, &QTableWidget::currentCellChanged, this, &TLayoutPage::refreshButtons);
}

// Text that is not a number from 1 to 4 counts as format 1: "3" gives 3, while "" and "7" give 1.
// The string itself is left as it is, and the result less 1 is a valid PanFormat index.
int TLayoutPage::Format() const
{
    const int format = m_defaultSign.toInt();
    return format >= 1 && format <= 4 ? format : 1;
}

// Returns 0 when no row is current, which SetShown takes as nothing to do.
int TLayoutPage::CurrentId() const
{
    const int row = Grid->currentRow();
    return row >= 0 ? Grid->item(row, 0)->data(Qt::UserRole).toInt() : 0;
}

void TLayoutPage::ShowLayoutRows()
{
    const int keep = Grid->currentRow();
    const auto rows = ReadLayoutRows(DM->accountSet(), m_family, Format());
    Grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SetTextCell(Grid, i, 0, rows[i].itemName);
        // Must follow SetTextCell, since the item has to exist before data can be attached to it.
        Grid->item(i, 0)->setData(Qt::UserRole, rows[i].id);
        Grid->item(i, 0)->setData(Qt::UserRole + 1, rows[i].noModify);
        SetTextCell(Grid, i, 1, rows[i].displayName);
        SetTickCell(Grid, i, ShownColumn, rows[i].shown);
    }
    // Keeps the row by position, not by id, so after a format change the same position may hold
    // another column. Row 0 is taken when there was no row or the list became shorter.
    Grid->setCurrentCell(keep >= 0 && keep < Grid->rowCount() ? keep : 0, 0);
    PanFormat[Format() - 1]->setFocus();
    // Called outright because staying on the same cell emits no currentCellChanged, although the
    // row there may now have another no-modify mark.
    refreshButtons();
}

// The mark blocks only showing and hiding; renaming stays enabled for such a row.
void TLayoutPage::refreshButtons()
{
    const int row = Grid->currentRow();
    const bool fixed = row < 0 || Grid->item(row, 0)->data(Qt::UserRole + 1).toBool();
    PanDisplay->setEnabled(!fixed);
    PanUnDisplay->setEnabled(!fixed);
}

void TLayoutPage::FormatClick(int format)
{
    m_defaultSign = QString::number(format);
    ShowLayoutRows();
}

void TLayoutPage::SetShown(bool shown)
{
    const int id = CurrentId();
    // The id is tested first, so the right is not asked for when no row is chosen.
    if (id == 0 || !RequireRight(LayoutMenuNo))
        return;
    SetLayoutShown(DM->accountSet(), id, Format(), shown);
    ShowLayoutRows();
}

void TLayoutPage::ModifyNameClick()
{
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    TFrmModifyName dialog(this);
    dialog.EditTarget = m_editTarget;
    dialog.Edit1->setText(Grid->item(row, 1)->text());
    // The right is asked for only after the dialog is accepted, so cancelling never leads to that
    // check.
    if (dialog.exec() != QDialog::Accepted || !RequireRight(LayoutMenuNo))
        return;
    // No format is passed here, unlike in SetLayoutShown.
    RenameLayoutColumn(DM->accountSet(), CurrentId(), dialog.Edit1->text());
    ShowLayoutRows();
}
