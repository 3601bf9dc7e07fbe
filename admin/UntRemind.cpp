/*
 * Keeps an agenda of events with optional reminders in one dialog of two pages: page 0 lists
 * events beside a calendar, page 1 edits one of them. Calendar, date fields, menu and month
 * buttons all lead to loadPeriod(), which stores the period and lets reload() query and fill the
 * grid. Grid rows and m_events share one order, so the current row identifies the event to change
 * or delete. OkClick() validates page 1, saves, reloads the list and has the main window refresh
 * its reminders for today. m_syncing suppresses the change handlers while code sets the dates
 * itself.
 */
#include "admin/UntRemind.h"

#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMain.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
// The position in this list is also the button id in GroupType, while the text itself is what gets
// stored. After a text is altered, events saved with the old one open as the first type.
const QStringList Types { QStringLiteral("约会"), QStringLiteral("邀请"), QStringLiteral("会议"),
    QStringLiteral("事件"), QStringLiteral("纪念日"), QStringLiteral("生日"), QStringLiteral("其它") };
// The column order is shared by Widths, by the cells in fillGrid() and by AgendaColumns(), which
// TitleClick() indexes with the same number.
const QStringList Titles { QStringLiteral("类型"), QStringLiteral("时间"), QStringLiteral("地点"),
    QStringLiteral("参加人"), QStringLiteral("提醒的时间"), QStringLiteral("简单描述") };
constexpr int Widths[] = { 45, 121, 73, 100, 80, 100 };
const QString AddCaption = QStringLiteral("增加提醒事务");
const QString ChangeCaption = QStringLiteral("修改提醒事务");

void message(const QString &text, const QString &second = {})
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"), second);
}

// Gives an invalid date unless the trimmed text is a complete, real yyyy-MM-dd date; 2024-02-30
// fails as well as 2024-0.
QDate dateOf(const QLineEdit *edit)
{
    return QDate::fromString(edit->text().trimmed(), DateFormat);
}

} // namespace

TFrmRemind::TFrmRemind()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmRemind"));
    LogContent = QStringLiteral("<辅助工具>事务提醒");
    // Kept so that done() can end this same log entry.
    m_logId = BeginOperationLog();
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

// The order of the pages matters: the other methods address the agenda as index 0 and the event's
// page as index 1.
void TFrmRemind::buildUi()
{
    resize(720, 500);
    auto *layout = new QVBoxLayout(this);
    Pages = new QStackedWidget;
    Pages->addWidget(buildAgendaPage());
    Pages->addWidget(buildDetailPage());
    layout->addWidget(Pages);
}

QWidget *TFrmRemind::buildAgendaPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *monthRow = new QHBoxLayout;
    auto *prior = new QPushButton(QStringLiteral("<"));
    auto *next = new QPushButton(QStringLiteral(">"));
    // Starting texts only; showEvent() overwrites both through syncYearMonth().
    EdtYear = new QLineEdit(QStringLiteral("2000"));
    EdtMonth = new QLineEdit(QStringLiteral("06"));
    for (QLineEdit *edit : { EdtYear, EdtMonth }) {
        edit->setReadOnly(true);
        edit->setFixedWidth(48);
    }
    monthRow->addWidget(prior);
    monthRow->addWidget(EdtYear);
    monthRow->addWidget(new QLabel(QStringLiteral("年")));
    monthRow->addWidget(EdtMonth);
    monthRow->addWidget(new QLabel(QStringLiteral("月")));
    monthRow->addWidget(next);
    grid->addLayout(monthRow, 0, 0);
    Calendar = new QCalendarWidget;
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    // With the built-in bar hidden, the month is changed by the two buttons beside the boxes,
    // whose handlers enforce the date limits.
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid->addWidget(Calendar, 1, 0, 3, 1);

    EdtFromDate = new QLineEdit;
    EdtToDate = new QLineEdit;
    auto *dates = new QHBoxLayout;
    for (QLineEdit *edit : { EdtFromDate, EdtToDate }) {
        InstallDateEdit(edit);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        auto *button = new QPushButton(QStringLiteral("…"));
        button->setFixedWidth(24);
        connect(button, &QPushButton::clicked, this, [this, edit] { pickDate(edit); });
        // The list follows the typing: each change tries to load the range, and ShowDates() waits
        // until both dates are complete. m_syncing keeps it quiet while showEvent() fills the two
        // fields.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_syncing)
                ShowDates();
        });
        connect(edit, &QLineEdit::editingFinished, this, [edit] { CheckDateText(edit); });
        dates->addWidget(new QLabel(edit == EdtFromDate ? QStringLiteral("从") : QStringLiteral("到")));
        dates->addWidget(edit);
        dates->addWidget(button);
    }
    grid->addLayout(dates, 0, 1);

    LabView = new QLabel;
    grid->addWidget(LabView, 1, 1);
    GridRemind = new QTableWidget(0, int(Titles.size()));
    // This also creates the header items that loadPeriod() and TitleClick() use without a null
    // check.
    GridRemind->setHorizontalHeaderLabels(Titles);
    for (int i = 0; i < Titles.size(); ++i)
        GridRemind->setColumnWidth(i, Widths[i]);
    GridRemind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRemind->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRemind->setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging a column changes only its visual place. sectionClicked reports the logical index,
    // so sorting still finds the right column.
    GridRemind->horizontalHeader()->setSectionsMovable(true);
    GridRemind->verticalHeader()->hide();
    GridRemind->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(GridRemind, 2, 1);

    MenuView = new QMenu(this);
    const std::pair<QString, std::function<void()>> views[] = {
        { QStringLiteral("所有的事务"), [this] { ShowAll(); } },
        { QStringLiteral("当日的事务"), [this] { ShowView(AgendaView::Day); } },
        { QStringLiteral("本周的事务"), [this] { ShowView(AgendaView::Week); } },
        { QStringLiteral("本月的事务"), [this] { ShowView(AgendaView::Month); } },
        { QStringLiteral("本季度的事务"), [this] { ShowView(AgendaView::Quarter); } },
        { QStringLiteral("本年的事务"), [this] { ShowView(AgendaView::Year); } },
    };
    for (const auto &[caption, action] : views)
        connect(MenuView->addAction(caption), &QAction::triggered, this, [action] {
            PlayActionSound(3);
            action();
        });

    auto *buttons = new QHBoxLayout;
    // Makes a button that plays the click sound before its action. Auto-default is off so that
    // Enter in a date field does not press it.
    const auto button = [this, buttons](const QString &text, std::function<void()> action) {
        auto *b = new QPushButton(text);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [action] {
            PlayActionSound(2);
            action();
        });
        return b;
    };
    button(QStringLiteral("查看指定日期的事务提醒(&R)"), [this] { ShowDates(); });
    // The lambda reads BtnViewMenu when clicked, by which time the assignment has been made. The
    // menu opens at the lower left corner of the button.
    BtnViewMenu = button(QStringLiteral("查看事务提醒选项(&I)"),
        [this] { MenuView->popup(BtnViewMenu->mapToGlobal(QPoint(0, BtnViewMenu->height()))); });
    button(QStringLiteral("新增(&A)"), [this] { AddClick(); });
    button(QStringLiteral("修改(&M)"), [this] { ModifyClick(); });
    button(QStringLiteral("删除(&D)"), [this] { DeleteClick(); });
    button(QStringLiteral("退出(&Q)"), [this] { reject(); });
    button(QStringLiteral("帮助(&H)"), [] { HelpContext(803); });
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(prior, &QPushButton::clicked, this, &TFrmRemind::PriorMonthClick);
    connect(next, &QPushButton::clicked, this, &TFrmRemind::NextMonthClick);
    connect(Calendar, &QCalendarWidget::clicked, this, &TFrmRemind::CalendarClick);
    // Moving through the calendar by keyboard: a new year shows its month.
    connect(Calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Compared before syncYearMonth() overwrites the year box. Going from 2024-12 to 2025-01
        // therefore loads January, while 2024-05 to 2024-06 only updates the boxes.
        const bool newYear = EdtYear->text().toInt() != year;
        syncYearMonth();
        if (newYear && !m_syncing)
            loadPeriod(MonthViewPeriod(year, month), true);
    });
    connect(GridRemind->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmRemind::TitleClick);
    connect(GridRemind, &QTableWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { MenuView->popup(GridRemind->viewport()->mapToGlobal(at)); });
    connect(GridRemind, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_events.isEmpty())
            AddClick();
        else
            ModifyClick();
    });
    return page;
}

QWidget *TFrmRemind::buildDetailPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    LabTitle = new QLabel(AddCaption);
    QFont font = LabTitle->font();
    font.setBold(true);
    font.setPixelSize(16);
    LabTitle->setFont(font);
    layout->addWidget(LabTitle);

    auto *typeBox = new QGroupBox(QStringLiteral(" 事务类型 "));
    auto *types = new QHBoxLayout(typeBox);
    GroupType = new QButtonGroup(this);
    for (int i = 0; i < Types.size(); ++i) {
        auto *radio = new QRadioButton(Types.at(i));
        // The id equals the index in Types, so checkedId() leads straight back to the text.
        GroupType->addButton(radio, i);
        types->addWidget(radio);
    }
    // idClicked comes from the user and not from setChecked(), so chooseType() does not call
    // itself again.
    connect(GroupType, &QButtonGroup::idClicked, this, &TFrmRemind::chooseType);
    layout->addWidget(typeBox);

    auto *describe = new QGroupBox(QStringLiteral(" 事务描述 "));
    auto *form = new QGridLayout(describe);
    EdtSimple = new QLineEdit;
    EdtSimple->setMaxLength(30);
    EdtEventDate = new QLineEdit;
    TimEvent = new QTimeEdit;
    TimEvent->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    MemDetail = new QPlainTextEdit;
    EdtAddress = new QLineEdit;
    EdtAddress->setMaxLength(30);
    EdtPeople = new QLineEdit;
    EdtPeople->setMaxLength(50);
    form->addWidget(new QLabel(QStringLiteral("简单描述")), 0, 0);
    form->addWidget(EdtSimple, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("发生日期")), 1, 0);
    form->addWidget(EdtEventDate, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("发生时间")), 1, 2);
    form->addWidget(TimEvent, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("详细描述")), 2, 0);
    form->addWidget(MemDetail, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("地    点")), 3, 0);
    form->addWidget(EdtAddress, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("参 与 人")), 4, 0);
    form->addWidget(EdtPeople, 4, 1, 1, 3);
    layout->addWidget(describe);
    // Cuts the text to its first 200 characters: a paste that makes 250 loses the last 50.
    // setPlainText() emits textChanged once more, but the length is then 200 and the nested call
    // does nothing.
    connect(MemDetail, &QPlainTextEdit::textChanged, this, [this] {
        if (MemDetail->toPlainText().size() > 200)
            MemDetail->setPlainText(MemDetail->toPlainText().left(200));
    });

    auto *remind = new QGroupBox(QStringLiteral(" 提醒设置 "));
    auto *remindRow = new QHBoxLayout(remind);
    ChkRemind = new QCheckBox(QStringLiteral("提醒"));
    EdtRemindDate = new QLineEdit;
    TimRemind = new QTimeEdit;
    TimRemind->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    remindRow->addWidget(ChkRemind);
    remindRow->addWidget(new QLabel(QStringLiteral("提醒日期")));
    remindRow->addWidget(EdtRemindDate);
    remindRow->addWidget(new QLabel(QStringLiteral("提醒时间")));
    remindRow->addWidget(TimRemind);
    layout->addWidget(remind);
    // Connected to clicked and not to toggled, so setChecked() from code leaves the reminder
    // fields alone. ModifyClick() relies on this to load a stored reminder, and AddClick() calls
    // the handler itself.
    connect(ChkRemind, &QCheckBox::clicked, this, &TFrmRemind::RemindCheckClick);

    auto *owner = new QHBoxLayout;
    RadOwn = new QRadioButton(QStringLiteral("自己的事"));
    RadEveryone = new QRadioButton(QStringLiteral("大家的事"));
    RadEveryone->setChecked(true);
    owner->addWidget(RadOwn);
    owner->addWidget(RadEveryone);
    owner->addStretch();
    for (const auto &[text, action] :
        { std::pair<QString, std::function<void()>> { QStringLiteral("确定(&O)"), [this] { OkClick(); } },
            { QStringLiteral("取消(&Q)"), [this] { CancelClick(); } },
            { QStringLiteral("帮助(&H)"), [] { HelpContext(803); } } }) {
        auto *b = new QPushButton(text);
        b->setAutoDefault(false);
        owner->addWidget(b);
        connect(b, &QPushButton::clicked, this, [action] {
            PlayActionSound(2);
            action();
        });
    }
    layout->addLayout(owner);

    for (QLineEdit *edit : { EdtEventDate, EdtRemindDate }) {
        InstallDateEdit(edit);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        connect(edit, &QLineEdit::editingFinished, this, [edit] { CheckDateText(edit); });
    }
    for (QLineEdit *edit : { EdtSimple, EdtAddress, EdtPeople }) {
        InstallIllegalCharFilter(edit);
        connect(edit, &QLineEdit::editingFinished, this, [edit] { TrimEdit(edit); });
    }
    InstallIllegalCharFilter(MemDetail);
    return page;
}

// Starts over at each show: agenda page, today selected in the calendar and today's events in the
// list.
void TFrmRemind::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    Pages->setCurrentIndex(0);
    const QDate today = Today();
    // Without the flag, setting the calendar page and the two date fields would each be able to
    // start a query of its own. The single loadPeriod() below takes their place.
    m_syncing = true;
    Calendar->setSelectedDate(today);
    Calendar->setCurrentPage(today.year(), today.month());
    EdtFromDate->setText(today.toString(DateFormat));
    EdtToDate->setText(today.toString(DateFormat));
    m_syncing = false;
    // Repeated outside the guarded part because the page signal, which also updates the boxes,
    // does not come if the calendar already shows this month.
    syncYearMonth();
    setTodayCaption();
    loadPeriod(AgendaPeriodOf(AgendaView::Day, today), true);
    QDialog::showEvent(event);
}

// Also restores the window title when page 1 is left, since adding and modifying replace it with
// their own captions.
void TFrmRemind::setTodayCaption()
{
    const QString today = Today().toString(DateFormat);
    QString weekday;
    GetWeekdayName(today, weekday);
    const QString caption = QStringLiteral("今日：") + today + QStringLiteral("  ") + weekday;
    setWindowTitle(caption);
    LabTitle->setText(caption);
}

// Makes period the current view and loads it; no value means no limit by date. With resetTitles
// the sort returns to its default and the arrow to the time column. Without it, the present sort
// and arrow stay.
void TFrmRemind::loadPeriod(const std::optional<AgendaPeriod> &period, bool resetTitles)
{
    m_period = period;
    if (resetTitles) {
        m_sort = AgendaSort {};
        for (int i = 0; i < Titles.size(); ++i)
            GridRemind->horizontalHeaderItem(i)->setText(Titles.at(i) + (i == 1 ? QStringLiteral("▲") : QString()));
    }
    // The first ten characters of each date text are the day, so the time is left out of the
    // caption.
    LabView->setText(period ? QStringLiteral("从") + DateTimeText(period->start).left(10) + QStringLiteral("到")
                + DateTimeText(period->end).left(10) + QStringLiteral("的事务：")
                            : QStringLiteral("所有的事务："));
    reload();
}

// Repeats the query with the stored period and sort, so the view survives saving, deleting and a
// change of order.
void TFrmRemind::reload()
{
    m_events = ReadEvents(DM->accountSet(), m_period, CurrentUserCode, m_sort);
    fillGrid();
}

// An event is highlighted if it takes place today or its reminder falls on today. On 2024-05-06,
// an event of 2024-05-20 with a reminder at 2024-05-06 08:00:00 is therefore coloured too.
void TFrmRemind::fillGrid()
{
    const QString today = Today().toString(DateFormat);
    GridRemind->setRowCount(int(m_events.size()));
    for (int r = 0; r < m_events.size(); ++r) {
        const RemindEvent &e = m_events.at(r);
        const bool todays
            = e.createDate.left(10) == today || (!e.remindDate.isEmpty() && e.remindDate.left(10) == today);
        // Has to follow the order of Titles.
        const QStringList cells { e.type, e.createDate, e.address, e.people, e.remindDate, e.simple };
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setForeground(ColorPalette[todays ? 33 : 31]);
            GridRemind->setItem(r, c, item);
        }
    }
    // Puts the cursor on the first row after each load, so modify and delete have a target
    // whenever the list is not empty.
    if (!m_events.isEmpty())
        GridRemind->setCurrentCell(0, 0);
}

// The period is counted from today, not from the day selected in the calendar.
void TFrmRemind::ShowView(AgendaView view)
{
    loadPeriod(AgendaPeriodOf(view, Today()), true);
}

void TFrmRemind::ShowAll()
{
    // False keeps the sort the user has chosen while the date limit is lifted.
    loadPeriod(std::nullopt, false);
}

void TFrmRemind::ShowDates()
{
    const QDate from = dateOf(EdtFromDate);
    const QDate to = dateOf(EdtToDate);
    if (!from.isValid() || !to.isValid())
        return; // a date still being typed over: wait for a whole one
    loadPeriod(DatesPeriod(from, to), true);
}

void TFrmRemind::CalendarClick(const QDate &day)
{
    loadPeriod(AgendaPeriodOf(AgendaView::Day, day), true);
}

// Copies the month shown by the calendar into the boxes, padding it to two digits, so June becomes
// 06.
void TFrmRemind::syncYearMonth()
{
    EdtYear->setText(QString::number(Calendar->yearShown()));
    EdtMonth->setText(QStringLiteral("%1").arg(Calendar->monthShown(), 2, 10, QLatin1Char('0')));
}

// Moves the calendar to a month and loads its events. The first day becomes the selected one,
// which AddClick() then offers as the event date.
void TFrmRemind::showMonth(int year, int month)
{
    // Silences currentPageChanged, whose handler would otherwise load the month a second time when
    // the year changes. That handler also updates the boxes, hence the explicit syncYearMonth()
    // below.
    const QSignalBlocker quiet(Calendar);
    Calendar->setCurrentPage(year, month);
    Calendar->setSelectedDate(QDate(year, month, 1));
    syncYearMonth();
    const AgendaPeriod period = MonthViewPeriod(year, month);
    loadPeriod(period, true);
}

// Steps back one month, across the year if needed: 2024-01 leads to 2023-12. With January 1000 on
// show it refuses.
void TFrmRemind::PriorMonthClick()
{
    const QDate shown(Calendar->yearShown(), Calendar->monthShown(), 1);
    if (shown <= QDate(1000, 1, 1)) {
        message(QStringLiteral("日期最小为 (1000-01-01) ！"));
        return;
    }
    const QDate prior = shown.addMonths(-1);
    showMonth(prior.year(), prior.month());
}

// The counterpart at the upper end: December 3000 is the last month that can be reached, and a
// step from it is refused.
void TFrmRemind::NextMonthClick()
{
    const QDate shown(Calendar->yearShown(), Calendar->monthShown(), 1);
    if (shown >= QDate(3000, 12, 1)) {
        message(QStringLiteral("日期最大为 (3000-12-31) ！"));
        return;
    }
    const QDate next = shown.addMonths(1);
    showMonth(next.year(), next.month());
}

// Sorts by the clicked column and turns its arrow. The header text itself holds the state: a
// column showing ▲ changes to ▼ and passes true as the second sort value; one with ▼ or no arrow
// gets ▲ and passes false.
void TFrmRemind::TitleClick(int column)
{
    if (column < 0 || column >= AgendaColumns().size())
        return;
    QTableWidgetItem *header = GridRemind->horizontalHeaderItem(column);
    const bool ascending = header->text().endsWith(QStringLiteral("▲"));
    m_sort = { AgendaColumns().at(column), ascending };
    // Takes the arrow off the column sorted before, and has to run after the old header text has
    // been examined.
    for (int i = 0; i < Titles.size(); ++i)
        GridRemind->horizontalHeaderItem(i)->setText(Titles.at(i));
    header->setText(Titles.at(column) + (ascending ? QStringLiteral("▼") : QStringLiteral("▲")));
    reload();
}

// Returns 0 if no row is current, which DeleteClick() reads as nothing to delete.
int TFrmRemind::currentId() const
{
    const int row = GridRemind->currentRow();
    return row >= 0 && row < m_events.size() ? m_events.at(row).id : 0;
}

// Checks the button and puts the type's name in the heading. Callers that want another heading
// must set it afterwards, as ModifyClick() does.
void TFrmRemind::chooseType(int index)
{
    if (QAbstractButton *radio = GroupType->button(index))
        radio->setChecked(true);
    LabTitle->setText(Types.value(index));
}

// Empties the texts, selects the first type and clears the reminder tick. The date and time fields
// keep their old values, so the callers fill those they need.
void TFrmRemind::clearDetail()
{
    chooseType(0);
    for (QLineEdit *edit : { EdtSimple, EdtAddress, EdtPeople })
        edit->clear();
    MemDetail->clear();
    ChkRemind->setChecked(false);
}

// Ticking the box proposes the event's own date and time as the reminder. Unticking only disables
// the two fields and leaves their values in place.
void TFrmRemind::RemindCheckClick()
{
    const bool on = ChkRemind->isChecked();
    if (on) {
        EdtRemindDate->setText(EdtEventDate->text());
        TimRemind->setTime(TimEvent->time());
    }
    EdtRemindDate->setEnabled(on);
    TimRemind->setEnabled(on);
}

void TFrmRemind::AddClick()
{
    m_adding = true;
    clearDetail();
    EdtEventDate->setText(Calendar->selectedDate().toString(DateFormat));
    const QTime now = QTime::currentTime();
    // Built from hour, minute and second so that the milliseconds, which the field does not show,
    // are dropped.
    TimEvent->setTime(QTime(now.hour(), now.minute(), now.second()));
    ChkRemind->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called here. It copies the event's
    // date and time, which therefore had to be set first.
    RemindCheckClick();
    setWindowTitle(AddCaption);
    LabTitle->setText(AddCaption);
    Pages->setCurrentIndex(1);
    EdtSimple->setFocus();
}

// Fills page 1 from the event in the current row; without such a row it reports that and stays on
// the list.
void TFrmRemind::ModifyClick()
{
    const int row = GridRemind->currentRow();
    if (row < 0 || row >= m_events.size()) {
        message(QStringLiteral("没有记录可以修改！"));
        return;
    }
    m_adding = false;
    clearDetail();
    const RemindEvent &e = m_events.at(row);
    // A stored type missing from Types gives -1, which is raised to 0, the first type.
    chooseType(std::max<qsizetype>(0, Types.indexOf(e.type)));
    setWindowTitle(ChangeCaption);
    LabTitle->setText(ChangeCaption);
    EdtSimple->setText(e.simple);
    EdtAddress->setText(e.address);
    EdtPeople->setText(e.people);
    MemDetail->setPlainText(e.detail);
    // The stored text is split by position: from 2024-05-06 09:30:00, left(10) takes the day and
    // mid(11, 8) the time, skipping the separator at index 10. A time that cannot be read becomes
    // midnight.
    EdtEventDate->setText(e.createDate.left(10));
    const QTime eventTime = QTime::fromString(e.createDate.mid(11, 8), QStringLiteral("HH:mm:ss"));
    TimEvent->setTime(eventTime.isValid() ? eventTime : QTime(0, 0));
    const bool reminded = e.mark == QStringLiteral("提醒");
    ChkRemind->setChecked(reminded);
    if (reminded) {
        EdtRemindDate->setText(e.remindDate.left(10));
        const QTime remindTime = QTime::fromString(e.remindDate.mid(11, 8), QStringLiteral("HH:mm:ss"));
        TimRemind->setTime(remindTime.isValid() ? remindTime : QTime(0, 0));
    }
    EdtRemindDate->setEnabled(reminded);
    TimRemind->setEnabled(reminded);
    ChkRemind->setEnabled(true);
    (e.userCode.isEmpty() ? RadEveryone : RadOwn)->setChecked(true);
    Pages->setCurrentIndex(1);
}

// Checks the input, then saves it and goes back to the list. A refusal leaves page 1 open with
// everything typed. The reminder date is checked only if the box is ticked, so a leftover text in
// the disabled field does no harm.
void TFrmRemind::OkClick()
{
    const QDate eventDay = dateOf(EdtEventDate);
    const QDate remindDay = dateOf(EdtRemindDate);
    if (!eventDay.isValid() || (ChkRemind->isChecked() && !remindDay.isValid())) {
        message(QStringLiteral("输入日期不合法！"));
        return;
    }
    const QDateTime event(eventDay, TimEvent->time());
    std::optional<QDateTime> reminder;
    if (ChkRemind->isChecked())
        reminder = QDateTime(remindDay, TimRemind->time());
    // A returned value is the reason for refusing, shown to the user as it stands.
    if (const auto refusal = ReminderRefusal(event, reminder)) {
        message(*refusal);
        return;
    }
    RemindEvent saved;
    // The id of a changed event comes from the grid's current row, so the list must not be
    // reloaded while page 1 is open: that would move the cursor back to the first row. A new event
    // carries 0.
    saved.id = m_adding ? 0 : currentId();
    // checkedId() is -1 when no button is checked, and the first type is used then.
    const int type = GroupType->checkedId();
    saved.type = Types.value(type < 0 ? 0 : type);
    saved.simple = EdtSimple->text();
    saved.createDate = DateTimeText(event);
    saved.detail = MemDetail->toPlainText();
    saved.address = EdtAddress->text();
    saved.people = EdtPeople->text();
    saved.mark = reminder ? QStringLiteral("提醒") : QString();
    saved.remindDate = reminder ? DateTimeText(*reminder) : QString();
    saved.userCode = RadOwn->isChecked() ? CurrentUserCode : QString();
    SaveEvent(DM->accountSet(), saved, CurrentUserCode);

    reload();
    Pages->setCurrentIndex(0);
    setTodayCaption();
    if (FrmMain) {
        // The timer is stopped while the main window loads today's reminders again, and its
        // interval starts afresh afterwards. FrmMain may be null, in which case only this dialog
        // is updated.
        FrmMain->Timer->stop();
        FrmMain->LoadTodayReminders();
        FrmMain->Timer->start();
    }
}

void TFrmRemind::CancelClick()
{
    Pages->setCurrentIndex(0);
    setTodayCaption();
}

// Asks before deleting and goes on only if the box returns 1, the value for its first button.
void TFrmRemind::DeleteClick()
{
    const int id = currentId();
    if (id == 0) {
        message(QStringLiteral("没有记录可以删除！"));
        return;
    }
    PlayActionSound(5);
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("您确实要删除当前记录吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    DeleteEvent(DM->accountSet(), id, CurrentUserCode);
    reload();
}

void TFrmRemind::pickDate(QLineEdit *edit)
{
    QString picked;
    SelectDate(edit->text().trimmed(), picked);
    // For the two range fields on the agenda page, this also reloads the list through textChanged.
    edit->setText(picked);
}

// Page Up and Page Down change the month only on the agenda page; on the event's page they are
// passed on, so the list under the open event stays put. F5 opens the date picker for whichever
// date field has the focus.
bool TFrmRemind::FormKeyDown(QKeyEvent *event)
{
    const bool detail = Pages->currentIndex() == 1;
    if (event->key() == Qt::Key_F1) {
        HelpContext(803);
        return true;
    }
    if (!detail && event->key() == Qt::Key_PageUp) {
        PriorMonthClick();
        return true;
    }
    if (!detail && event->key() == Qt::Key_PageDown) {
        NextMonthClick();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        for (QLineEdit *edit : { EdtFromDate, EdtToDate, EdtEventDate, EdtRemindDate })
            if (edit->hasFocus()) {
                pickDate(edit);
                return true;
            }
    }
    return false;
}

// QDialog also routes the window's close button through here, so closing on page 1 leads back to
// the list first.
void TFrmRemind::reject()
{
    // Esc on the event's page cancels the event, not the window.
    if (Pages->currentIndex() == 1) {
        CancelClick();
        return;
    }
    QDialog::reject();
}

// The flag ends the log entry once, however often the dialog is finished. Going back to page 0
// matters for reject(), which would otherwise take the next Esc as cancelling an event.
void TFrmRemind::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
    }
    Pages->setCurrentIndex(0);
    QDialog::done(result);
}
