/*
 * Supplies the export pages for the shared exchange wizard: introduction, table list, period and
 * closing page, numbered 0 to 3. Each show resets the period controls and the table choice, then
 * loads the list. leavePage adapts the period page to the chosen tables and checks the period
 * before the user moves on, and finish passes the same controls, read again through period(), to
 * the export.
 */
#include "admin/UntDataOut.h"

#include "core/GlobalSettings.h"
#include "core/LoginState.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "platform/report/ReportPrompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// Gives the first or last date of an accounting period, or an empty string when none is stored,
// which PeriodChange uses as its signal to fall back to calendar dates. Cutting to ten characters
// drops a time part: 2024-03-01T00:00:00 becomes 2024-03-01.
QString periodDate(int year, int month, bool end)
{
    return DM->accountSet()
        .scalar(end ? QStringLiteral("SELECT EndDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?")
                    : QStringLiteral("SELECT FirstDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?"),
            { year, month })
        .toString()
        .left(10);
}
} // namespace

TFrmDataOut::TFrmDataOut()
    : TExchangeWizard(QStringLiteral("  数据转出  "), QStringLiteral("备份文件名"), 71301)
{
    setObjectName(QStringLiteral("FrmDataOut"));
    addTextPage({ QStringLiteral("欢迎您使用本系统的数据转出程序！它可以使您轻"),
        QStringLiteral("松的完成数据备份，并且可以利用数据转入功能，转入"), QStringLiteral("到其他帐套中。"),
        QStringLiteral("单击“下一步”继续。") });
    addListPage({ QStringLiteral("说明：数据转出可以同时备份多张表，在“选中”列双击或按空格键。打上"),
        QStringLiteral("“√”标志。如想更改备份文件名，则双击“备份文件名”列进行修改。") });
    buildPeriodPage();
    addTextPage({ QStringLiteral("点击“完成”则进行数据备份，请点击“完成按钮”。") });
}

void TFrmDataOut::buildPeriodPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("请完成备份条件的输入：")), 0, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("年份：")), 1, 0);
    CmbYear = new QComboBox;
    grid->addWidget(CmbYear, 1, 1);
    // The month and date controls share one container so that leavePage can hide them together
    // while the year stays visible.
    m_periodBox = new QWidget;
    auto *period = new QGridLayout(m_periodBox);
    period->setContentsMargins(0, 0, 0, 0);
    RadMonth = new QRadioButton(QStringLiteral("月份："));
    RadDate = new QRadioButton(QStringLiteral("日期："));
    SpinStartMonth = new QSpinBox;
    SpinEndMonth = new QSpinBox;
    for (QSpinBox *spin : { SpinStartMonth, SpinEndMonth })
        spin->setRange(1, 12);
    EdtStartDate = new QLineEdit;
    EdtEndDate = new QLineEdit;
    BtnStartDate = new QToolButton;
    BtnEndDate = new QToolButton;
    for (QToolButton *button : { BtnStartDate, BtnEndDate })
        button->setText(QStringLiteral("…"));
    // Dates change only through the picker or PeriodChange, so free typing never reaches the
    // parsing in period().
    for (QLineEdit *edit : { EdtStartDate, EdtEndDate })
        edit->setReadOnly(true);
    period->addWidget(RadMonth, 0, 0);
    period->addWidget(SpinStartMonth, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("至")), 0, 2);
    period->addWidget(SpinEndMonth, 0, 3);
    period->addWidget(RadDate, 1, 0);
    period->addWidget(EdtStartDate, 1, 1);
    period->addWidget(BtnStartDate, 1, 2);
    period->addWidget(EdtEndDate, 1, 3);
    period->addWidget(BtnEndDate, 1, 4);
    grid->addWidget(m_periodBox, 2, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("单击“下一步”继续。")), 3, 0, 1, 5);
    grid->setRowStretch(4, 1);
    pages()->addWidget(page);

    // Connected after the controls are set up: setRange lifts the spin boxes from 0 to 1 and would
    // otherwise call PeriodChange while the year list is still empty.
    connect(CmbYear, &QComboBox::currentIndexChanged, this, &TFrmDataOut::PeriodChange);
    connect(SpinStartMonth, &QSpinBox::valueChanged, this, &TFrmDataOut::PeriodChange);
    connect(SpinEndMonth, &QSpinBox::valueChanged, this, &TFrmDataOut::PeriodChange);
    // The two radio buttons share a parent and exclude each other, so a change of RadMonth covers
    // both directions and RadDate needs no connection.
    connect(RadMonth, &QRadioButton::toggled, this, &TFrmDataOut::ModeChange);
    connect(BtnStartDate, &QToolButton::clicked, this, [this] { pickDate(EdtStartDate); });
    connect(BtnEndDate, &QToolButton::clicked, this, [this] { pickDate(EdtEndDate); });
}

void TFrmDataOut::showEvent(QShowEvent *event)
{
    TExchangeWizard::showEvent(event);
    auto &db = DM->accountSet();
    // Clearing and filling the list would otherwise run PeriodChange for passing selections. The
    // block lasts to the end of the method, which calls PeriodChange itself once everything is
    // set.
    const QSignalBlocker yearBlock(CmbYear);
    CmbYear->clear();
    for (const auto &row : db.select(QStringLiteral("SELECT DISTINCT PeriodYear FROM PeriodSet ORDER BY PeriodYear")))
        CmbYear->addItem(row.value(0).toString());
    // The current year is added when no period is stored for it, because setCurrentText on a list
    // that is not editable ignores text it cannot find.
    if (CmbYear->findText(QString::number(PeriodYear)) < 0)
        CmbYear->addItem(QString::number(PeriodYear));
    CmbYear->setCurrentText(QString::number(PeriodYear));
    {
        const QSignalBlocker a(SpinStartMonth);
        const QSignalBlocker b(SpinEndMonth);
        // Keeps the period number within the months: 13 becomes 12 and 0 becomes 1.
        SpinStartMonth->setValue(qBound(1, PeriodNumber, 12));
        SpinEndMonth->setValue(qBound(1, PeriodNumber, 12));
    }
    RadMonth->setChecked(true);
    // Called directly because setChecked emits no toggled signal when the button is already
    // checked.
    ModeChange();
    PeriodChange();
    exchange::ClearTableChoice(db);
    // The default names have to be filled in before LoadTableList reads the tables for display.
    exchange::FillDefaultFileNames(db, BackupDir, QDate::currentDate());
    LoadTableList();
}

// Derives both dates from the year and months, preferring the stored periods. It overwrites dates
// picked by hand, also when only the year changes in date mode.
void TFrmDataOut::PeriodChange()
{
    const int year = CmbYear->currentText().toInt();
    const QString start = periodDate(year, SpinStartMonth->value(), false);
    const QString end = periodDate(year, SpinEndMonth->value(), true);
    EdtStartDate->setText(start.isEmpty() ? QDate(year, SpinStartMonth->value(), 1).toString(DateFormat) : start);
    // Going to the first of the next month and back one day handles every month length: for
    // February 2024 it passes 2024-03-01 and gives 2024-02-29, and December rolls over the year
    // correctly.
    const QDate lastDay = QDate(year, SpinEndMonth->value(), 1).addMonths(1).addDays(-1);
    EdtEndDate->setText(end.isEmpty() ? lastDay.toString(DateFormat) : end);
}

void TFrmDataOut::ModeChange()
{
    const bool months = RadMonth->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { SpinStartMonth, SpinEndMonth })
        w->setEnabled(months);
    for (QWidget *w : std::initializer_list<QWidget *> { EdtStartDate, EdtEndDate, BtnStartDate, BtnEndDate })
        w->setEnabled(!months);
}

void TFrmDataOut::pickDate(QLineEdit *edit)
{
    QString picked;
    SelectDate(edit->text().trimmed(), picked);
    edit->setText(picked);
}

// Fills in months and dates whatever the mode, so the receiver must look at monthMode to know
// which pair counts. Text that does not match the format gives an invalid QDate.
exchange::ExportPeriod TFrmDataOut::period() const
{
    exchange::ExportPeriod p;
    p.year = CmbYear->currentText().toInt();
    p.monthMode = RadMonth->isChecked();
    p.startMonth = SpinStartMonth->value();
    p.endMonth = SpinEndMonth->value();
    p.startDate = QDate::fromString(EdtStartDate->text(), DateFormat);
    p.endDate = QDate::fromString(EdtEndDate->text(), DateFormat);
    return p;
}

QString TFrmDataOut::askFileName(const QString &current)
{
    QString chosen = platform::report::askSaveFileName(this, QStringLiteral("Veltaro数据转出"),
        current.isEmpty() ? BackupDir : current, QStringLiteral("数据文件(*.txt)"));
    // An empty result is returned unchanged, so it does not turn into a file named just ".txt".
    // Otherwise stock becomes stock.txt, while STOCK.TXT is kept.
    if (!chosen.isEmpty() && !chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".txt");
    return chosen;
}

bool TFrmDataOut::leavePage(int page)
{
    // Decided on leaving the table list, because the chosen tables determine whether a period is
    // needed.
    if (page == 1)
        m_periodBox->setVisible(exchange::HasPeriodTables(DM->accountSet()));
    if (page == 2) {
        // This check also runs while the period box is hidden, using the values the controls still
        // hold.
        if (const auto refusal = exchange::PeriodRefusal(period())) {
            prompts().inform(*refusal);
            return false;
        }
    }
    return true;
}

void TFrmDataOut::finish()
{
    exchange::ExportTables(DM->accountSet(), { AccountSetName, CurrentUserName, period() }, prompts());
}
