/*
 * Gathers the search terms of the bill statistics on two pages and turns them into SQL conditions.
 * The constructor builds every control once, and the first show fits the labels and the open
 * fields to StatType. OK copies the boxes into a StatQueInputs, and StatCriteriaConditions answers
 * either with a refusal, which keeps the dialog open at the field concerned, or with two
 * conditions, which are stored before the dialog accepts. StatType has to stay the same from the
 * first show until OK, because both steps look up the layout by it.
 */
#include "queries/UntStatQue.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/MiniCalc.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntGlobal.h"
#include "core/UntMsgBox.h"
#include "platform/app/Application.h"
#include "queries/CriteriaBoxes.h"
#include "queries/StatQueConditions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonSound = 2;
constexpr int PageSound = 4;
constexpr int WarningSound = 5;

QLineEdit *makeEdit(QWidget *owner, const char *name, int length)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // QLineEdit cuts longer text, typed or pasted, so no value read later exceeds this length.
    edit->setMaxLength(length);
    return edit;
}

// Adding the edits to the row makes them children of the group. The row has to stay a QHBoxLayout,
// since buildUi casts the group's layout back to that type.
QGroupBox *rangeGroup(QWidget *owner, const QString &title, QLineEdit *from, QLineEdit *to)
{
    auto *group = new QGroupBox(title, owner);
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("从"), group));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("至"), group));
    row->addWidget(to);
    return group;
}

} // namespace

TFrmStatQue::TFrmStatQue(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStatQue"));
    setWindowTitle(QStringLiteral("模糊查询"));
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (!(event->modifiers() & Qt::AltModifier))
            return false;
        if (event->key() == Qt::Key_B)
            ShowBillPage();
        else if (event->key() == Qt::Key_I)
            ShowWarePage();
        else
            return false;
        return true;
    });
}

// Creates the boxes page by page, then attaches the input rules, and adds the OK, cancel and clear
// buttons last, under both pages.
void TFrmStatQue::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QHBoxLayout;
    Panel1 = new TKvPanel(QStringLiteral("单据信息(&B)"), this);
    Panel3 = new TKvPanel(QStringLiteral("货品信息(&I)"), this);
    connect(Panel1, &QPushButton::clicked, this, [this] { ShowBillPage(); });
    connect(Panel3, &QPushButton::clicked, this, [this] { ShowWarePage(); });
    tabs->addWidget(Panel1);
    tabs->addWidget(Panel3);
    tabs->addStretch();
    layout->addLayout(tabs);
    auto *pages = new QStackedLayout;
    BillPage = new QWidget(this);
    WarePage = new QWidget(this);
    pages->addWidget(BillPage);
    pages->addWidget(WarePage);
    layout->addLayout(pages);

    auto *bill = new QGridLayout(BillPage);
    Edit1 = makeEdit(BillPage, "Edit1", 10);
    Edit2 = makeEdit(BillPage, "Edit2", 10);
    SpeedButton6 = new QToolButton(BillPage);
    SpeedButton1 = new QToolButton(BillPage);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QToolButton *picker : {SpeedButton6, SpeedButton1})
        picker->setText(QStringLiteral("…"));
    SetUpDateRange(Edit1, Edit2, SpeedButton6, SpeedButton1);
    Edit3 = makeEdit(BillPage, "Edit3", 10);
    Edit4 = makeEdit(BillPage, "Edit4", 10);
    Edit5 = makeEdit(BillPage, "Edit5", 12);
    EdtUnit = makeEdit(BillPage, "EdtUnit", 12);
    Edit6 = makeEdit(BillPage, "Edit6", 60);
    Edit8 = makeEdit(BillPage, "Edit8", 12);
    Edit7 = makeEdit(BillPage, "Edit7", 12);
    // Never placed in a layout, so the user cannot fill it. Its text still goes into
    // inputs.checker, which stays empty unless code sets the box.
    Edit7->hide();
    QGroupBox *dates = rangeGroup(BillPage, QStringLiteral("日期"), Edit1, Edit2);
    auto *dateRow = static_cast<QHBoxLayout *>(dates->layout());
    // The row starts as label, Edit1, label, Edit2. Edit1 is at index 1, so its picker goes in at
    // 2, and the second picker is appended behind Edit2.
    dateRow->insertWidget(dateRow->indexOf(Edit1) + 1, SpeedButton6);
    dateRow->addWidget(SpeedButton1);
    bill->addWidget(dates, 0, 0, 1, 4);
    bill->addWidget(rangeGroup(BillPage, QStringLiteral("单据编号"), Edit3, Edit4), 1, 0, 1, 4);
    bill->addWidget(new QLabel(QStringLiteral("经手人"), BillPage), 2, 0);
    bill->addWidget(Edit5, 2, 1);
    bill->addWidget(new QLabel(QStringLiteral("分店名称"), BillPage), 2, 2);
    bill->addWidget(EdtUnit, 2, 3);
    bill->addWidget(new QLabel(QStringLiteral("摘要"), BillPage), 3, 0);
    bill->addWidget(Edit6, 3, 1, 1, 3);
    bill->addWidget(new QLabel(QStringLiteral("制单人"), BillPage), 4, 0);
    bill->addWidget(Edit8, 4, 1);

    auto *ware = new QGridLayout(WarePage);
    Edit9 = makeEdit(WarePage, "Edit9", 24);
    Edit11 = makeEdit(WarePage, "Edit11", 30);
    Edit12 = makeEdit(WarePage, "Edit12", 20);
    Edit13 = makeEdit(WarePage, "Edit13", 20);
    Edit14 = makeEdit(WarePage, "Edit14", 20);
    Edit15 = makeEdit(WarePage, "Edit15", 20);
    Edit16 = makeEdit(WarePage, "Edit16", 20);
    Label9 = new QLabel(QStringLiteral("货品编码"), WarePage);
    Label11 = new QLabel(QStringLiteral("货品名称"), WarePage);
    ware->addWidget(Label9, 0, 0);
    ware->addWidget(Edit9, 0, 1);
    ware->addWidget(Label11, 1, 0);
    ware->addWidget(Edit11, 1, 1);
    ware->addWidget(new QLabel(QStringLiteral("币种名称"), WarePage), 2, 0);
    ware->addWidget(Edit12, 2, 1);
    GroupQuantity = rangeGroup(WarePage, QStringLiteral("数量"), Edit13, Edit14);
    GroupAmount = rangeGroup(WarePage, QStringLiteral("金额"), Edit15, Edit16);
    ware->addWidget(GroupQuantity, 3, 0, 1, 2);
    ware->addWidget(GroupAmount, 4, 0, 1, 2);

    for (QLineEdit *number : {Edit3, Edit4})
        SetUpNumberBox(number, 2);
    // One calculator, owned by the dialog, serves all four quantity and amount boxes.
    auto *calculator = new TMiniCalc(this);
    for (QLineEdit *quantity : {Edit13, Edit14})
        SetUpAmountBox(quantity, 1, calculator);
    for (QLineEdit *amount : {Edit15, Edit16})
        SetUpAmountBox(amount, 2, calculator);
    for (QLineEdit *text : {Edit5, Edit6, Edit7, Edit8, Edit11, Edit12, EdtUnit})
        ApplyInputMethodChoice(text);
    // Gets only the dialog, not a list of boxes, so it comes after all of them exist.
    DropIllegalCharsInBoxes(this);

    for (TKvPanel *button : {Panel1, Panel3})
        button->setColorFamily(WindowFamily::Dialog);
    const CriteriaButtons buttons
        = AddCriteriaButtons(this, layout, false, [this] { PanOkClick(); }, [this] { PanDelClick(); });
    PanOk = buttons.ok;
    PanCancel = buttons.cancel;
    PanDel = buttons.clear;
}

void TFrmStatQue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog reappears; the flag keeps FormShow to the first,
    // so a second show keeps the page and layout as they were.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Fields that the layout of StatType closes are disabled rather than hidden. PanOkClick looks up
// the same layout and leaves their text out.
void TFrmStatQue::FormShow()
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    ShowBillPage();
    const StatQueLayout layout = StatQueLayoutOf(StatType);
    Label9->setText(layout.codeLabel);
    Label11->setText(layout.nameLabel);
    Edit12->setEnabled(layout.currencyOpen);
    GroupQuantity->setEnabled(layout.quantityOpen);
    GroupAmount->setEnabled(layout.amountOpen);
}

// Exactly one page is visible, and its own button is disabled while the other is enabled.
// ShowWarePage mirrors this, so a change to one belongs in both.
void TFrmStatQue::ShowBillPage()
{
    BillPage->show();
    WarePage->hide();
    Panel1->setEnabled(false);
    Panel3->setEnabled(true);
    PlayActionSound(PageSound);
}

void TFrmStatQue::ShowWarePage()
{
    WarePage->show();
    BillPage->hide();
    Panel3->setEnabled(false);
    Panel1->setEnabled(true);
    PlayActionSound(PageSound);
}

void TFrmStatQue::PanOkClick()
{
    // Moving the focus makes the edit being typed in handle its focus-out before the texts are
    // read below.
    PanOk->setFocus();
    PlayActionSound(ButtonSound);
    // Emptied first, so that a refusal leaves no conditions from an earlier OK behind.
    WhereText = {};
    HavingText = {};
    const StatQueLayout layout = StatQueLayoutOf(StatType);
    StatQueInputs inputs;
    inputs.bill.dateFrom = Edit1->text().trimmed();
    inputs.bill.dateTo = Edit2->text().trimmed();
    inputs.bill.numberFrom = Edit3->text();
    inputs.bill.numberTo = Edit4->text();
    inputs.bill.clerk = Edit5->text();
    inputs.bill.docket = Edit6->text();
    inputs.bill.lister = Edit8->text();
    inputs.bill.shop = EdtUnit->text();
    inputs.checker = Edit7->text();
    inputs.code = Edit9->text();
    inputs.name = Edit11->text();
    // A closed field counts as empty even when its box still holds text.
    inputs.money = layout.currencyOpen ? Edit12->text() : QString();
    if (layout.quantityOpen) {
        inputs.quantityFrom = Edit13->text();
        inputs.quantityTo = Edit14->text();
    }
    if (layout.amountOpen) {
        inputs.amountFrom = Edit15->text();
        inputs.amountTo = Edit16->text();
    }
    const StatQueOutcome outcome = StatCriteriaConditions(StatType, inputs);
    if (!outcome.refusal.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), outcome.refusal, QStringLiteral("退 出"));
        // Date box by default: any refusal that names none of the three fields below puts the
        // cursor there.
        QLineEdit *focus = Edit1;
        switch (outcome.focus) {
        case StatQueField::NumberFrom: focus = Edit3; break;
        case StatQueField::QuantityFrom: focus = Edit13; break;
        case StatQueField::AmountFrom: focus = Edit15; break;
        default: break;
        }
        // The page has to be visible before its box gets the focus; otherwise the cursor would sit
        // on a hidden page.
        if (focus == Edit13 || focus == Edit15)
            ShowWarePage();
        else
            ShowBillPage();
        focus->setFocus();
        return;
    }
    WhereText = outcome.where;
    HavingText = outcome.having;
    accept();
}

void TFrmStatQue::PanDelClick()
{
    PanDel->setFocus();
    PlayActionSound(WarningSound);
    // Only the answer 1 clears; any other result leaves the boxes as they are.
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("您真的决定清空所有项！"),
                   QStringLiteral("确 定"), QStringLiteral("取 消"))
        != 1)
        return;
    // Covers both pages, including the hidden Edit7 and disabled boxes. The dialog stays open, and
    // WhereText and HavingText do not change until the next OK.
    for (QLineEdit *edit :
         {Edit1, Edit2, Edit3, Edit4, Edit5, EdtUnit, Edit6, Edit7, Edit8, Edit9, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16})
        edit->clear();
}
