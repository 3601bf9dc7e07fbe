/*
 * Keeps the records of staff moved between departments and shops: a grid lists the moves of
 * MoveFile, and a form page enters a new one or edits an opened one. ListOpen loads the current
 * row into the form, personChosen fills in where the person comes from, and save gathers the form
 * into a wages::Transfer that must pass ValidateTransfer before it is stored. m_editingMoveCode
 * ties these steps together: 0 stands for a new entry, another value for the record that save and
 * PanDeleteClick act on. The list query is built from the global ReportCondition, which this
 * dialog shares with other windows.
 */
#include "wages/UntPersonnelMove.h"

#include "wages/FixedGrid.h"
#include "wages/FixedLookups.h"
#include "wages/ListEntryPages.h"
#include "wages/PersonnelMoves.h"

#include "core/CodeField.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Read-only to typing, because these values are filled in by code or, for the date, through the
// picker installed on the edit.
QLineEdit *shownEdit(QWidget *page, QFormLayout *form, const QString &label)
{
    auto *edit = new QLineEdit(page);
    edit->setReadOnly(true);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TFrmPersonnelMove::TFrmPersonnelMove(QWidget *parent)
    : TListEntryDialog(
        QStringLiteral("FrmPersonnelMove"), QStringLiteral("人员调动"), QStringLiteral("<工固>人员调动"), parent)
{
    // Cleared before the first load, since the list query reads this global and a condition left
    // by another window would narrow the list.
    ReportCondition = {};
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    List = new wages::FixedGrid(this, QStringLiteral("QryTransfers"),
        { { QStringLiteral("MoveCode"), QStringLiteral("记录编码"), {}, 0 },
            { QStringLiteral("PersonelCode"), QStringLiteral("人员编码") },
            { QStringLiteral("PersonnelName"), QStringLiteral("人员姓名") },
            { QStringLiteral("FromUnitName"), QStringLiteral("调出店名"), {}, 130 },
            { QStringLiteral("FormDeptName"), QStringLiteral("调出部门") },
            { QStringLiteral("ToUnitName"), QStringLiteral("调入店名"), {}, 130 },
            { QStringLiteral("DeptName"), QStringLiteral("调入部门") },
            { QStringLiteral("MoveDate"), QStringLiteral("调动日期") } },
        [](const QString &order) {
            // Reads the global when called, not when the grid is built, so a later condition needs
            // no new grid. Statement and values come from the same condition, which keeps
            // placeholders and values in step.
            return std::pair { wages::TransferListSql(ReportCondition, order),
                wages::TransferListValues(ReportCondition) };
        });
    // Hidden from the user only; ListOpen still reads the record code from the row.
    List->view()->hideColumn(0);
    Pages->addTab(List->view(), QStringLiteral("调动记录(&L)"));
    Form = new QWidget(this);
    auto *form = new QFormLayout(Form);
    QToolButton *personButton = nullptr;
    QToolButton *unitButton = nullptr;
    QToolButton *deptButton = nullptr;
    EdtPerson = wages::AddLookupRow(Form, form, QStringLiteral("调动人员"), personButton);
    EdtFromUnit = shownEdit(Form, form, QStringLiteral("调出店名"));
    EdtFromDept = shownEdit(Form, form, QStringLiteral("调出部门"));
    EdtDate = shownEdit(Form, form, QStringLiteral("调动日期"));
    wages::InstallDatePicker(EdtDate);
    EdtToUnit = wages::AddLookupRow(Form, form, QStringLiteral("调入店名"), unitButton);
    EdtToDept = wages::AddLookupRow(Form, form, QStringLiteral("调入部门"), deptButton);
    MemoRemark = new QPlainTextEdit(Form);
    form->addRow(QStringLiteral("调动原因"), MemoRemark);
    CheckMoved = new QCheckBox(QStringLiteral("调动标志"), Form);
    form->addRow(CheckMoved);
    form->addRow(
        new QLabel(QStringLiteral("（注：如果调动标志被选择，那么表示这条调动记录正确，以后不能被删除！）"), Form));
    Pages->addTab(Form, QStringLiteral("人员调动(&M)"));
    layout->addWidget(Pages);
    m_person = wages::NewFixedCodeField(EdtPerson, personButton, wages::FixedCodeKind::Person, this);
    m_toUnit = wages::NewFixedCodeField(EdtToUnit, unitButton, wages::FixedCodeKind::Shop, this);
    m_toDept = wages::NewFixedCodeField(EdtToDept, deptButton, wages::FixedCodeKind::Dept, this);
    // Kept because personChosen makes the department field anew on this same button.
    m_toDeptButton = deptButton;
    connect(m_person, &TCodeField::codeAccepted, this, [this](const QString &code) { personChosen(code); });

    addListEntryButtons(layout, 40703);
    // Needs the three code fields, so it cannot run before they are made.
    clearTransferForm();
    ShowListPage();
    resize(760, 440);
}

void TFrmPersonnelMove::LoadTransferList()
{
    List->reload(QStringLiteral("MoveCode"), QVariant());
    // The filter stays usable while a condition is set, even one that matches no row; otherwise
    // the user could not change it from an empty list.
    PanFilter->setEnabled(List->hasRows() || !ReportCondition.isEmpty());
}

// Drops an entry in progress without saving it. The code and the form are reset before the reload,
// so no record stays open behind the list.
void TFrmPersonnelMove::ShowListPage()
{
    m_editingMoveCode = 0;
    clearTransferForm();
    if (Pages->currentIndex() != 0) {
        // Blocked so that a switch made by code does not emit currentChanged as a click on the tab
        // would.
        Pages->blockSignals(true);
        Pages->setCurrentIndex(0);
        Pages->blockSignals(false);
    }
    PanDelete->setEnabled(false);
    PanNew->setText(QStringLiteral("新 增(&A)"));
    LoadTransferList();
}

void TFrmPersonnelMove::showForm()
{
    Pages->blockSignals(true);
    Pages->setCurrentIndex(1);
    Pages->blockSignals(false);
}

// Restores the state that untouched() recognises: no codes and today's date. It leaves
// m_editingMoveCode alone, so a caller that lets go of a record resets that itself.
void TFrmPersonnelMove::clearTransferForm()
{
    m_person->clear();
    m_toUnit->clear();
    m_toDept->clear();
    EdtFromUnit->clear();
    EdtFromDept->clear();
    m_fromDept.clear();
    m_fromUnit = -1;
    MemoRemark->clear();
    CheckMoved->setChecked(false);
    EdtDate->setText(GetTodayText());
    // An opened final record leaves the form disabled, and a new entry must be writable again.
    Form->setEnabled(true);
}

// Takes the person's present department and shop as the origin of the move. The left joins keep a
// person whose department or shop has no matching row, and the name then shows empty. An unknown
// code leaves the form as it was.
void TFrmPersonnelMove::personChosen(const QString &code)
{
    const auto rows = DM->accountSet().select(
        QStringLiteral("SELECT p.DeptCode, d.DeptName, p.EnterpriseID, s.FullName FROM PersonnelFile p "
                       "LEFT JOIN DeptFile d ON d.DeptCode = p.DeptCode LEFT JOIN EnterpriseShop s "
                       "ON s.EnterpriseID = p.EnterpriseID WHERE p.PersonnelCode = ?"),
        { code });
    if (rows.empty())
        return;
    m_fromDept = rows.front().value(0).toString().trimmed();
    EdtFromDept->setText(rows.front().value(1).toString().trimmed());
    m_fromUnit = rows.front().value(2).isNull() ? -1 : rows.front().value(2).toInt();
    EdtFromUnit->setText(rows.front().value(3).toString().trimmed());
    // The destination is a department of another name.
    const QString chosen = m_toDept->chosenCode();
    // The department to leave out is passed when the field is made, so another person needs
    // another field. The choice is read before the delete because the old field holds it.
    delete m_toDept;
    m_toDept = wages::NewFixedCodeField(EdtToDept, m_toDeptButton, wages::FixedCodeKind::Dept, this, m_fromDept);
    // The earlier destination survives only if the lookup that is given m_fromDept still finds a
    // name for it; otherwise the new field starts without a choice.
    if (!chosen.isEmpty() && !wages::FixedCodeName(wages::FixedCodeKind::Dept, chosen, m_fromDept).isEmpty())
        m_toDept->setChosen(chosen, wages::FixedCodeName(wages::FixedCodeKind::Dept, chosen));
}

// Codes, remark and date are read from MoveFile by key, while the person's name and the origin
// names come from the grid row. An empty list leads to a new entry instead.
void TFrmPersonnelMove::ListOpen()
{
    if (!List->hasRows()) {
        PanNewClick();
        return;
    }
    m_editingMoveCode = List->value(QStringLiteral("MoveCode")).toInt();
    showForm();
    const auto rows = DM->accountSet().select(
        QStringLiteral("SELECT PersonelCode, FromUnitCode, ToUnitCode, ToDeptCode, FromDeptCode, Remark, MoveDate "
                       "FROM MoveFile WHERE MoveCode = ?"),
        { m_editingMoveCode });
    if (rows.empty())
        return;
    const auto &r = rows.front();
    const QString person = r.value(0).toString().trimmed();
    m_person->setChosen(person, List->value(QStringLiteral("PersonnelName")).toString());
    // The origin is the one stored with the move, not the person's present department as in
    // personChosen, so later changes to the personnel file do not alter it here.
    m_fromDept = r.value(4).toString().trimmed();
    m_fromUnit = r.value(1).isNull() ? -1 : r.value(1).toInt();
    EdtFromUnit->setText(List->value(QStringLiteral("FromUnitName")).toString());
    EdtFromDept->setText(List->value(QStringLiteral("FormDeptName")).toString());
    const QString toUnit = r.value(2).isNull() ? QString() : r.value(2).toString();
    m_toUnit->setChosen(toUnit, wages::FixedCodeName(wages::FixedCodeKind::Shop, toUnit));
    const QString toDept = r.value(3).toString().trimmed();
    m_toDept->setChosen(toDept, wages::FixedCodeName(wages::FixedCodeKind::Dept, toDept));
    MemoRemark->setPlainText(r.value(5).toString());
    EdtDate->setText(r.value(6).toString());
    // With MoveFlag 1 the record can only be viewed, and the button offers a new entry. Another
    // value, or a null that toInt turns into 0, leaves it open to saving and deleting.
    const bool final = List->value(QStringLiteral("MoveFlag")).toInt() == 1;
    CheckMoved->setChecked(final);
    Form->setEnabled(!final);
    PanDelete->setEnabled(!final);
    PanNew->setText(final ? QStringLiteral("新 增(&A)") : QStringLiteral("保 存(&A)"));
}

// Remark and transfer mark do not count, but a date other than today's does, even with no code
// chosen.
bool TFrmPersonnelMove::untouched() const
{
    return m_person->chosenCode().isEmpty() && m_toDept->chosenCode().isEmpty() && m_toUnit->chosenCode().isEmpty()
        && EdtDate->text() == GetTodayText();
}

// On a refusal the form stays as entered and false keeps the dialog open. On success the form is
// emptied for the next entry, without going back to the list.
bool TFrmPersonnelMove::save()
{
    wages::Transfer transfer;
    transfer.person = m_person->chosenCode();
    transfer.moveDate = EdtDate->text();
    transfer.fromDept = m_fromDept;
    transfer.fromUnit = m_fromUnit;
    transfer.toDept = m_toDept->chosenCode();
    // No shop is passed as -1, since toInt would turn an empty code into 0.
    transfer.toUnit = m_toUnit->chosenCode().isEmpty() ? -1 : m_toUnit->chosenCode().toInt();
    transfer.remark = MemoRemark->toPlainText().left(600);
    transfer.final = CheckMoved->isChecked();
    if (const auto refusal = wages::ValidateTransfer(transfer)) {
        wages::Warn(*refusal, QStringLiteral("退 出"));
        return false;
    }
    wages::SaveTransfer(DM->accountSet(), transfer, m_editingMoveCode);
    m_editingMoveCode = 0;
    clearTransferForm();
    EdtPerson->setFocus();
    PanNew->setText(QStringLiteral("新 增(&A)"));
    PanDelete->setEnabled(false);
    return true;
}

// The button has three tasks: on the list page it opens the form, on a final record it starts a
// blank entry, and otherwise it saves unless nothing was entered.
void TFrmPersonnelMove::PanNewClick()
{
    if (Pages->currentIndex() == 0) {
        showForm();
        return;
    }
    if (!Form->isEnabled()) {
        m_editingMoveCode = 0;
        clearTransferForm();
        PanNew->setText(QStringLiteral("新 增(&A)"));
        return;
    }
    if (!untouched())
        save();
}

void TFrmPersonnelMove::PanOkClick()
{
    // The list page and a final record hold nothing to save, so OK just closes the dialog.
    if (Pages->currentIndex() == 0 || !Form->isEnabled()) {
        accept();
        return;
    }
    if (untouched())
        return;
    if (save())
        accept();
}

void TFrmPersonnelMove::PanDeleteClick()
{
    // The mark is tested as it stands on screen, so ticking it blocks the deletion even before it
    // is saved.
    if (!m_editingMoveCode || CheckMoved->isChecked() || !PanDelete->isEnabled())
        return;
    if (!wages::Confirm(QStringLiteral("您真的决定删除这条记录吗？")))
        return;
    wages::DeleteTransfer(DM->accountSet(), m_editingMoveCode);
    ShowListPage();
}

void TFrmPersonnelMove::PanFilterClick()
{
    ShowListPage();
    ReportTitle = QStringLiteral("调动记录筛选");
    FormMode = 3;
    ReportKind = QStringLiteral("A");
    const QStringList captions { QStringLiteral("人员编码"), QStringLiteral("人员名称"), QStringLiteral("调动日期") };
    const QStringList fields { QStringLiteral("m.PersonelCode"), QStringLiteral("p.PersonnelName"),
        QStringLiteral("m.MoveDate") };
    for (int i = 0; i < captions.size(); ++i) {
        // Slots count from 1, and a caption and its field share a slot: the person code is in slot
        // 1, the move date in slot 3.
        ReportCaptions[i + 1] = captions.at(i);
        ReportFields[i + 1] = fields.at(i);
    }
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesFilter"));
    // Queries again with whatever ReportCondition holds by now.
    LoadTransferList();
}
