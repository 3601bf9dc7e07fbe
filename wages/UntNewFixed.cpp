/*
 * Edits one fixed-asset card in a two-page dialog, with the mode deciding whether it adds, shows,
 * changes or reduces the card. Building the controls ends in FormShow, which applies the mode and
 * loads an existing card where there is one. Currency, cost and accumulated depreciation feed each
 * other through the edit signals while the clerk types. On saving, the controls are gathered as
 * plain text and handed to the wages functions, whose refusal is led back to the page and field
 * concerned. After a save or reduction the dialog can be cleared for the next card.
 */
#include "wages/UntNewFixed.h"

#include "wages/Depreciation.h"
#include "wages/FixedLookups.h"
#include "wages/ListEntryPages.h"

#include "core/CodeField.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/ReadOnlyLook.h"
#include "core/TextHelpers.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/money/Currency.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::Currency;

namespace {

// The MoneyCode that stands for the base currency; comparing a card's code with it decides which
// of the two cost boxes is typed in.
const QString BaseCurrency = QStringLiteral("benweibi");

// Modes 1 and 3 reduce a card, 2 shows it, 4 adds an opening card, 5 and 6 change one. Any other
// value, such as 0, is a normal addition.
QString captionOf(int mode)
{
    switch (mode) {
    case 1:
    case 3:
        return QStringLiteral("固定资产减少");
    case 2:
        return QStringLiteral("查阅固资卡片");
    case 4:
        return QStringLiteral("期初固定资产增加");
    case 5:
    case 6:
        return QStringLiteral("固定资产修改");
    default:
        return QStringLiteral("固定资产增加");
    }
}

// The opening-card mode writes no log row.
QString logOf(int mode)
{
    return mode == 4 ? QString() : QStringLiteral("<工固>") + captionOf(mode);
}

// Turns a database value into text with two decimals, the form the money boxes show.
QString moneyText(const QVariant &value)
{
    QString text;
    FormatDecimalText(Currency::fromVariant(value).toString(), 2, text);
    return text;
}

// Reads a money box without ever failing: an empty box and text that cannot be parsed both count
// as zero.
Currency moneyOf(const QLineEdit *edit)
{
    try {
        return Currency::fromString(edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text().trimmed());
    } catch (const std::exception &) {
        return {};
    }
}

QLineEdit *lineEdit(QWidget *page, int maxLength = 0)
{
    auto *edit = new QLineEdit(page);
    // A length of 0 means no limit is set here; the edit then keeps Qt's default.
    if (maxLength)
        edit->setMaxLength(maxLength);
    return edit;
}

// Names of the methods in use, in code order. Type "1" fills the increase choice and type "0" the
// decrease choice; Active = 0 marks a method that is switched on.
QStringList methodNames(const QString &type)
{
    QStringList names;
    for (const auto &row :
        DM->accountSet().select(QStringLiteral("SELECT FixedMethodName FROM FixedMethod WHERE "
                                               "FixedMethodType = ? AND Active = 0 ORDER BY FixedMethodCode"),
            { type }))
        names.append(row.value(0).toString().trimmed());
    return names;
}

} // namespace

// The global FormMode is copied once, so a later change of it does not affect an open window. The
// base class gets FormMode itself because m_mode is not yet initialised at that point.
TFrmNewFixed::TFrmNewFixed(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmNewFixed"), captionOf(FormMode), logOf(FormMode), parent)
    , m_mode(FormMode)
{
    buildUi();
}

void TFrmNewFixed::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    m_basicPage = new QWidget(this);
    auto *basic = new QFormLayout(m_basicPage);
    auto *cardRow = new QHBoxLayout;
    EdtCardCode = lineEdit(m_basicPage, 12);
    EdtCardCode->setReadOnly(true);
    BtnCardCode = new QToolButton(m_basicPage);
    BtnCardCode->setText(QStringLiteral("…"));
    // Shown again by FormShow in mode 1, where the card is picked in this window.
    BtnCardCode->setVisible(false);
    cardRow->addWidget(EdtCardCode);
    cardRow->addWidget(BtnCardCode);
    basic->addRow(QStringLiteral("卡片编号"), cardRow);
    QToolButton *fixedButton = nullptr;
    QToolButton *deptButton = nullptr;
    QToolButton *subjectButton = nullptr;
    QToolButton *moneyButton = nullptr;
    EdtFixedCode = wages::AddLookupRow(m_basicPage, basic, QStringLiteral("固资编码"), fixedButton);
    LabFixedName = new QLabel(m_basicPage);
    basic->addRow(QStringLiteral("固资名称"), LabFixedName);
    EdtStyle = lineEdit(m_basicPage, 30);
    basic->addRow(QStringLiteral("规格型号"), EdtStyle);
    EdtMadeIn = lineEdit(m_basicPage, 30);
    basic->addRow(QStringLiteral("建造单位"), EdtMadeIn);
    ComboBoxState = new QComboBox(m_basicPage);
    ComboBoxState->addItems(wages::CardStateNames());
    basic->addRow(QStringLiteral("使用状态"), ComboBoxState);
    ComboBoxIncrease = new QComboBox(m_basicPage);
    basic->addRow(QStringLiteral("增加方式"), ComboBoxIncrease);
    EdtFDate = lineEdit(m_basicPage);
    EdtFDate->setReadOnly(true);
    basic->addRow(QStringLiteral("增加日期"), EdtFDate);
    EdtDept = wages::AddLookupRow(m_basicPage, basic, QStringLiteral("使用部门"), deptButton);
    EdtSubject = wages::AddLookupRow(m_basicPage, basic, QStringLiteral("折旧费用科目"), subjectButton);
    EdtRemark = lineEdit(m_basicPage, 255);
    basic->addRow(QStringLiteral("备注"), EdtRemark);
    LabUser = new QLabel(m_basicPage);
    basic->addRow(QStringLiteral("建卡人："), LabUser);
    LabDecrease = new QLabel(QStringLiteral("减少方式"), m_basicPage);
    ComboBoxDecrease = new QComboBox(m_basicPage);
    basic->addRow(LabDecrease, ComboBoxDecrease);
    LabCutDate = new QLabel(QStringLiteral("减少日期"), m_basicPage);
    EdtCutDate = lineEdit(m_basicPage);
    EdtCutDate->setReadOnly(true);
    basic->addRow(LabCutDate, EdtCutDate);
    Pages->addTab(m_basicPage, QStringLiteral("基本资料(&B)"));

    m_depreciationPage = new QWidget(this);
    auto *dep = new QFormLayout(m_depreciationPage);
    EdtMoney = wages::AddLookupRow(m_depreciationPage, dep, QStringLiteral("币种"), moneyButton);
    EdtRate = lineEdit(m_depreciationPage);
    EdtRate->setReadOnly(true);
    dep->addRow(QStringLiteral("汇率"), EdtRate);
    EdtAmount = lineEdit(m_depreciationPage, 15);
    LabAmount = new QLabel(QStringLiteral("原币"), m_depreciationPage);
    dep->addRow(LabAmount, EdtAmount);
    EdtStanMoney = lineEdit(m_depreciationPage, 15);
    LabStanMoney = new QLabel(QStringLiteral("本位币"), m_depreciationPage);
    dep->addRow(LabStanMoney, EdtStanMoney);
    EdtDeprection = lineEdit(m_depreciationPage, 15);
    dep->addRow(QStringLiteral("累计折旧"), EdtDeprection);
    EdtNetValue = lineEdit(m_depreciationPage);
    EdtNetValue->setReadOnly(true);
    dep->addRow(QStringLiteral("净值"), EdtNetValue);
    ComboBoxMethod = new QComboBox(m_depreciationPage);
    ComboBoxMethod->addItems(wages::DepMethodNames());
    dep->addRow(QStringLiteral("折旧方法"), ComboBoxMethod);
    LabYears = new QLabel(QStringLiteral("使用年限"), m_depreciationPage);
    auto *yearsRow = new QHBoxLayout;
    SpinYears = new QSpinBox(m_depreciationPage);
    SpinYears->setRange(0, 99999);
    EdtTotalWork = lineEdit(m_depreciationPage, 15);
    // The number of years and the total work share this row; ApplyMethodLayout shows at most one
    // of them.
    yearsRow->addWidget(new QLabel(QStringLiteral("从入帐日期起的预计"), m_depreciationPage));
    yearsRow->addWidget(SpinYears);
    yearsRow->addWidget(EdtTotalWork);
    dep->addRow(LabYears, yearsRow);
    LabWorkUnit = new QLabel(QStringLiteral("工作量计量单位"), m_depreciationPage);
    EdtWorkUnit = lineEdit(m_depreciationPage, 20);
    dep->addRow(LabWorkUnit, EdtWorkUnit);
    LabBeginDate = new QLabel(QStringLiteral("开始使用日期"), m_depreciationPage);
    EdtBeginDate = lineEdit(m_depreciationPage);
    EdtBeginDate->setReadOnly(true);
    dep->addRow(LabBeginDate, EdtBeginDate);
    EdtNetWorth = lineEdit(m_depreciationPage, 15);
    dep->addRow(QStringLiteral("预计净残值"), EdtNetWorth);
    EdtClearCost = lineEdit(m_depreciationPage, 15);
    dep->addRow(QStringLiteral("预计清理费"), EdtClearCost);
    EdtNetWorthRate = lineEdit(m_depreciationPage, 15);
    dep->addRow(QStringLiteral("预计残值率"), EdtNetWorthRate);
    Pages->addTab(m_depreciationPage, QStringLiteral("折旧资料(&I)"));
    layout->addWidget(Pages);

    auto *buttons = new QHBoxLayout;
    PanOk = wages::AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    PanNew = wages::AddButton(this, buttons, m_mode == 1 ? QStringLiteral("减 少(&D)") : QStringLiteral("新 增(&A)"),
        [this] { PanNewClick(); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PanPrintClick(); });
    const int help = (m_mode == 1 || m_mode == 3) ? 40803 : 40802;
    PanHelp = wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [help] { HelpContext(help); });
    layout->addLayout(buttons);

    // Kept because setOpeningSubject builds a new code field on the same button.
    m_fixedButton = fixedButton;
    m_fixedCode = wages::NewFixedCodeField(EdtFixedCode, fixedButton, wages::FixedCodeKind::Catalogue, this);
    m_dept = wages::NewFixedCodeField(EdtDept, deptButton, wages::FixedCodeKind::Dept, this);
    m_subject = wages::NewFixedCodeField(EdtSubject, subjectButton, wages::FixedCodeKind::Subject, this);
    m_money = wages::NewFixedCodeField(EdtMoney, moneyButton, wages::FixedCodeKind::Currency, this);
    connect(m_fixedCode, &TCodeField::codeAccepted, this, [this](const QString &code) {
        LabFixedName->setText(wages::FixedCodeName(wages::FixedCodeKind::Catalogue, code));
    });
    connect(m_money, &TCodeField::codeAccepted, this, [this](const QString &code) { CurrencyChosen(code); });
    // Connected after the method names were added, so filling the list does not trigger the
    // layout; FormShow calls it explicitly.
    connect(ComboBoxMethod, &QComboBox::currentTextChanged, this, [this] { ApplyMethodLayout(); });
    for (QLineEdit *edit : { EdtAmount, EdtStanMoney, EdtDeprection, EdtNetWorth, EdtClearCost, EdtNetWorthRate }) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        InstallEditKeyFilter(edit, 1);
        // Connected before the conversions below. Qt calls slots in the order of connection, so
        // the text is already tidy when AmountLeft or StanMoneyLeft reads it.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { formatMoney(edit); });
    }
    connect(EdtAmount, &QLineEdit::editingFinished, this, [this] { AmountLeft(); });
    connect(EdtStanMoney, &QLineEdit::editingFinished, this, [this] { StanMoneyLeft(); });
    // Uses textChanged, so text set by code also recalculates the net value. LoadFixedCard has to
    // allow for that.
    connect(EdtDeprection, &QLineEdit::textChanged, this, [this] { updateNetValue(); });
    // m_card exists in mode 1 alone and stays null otherwise; the methods that use it in other
    // modes test it first.
    if (m_mode == 1) {
        m_card = wages::NewFixedCodeField(EdtCardCode, BtnCardCode, wages::FixedCodeKind::ReducibleCard, this);
        connect(m_card, &TCodeField::codeAccepted, this, [this](const QString &code) { LoadFixedCard(code); });
    }
    for (QLineEdit *date : { EdtFDate, EdtBeginDate, EdtCutDate })
        wages::InstallDatePicker(date);
    // Fields that are filled for the clerk, or by a picker, look so.
    for (QLineEdit *edit :
        { EdtCardCode, EdtFDate, EdtCutDate, EdtRate, EdtAmount, EdtStanMoney, EdtNetValue, EdtBeginDate })
        KeepReadOnlyLook(edit);
    // Runs last, because it uses the controls, code fields and connections made above.
    FormShow();
    resize(520, 560);
}

// Applies the mode to the finished controls. The order matters: the data fields are disabled as a
// block first, and then the few that a reduction needs are opened again.
void TFrmNewFixed::FormShow()
{
    const bool adding = m_mode == 0 || m_mode == 4;
    const bool reducing = m_mode == 1 || m_mode == 3;
    if (adding || m_mode == 5 || m_mode == 6)
        ComboBoxIncrease->addItems(methodNames(QStringLiteral("1")));
    if (reducing) {
        ComboBoxDecrease->addItems(methodNames(QStringLiteral("0")));
        // No decrease method is preselected, so the clerk has to choose one.
        ComboBoxDecrease->setCurrentIndex(-1);
    }
    LabDecrease->setVisible(reducing);
    ComboBoxDecrease->setVisible(reducing);
    LabCutDate->setVisible(reducing);
    EdtCutDate->setVisible(reducing);
    if (adding) {
        const QString today = GetTodayText();
        EdtFDate->setText(today);
        EdtBeginDate->setText(today);
        // The year heads the card number and is passed along again when the card is saved.
        m_cardYear = today.left(4);
        // This number is a proposal; the save may return a different one if it has been taken in
        // the meantime.
        EdtCardCode->setText(wages::NextFixedCardNo(DM->accountSet(), m_cardYear));
        LabUser->setText(CurrentUserName);
        ComboBoxState->setCurrentIndex(-1);
        ComboBoxIncrease->setCurrentIndex(-1);
        m_money->setChosen(BaseCurrency, wages::FixedCodeName(wages::FixedCodeKind::Currency, BaseCurrency));
        // Setting the currency alone is not relied on to fill the rate; this call reads it and
        // opens the base-currency cost box.
        CurrencyChosen(BaseCurrency);
        ComboBoxMethod->setCurrentText(QStringLiteral("平均年限法"));
        PanPrint->setVisible(false);
    } else {
        PanNew->setVisible(m_mode == 1);
        PanHelp->setVisible(reducing);
    }
    if (reducing) {
        // Disables the decrease choice and date as well, which is why both are enabled again right
        // after.
        setDataEnabled(false);
        EdtCutDate->setText(GetTodayText());
        ComboBoxDecrease->setEnabled(true);
        EdtCutDate->setEnabled(true);
    }
    PanPrint->setVisible(!adding && m_mode != 1);
    // Mode 1 starts without a card, so the number box and its button are opened; choosing a card
    // then loads it. Mode 3 gets its card from the caller.
    if (m_mode == 1) {
        EdtCardCode->setEnabled(true);
        EdtCardCode->setReadOnly(false);
        BtnCardCode->setVisible(true);
        BtnCardCode->setEnabled(true);
    }
    if (m_mode == 2) {
        setDataEnabled(false);
        PanOk->setVisible(false);
    }
    if (m_mode == 2 || m_mode == 3 || m_mode == 5 || m_mode == 6)
        LoadFixedCard(ReportColumnCount);
    // Needed even if the method did not change, since the combo box sends no signal when its text
    // stays the same.
    ApplyMethodLayout();
}

// Limits the catalogue choice to one subject in the opening modes 4 and 5. The subject is
// remembered in the other modes too, but changes nothing there. It is called on a finished window,
// so a card may already be loaded.
void TFrmNewFixed::setOpeningSubject(const QString &subject)
{
    OpeningSubject = subject;
    if (m_mode != 4 && m_mode != 5)
        return;
    // The opening cards of a subject use only its catalogue entries.
    const QString code = m_fixedCode->chosenCode();
    QToolButton *button = m_fixedButton;
    // The old field goes before the new one is made, so two fields never serve the same edit and
    // button.
    delete m_fixedCode;
    m_fixedCode = wages::NewFixedCodeField(EdtFixedCode, button, wages::FixedCodeKind::Catalogue, this, subject);
    connect(m_fixedCode, &TCodeField::codeAccepted, this, [this](const QString &accepted) {
        LabFixedName->setText(wages::FixedCodeName(wages::FixedCodeKind::Catalogue, accepted, OpeningSubject));
    });
    if (!code.isEmpty())
        m_fixedCode->setChosen(code, LabFixedName->text());
}

void TFrmNewFixed::setDataEnabled(bool enabled)
{
    // The page itself must stay enabled: in Qt a child cannot be enabled inside a disabled parent,
    // and a reduction opens single fields on this page again.
    m_basicPage->setEnabled(true);
    for (QWidget *w : m_basicPage->findChildren<QWidget *>())
        w->setEnabled(enabled);
    // This page is switched as a whole, as no mode needs a single open field on it while the rest
    // is closed.
    m_depreciationPage->setEnabled(enabled);
}

// Fills the controls from the stored card. An unknown code leaves the window as it is. Setting
// texts in code does not raise editingFinished, so the stored amounts are shown without being
// converted again.
void TFrmNewFixed::LoadFixedCard(const QString &cardCode)
{
    const auto rows = DM->accountSet().select(
        QStringLiteral("SELECT * FROM FixedCard WHERE FixedCardCode = ?"), { cardCode.trimmed() });
    if (rows.empty())
        return;
    const auto &r = rows.front();
    const auto text = [&r](const char *field) { return r.value(QLatin1String(field)).toString().trimmed(); };
    // A card that has been depreciated can still be looked at in the change modes, but not saved.
    if ((m_mode == 5 || m_mode == 6) && wages::FixedCardDepreciated(DM->accountSet(), cardCode))
        PanOk->setEnabled(false);
    if (m_card)
        m_card->setChosen(text("FixedCardCode"), text("FixedCardCode"));
    else
        EdtCardCode->setText(text("FixedCardCode"));
    const QString fixedCode = text("FixedCode");
    m_fixedCode->setChosen(fixedCode, wages::FixedCodeName(wages::FixedCodeKind::Catalogue, fixedCode));
    LabFixedName->setText(wages::FixedCodeName(wages::FixedCodeKind::Catalogue, fixedCode));
    EdtStyle->setText(text("Style"));
    EdtMadeIn->setText(text("MadeIn"));
    EdtRemark->setText(text("ReMark"));
    // Looked up by ID without regard to Active, so a method that is no longer offered still gives
    // its name.
    const QString increase
        = DM->accountSet()
              .scalar(QStringLiteral("SELECT FixedMethodName FROM FixedMethod WHERE FixedMethodID = ?"),
                  { r.value(QStringLiteral("FixedMethodID")).toInt() })
              .toString()
              .trimmed();
    if (!increase.isEmpty() && ComboBoxIncrease->findText(increase) < 0)
        ComboBoxIncrease->addItem(increase); // a method switched off since stays on its cards
    ComboBoxIncrease->setCurrentText(increase);
    // Stored states count from 1 and the list from 0: a stored "2" selects index 1. Empty text
    // gives -1 and leaves the choice alone.
    const int state = text("State").toInt() - 1;
    if (state >= 0 && state < wages::CardStateNames().size())
        ComboBoxState->setCurrentIndex(state);
    // The same shift as for the state: a stored "3" selects index 2.
    const int method = text("DepMethod").toInt() - 1;
    if (method >= 0 && method < wages::DepMethodNames().size())
        ComboBoxMethod->setCurrentIndex(method);
    ApplyMethodLayout();
    SpinYears->setValue(r.value(QStringLiteral("UseAge")).toInt());
    // Optional figures that are zero are shown as an empty box rather than as a zero amount.
    const auto optionalMoney = [&r](const char *field) {
        const Currency v = Currency::fromVariant(r.value(QLatin1String(field)));
        return v.isZero() ? QString() : moneyText(v.toVariant());
    };
    EdtTotalWork->setText(optionalMoney("TotalWork"));
    EdtClearCost->setText(optionalMoney("ClearCost"));
    EdtNetWorthRate->setText(optionalMoney("NetWorthRate"));
    EdtAmount->setText(moneyText(r.value(QStringLiteral("Amount"))));
    // This triggers updateNetValue while the base-currency cost is not yet loaded; the net value
    // set further down replaces that interim result.
    EdtDeprection->setText(moneyText(r.value(QStringLiteral("Deprection"))));
    EdtNetWorth->setText(moneyText(r.value(QStringLiteral("NetWorth"))));
    EdtFDate->setText(text("FDate"));
    LabUser->setText(DM->accountSet()
                         .scalar(QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ?"),
                             { text("UserID") })
                         .toString());
    m_dept->setChosen(text("DeptCode"), wages::FixedCodeName(wages::FixedCodeKind::Dept, text("DeptCode")));
    m_subject->setChosen(text("SubjectCode"), wages::FixedCodeName(wages::FixedCodeKind::Subject, text("SubjectCode")));
    m_money->setChosen(text("MoneyCode"), wages::FixedCodeName(wages::FixedCodeKind::Currency, text("MoneyCode")));
    // The card's own rate is shown, not the present one from MoneyFile. It is set after the
    // currency so that it is the rate that remains.
    EdtRate->setText(GeneralNumberText(r.value(QStringLiteral("ExchRate")).toDouble()));
    EdtStanMoney->setText(moneyText(r.value(QStringLiteral("StanMoney"))));
    // Must stay after the accumulated depreciation and the cost, so the stored net value has the
    // last word.
    EdtNetValue->setText(moneyText(r.value(QStringLiteral("AlterDep"))));
    EdtWorkUnit->setText(text("WorkUnit"));
    EdtBeginDate->setText(text("BeginDate"));
    // Has no control of its own; it is kept so that gathered() hands it back unchanged on saving.
    m_voucher = r.value(QStringLiteral("Voucher")).toInt() != 0;
    // The cost boxes are opened by currency just where the card can be edited; viewing and
    // reducing leave them closed.
    if (m_mode != 2 && m_mode != 1 && m_mode != 3)
        showCostInput(text("MoneyCode") == BaseCurrency);
}

// Shows the inputs the method needs: code "1" has no life or work at all, code "3" has total work
// and its unit, and the others have years and a start date. Hidden boxes keep their contents, and
// gathered() still reads them.
void TFrmNewFixed::ApplyMethodLayout()
{
    const QString code = wages::DepMethodCode(ComboBoxMethod->currentText());
    const bool none = code == QLatin1String("1");
    const bool work = code == QLatin1String("3");
    LabYears->setVisible(!none);
    LabYears->setText(work ? QStringLiteral("工作总量") : QStringLiteral("使用年限"));
    SpinYears->setVisible(!none && !work);
    EdtTotalWork->setVisible(work);
    LabWorkUnit->setVisible(work);
    EdtWorkUnit->setVisible(work);
    LabBeginDate->setVisible(!none && !work);
    EdtBeginDate->setVisible(!none && !work);
}

// Takes the currency's present rate and converts the amount again. A currency without a rate
// leaves the rate box empty, which the conversions treat as no currency chosen.
void TFrmNewFixed::CurrencyChosen(const QString &code)
{
    const QVariant rate = DM->accountSet().scalar(
        QStringLiteral("SELECT ExchRate FROM MoneyFile WHERE MoneyCode = ?"), { code.trimmed() });
    EdtRate->setText(rate.isNull() ? QString() : GeneralNumberText(rate.toDouble()));
    // Must come before AmountLeft, which does nothing when the amount box is disabled.
    showCostInput(code.trimmed() == BaseCurrency);
    AmountLeft();
}

// The base currency's cost is typed in base currency, any other in the
// card's currency; the label of the input is black, the other grey.
void TFrmNewFixed::showCostInput(bool baseCurrency)
{
    // Exactly one of the two boxes is open at a time. The enabled state is more than a look:
    // AmountLeft and StanMoneyLeft use it to tell whether their box is the input.
    EdtStanMoney->setEnabled(baseCurrency);
    EdtStanMoney->setReadOnly(!baseCurrency);
    EdtAmount->setEnabled(!baseCurrency);
    EdtAmount->setReadOnly(baseCurrency);
    const auto paint = [](QLabel *label, bool input) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, input ? QColor(Qt::black) : QColor(128, 128, 128));
        label->setPalette(palette);
    };
    paint(LabStanMoney, baseCurrency);
    paint(LabAmount, !baseCurrency);
}

// Brings a typed amount to two decimals. An empty box stays empty, and text that cannot be
// formatted is cleared.
void TFrmNewFixed::formatMoney(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return;
    try {
        QString text;
        FormatDecimalText(edit->text().trimmed(), 2, text);
        edit->setText(text);
    } catch (const std::exception &) {
        edit->clear();
    }
}

// Converts the card's currency to base currency: 1000.00 at a rate of 7.1 gives 7100.00. It is
// called on leaving the box and after a change of currency, and does nothing if the box is empty
// or not the input.
void TFrmNewFixed::AmountLeft()
{
    if (EdtAmount->text().trimmed().isEmpty() || !EdtAmount->isEnabled())
        return;
    if (EdtRate->text().trimmed().isEmpty()) {
        wages::Warn(QStringLiteral("请您选择币种！"), QStringLiteral("退 出"));
        EdtMoney->setFocus();
        return;
    }
    formatMoney(EdtAmount);
    EdtStanMoney->setText(moneyText(moneyOf(EdtAmount).multipliedBy(EdtRate->text().toDouble()).toVariant()));
    updateNetValue();
}

// The opposite direction, used for the base currency: the typed cost is divided by the rate to
// fill the amount.
void TFrmNewFixed::StanMoneyLeft()
{
    if (EdtStanMoney->text().trimmed().isEmpty() || !EdtStanMoney->isEnabled())
        return;
    if (EdtRate->text().trimmed().isEmpty()) {
        wages::Warn(QStringLiteral("请您选择币种！"), QStringLiteral("退 出"));
        return;
    }
    formatMoney(EdtStanMoney);
    const double rate = EdtRate->text().toDouble();
    // A rate of zero, or one that cannot be read as a number, gives an amount of zero instead of a
    // division by zero.
    EdtAmount->setText(moneyText(rate == 0 ? QVariant(0) : moneyOf(EdtStanMoney).dividedBy(rate).toVariant()));
    updateNetValue();
}

// Net value is cost less accumulated depreciation: 10000.00 less 2500.00 gives 7500.00. Without
// any depreciation text the cost is copied as it stands, so an empty cost leaves the net value
// empty too.
void TFrmNewFixed::updateNetValue()
{
    if (EdtDeprection->text().trimmed().isEmpty()) {
        EdtNetValue->setText(EdtStanMoney->text());
        return;
    }
    EdtNetValue->setText(moneyText((moneyOf(EdtStanMoney) - moneyOf(EdtDeprection)).toVariant()));
}

// Collects the controls as text, unparsed and unchecked; checking is left to the save. Catalogue,
// department, subject and currency come from the code fields' chosen codes, not from the text in
// the boxes.
wages::FixedCardInput TFrmNewFixed::gathered() const
{
    wages::FixedCardInput c;
    c.cardCode = EdtCardCode->text();
    c.fixedCode = m_fixedCode->chosenCode();
    c.style = EdtStyle->text();
    c.madeIn = EdtMadeIn->text();
    c.remark = EdtRemark->text();
    c.stateText = ComboBoxState->currentText();
    c.increaseMethod = ComboBoxIncrease->currentText();
    c.fDate = EdtFDate->text();
    c.deptCode = m_dept->chosenCode();
    c.subjectCode = m_subject->chosenCode();
    c.moneyCode = m_money->chosenCode();
    c.rate = EdtRate->text();
    c.amount = EdtAmount->text();
    c.stanMoney = EdtStanMoney->text();
    c.deprection = EdtDeprection->text();
    c.netValue = EdtNetValue->text();
    c.methodText = ComboBoxMethod->currentText();
    c.useAge = QString::number(SpinYears->value());
    c.totalWork = EdtTotalWork->text();
    c.workUnit = EdtWorkUnit->text();
    c.beginDate = EdtBeginDate->text();
    c.netWorth = EdtNetWorth->text();
    c.clearCost = EdtClearCost->text();
    c.netWorthRate = EdtNetWorthRate->text();
    c.voucher = m_voucher;
    return c;
}

// Shows the reason and takes the clerk to the field. The page is turned first, because a field on
// a hidden page cannot take the visible focus.
void TFrmNewFixed::showRefusal(const wages::CardRefusal &refusal)
{
    wages::Warn(refusal.message, QStringLiteral("退 出"));
    Pages->setCurrentWidget(refusal.page == wages::CardPage::Basic ? m_basicPage : m_depreciationPage);
    using F = wages::CardField;
    // Stays null for a value without a case, and the focus call at the end needs a field, so a new
    // CardField value needs its case here.
    QWidget *field = nullptr;
    switch (refusal.field) {
    case F::FixedCode:
        field = EdtFixedCode;
        break;
    case F::State:
        field = ComboBoxState;
        break;
    case F::IncreaseMethod:
        field = ComboBoxIncrease;
        break;
    case F::Dept:
        field = EdtDept;
        break;
    case F::Subject:
        field = EdtSubject;
        break;
    case F::Currency:
        field = EdtMoney;
        break;
    case F::StanMoney:
        field = EdtStanMoney;
        break;
    case F::Method:
        field = ComboBoxMethod;
        break;
    case F::UseAge:
        field = SpinYears;
        break;
    case F::BeginDate:
        field = EdtBeginDate;
        break;
    case F::TotalWork:
        field = EdtTotalWork;
        break;
    case F::NetWorth:
        field = EdtNetWorth;
        break;
    }
    field->setFocus();
}

// Saves the gathered card and reports through the result, Saved and SavedCardCode. Saved is reset
// first, so a refused attempt does not leave the success of an earlier one standing.
bool TFrmNewFixed::SaveFixedCard()
{
    Saved = false;
    const bool adding = m_mode == 0 || m_mode == 4;
    const wages::CardSave how { adding, m_mode == 4, m_cardYear, PeriodNumber, CurrentUserCode };
    const wages::CardSaveResult result = wages::SaveFixedCard(DM->accountSet(), gathered(), how);
    if (result.refusal) {
        showRefusal(*result.refusal);
        return false;
    }
    // An empty code without a refusal also counts as not saved; the window stays open with the
    // entries in place.
    if (result.savedCode.isEmpty())
        return false;
    if (adding && result.savedCode != EdtCardCode->text().trimmed()) {
        // Another workstation took the number shown meanwhile.
        ShowMsgBox(QString(), QStringLiteral("I"),
            QStringLiteral("卡片编号已被占用，本卡片保存为") + result.savedCode + QStringLiteral("！"),
            QStringLiteral("确 定"));
    }
    // The box must hold the number really saved, since ClearFixedCard derives the next number from
    // it.
    EdtCardCode->setText(result.savedCode);
    SavedCardCode = result.savedCode;
    Saved = true;
    return true;
}

// Takes the card from the picker in mode 1 and from the number box in mode 3. Nothing is written
// until the check has passed.
bool TFrmNewFixed::reduceCard()
{
    const QString card = m_card ? m_card->chosenCode() : EdtCardCode->text().trimmed();
    const auto refusal
        = wages::ValidateReduction(card, ComboBoxDecrease->currentText(), EdtCutDate->text(), EdtFDate->text());
    if (refusal) {
        wages::Warn(*refusal, QStringLiteral("退 出"));
        Pages->setCurrentWidget(m_basicPage);
        return false;
    }
    wages::ReduceFixedCard(DM->accountSet(), card, ComboBoxDecrease->currentText(), EdtCutDate->text());
    return true;
}

void TFrmNewFixed::PanOkClick()
{
    // LoadFixedCard disables the button for a depreciated card; testing it here keeps a direct
    // call from saving such a card.
    if (!PanOk->isEnabled() || m_mode == 2)
        return;
    if (m_mode == 1 || m_mode == 3) {
        if (reduceCard())
            accept();
        return;
    }
    if (SaveFixedCard())
        accept();
}

// Completes the present card and keeps the window open for the next. If the reduction or save is
// refused, the entries stay as they are.
void TFrmNewFixed::PanNewClick()
{
    if (m_mode == 1) {
        if (!reduceCard())
            return;
        ClearFixedCard();
        // ClearFixedCard prepares a new card, with a next number, today's date and a default
        // method. None of that fits a reduction, so the lines from here on empty it until another
        // card is picked.
        m_card->clear();
        ComboBoxDecrease->setCurrentIndex(-1);
        EdtFDate->clear();
        ComboBoxMethod->setCurrentIndex(-1);
        return;
    }
    if (m_mode != 0 && m_mode != 4)
        return;
    if (!SaveFixedCard())
        return;
    // The opening-card list behind this window is read again and set on the new card, if it is
    // open.
    if (m_mode == 4 && DM->QryInitFixed.isActive()) {
        DM->QryInitFixed.requery();
        DM->QryInitFixed.locate(QStringLiteral("FixedCardCode"), SavedCardCode);
    }
    ClearFixedCard();
}

// Resets the controls for another card. Values are wiped first and the defaults set afterwards,
// because the wipe also empties the dates and the rate.
void TFrmNewFixed::ClearFixedCard()
{
    const QString previous = EdtCardCode->text().trimmed();
    if (!previous.isEmpty())
        EdtCardCode->setText(previous.left(4) + QString::number(previous.toLongLong() + 1).mid(4, 6));
    // The search goes through nested children, so it also reaches the edit inside SpinYears;
    // setting its value to 0 below restores the text.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit != EdtCardCode)
            edit->clear();
    // gathered() reads these codes from the fields, so emptying the boxes alone is not enough.
    m_fixedCode->clear();
    m_dept->clear();
    m_subject->clear();
    LabFixedName->clear();
    const QString today = GetTodayText();
    EdtFDate->setText(today);
    EdtBeginDate->setText(today);
    if (m_mode == 1)
        EdtCutDate->setText(today);
    ComboBoxState->setCurrentIndex(-1);
    ComboBoxIncrease->setCurrentIndex(-1);
    m_money->setChosen(BaseCurrency, wages::FixedCodeName(wages::FixedCodeKind::Currency, BaseCurrency));
    // Fills the rate that the wipe removed and opens the base-currency cost box again.
    CurrencyChosen(BaseCurrency);
    SpinYears->setValue(0);
    m_voucher = false;
    ComboBoxMethod->setCurrentText(QStringLiteral("平均年限法"));
    // Called explicitly because the line above sends no signal if the method was already this one.
    ApplyMethodLayout();
}

void TFrmNewFixed::PanPrintClick()
{
    // The print window takes its list type and card from these globals, so both are set before it
    // opens.
    PrintListType = QStringLiteral("GDZCZJ");
    PrintCardCode = EdtCardCode->text().trimmed();
    WindowRegistry::openWindow(QStringLiteral("TFrmPrint"));
}

// Nothing is saved on closing; a card is written just by the confirm and new/reduce buttons.
void TFrmNewFixed::closing()
{
}
