/*
 * Builds the filter dialog for stored retail orders and turns its fields into a query condition.
 * Input() gathers the fields, and PanOkClick has them checked before the condition is built from
 * that same set of values. An accepted condition goes both to WhereText, for whoever ran the
 * dialog, and to LastRetailFind, which an order list constructed later reads as its starting
 * filter. Leaving by the quit button changes neither. Dates come in through PickDate alone, while
 * the cashier can be typed or picked.
 */
#include "retail/UntRetailFind.h"

#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Holds an empty condition and an empty kind text until a filter is first accepted; the order list
// then falls back to "零售单" for its title.
RetailFindResult LastRetailFind;
// A plain pointer that owns nothing. The order list uses the dialog it finds here, or makes its
// own and publishes it here, and its destructor resets the pointer only for that one.
TFrmRetailFind *FrmRetailFind = nullptr;

namespace {

// The filter has a page of its own beside that of the list it opens.
constexpr int RetailFindHelpContext = 4040301;

} // namespace

TFrmRetailFind::TFrmRetailFind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRetailFind"));
    setWindowTitle(QStringLiteral("模糊查询"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({ QStringLiteral("零售单"), QStringLiteral("退货单") });
    Edit1 = edit(QStringLiteral("Edit1"));
    Edit2 = edit(QStringLiteral("Edit2"));
    Edit3 = edit(QStringLiteral("Edit3"));
    Edit4 = edit(QStringLiteral("Edit4"));
    Edit5 = edit(QStringLiteral("Edit5"));
    Edit6 = edit(QStringLiteral("Edit6"));
    // Read-only keeps typed text out of the dates, so PickDate can compare them without parsing.
    // The event filter gives these fields F5 and double click as ways into the picker.
    for (QLineEdit *date : { Edit1, Edit2 }) {
        date->setReadOnly(true);
        date->installEventFilter(this);
    }
    for (QLineEdit *number : { Edit3, Edit4 }) {
        number->setMaxLength(10);
        number->setContextMenuPolicy(Qt::NoContextMenu);
        InstallEditKeyFilter(number, 2);
    }
    Edit5->setMaxLength(12);
    // The cashier stays editable; the filter only adds F5 and double click as shortcuts to
    // PickCashier.
    Edit5->installEventFilter(this);
    Edit6->setMaxLength(60);
    SBtPS = new QToolButton(this);
    SBtPS->setText(QStringLiteral("…"));
    RbtIsCol = new QRadioButton(QStringLiteral("已汇总"), this);
    RbtNotCol = new QRadioButton(QStringLiteral("未汇总"), this);
    // Both radio buttons have the dialog as parent, so Qt makes them exclusive and checking one
    // clears the other. Input() therefore needs to read only RbtIsCol.
    RbtNotCol->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("单据类别"), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    auto dateButton = [this](const QString &name, QLineEdit *date) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(QStringLiteral("…"));
        // date is captured by value, so each button stays tied to its own edit after the
        // constructor has returned.
        connect(button, &QToolButton::clicked, this, [this, date] { PickDate(date); });
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(date);
        row->addWidget(button);
        return std::pair { button, row };
    };
    const auto [fromButton, fromRow] = dateButton(QStringLiteral("SpeedButton6"), Edit1);
    const auto [toButton, toRow] = dateButton(QStringLiteral("SpeedButton1"), Edit2);
    SpeedButton6 = fromButton;
    SpeedButton1 = toButton;
    grid->addWidget(new QLabel(QStringLiteral("日期 从"), this), 1, 0);
    grid->addLayout(fromRow, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
    grid->addLayout(toRow, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("单据编号 从"), this), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 2, 2);
    grid->addWidget(Edit4, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("开单人"), this), 3, 0);
    grid->addWidget(Edit5, 3, 1, 1, 2);
    grid->addWidget(SBtPS, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("收款方式"), this), 4, 0);
    grid->addWidget(Edit6, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("是否汇总"), this), 5, 0);
    grid->addWidget(RbtIsCol, 5, 1);
    grid->addWidget(RbtNotCol, 5, 2);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    PanOk = new TKvPanel(QStringLiteral("确 定(&O)"), this);
    PanDel = new TKvPanel(QStringLiteral("清 除(&D)"), this);
    PanCancel = new TKvPanel(QStringLiteral("退 出(&Q)"), this);
    PanelHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    for (TKvPanel *b : { PanOk, PanDel, PanCancel, PanelHelp })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(PanOk, &QPushButton::clicked, this, &TFrmRetailFind::PanOkClick);
    connect(PanDel, &QPushButton::clicked, this, &TFrmRetailFind::PanDelClick);
    connect(PanCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PanelHelp, &QPushButton::clicked, this, [] {
        PlayActionSound(2);
        HelpContext(RetailFindHelpContext);
    });
    connect(SBtPS, &QToolButton::clicked, this, &TFrmRetailFind::PickCashier);
}

void TFrmRetailFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
}

QString TFrmRetailFind::KindText() const
{
    return ComboBox1->currentText();
}

// Dates and numbers are trimmed, so a field holding only blanks counts as empty. Cashier and
// payment method are passed on exactly as typed.
retail::RetailFilterInput TFrmRetailFind::Input() const
{
    retail::RetailFilterInput in;
    in.collected = RbtIsCol->isChecked();
    in.dateFrom = Edit1->text().trimmed();
    in.dateTo = Edit2->text().trimmed();
    in.numberFrom = Edit3->text().trimmed();
    in.numberTo = Edit4->text().trimmed();
    in.cashier = Edit5->text();
    in.moneyName = Edit6->text();
    // Index 1 is the second entry added in the constructor, "退货单". Reordering those entries would
    // swap sales and returns here without any error.
    in.returns = ComboBox1->currentIndex() == 1;
    return in;
}

void TFrmRetailFind::PanOkClick()
{
    const retail::RetailFilterInput in = Input();
    // A refusal leaves the dialog open with WhereText and LastRetailFind as they were. focusEdit 1
    // sends the focus to the start date, and any other value sends it to the first order number.
    if (const auto refusal = retail::CheckRetailFilter(in)) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), refusal->text, QStringLiteral("返 回"));
        (refusal->focusEdit == 1 ? Edit1 : Edit3)->setFocus();
        return;
    }
    // Both copies must be stored before accept(), because the caller reads them as soon as the
    // modal run returns.
    WhereText = retail::RetailFilterCondition(in);
    LastRetailFind = { WhereText, KindText() };
    accept();
}

void TFrmRetailFind::PanDelClick()
{
    PlayActionSound(5);
    // Only the first button returns 1; any other outcome keeps the criteria.
    if (ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("您真的决定") + QStringLiteral("所有项！"),
            QStringLiteral("确 定"), QStringLiteral("取 消"))
        != 1)
        return;
    // Clears the entry fields only. The collected choice stays as it is, and so does the condition
    // last accepted, until OK is pressed again.
    for (QLineEdit *e : { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6 })
        e->clear();
    ComboBox1->setCurrentIndex(0);
}

// An empty or unchanged pick leaves the field alone. Otherwise the date is held inside the range
// set by the other field, so the start cannot pass the end. Dates are compared as strings, which
// relies on a form whose text order is also the calendar order.
void TFrmRetailFind::PickDate(QLineEdit *edit)
{
    QString picked;
    SelectDate(edit->text(), picked);
    if (picked == edit->text() || picked.isEmpty())
        return;
    // With an end of 2024-05-10, picking 2024-05-20 as the start stores 2024-05-10. An empty end
    // sets no limit.
    if (edit == Edit1 && !Edit2->text().isEmpty() && picked > Edit2->text())
        picked = Edit2->text();
    if (edit == Edit2 && !Edit1->text().isEmpty() && picked < Edit1->text())
        picked = Edit1->text();
    edit->setText(picked);
}

void TFrmRetailFind::PickCashier()
{
    TKvLookUp lookup;
    lookup.Caption = QStringLiteral("人员编码表");
    lookup.AssignField = QStringLiteral("PersonnelCode");
    lookup.FieldNames = QStringLiteral("PersonnelCode,PersonnelName");
    lookup.FieldCaptions = QStringLiteral("人员编码,人员名称");
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("取消");
    QString picked;
    // The list offers personnel of the current unit who are not stopped, leaving out one fixed
    // code. The unit is bound to the placeholder and not written into the SQL text.
    lookup.Execute(Edit5->text(),
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE StopFlag = 0 AND "
                       "PersonnelCode <> 'guanliyuan' AND EnterpriseID = ?"),
        {}, {}, picked, { CurrentUnitSign });
    Edit5->setText(picked);
}

bool TFrmRetailFind::eventFilter(QObject *watched, QEvent *event)
{
    // The key is read only after the type test has passed, since the cast to QKeyEvent is valid
    // only for key events.
    const bool pick = event->type() == QEvent::MouseButtonDblClick
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5);
    if (pick && (watched == Edit1 || watched == Edit2)) {
        PickDate(static_cast<QLineEdit *>(watched));
        // Returning true ends the event here, so the edit does not also act on the double click or
        // the key.
        return true;
    }
    if (pick && watched == Edit5) {
        PickCashier();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
