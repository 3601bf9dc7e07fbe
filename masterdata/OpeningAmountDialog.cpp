/*
 * Runs the entry dialog for one code and its one or two amounts, with the wording, type and lookup
 * supplied by a subclass through texts(). The constructor builds bare widgets; the first show
 * fetches the texts, creates the code field, and then loads the stored entry or starts an empty
 * one. Amounts are formatted as the focus leaves them. 确定 and 新增 share saveEntry, which checks the
 * code before writing; the first then closes the dialog, the second clears it for the next entry.
 */
#include "masterdata/OpeningAmountDialog.h"

#include "core/MiniCalc.h"
#include "core/UntGlobal.h"
#include "masterdata/FormParts.h"
#include "masterdata/OpeningAccounts.h"
#include "masterdata/OpeningEntries.h"
#include "platform/app/AppError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace masterdata;
using platform::Currency;

namespace {

// Text that cannot be converted counts as zero instead of stopping the save.
Currency amountOf(const QLineEdit *edit)
{
    try {
        return Currency::fromString(edit->text().trimmed());
    } catch (const platform::ConvertError &) {
        return Currency();
    }
}

QString moneyText(Currency amount)
{
    return amount.toString(MoneyLen);
}

} // namespace

TFrmInitAmountDialog::TFrmInitAmountDialog(const QString &objectName, QWidget *parent)
    : TFrmInitEntryDialog(parent)
{
    setObjectName(objectName);
    // The code field takes Enter on an empty field before the window does.
    InstallFormKeyDown(this);
    // Only widgets without wording are built here: texts() is pure virtual, and the subclass part
    // of the object does not exist yet while this constructor runs.
    buildUi();
}

void TFrmInitAmountDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    auto *grid = new QGridLayout(GroupBox1);
    LabCode = new QLabel(GroupBox1);
    LabCode->setObjectName(QStringLiteral("LabCode"));
    MarkCode = new QLabel(QStringLiteral("*"), GroupBox1);
    MarkCode->setObjectName(QStringLiteral("MarkCode"));
    EdtCode = new QLineEdit(GroupBox1);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setContextMenuPolicy(Qt::NoContextMenu);
    BtnCode = new QToolButton(GroupBox1);
    BtnCode->setObjectName(QStringLiteral("BtnCode"));
    BtnCode->setText(QStringLiteral("…"));
    // The button takes no focus, so a click on it leaves the focus in the field and causes no
    // focus-out there.
    BtnCode->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(LabCode, 0, 0);
    grid->addWidget(MarkCode, 0, 1);
    grid->addWidget(EdtCode, 0, 2);
    grid->addWidget(BtnCode, 0, 3);
    // The pointers are passed by reference so that the members themselves are set. The role
    // completes the object names: "Money" gives LabMoney and EdtMoney. The event filter installed
    // here is what brings formatting and the calculator to both amounts.
    const auto amountRow = [&](int row, const QString &role, QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(GroupBox1);
        label->setObjectName(QStringLiteral("Lab") + role);
        edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QStringLiteral("Edt") + role);
        edit->setAlignment(Qt::AlignRight);
        SetUpPlainKeys(edit);
        edit->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 2);
    };
    amountRow(1, QStringLiteral("Money"), LabMoney, EdtMoney);
    LabCurrency = new QLabel(GroupBox1);
    LabCurrency->setObjectName(QStringLiteral("LabCurrency"));
    LabCurrency->hide();
    grid->addWidget(LabCurrency, 1, 3);
    amountRow(2, QStringLiteral("MoneyOut"), LabMoneyOut, EdtMoneyOut);
    layout->addWidget(GroupBox1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanNew = new TKvPanel(QStringLiteral("新增(&N)"), this);
    PanNew->setObjectName(QStringLiteral("PanNew"));
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanExit->setObjectName(QStringLiteral("PanExit"));
    for (TKvPanel *panel : {PanNew, PanOk, PanExit}) {
        panel->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(panel);
    }
    layout->addLayout(buttons);

    m_calc = new TMiniCalc(this);
    connect(PanNew, &TKvPanel::clicked, this, &TFrmInitAmountDialog::PanNewClick);
    connect(PanOk, &TKvPanel::clicked, this, &TFrmInitAmountDialog::PanOkClick);
    connect(PanExit, &TKvPanel::clicked, this, &TFrmInitAmountDialog::PanExitClick);
}

// An empty payableLabel means a single amount, so the loops over this list leave the hidden
// EdtMoneyOut alone. The answer is right only once FormShow has filled m_texts.
QList<QLineEdit *> TFrmInitAmountDialog::amountEdits() const
{
    if (m_texts.payableLabel.isEmpty())
        return {EdtMoney};
    return {EdtMoney, EdtMoneyOut};
}

void TFrmInitAmountDialog::FormShow()
{
    // The texts come first, as the code field, the labels and amountEdits() all depend on them.
    m_texts = texts();
    m_code = NewOpeningCodeField(EdtCode, BtnCode, m_texts.codeKind, this);
    m_code->setLookup(m_texts.lookup);
    connect(m_code, &TCodeField::codeAccepted, this, [this](const QString &code) { codeAccepted(code); });
    GroupBox1->setTitle(m_texts.group);
    LabCode->setText(m_texts.codeLabel);
    LabMoney->setText(m_texts.amountLabel);
    LabMoneyOut->setText(m_texts.payableLabel);
    LabMoneyOut->setVisible(!m_texts.payableLabel.isEmpty());
    EdtMoneyOut->setVisible(!m_texts.payableLabel.isEmpty());
    for (QLineEdit *edit : amountEdits())
        InstallEditKeyFilter(edit, m_texts.amountKeyMode);

    // The state is read once, on the first show; the later checks in the buttons and the event
    // filter use this stored value. PanExit is left enabled so that a read-only dialog can still
    // be closed by its button.
    m_readOnly = OpeningReadOnly();
    m_code->setReadOnly(m_readOnly);
    MarkCode->setEnabled(!m_readOnly);
    for (QLineEdit *edit : amountEdits())
        edit->setReadOnly(m_readOnly);
    PanNew->setEnabled(!m_readOnly);
    PanOk->setEnabled(!m_readOnly);

    // Any mode but "Edit", an empty one included, starts a new entry.
    if (DialogMode != QLatin1String("Edit")) {
        startNewEntry();
        return;
    }
    setWindowTitle(m_readOnly ? m_texts.viewCaption : m_texts.editCaption);
    const auto entry = readAmountEntry(DM->accountSet(), m_texts.type, EntryCode);
    // With nothing found the amounts show zero and no code is chosen, but the mode stays "Edit".
    // Saving then needs a code first, and inserts a row if the update matches none.
    if (!entry) {
        EdtMoney->setText(moneyText(Currency()));
        EdtMoneyOut->setText(moneyText(Currency()));
        return;
    }
    m_code->setChosen(EntryCode, entry->name);
    EdtMoney->setText(moneyText(entry->amount));
    EdtMoneyOut->setText(moneyText(entry->moneyOut));
}

void TFrmInitAmountDialog::startNewEntry()
{
    // This matters after an edit saved with 新增: EntryCode now names the saved entry, so in "Edit"
    // mode the next save would move that row to the new code. After saving 1001, entering 1002
    // would turn 1001 into 1002 instead of adding a row.
    DialogMode = QStringLiteral("New");
    setWindowTitle(m_texts.newCaption);
    m_code->clear();
    LabCurrency->hide();
    EdtMoney->setText(moneyText(Currency()));
    EdtMoneyOut->setText(moneyText(Currency()));
    EdtCode->setFocus();
}

// Text that cannot be converted is replaced by the zero amount, so the field shows the same value
// that amountOf() would store.
void TFrmInitAmountDialog::formatAmount(QLineEdit *edit)
{
    QString text;
    try {
        FormatDecimalText(edit->text().trimmed(), 2, text);
    } catch (const platform::ConvertError &) {
        text = moneyText(Currency());
    }
    edit->setText(text);
}

bool TFrmInitAmountDialog::saveEntry()
{
    platform::db::Connection &db = DM->accountSet();
    const QString chosen = m_code->chosenCode();
    const bool editing = DialogMode == QLatin1String("Edit");
    switch (checkAmountEntry(db, m_texts.type, chosen, editing, EntryCode)) {
    case AmountEntryProblem::None:
        break;
    case AmountEntryProblem::NoCode:
        Refuse(QStringLiteral("I"), m_texts.emptyMessage, EdtCode);
        return false;
    case AmountEntryProblem::Duplicate:
        Refuse(QStringLiteral("I"), m_texts.duplicateMessage, EdtCode);
        return false;
    }
    PlayActionSound(2);
    // The hidden second field also holds a zero text, so the label decides whether a payable is
    // passed on at all.
    const std::optional<Currency> payable =
        m_texts.payableLabel.isEmpty() ? std::nullopt : std::optional<Currency>(amountOf(EdtMoneyOut));
    saveAmountEntry(db, m_texts.type, chosen, editing, EntryCode, amountOf(EdtMoney), payable);
    EntryCode = chosen;
    return true;
}

void TFrmInitAmountDialog::PanOkClick()
{
    // Taking the focus first makes an amount field being edited lose it, so its text is formatted
    // before saveEntry reads it.
    PanOk->setFocus();
    if (m_readOnly || !saveEntry())
        return;
    done(QDialog::Accepted);
}

void TFrmInitAmountDialog::PanNewClick()
{
    PanNew->setFocus();
    if (m_readOnly || !saveEntry())
        return;
    // The callback runs before startNewEntry clears the fields and changes the mode, while
    // EntryCode already names the entry just saved. The test is needed because calling an empty
    // std::function throws.
    if (EntrySaved)
        EntrySaved();
    startNewEntry();
}

void TFrmInitAmountDialog::PanExitClick()
{
    done(QDialog::Accepted);
}

// Escape and the window's close button arrive here through reject(), so they end as accepted too.
// The result therefore does not tell whether anything was saved.
void TFrmInitAmountDialog::done(int result)
{
    Q_UNUSED(result);
    // The hub lists the category again after every use.
    TFrmInitEntryDialog::done(QDialog::Accepted);
}

bool TFrmInitAmountDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || (edit != EdtMoney && edit != EdtMoneyOut))
        return TFrmInitEntryDialog::eventFilter(watched, event);
    switch (event->type()) {
    // The focus event still goes on to the edit after formatting. A key or double click that opens
    // the calculator returns true instead, so the edit does not act on it as well.
    case QEvent::FocusOut:
        formatAmount(edit);
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 && !m_readOnly) {
            m_calc->Popup(edit, QStringLiteral("Edit"));
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (!m_readOnly) {
            m_calc->Popup(edit, QStringLiteral("Edit"));
            return true;
        }
        break;
    default:
        break;
    }
    return TFrmInitEntryDialog::eventFilter(watched, event);
}
