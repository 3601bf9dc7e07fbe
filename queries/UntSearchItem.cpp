/*
 * Builds a criteria dialog in code, fills it from the report criteria globals and writes those
 * globals back when it closes with Accepted. AskCriteria constructs the dialog, whose constructor
 * creates the widgets and then loads them, and shows it. OK runs the date checks and calls
 * accept(), which reaches done(), where the values are stored; Cancel reaches done() too but
 * stores nothing. Callers get just a bool and read the new criteria from the globals afterwards.
 * Several lists here are matched by position, so their order has to stay in step.
 */
#include "queries/UntSearchItem.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/ReportCriteria.h"
#include "core/Sound.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/Application.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

// Starts empty, so AskCriteria falls back to exec(). A function set here must close the dialog
// through accept() or PanelOkClick: returning Accepted alone makes AskCriteria report true while
// the globals keep their old values.
std::function<int(TFrmSearchItem &)> TFrmSearchItem::Runner;

namespace {

// QLineEdit applies this limit to setText as well as to typing, so a remembered criterion of 60
// characters is loaded, and on OK stored, as its first 50.
const int CriterionMaxLength = 50;

QLineEdit *CriteriaEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(CriterionMaxLength);
    InstallIllegalCharFilter(edit);
    return edit;
}

// Accepts a real calendar date in this one form: an empty text or 2023-02-30 gives an invalid
// QDate and fails. PanelOkClick relies on the fixed form when it compares two dates as text.
bool IsDateText(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

TFrmSearchItem::TFrmSearchItem(QWidget *parent)
    : QDialog(parent)
{
    // The widgets must exist before FormCreate writes into them. Both steps run in the
    // constructor, so exec() or Runner receives a dialog that is already filled.
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    platform::Application::runGuarded([this] { FormCreate(); });
}

bool TFrmSearchItem::AskCriteria()
{
    TFrmSearchItem dialog;
    const int result = Runner ? Runner(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void TFrmSearchItem::buildUi()
{
    setObjectName(QStringLiteral("FrmSearchItem"));
    setWindowTitle(QStringLiteral("请输入查询内容"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QGroupBox(QStringLiteral(" 起始与终止日期 "), this);
    auto *dateRow = new QHBoxLayout(dates);
    // The edit and button parameters are references to the class's member pointers, so a call both
    // creates the widgets and stores them in the members.
    auto dateEdit = [this, dates, dateRow](const QString &label, const char *name, QLineEdit *&edit,
                                           TKvPanel *&button, const char *buttonName) {
        dateRow->addWidget(new QLabel(label, dates));
        edit = new QLineEdit(dates);
        edit->setObjectName(QString::fromLatin1(name));
        // Read-only, so the text comes from FormCreate or PickDate and not from typing. The event
        // filter below lets a double-click open the picker.
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        dateRow->addWidget(edit);
        button = new TKvPanel(QStringLiteral("…"), dates);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setColorFamily(WindowFamily::Dialog);
        button->setFixedWidth(26);
        QLineEdit *target = edit;
        connect(button, &QPushButton::clicked, this, [this, target] { PickDate(target); });
        dateRow->addWidget(button);
    };
    dateEdit(QStringLiteral("从"), "EditFirst", EditFirst, SBtnFirst, "SBtnFirst");
    dateEdit(QStringLiteral("至"), "EditEnd", EditEnd, SBtnEnd, "SBtnEnd");
    layout->addWidget(dates);

    auto *choices = new QGridLayout;
    // A choice takes three grid columns for label, field and drop-down: column 0 fills 0 to 2,
    // column 1 fills 3 to 5.
    auto choice = [this, choices](int column, const QString &label, const char *editName, QLineEdit *&edit,
                                  const char *comboName, QComboBox *&combo) {
        choices->addWidget(new QLabel(label, this), 0, column * 3);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        choices->addWidget(edit, 0, column * 3 + 1);
        combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(comboName));
        // The box is just wide enough for its arrow; the chosen text appears in the read-only
        // field beside it. The popup gets its own minimum width so the entries stay readable.
        combo->setFixedWidth(24);
        combo->view()->setMinimumWidth(160);
        QLineEdit *shown = edit;
        QComboBox *list = combo;
        // Fires for changes made in code as well as by the user. With index -1 the current text is
        // empty, so the field is cleared too.
        connect(combo, &QComboBox::currentIndexChanged, this, [shown, list] { shown->setText(list->currentText()); });
        choices->addWidget(combo, 0, column * 3 + 2);
    };
    choice(0, QStringLiteral("单据类别"), "EditBillType", EditBillType, "ComboBoxBillType", ComboBoxBillType);
    choice(1, QStringLiteral("店    别"), "EditShop", EditShop, "ComboBoxShop", ComboBoxShop);
    layout->addLayout(choices);

    auto *details = new QGroupBox(QStringLiteral(" 查询细节 "), this);
    auto *grid = new QGridLayout(details);
    // Holds the addresses of the members, because the loop below creates the edits and assigns
    // them through these pointers. The order must match names[], which supplies the object names.
    const QList<QPair<QString, QLineEdit **>> edits{
        {QStringLiteral("库存货品"), &EditWare},  {QStringLiteral("往来单位"), &EditCorp},
        {QStringLiteral("仓    库"), &EditSRoom}, {QStringLiteral("帐    户"), &EditInOutCode},
        {QStringLiteral("部    门"), &EditDept},  {QStringLiteral("币    种"), &EditMoney},
        {QStringLiteral("业 务 员"), &EditClerk}, {QStringLiteral("制 单 人"), &EditLister},
        {QStringLiteral("摘    要"), &EditDocket}, {QStringLiteral("附加说明"), &EditAddSay}};
    const char *names[] = {"EditWare",  "EditCorp",  "EditSRoom",  "EditInOutCode", "EditDept",
                           "EditMoney", "EditClerk", "EditLister", "EditDocket",    "EditAddSay"};
    for (int i = 0; i < edits.size(); ++i) {
        *edits[i].second = CriteriaEdit(details, names[i]);
        // Two criteria share a grid row. For i = 3 (EditInOutCode) this gives row 1, with the
        // label in column 2 and the field in column 3.
        grid->addWidget(new QLabel(edits[i].first, details), i / 2, (i % 2) * 2);
        grid->addWidget(*edits[i].second, i / 2, (i % 2) * 2 + 1);
        // Captures the edit pointer by value, since the list it is read from ends with this
        // method.
        connect(*edits[i].second, &QLineEdit::editingFinished, this, [edit = *edits[i].second] { TrimEdit(edit); });
    }
    layout->addWidget(details);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanelOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    PanelCancel = new TKvPanel(QStringLiteral("取消(&C)"), this);
    PanelCancel->setObjectName(QStringLiteral("PanelCancel"));
    for (TKvPanel *button : {PanelOk, PanelCancel}) {
        button->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(button);
    }
    connect(PanelOk, &QPushButton::clicked, this, [this] { platform::Application::runGuarded([this] { PanelOkClick(); }); });
    connect(PanelCancel, &QPushButton::clicked, this, &TFrmSearchItem::PanelCancelClick);
    layout->addLayout(buttons);
}

// Loads the remembered criteria into the widgets. Without a data module or its database, the date
// fallback and the shop query are skipped and the dialog still opens.
void TFrmSearchItem::FormCreate()
{
    // Remembered dates count only as a pair. If one is missing, the range runs from the first day
    // of the accounting period to the login date; if that day is null, both fields stay empty and
    // OK refuses until dates are picked.
    if (!ReportDateFrom.isEmpty() && !ReportDateTo.isEmpty()) {
        EditFirst->setText(ReportDateFrom);
        EditEnd->setText(ReportDateTo);
    } else if (DM && DM->DbSource()) {
        const QVariant first = DM->accountSet().scalar(
            QStringLiteral("SELECT FirstDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?"),
            {PeriodYear, PeriodNumber});
        if (!first.isNull()) {
            // Ten characters keep the date and drop a time part: 2024-01-01 00:00:00 becomes
            // 2024-01-01, the form IsDateText accepts.
            EditFirst->setText(first.toString().left(10));
            EditEnd->setText(LoginDate);
        }
    }
    // Must run in the order of CriteriaEdits, because text i goes into edit i. done() has a
    // matching list for the way back.
    const QStringList texts{SearchWare, SearchCorp,  SearchSRoom,  SearchInOutCode, SearchDept,
                            SearchMoney, SearchClerk, SearchLister, SearchDocket,    SearchAddSay};
    const QList<QLineEdit *> edits = CriteriaEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(texts.at(i));

    // Parallel to the entries of ComboBoxShop: position 0 is the entry for all shops and has an
    // empty id. An id and its name must be appended together.
    m_shopIds = QStringList{QString()};
    QStringList shopNames{QStringLiteral("全部")};
    if (DM && DM->DbSource()) {
        for (const QSqlRecord &row : DM->accountSet().select(
                 QStringLiteral("SELECT EnterpriseID, FullName FROM EnterpriseShop WHERE DeleteFlag = 0 "
                                "ORDER BY EnterpriseID"))) {
            m_shopIds << row.value(0).toString();
            shopNames << row.value(1).toString();
        }
    }
    ComboBoxShop->addItems(shopNames);
    // With ids "", "1", "2", a remembered "2" gives index 2 and an empty one gives 0. A shop that
    // is not listed gives -1, which leaves the box without a selection and the field empty.
    const int shop = m_shopIds.indexOf(SearchShop);
    ComboBoxShop->setCurrentIndex(shop);
    EditShop->setText(shop >= 0 ? shopNames.at(shop) : QString());

    // Parallel to the three entries added next, so the box index picks the code: Z for posted
    // bills, Q for all bills, C for drafts.
    m_billKinds = QStringList{QStringLiteral("Z"), QStringLiteral("Q"), QStringLiteral("C")};
    ComboBoxBillType->addItems({QStringLiteral("正式单据"), QStringLiteral("全部单据"), QStringLiteral("草稿")});
    // An empty or unknown kind falls back to index 0, Z. This differs from the shop, where an
    // unknown value stays unselected.
    const int kind = qMax(0, m_billKinds.indexOf(SearchBillKind.isEmpty() ? QStringLiteral("Z") : SearchBillKind));
    ComboBoxBillType->setCurrentIndex(kind);
    EditBillType->setText(ComboBoxBillType->currentText());
}

// Fixes the order that FormCreate and done() use to pair the edits with their globals. A new
// criterion has to be added at the same position in all three lists.
QList<QLineEdit *> TFrmSearchItem::CriteriaEdits() const
{
    return {EditWare, EditCorp, EditSRoom, EditInOutCode, EditDept,
            EditMoney, EditClerk, EditLister, EditDocket, EditAddSay};
}

void TFrmSearchItem::PickDate(QLineEdit *edit)
{
    const QString typed = edit->text().trimmed();
    QString picked;
    // The picker starts at the date already shown, or at today when the field is empty. The field
    // then takes whatever is left in picked, so an empty result clears it.
    SelectDate(typed.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : typed, picked);
    edit->setText(picked);
}

// Checks the dates before the dialog may close. A failed check shows a message and returns with
// the dialog still open and its entries kept. The checks are here and not in done(), so a direct
// accept() stores the dates unchecked.
void TFrmSearchItem::PanelOkClick()
{
    // Alt+O can trigger OK while the cursor is still in a criterion. Moving the focus makes that
    // field emit editingFinished, which trims it.
    PanelOk->setFocus();
    const QString first = EditFirst->text().trimmed();
    const QString last = EditEnd->text().trimmed();
    if (!IsDateText(first) || !IsDateText(last)) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("请选择正确的起始日期和终止日期！"),
                   QStringLiteral("确定"));
        return;
    }
    // Comparing text is enough because year, month and day have fixed widths in that order:
    // "2024-02-01" is greater than "2024-01-31". Equal dates pass and give a one-day range.
    if (first > last) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral(" 起始日期不能晚于终止日期！"), QStringLiteral("确定"));
        return;
    }
    accept();
}

void TFrmSearchItem::PanelCancelClick()
{
    reject();
}

// Both accept() and reject() end here, so this one place decides whether the globals change.
void TFrmSearchItem::done(int result)
{
    if (result == QDialog::Accepted) {
        // Trims again, because accept() can be called without any field having emitted
        // editingFinished.
        for (QLineEdit *edit : CriteriaEdits())
            TrimEdit(edit);
        ReportDateFrom = EditFirst->text().trimmed();
        ReportDateTo = EditEnd->text().trimmed();
        QString *globals[] = {&SearchWare,  &SearchCorp,  &SearchSRoom,  &SearchInOutCode, &SearchDept,
                              &SearchMoney, &SearchClerk, &SearchLister, &SearchDocket,    &SearchAddSay};
        const QList<QLineEdit *> edits = CriteriaEdits();
        for (int i = 0; i < edits.size(); ++i)
            *globals[i] = edits[i]->text();
        const int shop = ComboBoxShop->currentIndex();
        // A remembered shop that is no longer listed stays as it was.
        if (shop >= 0)
            SearchShop = m_shopIds.value(shop);
        // No selection counts as index 0, so a valid kind is stored in any case.
        SearchBillKind = m_billKinds.value(qMax(0, ComboBoxBillType->currentIndex()), QStringLiteral("Z"));
    }
    // Called last, so the globals are already up to date when exec() returns to AskCriteria.
    QDialog::done(result);
}

bool TFrmSearchItem::FormKeyDown(QKeyEvent *event)
{
    EditKeyToCombo(this, event->key(), event->modifiers());
    // Alt+Q cancels in addition to the button's own Alt+C. The modifiers must be exactly Alt, so
    // Alt+Shift+Q does not match. Returning true marks the key as handled.
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Q) {
        PanelCancelClick();
        return true;
    }
    return false;
}

void TFrmSearchItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
}

// Lets a double-click on a read-only field do the work of the button or arrow beside it. Returning
// true keeps the event from the line edit, which would otherwise select text.
bool TFrmSearchItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditFirst || watched == EditEnd) {
            PickDate(static_cast<QLineEdit *>(watched));
            return true;
        }
        if (watched == EditShop || watched == EditBillType) {
            (watched == EditShop ? ComboBoxShop : ComboBoxBillType)->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
