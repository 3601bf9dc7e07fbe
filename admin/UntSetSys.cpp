/*
 * Edits the system defaults in a tabbed dialog and writes them back when OK is pressed. The
 * constructor builds the pages, then fills them from the account set and from session globals such
 * as ZeroRule, SellPriceRule and RetailPrefix. PanOkClick() tidies the amount being edited, checks
 * the rounding rule and the right, and then calls SaveSystemData(), which stores the values and
 * applies them to the session. When MenuHandOver carries a year, the dialog is cut down to the
 * periods page and OK saves no defaults.
 */
#include "admin/UntSetSys.h"

#include "admin/AdminRefusal.h"
#include "admin/SettingsRules.h"
#include "admin/SystemSettings.h"
#include "admin/WorkstationSettings.h"
#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

TFrmSetSys *FrmSetSys = nullptr;

namespace {

constexpr int SettingsMenuNo = 1108;
// Must match the place of buildPeriodsPage() in the constructor's addTab() calls: the third tab
// has index 2.
constexpr int PeriodsPage = 2;

// The context menu is switched off so that its Paste entry cannot bring in text past the key
// filter. The limit of 10 characters also cuts text set by the program.
QLineEdit *numberField(QWidget *parent, const QString &name, int mode)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(10);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    InstallEditKeyFilter(edit, mode);
    return edit;
}

} // namespace

TFrmSetSys::TFrmSetSys(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSetSys"), QStringLiteral("基本配置"), QStringLiteral("  系统基本设置  "), true, parent)
{
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addTab(buildDefaultsPage(), QStringLiteral("系统默认值(&D)"));
    Pages->addTab(buildSwitchesPage(), QStringLiteral("系统控制(&C)"));
    Pages->addTab(buildPeriodsPage(), QStringLiteral("会计期间(&P)"));
    Pages->addTab(buildLevelsPage(), QStringLiteral("编码级别(&L)"));
    connect(Pages, &QTabWidget::currentChanged, this, [] { PlayActionSound(4); });
    body()->addWidget(Pages);
    PanOk = addButton(QStringLiteral("确定(&O)"), QStringLiteral("PanOk"));
    PanCancel = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanCancel"));
    PanHelp = addButton(QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    connect(PanOk, &TKvPanel::clicked, this, &TFrmSetSys::PanOkClick);
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmSetSys::PanCancelClick);
    connect(PanHelp, &TKvPanel::clicked, this, [] { HelpContext(705); });

    LabStartDate->setText(SystemStartDate);
    LabPeriod->setText(QStringLiteral("%1年第%2期").arg(PeriodYear).arg(PeriodNumber));
    // A year below 1000 counts as not set, and the current year is shown instead.
    EdtYear->setValue(PeriodYear >= 1000 ? PeriodYear : QDate::currentDate().year());
    EdtYearChange();
    LoadSwitches();
    LoadSystemData();
    if (MenuHandOver.PeriodSetupYear >= 1000)
        showPeriodsOnly(MenuHandOver.PeriodSetupYear);
}

QWidget *TFrmSetSys::buildDefaultsPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    int row = 0;
    // Puts a label at the given column and its field in the next one. The row is captured by
    // reference, so each ++row below moves later calls down; column 2 gives the second pair of a
    // line, in columns 2 and 3.
    const auto labelled = [page, grid, &row](const QString &label, QWidget *field, int column = 0) {
        grid->addWidget(new QLabel(label, page), row, column);
        grid->addWidget(field, row, column + 1);
    };
    LabStartDate = new QLabel(page);
    LabPeriod = new QLabel(page);
    labelled(QStringLiteral("帐套启用日期"), LabStartDate);
    labelled(QStringLiteral("当前会计期间"), LabPeriod, 2);
    ++row;
    EdtNumberLen = new QSpinBox(page);
    EdtNumberLen->setObjectName(QStringLiteral("EdtNumberLen"));
    EdtNumberLen->setRange(0, 10);
    EdtMoneyLen = new QSpinBox(page);
    EdtMoneyLen->setObjectName(QStringLiteral("EdtMoneyLen"));
    EdtMoneyLen->setRange(0, 10);
    labelled(QStringLiteral("数量小数位："), EdtNumberLen);
    labelled(QStringLiteral("金额小数位："), EdtMoneyLen, 2);
    ++row;
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The index is stored as the costing method, 0 to 3, so the order of these entries must stay.
    ComboBox1->addItems({ QStringLiteral("移动加权"), QStringLiteral("先进先出"), QStringLiteral("后进先出"),
        QStringLiteral("个别计价") });
    ComboBox2 = new QComboBox(page);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The desktop's own input method, or none in the Chinese name fields.
    ComboBox2->addItems({ SystemInputMethod, NoChineseInputMethod });
    labelled(QStringLiteral("成本计算方法："), ComboBox1);
    labelled(QStringLiteral("常用的输入法："), ComboBox2, 2);
    ++row;
    Edit13 = numberField(page, QStringLiteral("Edit13"), 2);
    Edit20 = numberField(page, QStringLiteral("Edit20"), 1);
    labelled(QStringLiteral("税率："), Edit13);
    labelled(QStringLiteral("折扣率："), Edit20, 2);
    ++row;

    auto *zero = new QGroupBox(QStringLiteral(" 零售抹零规则设置 "), page);
    auto *zeroGrid = new QGridLayout(zero);
    ChkBxUseZero = new QCheckBox(QStringLiteral("是否使用抹零"), zero);
    ChkBxUseZero->setObjectName(QStringLiteral("ChkBxUseZero"));
    ChkBxQZ = new QCheckBox(QStringLiteral("取整进位："), zero);
    ChkBxQZ->setObjectName(QStringLiteral("ChkBxQZ"));
    ChkBxMW = new QCheckBox(QStringLiteral("抹去尾数："), zero);
    ChkBxMW->setObjectName(QStringLiteral("ChkBxMW"));
    EdtUpMoney = numberField(zero, QStringLiteral("EdtUpMoney"), 1);
    EdtDownMoney = numberField(zero, QStringLiteral("EdtDownMoney"), 1);
    zeroGrid->addWidget(ChkBxUseZero, 0, 0, 1, 3);
    zeroGrid->addWidget(ChkBxQZ, 1, 0);
    zeroGrid->addWidget(EdtUpMoney, 1, 1);
    zeroGrid->addWidget(new QLabel(QStringLiteral("元 以上"), zero), 1, 2);
    zeroGrid->addWidget(ChkBxMW, 2, 0);
    zeroGrid->addWidget(EdtDownMoney, 2, 1);
    zeroGrid->addWidget(new QLabel(QStringLiteral("元 以下"), zero), 2, 2);
    // The clicked signal reports the user's clicks but not setChecked(), so ShowZeroRule() can set
    // the boxes without running the handler.
    for (QCheckBox *box : { ChkBxUseZero, ChkBxQZ, ChkBxMW })
        connect(box, &QCheckBox::clicked, this, &TFrmSetSys::ChkBxUseZeroClick);
    thresholdField(EdtUpMoney);
    thresholdField(EdtDownMoney);
    grid->addWidget(zero, row, 0, 1, 2);

    auto *price = new QGroupBox(QStringLiteral(" 新建货品默认销售价设置 "), page);
    auto *priceGrid = new QGridLayout(price);
    const QString levels[] = { QStringLiteral("一级销售价："), QStringLiteral("二级销售价："),
        QStringLiteral("三级销售价："), QStringLiteral("四级销售价：") };
    for (int i = 0; i < 4; ++i) {
        EdtPrice[i] = numberField(price, QStringLiteral("EdtPrice%1").arg(i + 1), 1);
        thresholdField(EdtPrice[i]);
        priceGrid->addWidget(new QLabel(levels[i], price), i, 0);
        priceGrid->addWidget(EdtPrice[i], i, 1);
        priceGrid->addWidget(new QLabel(QStringLiteral("% 占批发价比例"), price), i, 2);
    }
    grid->addWidget(price, row, 2, 1, 2);
    ++row;

    auto *retail = new QGroupBox(QStringLiteral(" 本机零售参数 "), page);
    auto *retailGrid = new QGridLayout(retail);
    EdtPrefix = new QLineEdit(retail);
    EdtPrefix->setObjectName(QStringLiteral("EdtPrefix"));
    EdtPrefix->setMaxLength(20);
    retailGrid->addWidget(new QLabel(QStringLiteral("零售单前缀"), retail), 0, 0);
    retailGrid->addWidget(EdtPrefix, 0, 1);
    // setText() does not emit textEdited, so the default that PrefixChange() writes does not call
    // it again.
    connect(EdtPrefix, &QLineEdit::textEdited, this, &TFrmSetSys::PrefixChange);
    grid->addWidget(retail, row, 0, 1, 4);
    grid->setRowStretch(row + 1, 1);
    return page;
}

// Keeps an amount field from staying empty: clearing it puts 0 in at once, and when editing ends
// the text is rewritten through FormatDecimalText().
void TFrmSetSys::thresholdField(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (text.isEmpty())
            edit->setText(QStringLiteral("0"));
    });
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        QString text;
        FormatDecimalText(edit->text(), 2, text);
        edit->setText(text);
    });
}

// A prefix that fails the character check ends the handler; a blank one is replaced by the default
// made from the computer name.
void TFrmSetSys::PrefixChange()
{
    if (!CheckIllegalChars(EdtPrefix))
        return;
    if (EdtPrefix->text().trimmed().isEmpty())
        EdtPrefix->setText(DefaultRetailPrefix(ComputerName));
}

// Fills the first page from two sources: decimals, costing method, input method, tax rate and
// rebate are read from the account set, while the rounding rule, price percentages and retail
// prefix come from the session's globals.
void TFrmSetSys::LoadSystemData()
{
    const SystemDefaults defaults = ReadSystemDefaults(DM->accountSet());
    EdtNumberLen->setValue(defaults.numberLen);
    EdtMoneyLen->setValue(defaults.moneyLen);
    // Text that is not a number converts to 0, and a number outside 0 to 3 goes to the nearer end,
    // so 7 selects entry 3.
    ComboBox1->setCurrentIndex(qBound(0, defaults.method.toInt(), 3));
    // findText() gives -1 for a name not in the list, which leaves the box with nothing selected.
    ComboBox2->setCurrentIndex(ComboBox2->findText(defaults.inputMethod));
    Edit13->setText(TaxRatePercentText(defaults.rate));
    Edit20->setText(GeneralNumberText(defaults.rebate.toDouble()));
    // While this is set, ChkBxUseZeroClick() returns at once and cannot reset an amount.
    m_muted = true;
    ShowZeroRule();
    ShowSellPriceRule();
    EdtPrefix->setText(RetailPrefix);
    m_muted = false;
    // The costing method can be changed only before the system is activated, and only where the
    // unit sign is 0.
    ComboBox1->setEnabled(!SystemActivated && CurrentUnitSign == 0);
}

// Shows the session's rule and sets ZeroRuleOn from it. The two lower boxes are derived from the
// amounts: 0.5 ticks its box and enables its field, 0 does neither.
void TFrmSetSys::ShowZeroRule()
{
    const ZeroRuleView view = ParseZeroRule(ZeroRule, MoneyLen);
    if (ZeroRule.isEmpty()) {
        ZeroRuleOn = false;
        ChkBxUseZero->setChecked(false);
    } else {
        ZeroRuleOn = view.on;
        EdtUpMoney->setText(view.roundUp);
        EdtDownMoney->setText(view.dropTail);
        ChkBxUseZero->setChecked(view.on);
    }
    ChkBxQZ->setChecked(view.roundUp.toDouble() != 0.0);
    ChkBxMW->setChecked(view.dropTail.toDouble() != 0.0);
    ChkBxQZ->setEnabled(ChkBxUseZero->isChecked());
    ChkBxMW->setEnabled(ChkBxUseZero->isChecked());
    EdtUpMoney->setEnabled(ChkBxQZ->isChecked());
    EdtDownMoney->setEnabled(ChkBxMW->isChecked());
}

void TFrmSetSys::ShowSellPriceRule()
{
    const auto percents = ParseSellPriceRule(SellPriceRule, MoneyLen);
    for (int i = 0; i < 4; ++i)
        EdtPrice[i]->setText(percents[i]);
}

// Clearing a lower box sets its amount to 0, from which ShowZeroRule() later shows the box
// unticked. The main box enables or disables the two boxes but leaves their ticks.
void TFrmSetSys::ChkBxUseZeroClick()
{
    if (m_muted)
        return;
    const bool on = ChkBxUseZero->isChecked();
    ChkBxQZ->setEnabled(on);
    ChkBxMW->setEnabled(on);
    for (auto [box, edit] : { std::pair { ChkBxQZ, EdtUpMoney }, std::pair { ChkBxMW, EdtDownMoney } }) {
        edit->setEnabled(box->isChecked());
        if (!box->isChecked())
            edit->setText(QStringLiteral("0"));
    }
}

// Shows the reason and returns false when the rule is refused, so that PanOkClick() stops with the
// window still open.
bool TFrmSetSys::CheckZeroRule()
{
    const auto refusal = ZeroRuleRefusal(ChkBxUseZero->isChecked(), ChkBxQZ->isChecked(), ChkBxMW->isChecked(),
        EdtUpMoney->text(), EdtDownMoney->text());
    if (!refusal)
        return true;
    ShowRefusal(Warning(*refusal));
    return false;
}

void TFrmSetSys::SaveSystemData()
{
    SystemDefaults defaults;
    defaults.numberLen = EdtNumberLen->value();
    defaults.moneyLen = EdtMoneyLen->value();
    defaults.method = QString::number(ComboBox1->currentIndex());
    defaults.inputMethod = ComboBox2->currentText();
    // The field holds a percentage, so the text is converted back here, the counterpart of
    // TaxRatePercentText() in LoadSystemData().
    defaults.rate = TaxRateFromPercent(Edit13->text());
    defaults.rebate = RebateFromText(Edit20->text());
    defaults.zeroRule = ComposeZeroRule(ChkBxUseZero->isChecked(), EdtUpMoney->text(), EdtDownMoney->text());
    defaults.sellPriceRule
        = ComposeSellPriceRule({ EdtPrice[0]->text(), EdtPrice[1]->text(), EdtPrice[2]->text(), EdtPrice[3]->text() });
    defaults.retailPrefix
        = EdtPrefix->text().trimmed().isEmpty() ? DefaultRetailPrefix(ComputerName) : EdtPrefix->text().trimmed();
    SaveSystemDefaults(DM->accountSet(), defaults);
    WriteWorkstationSettings(
        QStringLiteral("SetInputMethod"), { { QStringLiteral("InputMethod"), defaults.inputMethod } });
    ApplySystemDefaults(DM->accountSet(), defaults);
}

// A date that no period holds sends the operator here before the session
// has its settings: only the periods are offered, and nothing else is saved.
void TFrmSetSys::showPeriodsOnly(int year)
{
    m_periodsOnly = true;
    EdtYear->setValue(year);
    EdtYearChange();
    // Selected before the other tabs are disabled, because QTabWidget moves to another tab by
    // itself when the current one is disabled.
    Pages->setCurrentIndex(PeriodsPage);
    for (int page = 0; page < Pages->count(); ++page)
        Pages->setTabEnabled(page, page == PeriodsPage);
}

void TFrmSetSys::PanOkClick()
{
    if (m_periodsOnly) {
        accept();
        return;
    }
    // Qt emits editingFinished when a field loses focus or Enter is pressed. If the click on OK
    // leaves the focus in a field, the signal is sent by hand so that its text is formatted before
    // it is checked and saved.
    for (QLineEdit *edit : { EdtUpMoney, EdtDownMoney, EdtPrice[0], EdtPrice[1], EdtPrice[2], EdtPrice[3] })
        if (edit->hasFocus())
            Q_EMIT edit->editingFinished();
    // The rule and then the right are checked before anything is written, so a refusal leaves the
    // stored settings as they were.
    if (!CheckZeroRule())
        return;
    if (!RequireRight(SettingsMenuNo))
        return;
    SaveSystemData();
    accept();
}

// SaveSystemData() is not called on this path, so edited defaults are dropped with the window.
void TFrmSetSys::PanCancelClick()
{
    reject();
}
