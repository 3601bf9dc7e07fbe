/*
 * Shows a due reminder in a frameless window that stays on top, with a scrolling title and a
 * details panel below it. PopUp stores the entry's index, loads its row through showEntry,
 * collapses the window and starts the marquee. Prior and Next go through step, which moves that
 * index within FrmMain->ReminderTimes and loads the new row. Closing only hides the window, so one
 * instance serves many reminders. The index, the details flag and the title timer are the state
 * these paths share.
 */
#include "admin/UntRemindInfo.h"

#include "core/Keys.h"
#include "core/LoginState.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMain.h"
#include "core/UntMsgBox.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int WindowWidth = 370;
// The height alone decides whether the details are seen: the panel fills the 225 - 40 = 185 pixels
// below the strip.
constexpr int CollapsedHeight = 40;
constexpr int ExpandedHeight = 225;
// In pixels per tick; with the 500 ms timer the title moves 20 pixels a second.
constexpr int MarqueeStep = 10;

// Draws the cross from ColorPalette as it is at the time of the call, so the picture must be made
// again to follow a palette change.
QPixmap closePicture()
{
    QPixmap picture(20, 20);
    picture.fill(ColorPalette[41]);
    QPainter painter(&picture);
    painter.setPen(ColorPalette[37]);
    painter.drawLine(5, 5, 15, 15);
    painter.drawLine(14, 5, 4, 15);
    return picture;
}
} // namespace

TFrmRemindInfo::TFrmRemindInfo()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmRemindInfo"));
    setWindowTitle(QStringLiteral("事务提醒"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildUi();
    // primaryScreen() returns null when there is no screen, and the window then keeps its default
    // place. On a screen 1920 wide, x is (1920 - 372) / 2 - 3 = 771.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - 372) / 2 - 3, 2);
}

// Runs once, from the constructor. Widgets get this window or one of its children as parent,
// directly or through the layout, so Qt deletes them with it.
void TFrmRemindInfo::buildUi()
{
    setFixedSize(WindowWidth, CollapsedHeight);
    Strip = new QWidget(this);
    Strip->setGeometry(0, 0, WindowWidth, CollapsedHeight);
    BtnPrior = new QPushButton(QStringLiteral("<<"), Strip);
    BtnPrior->setGeometry(4, 8, 28, 24);
    BtnPrior->setToolTip(QStringLiteral("当日前一条提示"));
    BtnTitle = new QPushButton(Strip);
    BtnTitle->setFlat(true);
    BtnTitle->setGeometry(36, 6, 290, 28);
    BtnTitle->setToolTip(QStringLiteral("显示详细信息"));
    // As children of the button the labels are clipped to it, so the scrolling text disappears at
    // its edges instead of running over the arrows. Making them transparent to the mouse lets
    // clicks and the context menu reach BtnTitle.
    LabTitle1 = new QLabel(BtnTitle);
    LabTitle2 = new QLabel(BtnTitle);
    for (QLabel *label : { LabTitle1, LabTitle2 })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // BtnTitle ends at 36 + 290 = 326, so the two buttons overlap by 14 pixels. This one is
    // created later and therefore lies on top and gets the clicks there.
    BtnNext = new QPushButton(QStringLiteral(">>"), Strip);
    BtnNext->setGeometry(312, 8, 28, 24);
    BtnNext->setToolTip(QStringLiteral("当日后一条提示"));
    ImgClose = new QLabel(Strip);
    ImgClose->setGeometry(344, 10, 20, 20);
    ImgClose->setToolTip(QStringLiteral("关闭提示窗"));
    // A QLabel has no clicked signal, so eventFilter turns a press on the picture into CloseClick.
    ImgClose->installEventFilter(this);

    auto *menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("上一条信息")), &QAction::triggered, this, [this] {
        // PriorClick and NextClick play no click sound of their own; the caller does, with 3 for
        // the menu and 2 for the buttons. The keyboard path plays none.
        PlayActionSound(3);
        PriorClick();
    });
    connect(menu->addAction(QStringLiteral("下一条信息")), &QAction::triggered, this, [this] {
        PlayActionSound(3);
        NextClick();
    });
    connect(menu->addAction(QStringLiteral("详细信息")), &QAction::triggered, this, [this] {
        PlayActionSound(3);
        ToggleDetails();
    });
    // Hides without CloseClick, so the height and the flag stay as they are until PopUp resets
    // them.
    connect(menu->addAction(QStringLiteral("关    闭")), &QAction::triggered, this, [this] { hide(); });
    BtnTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BtnTitle, &QPushButton::customContextMenuRequested, this,
        [this, menu](const QPoint &at) { menu->popup(BtnTitle->mapToGlobal(at)); });
    connect(BtnTitle, &QPushButton::clicked, this, &TFrmRemindInfo::ToggleDetails);
    connect(BtnPrior, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        PriorClick();
    });
    connect(BtnNext, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        NextClick();
    });

    auto *details = new QWidget(this);
    // The panel is not hidden when collapsed; it simply lies below the window's fixed height of
    // 40.
    details->setGeometry(0, CollapsedHeight, WindowWidth, ExpandedHeight - CollapsedHeight);
    auto *grid = new QGridLayout(details);
    EdtCreateDate = new QLineEdit;
    EdtAddress = new QLineEdit;
    EdtPeople = new QLineEdit;
    EdtSimple = new QLineEdit;
    MemDetail = new QPlainTextEdit;
    const std::pair<QString, QWidget *> rows[] = { { QStringLiteral("事务发生日期"), EdtCreateDate },
        { QStringLiteral("事务发生地点"), EdtAddress }, { QStringLiteral("参  与  人"), EdtPeople },
        { QStringLiteral("简单描述"), EdtSimple }, { QStringLiteral("详细描述"), MemDetail } };
    int row = 0;
    for (const auto &[caption, field] : rows) {
        grid->addWidget(new QLabel(caption), row, 0);
        // The row number advances here, after the caption has used it, so caption and field share
        // a row.
        grid->addWidget(field, row++, 1);
    }
    for (QLineEdit *edit : { EdtCreateDate, EdtAddress, EdtPeople, EdtSimple })
        edit->setReadOnly(true);
    MemDetail->setReadOnly(true);

    // Created stopped: PopUp starts it and hideEvent stops it, so the title does not scroll while
    // the window is hidden.
    TitleTimer = new QTimer(this);
    TitleTimer->setInterval(500);
    connect(TitleTimer, &QTimer::timeout, this, &TFrmRemindInfo::MarqueeTick);
}

// Called by PopUp before a hidden window is shown, so palette changes made since the last showing
// are picked up then.
void TFrmRemindInfo::applyColors()
{
    const auto colour = [](QWidget *w, int background, int text) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, ColorPalette[background]);
        palette.setColor(QPalette::Base, ColorPalette[41]);
        palette.setColor(QPalette::WindowText, ColorPalette[text]);
        palette.setColor(QPalette::ButtonText, ColorPalette[39]);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    };
    colour(this, 37, 39);
    colour(Strip, 37, 39);
    for (QLabel *label : { LabTitle1, LabTitle2 })
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ColorPalette[33].name()));
    for (QPushButton *button : { BtnPrior, BtnNext })
        button->setStyleSheet(
            QStringLiteral("background: %1; color: %2;").arg(ColorPalette[40].name(), ColorPalette[39].name()));
    ImgClose->setPixmap(closePicture());
}

// Two labels carry the same text so that one can follow the other in the marquee. They are resized
// before being measured: a 100-pixel title in the 290-pixel button starts at 95, and its twin at
// 95 + 100 + 80 = 275.
void TFrmRemindInfo::setTitle(const QString &text)
{
    for (QLabel *label : { LabTitle1, LabTitle2 }) {
        label->setText(text);
        label->adjustSize();
    }
    const int left = qRound((BtnTitle->width() - LabTitle1->width()) / 2.0);
    LabTitle1->move(left, 6);
    LabTitle2->move(LabTitle1->x() + LabTitle1->width() + 80, 6);
}

QString TFrmRemindInfo::title() const
{
    return LabTitle1->text();
}

// Moves both labels left, then puts one that has fully left the button behind the other. With
// 100-pixel labels starting at 95 and 275, tick 20 brings them to -105 and 75, and the first jumps
// to 75 + 100 + 60 = 235. The test for x below 10 is needed because the absolute value alone would
// also match a label still waiting far to the right.
void TFrmRemindInfo::MarqueeTick()
{
    for (QLabel *label : { LabTitle1, LabTitle2 })
        label->move(label->x() - MarqueeStep, label->y());
    for (auto [label, other] : { std::pair { LabTitle1, LabTitle2 }, std::pair { LabTitle2, LabTitle1 } })
        if (label->x() < 10 && std::abs(label->x()) >= LabTitle1->width())
            label->move(other->x() + other->width() + 60, label->y());
}

void TFrmRemindInfo::clearFields()
{
    for (QLineEdit *edit : { EdtCreateDate, EdtAddress, EdtPeople, EdtSimple })
        edit->clear();
    MemDetail->clear();
}

void TFrmRemindInfo::fill(const RemindEvent &event)
{
    EdtCreateDate->setText(event.createDate);
    EdtAddress->setText(event.address);
    EdtPeople->setText(event.people);
    EdtSimple->setText(event.simple);
    MemDetail->setPlainText(event.detail);
}

// The entry's own row: the k-th entry of one time is the k-th row of that
// time, so two reminders at one time show their own details.
void TFrmRemindInfo::showEntry(int index)
{
    // Cleared first, so the early returns below leave blank fields and not those of the previous
    // entry.
    clearFields();
    if (!FrmMain || index < 0 || index >= FrmMain->ReminderTimes.size())
        return;
    // The lookup key is today's text, a space and the entry's time, limited to the current user's
    // code.
    const QList<RemindEvent> rows = ReadRemindersAt(
        DM->accountSet(), FrmMain->TodayText + QLatin1Char(' ') + FrmMain->ReminderTimes.at(index), CurrentUserCode);
    const int occurrence = ReminderOccurrence(FrmMain->ReminderTimes, index);
    // The rows are read afresh and may be fewer than the entries in the list; the fields then stay
    // blank and the title is unchanged.
    if (occurrence >= rows.size())
        return;
    const RemindEvent &event = rows.at(occurrence);
    fill(event);
    setTitle(ReminderTitle({ event.createDate, event.type }));
}

void TFrmRemindInfo::PopUp(const QString &title, const QString &remindTime, int remindIndex)
{
    // Stored before the visibility test, so Prior and Next step from this entry even if the window
    // is already open.
    RemindTime = remindTime;
    RemindIndex = remindIndex;
    if (isVisible()) {
        setTitle(title);
        raise();
        return;
    }
    applyColors();
    showEntry(remindIndex);
    // Must follow showEntry, which sets a title of its own when it finds the row; the caller's
    // title wins.
    setTitle(title);
    // Height and flag are reset together, because ToggleDetails works out the next height from the
    // flag.
    setFixedHeight(CollapsedHeight);
    m_detailsShown = false;
    TitleTimer->start();
    show();
    raise();
}

void TFrmRemindInfo::step(int delta)
{
    // A null FrmMain counts as 0 entries, so the range test refuses any target and the list is not
    // touched below. With 3 entries, stepping on from index 2 gives 3 and is refused; the index
    // changes only after the test, so the current entry stays.
    const int count = FrmMain ? int(FrmMain->ReminderTimes.size()) : 0;
    const int target = RemindIndex + delta;
    if (target < 0 || target >= count) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"),
            delta < 0 ? QStringLiteral("没有前一条事务提醒！") : QStringLiteral("没有后一条事务提醒！"),
            QStringLiteral("确定"));
        return;
    }
    RemindIndex = target;
    RemindTime = FrmMain->ReminderTimes.at(target);
    showEntry(target);
}

void TFrmRemindInfo::PriorClick()
{
    step(-1);
}

void TFrmRemindInfo::NextClick()
{
    step(1);
}

void TFrmRemindInfo::ToggleDetails()
{
    m_detailsShown = !m_detailsShown;
    setFixedHeight(m_detailsShown ? ExpandedHeight : CollapsedHeight);
}

void TFrmRemindInfo::CloseClick()
{
    PlayActionSound(2);
    setFixedHeight(CollapsedHeight);
    m_detailsShown = false;
    hide();
}

// Any way of hiding ends here, including the menu's direct hide(), so the timer needs no stop
// elsewhere.
void TFrmRemindInfo::hideEvent(QHideEvent *event)
{
    TitleTimer->stop();
    QWidget::hideEvent(event);
}

void TFrmRemindInfo::keyPressEvent(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_R)) {
        CloseClick();
        return;
    }
    if (alt && event->key() == Qt::Key_Left) {
        PriorClick();
        return;
    }
    if (alt && event->key() == Qt::Key_Right) {
        NextClick();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        ToggleDetails();
        return;
    }
    // The shared form keys come after this window's own, which therefore take precedence; true
    // means the key was handled.
    if (CommonFormKeyDown(this, event))
        return;
    QWidget::keyPressEvent(event);
}

bool TFrmRemindInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImgClose && event->type() == QEvent::MouseButtonPress) {
        CloseClick();
        // Consumes the press. Passed on, it would travel up to this window and start a drag.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmRemindInfo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.press(*this, *event);
}

void TFrmRemindInfo::mouseMoveEvent(QMouseEvent *event)
{
    // In a move event button() is always NoButton, so the held buttons are asked instead.
    if (event->buttons() & Qt::LeftButton)
        m_drag.move(*this, *event);
}
