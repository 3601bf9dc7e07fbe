/*
 * Collects the criteria for searching or clearing the log: account set, date range, operator,
 * content and computer name. prepare sets the title and fills the account box, so it comes before
 * showing the dialog. OK passes the fields to buildLogFilter; a usable filter is kept in m_filter
 * and closes the dialog, while a problem is shown and leaves it open for correction.
 */
#include "acctkeeper/UntSetLog.h"

#include "acctkeeper/FormKeys.h"
#include "acctkeeper/Pickers.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntMessage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace acctkeeper {

namespace {

// The double quote, the space and the vertical bar. The date fields go without this filter because
// nothing can be typed into them.
const QString DroppedInTexts = QStringLiteral("\" |");

QLineEdit *textField(int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    dropCharacters(edit, DroppedInTexts);
    return edit;
}

// Read only, so its text comes from the date picker or is emptied by PanClearClick.
QLineEdit *dateField()
{
    auto *edit = new QLineEdit;
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFrmSetLog::TFrmSetLog(QWidget *parent)
    : QDialog(parent)
{
    buildUi();
}

void TFrmSetLog::buildUi()
{
    resize(380, 250);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    ComboAccount = new QComboBox;
    EditStartDate = dateField();
    BtnStartDate = makePickerButton();
    EditEndDate = dateField();
    BtnEndDate = makePickerButton();
    EditUser = textField(12);
    EditContent = textField(60);
    EditComputer = textField(12);
    grid->addWidget(new QLabel(QStringLiteral("请选择帐套")), 0, 0);
    grid->addWidget(ComboAccount, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("日期从")), 1, 0);
    grid->addWidget(EditStartDate, 1, 1);
    grid->addWidget(BtnStartDate, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("至")), 1, 3);
    // The end date and its button share one grid cell, so this row fills columns 0 to 4 and the
    // fields spanning columns 1 to 4 line up with it.
    auto *end = new QHBoxLayout;
    end->addWidget(EditEndDate);
    end->addWidget(BtnEndDate);
    grid->addLayout(end, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("操作员")), 2, 0);
    grid->addWidget(EditUser, 2, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("内  容")), 3, 0);
    grid->addWidget(EditContent, 3, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("机器名称")), 4, 0);
    grid->addWidget(EditComputer, 4, 1, 1, 4);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    PanOk = makeButton(QStringLiteral("确 定(&O)"), this);
    PanCancel = makeButton(QStringLiteral("退 出(&Q)"), this);
    PanClear = makeButton(QStringLiteral("清 除(&C)"), this);
    PanHelp = makeButton(QStringLiteral("帮助(&H)"), this);
    for (TKvPanel *button : {PanOk, PanCancel, PanClear, PanHelp})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(PanOk, &QPushButton::clicked, this, &TFrmSetLog::PanOkClick);
    connect(PanCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PanClear, &QPushButton::clicked, this, &TFrmSetLog::PanClearClick);
    connect(PanHelp, &QPushButton::clicked, PanHelp, [this] { PanHelp->setFocus(); });
    connect(BtnStartDate, &QToolButton::clicked, this, &TFrmSetLog::BtnStartDateClick);
    connect(BtnEndDate, &QToolButton::clicked, this, &TFrmSetLog::BtnEndDateClick);
    installFormKeys(this);
    applyServiceLook(this);
}

// Can be called again for another use: the account box is emptied first, so names do not pile up.
// Here mode affects only the title: 2 gives the one for clearing, other values the one for
// searching.
void TFrmSetLog::prepare(int mode, const QStringList &accountNames)
{
    setWindowTitle(mode == 2 ? QStringLiteral("自定义清除") : QStringLiteral("自定义查找"));
    ComboAccount->clear();
    // The entry for all accounts goes in first, so index 0 selects it as the default.
    ComboAccount->addItem(allAccountsEntry());
    ComboAccount->addItems(accountNames);
    ComboAccount->setCurrentIndex(0);
}

LogFilterInput TFrmSetLog::input() const
{
    // The values fill LogFilterInput by position, so their order must follow its members; swapping
    // two strings would still compile.
    return {ComboAccount->currentText(), EditStartDate->text(), EditEndDate->text(),
            EditUser->text(),           EditContent->text(),   EditComputer->text()};
}

bool TFrmSetLog::BuildLogFilter()
{
    const LogFilterResult result = buildLogFilter(input());
    // A result without a filter carries the reason in problem. m_filter is then left untouched and
    // keeps what an earlier successful call stored.
    if (!result.filter) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), result.problem, QString(), QStringLiteral("确定"));
        return false;
    }
    m_filter = result.filter;
    return true;
}

void TFrmSetLog::PanOkClick()
{
    if (BuildLogFilter())
        accept();
}

void TFrmSetLog::PanClearClick()
{
    // Empties the dates and the texts but leaves the chosen account set as it is.
    for (QLineEdit *edit : {EditStartDate, EditEndDate, EditUser, EditContent, EditComputer})
        edit->clear();
}

void TFrmSetLog::BtnStartDateClick()
{
    // The picker gets the date now in the field; if it returns no date, the field keeps its text.
    if (const auto date = pickDate(EditStartDate->text()))
        EditStartDate->setText(*date);
}

void TFrmSetLog::BtnEndDateClick()
{
    if (const auto date = pickDate(EditEndDate->text()))
        EditEndDate->setText(*date);
}

} // namespace acctkeeper
