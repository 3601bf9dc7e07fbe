/*
 * Draws a small pop-up calculator and writes its number straight into an edit or a data set field.
 * Mouse clicks and keys both end in ImageClick or ImageEqualClick, which drive m_engine; the
 * engine hands its text to writeToTarget through the writeBack callback. A target must be set
 * before the window is shown, since showEvent takes the position from it. The window deletes
 * itself when it closes.
 */
#include "core/MiniCalcDlg.h"

#include "platform/dataset/DataSet.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int CalcWidth = 106;
constexpr int VisibleHeight = 126;
constexpr int DisplayHeight = 20;
constexpr int ButtonSize = 16;
constexpr int ButtonPitch = 20;

// The digits 0 to 9 are their own indexes and the other keys follow from 10. The same index
// selects the glyph, the cell and the entry in Images, so the glyph list and the layout table must
// keep to these values.
enum ImageIndex { Clear = 10, BackSpace = 11, Point = 12, ChangeSign = 13, Add = 14, Subtract = 15, Multiply = 16,
                  Divide = 17, ImageCount = 18 };

QString glyphOf(int index)
{
    static const QStringList glyphs = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("C"), QStringLiteral("←"), QStringLiteral("."), QStringLiteral("±"), QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("×"), QStringLiteral("÷"),
    };
    return glyphs.at(index);
}

QPixmap drawButton(const QString &glyph, int width, bool pressed)
{
    QPixmap pixmap(width, ButtonSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = pressed ? QColor(0x5a, 0x6e, 0x8c) : QColor(0xd8, 0xdf, 0xea);
    painter.setPen(pressed ? QColor(0x2a, 0x34, 0x44) : QColor(0x8a, 0x96, 0xa8));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, ButtonSize - 1), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(pressed ? Qt::white : QColor(0x1c, 0x24, 0x30));
    // The pressed glyph is drawn one pixel further right and down, so the key seems to sink.
    painter.drawText(QRect(pressed ? 1 : 0, pressed ? 1 : 0, width, ButtonSize), Qt::AlignCenter, glyph);
    return pixmap;
}

// Button positions by rows of four: 7 8 9 /, 4 5 6 *, 1 2 3 -, 0 . ± +,
// then clear, back space and the wide equals.
QPoint cellOf(int index)
{
    // The value in a cell is the button index, and -1 marks the room taken by the wide equals key.
    // Index 5 is found in row 1, column 1, which gives the position (24, 24).
    static const int layout[5][4] = {
        {7, 8, 9, Divide}, {4, 5, 6, Multiply}, {1, 2, 3, Subtract}, {0, Point, ChangeSign, Add}, {Clear, BackSpace, -1, -1},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            if (layout[row][column] == index)
                return {4 + column * ButtonPitch, 4 + row * ButtonPitch};
    return {};
}

} // namespace

TMiniCalcImage::TMiniCalcImage(const QPixmap &normal, const QPixmap &pressed, QWidget *parent)
    : QLabel(parent)
    , m_normal(normal)
    , m_pressed(pressed)
{
    setPixmap(m_normal);
    setFixedSize(m_normal.size());
}

void TMiniCalcImage::showPressed(bool down)
{
    setPixmap(down ? m_pressed : m_normal);
}

// Acts when the left button goes down, not on release, and shows the pressed picture before the
// signal runs the key's action.
void TMiniCalcImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    showPressed(true);
    emit pressed();
}

void TMiniCalcImage::mouseReleaseEvent(QMouseEvent *event)
{
    showPressed(false);
    QLabel::mouseReleaseEvent(event);
}

TFrmMiniCalc::TFrmMiniCalc(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // close() destroys the window, so whoever keeps a pointer to it needs one that notices, such
    // as a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmMiniCalc"));
    buildUi();
    m_engine.writeBack = [this](const QString &text) { writeToTarget(text); };
}

void TFrmMiniCalc::buildUi()
{
    setFixedSize(CalcWidth, VisibleHeight + DisplayHeight);
    setFocusPolicy(Qt::StrongFocus);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, CalcWidth, VisibleHeight);
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: #2b3340; }"));
    // Mouse events pass through the three decorative frames to the calculator itself, which uses
    // them for dragging.
    Panel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(1, 1, CalcWidth - 2, VisibleHeight - 2);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid #8a96a8; }"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(4, 4, CalcWidth - 8, 10);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { background: #5a6e8c; }"));
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(9, 18, 4 * ButtonPitch + 8, 5 * ButtonPitch + 4);

    for (int i = 0; i < ImageCount; ++i) {
        // The list holds pairs: the normal picture of button i is at 2 * i and the pressed one at
        // 2 * i + 1.
        ImageList1 << drawButton(glyphOf(i), ButtonSize, false) << drawButton(glyphOf(i), ButtonSize, true);
        auto *image = new TMiniCalcImage(ImageList1.at(2 * i), ImageList1.at(2 * i + 1), Panel2);
        image->setObjectName(QStringLiteral("Image%1").arg(i));
        image->move(cellOf(i));
        connect(image, &TMiniCalcImage::pressed, this, [this, i] { ImageClick(i); });
        Images << image;
    }
    ImageEqual2 = drawButton(QStringLiteral("="), 36, true);
    ImageEqual = new TMiniCalcImage(drawButton(QStringLiteral("="), 36, false), ImageEqual2, Panel2);
    ImageEqual->setObjectName(QStringLiteral("ImageEqual"));
    // The key starts in the third column of the last row, at (44, 84). Its width of 36 covers two
    // buttons of 16 and the gap of 4 between them.
    ImageEqual->move(4 + 2 * ButtonPitch, 4 + 4 * ButtonPitch);
    connect(ImageEqual, &TMiniCalcImage::pressed, this, [this] { ImageEqualClick(); });

    // The display lies below the visible area: the target field shows the
    // number instead.
    EdtDisplay = new QLineEdit(this);
    EdtDisplay->setObjectName(QStringLiteral("EdtDisplay"));
    EdtDisplay->setGeometry(0, VisibleHeight, CalcWidth, DisplayHeight);
    // Without focus on the display, key presses go to the calculator's own keyPressEvent.
    EdtDisplay->setFocusPolicy(Qt::NoFocus);
    EdtDisplay->setReadOnly(true);
    setFixedSize(CalcWidth, VisibleHeight);
}

// Call it before show(). The edit's rectangle is kept in global coordinates for PlacementFor, and
// the engine starts from the text already in the edit.
void TFrmMiniCalc::SetEditTarget(QLineEdit *edit)
{
    m_kind = QStringLiteral("Edit");
    m_edit = edit;
    m_targetRect = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    m_engine.start(edit->text());
}

// Call it before show(). The engine starts from the field's present text, and the mouse position
// decides where the window appears.
void TFrmMiniCalc::SetGridTarget(platform::DataSet *dataSet, const QString &fieldName, const QPoint &mousePosition)
{
    m_kind = QStringLiteral("DBGrid");
    m_dataSet = dataSet;
    m_fieldName = fieldName;
    m_mouse = mousePosition;
    m_engine.start(dataSet->fieldByName(fieldName).asString());
}

void TFrmMiniCalc::writeToTarget(const QString &text)
{
    EdtDisplay->setText(text);
    if (m_kind == QLatin1String("Edit")) {
        if (m_edit)
            m_edit->setText(text);
    } else if (m_kind == QLatin1String("DBGrid")) {
        // Once the data set has left edit state, the text reaches only the display and the field
        // is not changed.
        if (m_dataSet && m_dataSet->isEditing())
            m_dataSet->fieldByName(m_fieldName).setValue(text);
    }
}

// Places the window below the edit, or above it when the bottom of the screen is too near. For an
// edit at y = 740, 20 high, on a screen 768 high, 762 + 126 is too low, so top becomes 740 - 126 -
// 2 = 612. A window that would cross a side goes beside the edit, level with its top unless it was
// already moved vertically.
QPoint TFrmMiniCalc::PlacementFor(const QRect &screen) const
{
    const int w = width();
    const int h = height();
    if (m_kind == QLatin1String("Edit")) {
        const QRect r = m_targetRect;
        int left = r.left();
        int top = r.top() + r.height() + 2;
        bool movedVertically = false;
        if (top < 0) {
            top = 1;
            movedVertically = true;
        }
        if (top + h > screen.top() + screen.height()) {
            top = r.top() - h - 2;
            movedVertically = true;
        }
        if (left < 0) {
            left = r.left() + r.width() + 2;
            if (!movedVertically)
                top = r.top();
        } else if (left + w > screen.left() + screen.width()) {
            left = r.left() - w - 2;
            if (!movedVertically)
                top = r.top();
        }
        return {left, top};
    }
    if (m_kind == QLatin1String("DBGrid")) {
        // For a cell the window hangs 12 pixels below the mouse. With the mouse at x = 1000 on a
        // screen 1024 wide, 1000 + 106 is too far right, so left becomes 894.
        int left = m_mouse.x();
        int top = m_mouse.y() + 12;
        if (left + w > screen.left() + screen.width())
            left -= w;
        if (top + h > screen.top() + screen.height())
            top = m_mouse.y() - h - 12;
        return {left, top};
    }
    return {1, 1};
}

void TFrmMiniCalc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(PlacementFor(screen ? screen->geometry() : QRect(0, 0, 1024, 768)));
    // Takes the keyboard, so typed digits go to the calculator and not into the target.
    setFocus();
}

void TFrmMiniCalc::ImageClick(int index)
{
    if (index >= 0 && index <= 9) {
        m_engine.digit(index);
        return;
    }
    switch (index) {
    case Clear:
        m_engine.clear();
        break;
    case BackSpace:
        m_engine.backSpace();
        break;
    case Point:
        m_engine.point();
        break;
    case ChangeSign:
        m_engine.changeSign();
        break;
    case Add:
        m_engine.operate(TMiniCalcEngine::Operation::Add);
        break;
    case Subtract:
        m_engine.operate(TMiniCalcEngine::Operation::Sub);
        break;
    case Multiply:
        m_engine.operate(TMiniCalcEngine::Operation::Multi);
        break;
    case Divide:
        m_engine.operate(TMiniCalcEngine::Operation::Div);
        break;
    default:
        break;
    }
}

// When equals() returns false the calculator stays open; otherwise it closes and the target keeps
// its number.
void TFrmMiniCalc::ImageEqualClick()
{
    if (!m_engine.equals())
        return;
    ImageEqual->showPressed(true);
    close();
}

// Finds the button a key stands for, or null. The minus key subtracts on the keypad but changes
// the sign on the main keyboard, and the equals key counts only without Shift.
TMiniCalcImage *TFrmMiniCalc::imageForKey(const QKeyEvent *event) const
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Images.at(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Period:
        return Images.at(Point);
    case Qt::Key_Slash:
        return Images.at(Divide);
    case Qt::Key_Asterisk:
        return Images.at(Multiply);
    case Qt::Key_Plus:
        return Images.at(Add);
    case Qt::Key_Minus:
        return Images.at(keypad ? Subtract : ChangeSign);
    case Qt::Key_Backspace:
        return Images.at(BackSpace);
    case Qt::Key_C:
        return Images.at(Clear);
    case Qt::Key_Equal:
        return event->modifiers().testFlag(Qt::ShiftModifier) ? nullptr : ImageEqual;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ImageEqual;
    default:
        return nullptr;
    }
}

// Every key is accepted, known or not, so none travels on to a parent window.
void TFrmMiniCalc::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    TMiniCalcImage *image = imageForKey(event);
    if (!image)
        return;
    // The equals key is not in Images, so it is handled before indexOf is used to get the button
    // index.
    if (image == ImageEqual) {
        ImageEqualClick();
        return;
    }
    image->showPressed(true);
    ImageClick(static_cast<int>(Images.indexOf(image)));
}

void TFrmMiniCalc::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    // Escape acts on release, whereas the other keys do their work on press and only get their
    // normal picture back here.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (TMiniCalcImage *image = imageForKey(event))
        image->showPressed(false);
}

void TFrmMiniCalc::mousePressEvent(QMouseEvent *event)
{
    // Outside the calculator a press closes it (the platform does that for
    // pop-ups); inside, the frame and title drag it.
    if (!rect().contains(event->position().toPoint()))
        return QWidget::mousePressEvent(event);
    // The press starts a drag that mouseMoveEvent carries on through the same m_drag.
    m_drag.press(*this, *event);
}

void TFrmMiniCalc::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(*this, *event);
}

void TFrmMiniCalc::closeEvent(QCloseEvent *event)
{
    // The target keeps the value written last; the emptied display is not
    // written back.
    m_engine.forgetDisplay();
    QWidget::closeEvent(event);
}
