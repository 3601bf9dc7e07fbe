/*
 * Runs a modal calendar dialog and turns its answer into date text. The calendar's selected date
 * is the state everything is read from: GetDate returns it and showMonth copies it into the year
 * and month fields. Edits in those fields go the other way through EdtYearOrMonthChange, and
 * m_updating keeps the two directions from setting each other off. PickDateText asks PromptSeam
 * for a ready answer first and opens the window only when there is none; SelectDate wraps it and
 * falls back to the starting text.
 */
#include "core/UntDate.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntMsgBox.h"

#include "platform/prompt/PromptSeam.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both ends are inclusive. The year arrows, the calendar's range, the month buttons and the field
// check all use them, so a change here moves them together.
constexpr int MinYear = 1000;
constexpr int MaxYear = 3000;
// These are indexes into ColorPalette and must stay below ColorCount (43).
constexpr int DialogBack = 2;
constexpr int CalendarBack = 6;
constexpr int NormalText = 31;

// Pads with a leading zero: 3 gives "03", 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

TYearUpDown::TYearUpDown(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpDown1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The up arrow is made first, so the vertical layout puts it on top; each button captures its
    // own step.
    for (const int step : { 1, -1 }) {
        auto *arrow = new QToolButton(this);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // An arrow that took the focus would send FocusOut to the year field, and eventFilter
        // would then hide this control in the middle of a click.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(14, 10);
        connect(arrow, &QToolButton::clicked, this, [this, step] { stepBy(step); });
        layout->addWidget(arrow);
    }
}

// Clamps without emitting valueChanged, so loading the current year does not write it back into
// the year field.
void TYearUpDown::setValue(int value)
{
    m_value = std::clamp(value, MinYear, MaxYear);
}

// Emits only on a real change: at 3000 a step of 1 clamps back to 3000 and returns in silence.
void TYearUpDown::stepBy(int steps)
{
    const int next = std::clamp(m_value + steps, MinYear, MaxYear);
    if (next == m_value)
        return;
    m_value = next;
    emit valueChanged(m_value);
}

TFrmDate::TFrmDate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmDate"));
    buildUi();
}

// The calendar must exist before the closing showMonth call, which reads the selected date to fill
// both fields for the first time.
void TFrmDate::buildUi()
{
    setFixedSize(316, 205);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(6, 4, 304, 197);

    PrevMonthBtn = new QToolButton(this);
    PrevMonthBtn->setObjectName(QStringLiteral("PrevMonthBtn"));
    PrevMonthBtn->setArrowType(Qt::LeftArrow);
    PrevMonthBtn->setAutoRaise(true);
    PrevMonthBtn->setGeometry(12, 10, 20, 20);
    NextMonthBtn = new QToolButton(this);
    NextMonthBtn->setObjectName(QStringLiteral("NextMonthBtn"));
    NextMonthBtn->setArrowType(Qt::RightArrow);
    NextMonthBtn->setAutoRaise(true);
    NextMonthBtn->setGeometry(284, 10, 20, 20);

    EdtYear = new QLineEdit(this);
    EdtYear->setObjectName(QStringLiteral("EdtYear"));
    // The user cannot type a year; it changes through the arrows or from code, and setText still
    // fires textChanged on a read-only field.
    EdtYear->setReadOnly(true);
    EdtYear->setFrame(false);
    EdtYear->setMaxLength(4);
    EdtYear->setAlignment(Qt::AlignRight);
    EdtYear->setGeometry(98, 11, 40, 18);
    auto *yearLabel = new QLabel(QStringLiteral("年"), this);
    yearLabel->setGeometry(156, 11, 16, 18);
    UpDown1 = new TYearUpDown(this);
    UpDown1->setGeometry(140, 10, 14, 20);
    // Stays hidden until the year field is pressed; see eventFilter.
    UpDown1->hide();

    EdtMonth = new QLineEdit(this);
    EdtMonth->setObjectName(QStringLiteral("EdtMonth"));
    EdtMonth->setFrame(false);
    EdtMonth->setMaxLength(2);
    EdtMonth->setAlignment(Qt::AlignRight);
    EdtMonth->setGeometry(174, 11, 22, 18);
    auto *monthLabel = new QLabel(QStringLiteral("月"), this);
    monthLabel->setGeometry(198, 11, 16, 18);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGeometry(12, 38, 291, 156);
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar1->setDateRange(QDate(MinYear, 1, 1), QDate(MaxYear, 12, 31));
    Calendar1->setLocale(QLocale(QLocale::Chinese, QLocale::China));

    Menu1 = new QMenu(this);
    Menu1->setObjectName(QStringLiteral("Menu1"));
    const QStringList months { QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),
        QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),
        QStringLiteral("八月"), QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"),
        QStringLiteral("十二月") };
    for (int month = 1; month <= 12; ++month)
        connect(Menu1->addAction(months.at(month - 1)), &QAction::triggered, this,
            [this, month] { MonthMenuClick(month); });

    connect(PrevMonthBtn, &QToolButton::clicked, this, &TFrmDate::PrevMonthBtnClick);
    connect(NextMonthBtn, &QToolButton::clicked, this, &TFrmDate::NextMonthBtnClick);
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TFrmDate::Calendar1Change);
    connect(Calendar1, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(EdtYear, &QLineEdit::textChanged, this, &TFrmDate::EdtYearOrMonthChange);
    connect(EdtMonth, &QLineEdit::textChanged, this, &TFrmDate::EdtYearOrMonthChange);
    // Writing the text is enough: textChanged then runs EdtYearOrMonthChange, which moves the
    // calendar.
    connect(UpDown1, &TYearUpDown::valueChanged, this, [this](int year) { EdtYear->setText(QString::number(year)); });
    EdtYear->installEventFilter(this);
    EdtMonth->installEventFilter(this);

    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    showMonth();
}

// Calls showMonth itself because selecting the date that is already selected emits no signal,
// while the page on view may be another month.
void TFrmDate::SetDate(const QDate &date)
{
    Calendar1->setSelectedDate(date);
    showMonth();
}

QDate TFrmDate::GetDate() const
{
    return Calendar1->selectedDate();
}

void TFrmDate::showMonth()
{
    const QDate date = GetDate();
    // Without the flag the fields would move the selection one at a time. Going from February 2023
    // to 2024-03-31, the new year alone would select 2024-02-29, and the month would then give
    // 2024-03-29, losing the 31st.
    m_updating = true;
    EdtYear->setText(QString::number(date.year()));
    EdtMonth->setText(twoDigits(date.month()));
    m_updating = false;
    Calendar1->setCurrentPage(date.year(), date.month());
}

void TFrmDate::showEvent(QShowEvent *event)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorPalette[DialogBack]);
    palette.setColor(QPalette::WindowText, ColorPalette[NormalText]);
    palette.setColor(QPalette::Base, ColorPalette[DialogBack]);
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette calendarPalette = Calendar1->palette();
    calendarPalette.setColor(QPalette::Base, ColorPalette[CalendarBack]);
    calendarPalette.setColor(QPalette::Text, ColorPalette[NormalText]);
    // The weekday row is drawn on AlternateBase, which a colour scheme may
    // make as dark as the text: it takes the days' own colours instead.
    calendarPalette.setColor(QPalette::AlternateBase, ColorPalette[CalendarBack]);
    Calendar1->setPalette(calendarPalette);
    QTextCharFormat weekdays = Calendar1->headerTextFormat();
    weekdays.setForeground(ColorPalette[NormalText]);
    weekdays.setBackground(ColorPalette[CalendarBack]);
    weekdays.setFontWeight(QFont::Bold);
    Calendar1->setHeaderTextFormat(weekdays);
    const QString today = GetTodayText();
    QString weekday;
    GetWeekdayName(today, weekday);
    setWindowTitle(QStringLiteral("今日：") + today + QStringLiteral("  ") + weekday);
    showMonth();
    QDialog::showEvent(event);
    // Focus starts in the calendar rather than in a field, so the arrow keys move between days at
    // once.
    Calendar1->setFocus();
}

// Only January of MinYear has no earlier month in range. addMonths shortens the day where needed:
// 2024-03-31 becomes 2024-02-29, and going forward again gives 2024-03-29, not the 31st.
void TFrmDate::PrevMonthBtnClick()
{
    const QDate date = GetDate();
    if (date.year() == MinYear && date.month() == 1) {
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("不能小于年度的最小范围！"), QStringLiteral("确定"));
        return;
    }
    SetDate(date.addMonths(-1));
}

// Mirrors PrevMonthBtnClick at the other end: December of MaxYear is the last month that can be
// shown.
void TFrmDate::NextMonthBtnClick()
{
    const QDate date = GetDate();
    if (date.year() == MaxYear && date.month() == 12) {
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("不能大于年度的最大范围！"), QStringLiteral("确定"));
        return;
    }
    SetDate(date.addMonths(1));
}

// Only the field is written; its textChanged signal carries the month to the calendar. Choosing
// the month already shown leaves the text equal, so nothing moves.
void TFrmDate::MonthMenuClick(int month)
{
    PlayActionSound(3);
    EdtMonth->setText(twoDigits(month));
}

// Skips changes that came from the fields. Otherwise typing "1" on the way to "12" would be
// rewritten as "01", and the two-character limit would refuse the "2".
void TFrmDate::Calendar1Change()
{
    if (!m_updating)
        showMonth();
}

// Handles both fields whoever wrote them: typing, the month menu or the year arrows.
void TFrmDate::EdtYearOrMonthChange()
{
    if (m_updating)
        return;
    bool yearOk = false;
    bool monthOk = false;
    const int year = EdtYear->text().toInt(&yearOk);
    const int month = EdtMonth->text().toInt(&monthOk);
    // A half-typed month or year keeps the calendar where it is.
    if (!yearOk || !monthOk || year < MinYear || year > MaxYear || month < 1 || month > 12)
        return;
    // Keeps the day where the new month has it. With the 31st selected, February 2023 gives
    // min(31, 28) = 28; an uncut day would make an invalid QDate.
    const int day = std::min(GetDate().day(), MonthDayCount(year, month));
    m_updating = true;
    Calendar1->setSelectedDate(QDate(year, month, day));
    Calendar1->setCurrentPage(year, month);
    m_updating = false;
}

bool TFrmDate::FormKeyDown(QKeyEvent *event)
{
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out; with
    // Shift, Ctrl or Alt held the key is left to others.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_PageUp:
        PrevMonthBtnClick();
        return true;
    case Qt::Key_PageDown:
        NextMonthBtnClick();
        return true;
    default:
        return false;
    }
}

bool TFrmDate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtYear) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Loaded before the arrows appear, so the first click steps from the year on view:
            // 2024 goes to 2025, not to 2001 from the initial 2000.
            UpDown1->setValue(GetDate().year());
            UpDown1->show();
        } else if (event->type() == QEvent::FocusOut) {
            UpDown1->hide();
        }
    } else if (watched == EdtMonth && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // In dialog coordinates this is x 98 + 40 + 10 = 148 and y 11 + 18 + 20 = 49, measured
        // from the year field, before mapping to the screen.
        const QPoint at
            = mapToGlobal(QPoint(EdtYear->x() + EdtYear->width() + 10, EdtYear->y() + EdtYear->height() + 20));
        Menu1->popup(at);
        // The press is used up here, so it opens the menu instead of placing the cursor. Other
        // mouse buttons fall through to the field.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// Shared by the opening date and the fallback of SelectDate, so both agree on what replaces text
// that is not a date.
QString pickerStart(const QString &dateText)
{
    return ParseDateText(dateText) ? dateText : GetTodayText();
}

} // namespace

std::optional<QString> PickDateText(const QString &dateText)
{
    const QString start = pickerStart(dateText);
    // A ready answer replaces the window. A null one counts as cancelled; any other is handed on
    // as its text.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("date"), start)) {
        if (answer->isNull())
            return std::nullopt;
        return answer->toString();
    }
    TFrmDate window;
    // The dereference relies on start being a date: pickerStart has tested dateText, and today's
    // text has to parse as well.
    window.SetDate(*ParseDateText(start));
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return DateText(window.GetDate());
}

// The right side is finished before result is written, so a caller may pass the same string for
// both arguments.
void SelectDate(const QString &dateText, QString &result)
{
    result = PickDateText(dateText).value_or(pickerStart(dateText));
}

// Follows leap years: February gives 29 in 2024 and 28 in 2023. A month outside 1 to 12 makes an
// invalid date and gives 0.
int MonthDayCount(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}
