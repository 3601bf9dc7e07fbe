/*
 * Keeps the asset catalogue with a list on page 0 and an entry form on page 1. ListOpen() copies
 * the current row into the form and stores its id in m_editingId; 0 there means a new entry.
 * saveEntry() validates the form and then updates or inserts, depending on that id. Saving from
 * PanNewClick() leaves an empty form for the next entry, while PanOkClick() closes the dialog.
 * ShowListPage() drops whatever was being edited and rereads the list.
 */
#include "wages/UntFixedList.h"

#include "wages/Depreciation.h"
#include "wages/FixedCatalogue.h"
#include "wages/FixedGrid.h"
#include "wages/FixedLookups.h"
#include "wages/ListEntryPages.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFrmFixedList::TFrmFixedList(QWidget *parent)
    : TListEntryDialog(
        QStringLiteral("FrmFixedList"), QStringLiteral("固定资产目录"), QStringLiteral("<工固>固定资产目录"), parent)
{
    // The condition is shared with other windows, so it is emptied before the first list load to
    // start unfiltered.
    ReportCondition = {};
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    List = new wages::FixedGrid(this, QStringLiteral("QryFixedCatalogue"),
        { { QStringLiteral("FixedCode"), QStringLiteral("资产编码") },
            { QStringLiteral("FixedName"), QStringLiteral("资产名称"), {}, 160 },
            { QStringLiteral("DepreciationMethod"), QStringLiteral("折旧方式") },
            { QStringLiteral("UseAge"), QStringLiteral("折旧年限") },
            { QStringLiteral("FixedAccount"), QStringLiteral("固定资产科目") },
            { QStringLiteral("ClearAccount"), QStringLiteral("资产清理科目") } },
        [](const QString &order) {
            // There is no WHERE clause yet, so the condition supplies a whole one through
            // asWhere(). It is read again each time the statement is built.
            return std::pair { QStringLiteral("SELECT * FROM FixedList") + ReportCondition.asWhere() + order,
                ReportCondition.values };
        });
    Pages->addTab(List->view(), QStringLiteral("固资目录(&L)"));
    auto *entry = new QWidget(this);
    auto *form = new QFormLayout(entry);
    EdtCode = new QLineEdit(entry);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setMaxLength(16);
    EdtName = new QLineEdit(entry);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    EdtName->setMaxLength(30);
    ComboBoxMethod = new QComboBox(entry);
    ComboBoxMethod->addItems(wages::DepMethodNames());
    SpinYears = new QSpinBox(entry);
    SpinYears->setRange(0, 9999);
    QToolButton *fixedButton = nullptr;
    QToolButton *clearButton = nullptr;
    form->addRow(QStringLiteral("资产编码"), EdtCode);
    form->addRow(QStringLiteral("资产名称"), EdtName);
    form->addRow(QStringLiteral("折旧方法"), ComboBoxMethod);
    form->addRow(QStringLiteral("折旧年限"), SpinYears);
    EdtFixedAccount = wages::AddLookupRow(entry, form, QStringLiteral("固定资产科目"), fixedButton);
    EdtClearAccount = wages::AddLookupRow(entry, form, QStringLiteral("资产清理科目"), clearButton);
    m_fixedAccount = wages::NewFixedCodeField(EdtFixedAccount, fixedButton, wages::FixedCodeKind::FixedAccount, this);
    m_clearAccount = wages::NewFixedCodeField(EdtClearAccount, clearButton, wages::FixedCodeKind::ClearAccount, this);
    Pages->addTab(entry, QStringLiteral("输入固资(&I)"));
    layout->addWidget(Pages);

    // The buttons must come before the two calls below, which write to PanNew, PanOk, PanDelete
    // and PanFilter.
    addListEntryButtons(layout, 40704);
    clearForm();
    ShowListPage();
    resize(640, 420);
}

// Filtering stays possible on an empty list while a condition is set; otherwise a filter without
// matches would lock the user out of changing it.
void TFrmFixedList::loadCatalogue()
{
    List->reload(QStringLiteral("FixedCodeId"), QVariant());
    PanFilter->setEnabled(List->hasRows() || !ReportCondition.isEmpty());
}

// Returns to the neutral state: no entry id, an empty form, and saving and deleting switched off.
// Unsaved input is discarded without a question.
void TFrmFixedList::ShowListPage()
{
    m_editingId = 0;
    clearForm();
    // The page is set only when it differs, so a call made while the list is already showing
    // causes no page change.
    if (Pages->currentIndex() != 0)
        Pages->setCurrentIndex(0);
    PanOk->setEnabled(false);
    PanDelete->setEnabled(false);
    loadCatalogue();
}

// The values set here must match those in atDefaults(); otherwise an untouched form would count as
// input and be sent to validation. The read-only marks left by an entry in use are lifted too.
void TFrmFixedList::clearForm()
{
    EdtCode->clear();
    EdtName->clear();
    ComboBoxMethod->setCurrentText(QStringLiteral("平均年限法"));
    SpinYears->setValue(0);
    m_fixedAccount->clear();
    m_clearAccount->clear();
    m_fixedAccount->setReadOnly(false);
    m_clearAccount->setReadOnly(false);
    EdtCode->setReadOnly(false);
    PanNew->setText(QStringLiteral("新 增(&A)"));
}

// Tells an untouched form from one with input, so that PanNewClick() does not try to save an empty
// entry. Text made only of spaces counts as empty.
bool TFrmFixedList::atDefaults() const
{
    return EdtCode->text().trimmed().isEmpty() && EdtName->text().trimmed().isEmpty()
        && ComboBoxMethod->currentText() == QStringLiteral("平均年限法") && SpinYears->value() == 0
        && m_fixedAccount->chosenCode().isEmpty() && m_clearAccount->chosenCode().isEmpty();
}

void TFrmFixedList::ListOpen()
{
    if (!List->hasRows()) {
        PanNewClick();
        return;
    }
    // The id marks the form as an edit, and saveEntry() will update this row instead of inserting
    // one.
    m_editingId = List->value(QStringLiteral("FixedCodeId")).toInt();
    const QString code = List->value(QStringLiteral("FixedCode")).toString().trimmed();
    // Signals are held back so that the page change reaches no listener while the form is being
    // filled.
    Pages->blockSignals(true);
    Pages->setCurrentIndex(1);
    Pages->blockSignals(false);
    EdtCode->setText(code);
    EdtName->setText(List->value(QStringLiteral("FixedName")).toString().trimmed());
    const QString method = List->value(QStringLiteral("DepreciationMethod")).toString().trimmed();
    const int at = method.toInt() - 1;
    // The stored method is a number counted from 1: "3" selects index 2. Empty text or a
    // non-number gives -1, and a number beyond the list is also turned into -1, which leaves the
    // box without a choice.
    ComboBoxMethod->setCurrentIndex(at >= 0 && at < wages::DepMethodNames().size() ? at : -1);
    SpinYears->setValue(List->value(QStringLiteral("UseAge")).toInt());
    const QString fixedAccount = List->value(QStringLiteral("FixedAccount")).toString().trimmed();
    const QString clearAccount = List->value(QStringLiteral("ClearAccount")).toString().trimmed();
    m_fixedAccount->setChosen(fixedAccount, wages::FixedCodeName(wages::FixedCodeKind::Subject, fixedAccount));
    m_clearAccount->setChosen(clearAccount, wages::FixedCodeName(wages::FixedCodeKind::Subject, clearAccount));
    // An entry that cards use keeps its code and subjects.
    const bool used = wages::CatalogueEntryUsed(DM->accountSet(), code);
    m_fixedAccount->setReadOnly(used);
    m_clearAccount->setReadOnly(used);
    EdtCode->setReadOnly(used);
    PanDelete->setEnabled(!used);
    PanOk->setEnabled(true);
    PanNew->setText(used ? QStringLiteral("新 增(&A)") : QStringLiteral("保 存(&A)"));
}

// Returns false after a refusal, with the focus on the field concerned, so callers must keep the
// form open and unchanged.
bool TFrmFixedList::saveEntry()
{
    const wages::CatalogueEntry entry { EdtCode->text(), EdtName->text(), ComboBoxMethod->currentText(),
        SpinYears->value(), m_fixedAccount->chosenCode(), m_clearAccount->chosenCode() };
    // The id goes along so that validation knows which stored row is being edited; 0 stands for a
    // new entry.
    const auto refusal = wages::ValidateCatalogueEntry(DM->accountSet(), entry, m_editingId);
    if (refusal) {
        wages::Warn(refusal->message, QStringLiteral("退 出"));
        QWidget *field = nullptr;
        switch (refusal->field) {
        case wages::CatalogueField::Code:
            field = EdtCode;
            break;
        case wages::CatalogueField::Name:
            field = EdtName;
            break;
        case wages::CatalogueField::Method:
            field = ComboBoxMethod;
            break;
        case wages::CatalogueField::FixedAccount:
            field = EdtFixedAccount;
            break;
        case wages::CatalogueField::ClearAccount:
            field = EdtClearAccount;
            break;
        }
        field->setFocus();
        return false;
    }
    if (m_editingId)
        wages::UpdateCatalogueEntry(DM->accountSet(), m_editingId, entry);
    else
        wages::InsertCatalogueEntry(DM->accountSet(), entry);
    return true;
}

// From the list it opens the entry page. On the entry page it saves what is filled in and then
// clears the form, so several entries can be typed in a row. An untouched form is not saved, and a
// refused one keeps its input.
void TFrmFixedList::PanNewClick()
{
    if (Pages->currentIndex() != 1) {
        Pages->blockSignals(true);
        Pages->setCurrentIndex(1);
        Pages->blockSignals(false);
        PanOk->setEnabled(true);
    }
    if (atDefaults() || !saveEntry())
        return;
    // Without this reset the next entry would overwrite the row just edited.
    m_editingId = 0;
    clearForm();
    EdtCode->setFocus();
    PanDelete->setEnabled(false);
}

void TFrmFixedList::PanOkClick()
{
    if (Pages->currentIndex() != 1)
        return;
    if (saveEntry())
        accept();
}

void TFrmFixedList::PanDeleteClick()
{
    // Needs a stored entry, and the button state carries the in-use check made in ListOpen(), so a
    // direct call cannot pass it by.
    if (!m_editingId || !PanDelete->isEnabled())
        return;
    if (!wages::Confirm(QStringLiteral("您真的决定删除这条固定资产吗？")))
        return;
    wages::DeleteCatalogueEntry(DM->accountSet(), m_editingId);
    ShowListPage();
}

void TFrmFixedList::PanFilterClick()
{
    // Comes first because the filter applies to the list; any entry being edited is abandoned.
    ShowListPage();
    ReportTitle = QStringLiteral("固资目录筛选");
    FormMode = 2;
    ReportKind = QStringLiteral("b");
    // The shared arrays are used from slot 1, and a caption and its field are paired by slot.
    ReportCaptions[1] = QStringLiteral("资产编码");
    ReportCaptions[2] = QStringLiteral("资产名称");
    ReportFields[1] = QStringLiteral("FixedCode");
    ReportFields[2] = QStringLiteral("FixedName");
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesFilter"));
    loadCatalogue();
}
