/*
 * Lists the functions of one operator with a tick each and switches them one at a time. A toggle
 * passes the right check and the refusal check, is written at once, and then the whole list is
 * read again. The caller sets OperatorCode before showing the window, because showing it loads the
 * rows.
 */
#include "admin/UntRange.h"

#include "admin/RightsTree.h"
#include "admin/TickGrid.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

TFrmRange *FrmRange = nullptr;

namespace {
constexpr int RightsMenuNo = 1111;
constexpr int TickColumn = 0;
} // namespace

TFrmRange::TFrmRange(QWidget *parent)
    : TAdminWindow(QStringLiteral("FrmRange"), QStringLiteral("操作员权限分配"), QStringLiteral("  操作员权限分配  "),
        false, parent)
{
    auto *form = new QFormLayout;
    EdtName = new QLineEdit(this);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    EdtName->setReadOnly(true);
    form->addRow(QStringLiteral("操作员名称："), EdtName);
    body()->addLayout(form);
    DBGridUserRange = CreateTickGrid(
        this, QStringLiteral("DBGridUserRange"), { QStringLiteral("允许(Y/N)"), QStringLiteral("项目名称") });
    DBGridUserRange->setColumnWidth(TickColumn, 80);
    DBGridUserRange->setMinimumSize(420, 380);
    body()->addWidget(DBGridUserRange);
    OnTickToggle(DBGridUserRange, TickColumn, [this](int row) { DBGridUserRangeDblClick(row); });
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanHelp = addButton(QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmRange::PanOkClick);
    connect(PanHelp, &TKvPanel::clicked, this, [] { HelpContext(70803); });
}

void TFrmRange::SetOperatorName(const QString &name)
{
    EdtName->setText(name);
}

void TFrmRange::showEvent(QShowEvent *event)
{
    TAdminWindow::showEvent(event);
    LoadRights();
}

// Reads the list again and keeps the cursor on the same row number if that row still exists.
// m_codes is filled in step with the grid, so that row i of both means the same function.
void TFrmRange::LoadRights()
{
    const int keepRow = DBGridUserRange->currentRow();
    const auto rows = DM->accountSet().select(
        QStringLiteral("SELECT u.ItemCode, u.ItemName, u.UseFlag FROM UserRange u WHERE u.UserCode = ? "
                       "AND u.ItemCode IN (SELECT ItemCode FROM ReGroup WHERE UseFlag = 1) ORDER BY u.ItemCode"),
        { OperatorCode });
    m_codes.clear();
    DBGridUserRange->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString code = rows[i].value(0).toString().trimmed();
        m_codes << code;
        SetTickCell(DBGridUserRange, i, TickColumn, rows[i].value(2).toInt() != 0);
        SetTextCell(DBGridUserRange, i, 1, TreeItemText(code, rows[i].value(1).toString()));
        // The length of the code gives the level: a two-character code such as 11 and a
        // four-character one such as 1103 get their own colours, longer ones stay unpainted.
        if (code.size() == 2)
            PaintGridRow(DBGridUserRange, i, ColorPalette[35]);
        else if (code.size() == 4)
            PaintGridRow(DBGridUserRange, i, ColorPalette[36]);
    }
    if (keepRow >= 0 && keepRow < DBGridUserRange->rowCount())
        DBGridUserRange->setCurrentCell(keepRow, TickColumn);
}

// Returns an empty string for a row outside the list, which the toggle handler treats as nothing
// to do.
QString TFrmRange::ItemCodeAt(int row) const
{
    return row >= 0 && row < m_codes.size() ? m_codes.at(row) : QString();
}

// Checks the logged-in user's right first, then whether this particular switch is refused; either
// one stops it before anything is written.
void TFrmRange::DBGridUserRangeDblClick(int row)
{
    const QString code = ItemCodeAt(row);
    if (code.isEmpty() || !RequireRight(RightsMenuNo))
        return;
    if (const auto refusal = RightSwitchRefusal(DM->accountSet(), CurrentUserCode, OperatorCode, code)) {
        ShowRefusal(*refusal);
        return;
    }
    SwitchTreeNode(DM->accountSet(), TreeScope::operatorRights(OperatorCode), code);
    DBGridUserRange->setCurrentCell(row, TickColumn);
    // Switching one node can affect others in the tree, so the ticks are read back instead of
    // being flipped in the grid.
    LoadRights();
}

// Only closes the window, as each switch has already been written.
void TFrmRange::PanOkClick()
{
    accept();
}
