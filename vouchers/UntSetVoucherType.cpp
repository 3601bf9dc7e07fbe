/*
 * Collects up to six search values and turns them into an SQL condition for the voucher list. The
 * boxes hold raw text until the OK button runs BuildVoucherFilter, which hands them to the free
 * function of the same name and either stores the condition in VoucherFilter or shows the refusal.
 * The caller runs the dialog and reads VoucherFilter once it has been accepted.
 */
#include "vouchers/UntSetVoucherType.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "vouchers/VoucherClassification.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFrmSetVoucherType::TFrmSetVoucherType(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSetVoucherType"));
    setWindowTitle(QStringLiteral("模糊查找"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QGroupBox(QStringLiteral(" 日期 "), this);
    auto *dateRow = new QHBoxLayout(dates);
    EdtStartDate = new QLineEdit(dates);
    EdtEndDate = new QLineEdit(dates);
    for (auto [caption, edit] : { std::pair { "从", EdtStartDate }, std::pair { "至", EdtEndDate } }) {
        // Typing is blocked, so a date gets in through PickDate and goes out through the clear
        // button.
        edit->setReadOnly(true);
        auto *pick = new QToolButton(dates);
        pick->setText(QStringLiteral("…"));
        // The init capture copies the pointer, since C++17 does not let a lambda capture a
        // structured binding directly.
        connect(pick, &QToolButton::clicked, this, [this, edit = edit] { PickDate(edit); });
        dateRow->addWidget(new QLabel(QString::fromUtf8(caption), dates));
        dateRow->addWidget(edit);
        dateRow->addWidget(pick);
    }
    layout->addWidget(dates);

    auto *numbers = new QGroupBox(QStringLiteral(" 凭证号 "), this);
    auto *numberRow = new QHBoxLayout(numbers);
    EdtStartNo = new QLineEdit(numbers);
    EdtEndNo = new QLineEdit(numbers);
    for (auto [caption, edit] : { std::pair { "从", EdtStartNo }, std::pair { "至", EdtEndNo } }) {
        InstallEditKeyFilter(edit, 2);
        edit->setMaxLength(10);
        numberRow->addWidget(new QLabel(QString::fromUtf8(caption), numbers));
        numberRow->addWidget(edit);
    }
    layout->addWidget(numbers);

    auto *texts = new QGridLayout;
    EdtSummary = new QLineEdit(this);
    EdtSummary->setMaxLength(12);
    EdtLister = new QLineEdit(this);
    EdtLister->setMaxLength(60);
    for (QLineEdit *edit : { EdtSummary, EdtLister }) {
        InstallEditKeyFilter(edit, 4);
        InstallIllegalCharFilter(edit);
    }
    texts->addWidget(new QLabel(QStringLiteral("摘  要"), this), 0, 0);
    texts->addWidget(EdtSummary, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("制单人"), this), 1, 0);
    texts->addWidget(EdtLister, 1, 1);
    layout->addLayout(texts);

    auto *buttons = new QHBoxLayout;
    PanOk = new TKvPanel(QStringLiteral("确 定(&O)"), this);
    PanQuit = new TKvPanel(QStringLiteral("退 出(&Q)"), this);
    PanClear = new TKvPanel(QStringLiteral("清 除(&C)"), this);
    PanHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    for (TKvPanel *button : { PanOk, PanQuit, PanClear, PanHelp })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(PanOk, &QPushButton::clicked, this, [this] { PanOkClick(); });
    connect(PanQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(PanClear, &QPushButton::clicked, this, [this] { PanClearClick(); });
    connect(PanHelp, &QPushButton::clicked, this, [] { HelpContext(40906); });
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_F5)
            return false;
        // F5 opens the picker only for the date box that has the focus; anywhere else the handler
        // returns false.
        if (EdtStartDate->hasFocus())
            PickDate(EdtStartDate);
        else if (EdtEndDate->hasFocus())
            PickDate(EdtEndDate);
        else
            return false;
        return true;
    });
}

void TFrmSetVoucherType::PickDate(QLineEdit *edit)
{
    // An empty box starts the picker at today in ISO form, a filled one at its own date.
    QString picked = edit->text().isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : edit->text();
    // The start value is a separate copy because picked is handed over in the same call to receive
    // the result.
    const QString before = picked;
    SelectDate(before, picked);
    edit->setText(picked);
}

bool TFrmSetVoucherType::BuildVoucherFilter()
{
    // The six values are matched by position, so their order here must stay that of the function's
    // parameter.
    const auto built = ::BuildVoucherFilter({ EdtStartDate->text(), EdtEndDate->text(), EdtStartNo->text(),
        EdtEndNo->text(), EdtSummary->text(), EdtLister->text() });
    // The result is a variant holding either the refusal text or the condition. A refusal returns
    // before VoucherFilter is touched, so the earlier condition stays.
    if (const QString *refusal = std::get_if<QString>(&built)) {
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), *refusal, QStringLiteral("确定"));
        return false;
    }
    VoucherFilter = std::get<SqlCondition>(built);
    return true;
}

void TFrmSetVoucherType::PanOkClick()
{
    // After a refusal the dialog stays open with the entries intact, ready to be corrected.
    if (BuildVoucherFilter())
        accept();
}

void TFrmSetVoucherType::PanClearClick()
{
    // Empties the boxes only; VoucherFilter keeps its value until OK next succeeds.
    for (QLineEdit *edit : { EdtStartDate, EdtEndDate, EdtStartNo, EdtEndNo, EdtSummary, EdtLister })
        edit->clear();
}

void TFrmSetVoucherType::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    QDialog::showEvent(event);
}
