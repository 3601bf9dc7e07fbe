/*
 * Runs a modal, frameless calculator that takes a start number and hands back a result. A key
 * press and a mouse click take the same path: keyPressEvent finds a button by caption in m_buttons
 * and clicks it. For the calculating buttons the action changes m_engine, and runKey then copies
 * the engine's state into the panels and the tape. The engine holds the running calculation, while
 * Value only carries the number in at showEvent and out just before accept(). Value therefore has
 * to be set before the dialog is shown.
 */
#include "admin/UntCalc.h"

#include "core/Sound.h"
#include "core/UntMsgBox.h"
#include "core/UntHelp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

namespace {
using Op = DeskCalcEngine::Operation;

constexpr int WindowWidth = 560;
constexpr int WindowHeight = 336;
// This is the diameter of the rounded corners. resizeEvent and paintEvent both halve it to a
// radius of 8, so the window mask and the painted border follow the same curve.
constexpr int CornerSize = 16;

const QColor FaceColor(0xE8, 0xEE, 0xF4);
const QColor EdgeColor(0x5B, 0x7A, 0x99);

// Callers pass only the horizontal alignment; vertical centring is added here. The label belongs
// to the parent widget, which deletes it.
QLabel *panel(QWidget *parent, const QRect &geometry, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // A plain label does not paint its palette's Window colour by itself, so without this the
    // white set below would not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    return label;
}
} // namespace

TFrmCalc::TFrmCalc(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    SetWindowHelpContext(this, 804);
    setObjectName(QStringLiteral("FrmCalc"));
    setWindowTitle(QStringLiteral("Orsina计算器"));
    buildUi();
}

// The window lives on the stack for one exec() call. An empty result keeps a cancel apart from a
// genuine result of 0, so callers must test the optional before they use it.
std::optional<double> TFrmCalc::Open(double value)
{
    TFrmCalc window;
    window.Value = value;
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog keeps Value as long double, and the narrowing to double happens only here.
    return static_cast<double>(window.Value);
}

// The caption is both the button text and its key in m_buttons, so it has to be unique: a second
// button with the same caption would replace the first in the lookup, and the keyboard could no
// longer reach the first.
QPushButton *TFrmCalc::addKey(const QString &caption, int x, int y, int w, int h, std::function<void()> action)
{
    auto *button = new QPushButton(caption, this);
    button->setGeometry(x, y, w, h);
    // The buttons take no focus, so after a mouse click the keyboard still goes to the dialog and
    // keyPressEvent sees the next digit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    // The action is copied into the connection because the parameter is gone by the time the
    // button is clicked.
    connect(button, &QPushButton::clicked, this, [this, action] {
        PlayActionSound(2);
        runKey(action);
    });
    m_buttons.insert(caption, button);
    return button;
}

void TFrmCalc::buildUi()
{
    setFixedSize(WindowWidth, WindowHeight);
    // The dialog itself has to accept focus, since none of its buttons or the tape does and
    // showEvent gives the focus to it.
    setFocusPolicy(Qt::StrongFocus);
    QPalette face = palette();
    face.setColor(QPalette::Window, FaceColor);
    setPalette(face);
    setAutoFillBackground(true);

    LabIcon = new QLabel(QStringLiteral("▦"), this);
    LabIcon->setGeometry(14, 6, 22, 22);
    LabIcon->setToolTip(QStringLiteral("关闭"));
    LabIcon->installEventFilter(this);
    LabTitle = new QLabel(windowTitle(), this);
    LabTitle->setGeometry(40, 6, 300, 22);
    QFont titleFont = LabTitle->font();
    titleFont.setBold(true);
    LabTitle->setFont(titleFont);
    LabTitle->installEventFilter(this);

    ListTape = new QListWidget(this);
    ListTape->setGeometry(14, 34, 236, 262);
    ListTape->setFocusPolicy(Qt::NoFocus);
    QFont tapeFont(QStringLiteral("Noto Sans Mono CJK SC"));
    tapeFont.setStyleHint(QFont::Monospace);
    tapeFont.setPixelSize(13);
    ListTape->setFont(tapeFont);
    connect(ListTape, &QListWidget::itemDoubleClicked, this, &TFrmCalc::TapeDblClick);

    PanDisplay = panel(this, QRect(262, 34, 284, 28), Qt::AlignRight);
    QFont displayFont = PanDisplay->font();
    displayFont.setPixelSize(18);
    PanDisplay->setFont(displayFont);
    PanMemory = panel(this, QRect(262, 68, 30, 24), Qt::AlignHCenter);
    LabRateCaption = new QLabel(QStringLiteral("当前税率："), this);
    LabRateCaption->setGeometry(300, 68, 70, 24);
    LabRateCaption->installEventFilter(this);
    PanRate = panel(this, QRect(370, 68, 70, 24), Qt::AlignRight);

    constexpr int keyW = 50;
    constexpr int keyH = 30;
    constexpr int gap = 6;
    // Column and row numbers become pixels with a step of key size plus gap. Column 2 starts at
    // 262 + 2 * 56 = 374 and row 3 at 100 + 3 * 36 = 208.
    const auto col = [](int c) { return 262 + c * (keyW + gap); };
    const auto row = [](int r) { return 100 + r * (keyH + gap); };

    addKey(QStringLiteral("←"), 446, 68, 100, 24, [this] { m_engine.backSpace(); });
    addKey(QStringLiteral("MC"), col(0), row(0), keyW, keyH, [this] { m_engine.memoryClear(); });
    addKey(QStringLiteral("MR"), col(0), row(1), keyW, keyH, [this] { m_engine.memoryRecall(); });
    addKey(QStringLiteral("MS"), col(0), row(2), keyW, keyH, [this] { m_engine.memoryStore(); });
    addKey(QStringLiteral("M+"), col(0), row(3), keyW, keyH, [this] { m_engine.memoryAdd(); });
    // Indexed by digit, each entry is { row, column }. Digit 7 has { 0, 1 } and lands at x 318, y
    // 100, while digit 0 has { 3, 1 } and sits below it at y 208.
    const int digitRows[10][2]
        = { { 3, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 0, 1 }, { 0, 2 }, { 0, 3 } };
    for (int d = 0; d <= 9; ++d)
        addKey(QString::number(d), col(digitRows[d][1]), row(digitRows[d][0]), keyW, keyH,
            [this, d] { m_engine.digit(d); });
    addKey(QStringLiteral("±"), col(2), row(3), keyW, keyH, [this] { m_engine.changeSign(); });
    addKey(QStringLiteral("."), col(3), row(3), keyW, keyH, [this] { m_engine.point(); });
    addKey(QStringLiteral("÷"), col(4), row(0), keyW - 10, keyH, [this] { m_engine.operate(Op::Div); });
    addKey(QStringLiteral("×"), col(4), row(1), keyW - 10, keyH, [this] { m_engine.operate(Op::Multi); });
    addKey(QStringLiteral("－"), col(4), row(2), keyW - 10, keyH, [this] { m_engine.operate(Op::Sub); });
    addKey(QStringLiteral("＋"), col(4), row(3), keyW - 10, keyH, [this] { m_engine.operate(Op::Add); });
    addKey(QStringLiteral("C"), col(0), row(4), keyW, keyH, [this] { m_engine.clear(); });
    addKey(QStringLiteral("CE"), col(1), row(4), keyW, keyH, [this] { m_engine.clearEntry(); });
    addKey(QStringLiteral("＝"), col(2), row(4), keyW * 2 + gap, keyH, [this] { m_engine.equals(); });
    addKey(QStringLiteral("设定税率"), 14, 300, 76, 26, [this] { m_engine.setTaxRate(); });
    addKey(QStringLiteral("税金"), 94, 300, 56, 26, [this] { m_engine.taxAmount(); });
    addKey(QStringLiteral("不含税价"), 154, 300, 76, 26, [this] { m_engine.priceWithoutTax(); });
    addKey(QStringLiteral("价税合计"), 234, 300, 76, 26, [this] { m_engine.priceWithTax(); });
    // This button is made by hand because it must not pass through runKey: it closes the dialog
    // instead of changing the engine. It starts at 486 - 6 = 480, exactly where the wide equals
    // key (374 + 106) ends.
    auto *back = new QPushButton(QStringLiteral("返  回"), this);
    back->setGeometry(col(4) - 6, row(4), keyW + 6, keyH);
    back->setFocusPolicy(Qt::NoFocus);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        ReturnClick();
    });
    // Entering it in the table lets Escape, F9 and Alt+R find it. The two spaces in the caption
    // are part of the lookup key.
    m_buttons.insert(back->text(), back);

    LabHint = new QLabel(this);
    LabHint->setGeometry(318, 300, 228, 30);
    LabHint->setWordWrap(true);
    QFont hintFont = LabHint->font();
    hintFont.setPixelSize(11);
    LabHint->setFont(hintFont);
    LabHint->installEventFilter(this);
    // With the filter on the panels too, a press on any label can start dragging the window, which
    // has no title bar of its own.
    for (QLabel *label : { PanDisplay, PanMemory, PanRate })
        label->installEventFilter(this);
}

// The engine starts from Value at each show, and refresh() fills the panels before the base class
// finishes the event. A Value changed while the dialog is open does not reach the engine.
void TFrmCalc::showEvent(QShowEvent *event)
{
    m_engine.start(Value);
    refresh();
    setFocus();
    QDialog::showEvent(event);
}

// The frameless window is square by itself, so its corners are cut off with a mask. The size is
// fixed, but the mask is still derived from rect() and would follow another size.
void TFrmCalc::resizeEvent(QResizeEvent *event)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CornerSize / 2.0, CornerSize / 2.0);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

void TFrmCalc::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(EdgeColor, 2));
    // A pen 2 pixels wide is centred on its path. Moving the path in by 1 keeps the whole stroke
    // inside the window; on the bare rect() its outer half would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), CornerSize / 2.0, CornerSize / 2.0);
}

// Every key that works on the engine ends here. The panels are refreshed before a message is
// shown, so the user sees the new state behind the box.
void TFrmCalc::runKey(const std::function<void()> &action)
{
    action();
    refresh();
    const QString message = m_engine.message();
    if (!message.isEmpty()) {
        // The text was copied above, so it can be cleared before the box opens. Otherwise the next
        // key would find the same message and show it again.
        m_engine.clearMessage();
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), message, QStringLiteral("确定"));
    }
}

void TFrmCalc::refresh()
{
    PanDisplay->setText(m_engine.display());
    PanMemory->setText(m_engine.memoryShown() ? QStringLiteral("M") : QString());
    PanRate->setText(m_engine.rateText());
    LabHint->setText(m_engine.hint());
    const QStringList &tape = m_engine.tape();
    // The list is refilled only when it differs from the engine's tape. The count is compared
    // first, so the text comparison runs only with equal lengths and item(i) exists for each i.
    if (ListTape->count() != tape.size() || [&] {
            for (int i = 0; i < tape.size(); ++i)
                if (ListTape->item(i)->text() != tape.at(i))
                    return true;
            return false;
        }()) {
        ListTape->clear();
        ListTape->addItems(tape);
    }
    // A line number outside the list, such as -1 or any number on an empty tape, leaves the
    // selection alone.
    if (m_engine.currentLine() >= 0 && m_engine.currentLine() < ListTape->count()) {
        ListTape->setCurrentRow(m_engine.currentLine());
        ListTape->scrollToItem(ListTape->currentItem());
    }
}

// Takes the number from the display as it stands; equals() is not called first.
void TFrmCalc::ReturnClick()
{
    Value = m_engine.displayValue();
    accept();
}

// Hands back the number of a tape line instead of the display. A line from which no number can be
// read leaves the calculator open and Value unchanged.
void TFrmCalc::TapeDblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const auto value = DeskCalcEngine::tapeLineValue(item->text());
    if (!value)
        return;
    Value = *value;
    accept();
}

// Translates keys into button captions and clicks the button, so the keyboard gets the same sound,
// refresh and messages as the mouse.
void TFrmCalc::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool alt = mods & Qt::AltModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    // The caption must match the one given to addKey character for character, full-width signs
    // included. An unknown caption finds a null pointer and nothing happens.
    const auto press = [this](const QString &caption) {
        if (QPushButton *button = m_buttons.value(caption))
            button->click();
    };
    if (alt) {
        static const QHash<int, QString> altKeys = {
            { Qt::Key_C, QStringLiteral("C") },
            { Qt::Key_E, QStringLiteral("CE") },
            { Qt::Key_M, QStringLiteral("MS") },
            { Qt::Key_A, QStringLiteral("M+") },
            { Qt::Key_H, QStringLiteral("MR") },
            { Qt::Key_L, QStringLiteral("MC") },
            { Qt::Key_S, QStringLiteral("设定税率") },
            { Qt::Key_J, QStringLiteral("税金") },
            { Qt::Key_B, QStringLiteral("不含税价") },
            { Qt::Key_U, QStringLiteral("价税合计") },
            { Qt::Key_R, QStringLiteral("返  回") },
        };
        // An Alt combination missing from the table falls through to the plain keys below, so
        // Alt+5 still enters 5.
        if (altKeys.contains(key)) {
            press(altKeys.value(key));
            return;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The key codes for 0 to 9 are consecutive, so Key_7 - Key_0 gives 7 and the caption "7".
        press(QString::number(key - Qt::Key_0));
        return;
    }
    switch (key) {
    case Qt::Key_Period:
        press(QStringLiteral("."));
        return;
    case Qt::Key_Asterisk:
        press(QStringLiteral("×"));
        return;
    case Qt::Key_Minus:
        // The two minus keys differ: the one on the keypad subtracts, the one on the main keyboard
        // changes the sign.
        press(keypad ? QStringLiteral("－") : QStringLiteral("±"));
        return;
    case Qt::Key_Slash:
        press(QStringLiteral("÷"));
        return;
    case Qt::Key_Plus:
        press(QStringLiteral("＋"));
        return;
    case Qt::Key_Equal:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("＝"));
        return;
    case Qt::Key_Backspace:
        press(QStringLiteral("←"));
        return;
    // Escape is caught before QDialog would treat it as a cancel. Here it accepts and returns the
    // displayed number, just like F9.
    case Qt::Key_Escape:
    case Qt::Key_F9:
        press(QStringLiteral("返  回"));
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// Receives the mouse events of the labels before they do. Returning true ends the handling, so the
// label itself never sees a press or a move.
bool TFrmCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button on the icon cancels, which makes Open() return nullopt. Other
        // buttons go on to mousePressEvent, which ignores them.
        if (watched == LabIcon && mouse->button() == Qt::LeftButton) {
            reject();
            return true;
        }
        mousePressEvent(mouse);
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        mouseMoveEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    // A double click on the title or the rate caption cancels as well; on the other labels it goes
    // to the base class.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LabTitle || watched == LabRateCaption)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCalc::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.press(*this, *event);
}

// buttons() is the set held down during the move, whereas button() names no button for a move
// event. That is why this test differs from the one in mousePressEvent.
void TFrmCalc::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        m_drag.move(*this, *event);
}
