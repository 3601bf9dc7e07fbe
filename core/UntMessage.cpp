/*
 * Builds, fills and sizes the message window and turns the way it is closed into MsgResult.
 * setMessage sets icon, text and captions and then has layOut fit the window to them, so it must
 * run before the window is shown; showing adds the current colours and the position over the
 * owner. Buttons, Esc and closing all end in done, which writes the global result the caller
 * reads.
 */
#include "core/UntMessage.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"
#include "core/UntMsgBox.h"
#include "platform/app/WindowPlacement.h"

#include <QBitmap>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace {
constexpr int BaseWidth = 281;
constexpr int BaseHeight = 145;
constexpr int LabelLeft = 80;
constexpr int LabelTop = 40;
constexpr int LabelWidth = 180;
constexpr int ButtonTop = 89;
constexpr int ButtonWidth = 73;
constexpr int ButtonHeight = 25;
constexpr int FirstButtonLeft = 65;
constexpr int SecondButtonLeft = 145;
// The place of a lone button, about the middle of the window: (281 - 73) / 2 is 104.
constexpr int CentredButtonLeft = 105;
constexpr int MessageBack = 23;
// The colour of the bottom-left pixel is see-through, as in the icon files.
QPixmap transparentPicture(const QString &path)
{
    // A file that cannot be read gives a null image here and then an empty pixmap, so the message
    // appears without an icon.
    const QImage image = QImage(path).scaled(33, 33, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return pixmap;
}

} // namespace

// Shared by all message windows: the one closed last decides the value, so use it before another
// is shown.
int MsgResult = 0;

TFrmMessage::TFrmMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmMessage"));
    buildUi();
}

void TFrmMessage::buildUi()
{
    resize(BaseWidth, BaseHeight);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(41, 38, 33, 33);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    // Keeps message text that happens to contain markup from being rendered as rich text.
    Label1->setTextFormat(Qt::PlainText);

    Panel1 = new TKvPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new TKvPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    setTabOrder(Panel1, Panel2);
    connect(Panel1, &QAbstractButton::clicked, this, &TFrmMessage::Panel1Click);
    connect(Panel2, &QAbstractButton::clicked, this, &TFrmMessage::Panel2Click);

    InstallFormKeyDown(this);
}

void TFrmMessage::setMessage(
    const QString &icon, const QString &text, const QString &firstButton, const QString &secondButton)
{
    // The icon letter is also the file name, "W" giving W.bmp; any other letter than the four
    // below clears the picture.
    const QString path = ImagesDir + icon + QStringLiteral(".bmp");
    // A missing picture must not keep the message from being seen.
    if (QStringList { QStringLiteral("W"), QStringLiteral("I"), QStringLiteral("Q"), QStringLiteral("S") }.contains(
            icon)
        && QFileInfo::exists(path))
        Image1->setPixmap(transparentPicture(path));
    else
        Image1->clear();

    QString shown = text;
    // The pair goes first: replacing single returns before it would turn each "\r\n" into two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(shown);

    // Visibility has to be settled before layOut, which places the buttons by it.
    Panel1->setVisible(!firstButton.isEmpty());
    Panel2->setVisible(!secondButton.isEmpty());
    Panel1->setText(firstButton + QStringLiteral("(&O)"));
    Panel2->setText(secondButton + QStringLiteral("(&Q)"));
    layOut();
}

void TFrmMessage::layOut()
{
    // The text grows downwards; the buttons and the window make room for it.
    const int labelHeight = std::max(Label1->heightForWidth(LabelWidth), Label1->fontMetrics().height());
    Label1->setGeometry(LabelLeft, LabelTop, LabelWidth, labelHeight);
    // Room is added once the label is higher than 43: a height of 60 gives 40 + 60 + 6 - 89 = 17,
    // so the buttons move to 106 and the window grows to 162.
    const int extra = std::max(0, LabelTop + labelHeight + 6 - ButtonTop);
    // isHidden, not isVisible, because before the window is shown no child counts as visible.
    const bool both = !Panel1->isHidden() && !Panel2->isHidden();
    Panel1->setGeometry(both ? FirstButtonLeft : CentredButtonLeft, ButtonTop + extra, ButtonWidth, ButtonHeight);
    Panel2->setGeometry(both ? SecondButtonLeft : CentredButtonLeft, ButtonTop + extra, ButtonWidth, ButtonHeight);
    setFixedSize(BaseWidth, BaseHeight + extra);
}

void TFrmMessage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The ellipse must be cut again for each size, or a window grown for long text would keep the
    // old outline.
    setMask(QRegion(rect(), QRegion::Ellipse));
}

// Colours are read at each show, so a changed scheme takes effect. The focus goes to the first
// button, or to the second when the first is hidden.
void TFrmMessage::showEvent(QShowEvent *event)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorPalette[MessageBack]);
    palette.setColor(QPalette::WindowText, ColorPalette[31]);
    setPalette(palette);
    setAutoFillBackground(true);
    Panel1->setColorFamily(WindowFamily::Large);
    Panel2->setColorFamily(WindowFamily::Large);
    platform::CentreOverOwner(this);
    QDialog::showEvent(event);
    (Panel1->isHidden() ? Panel2 : Panel1)->setFocus();
}

void TFrmMessage::Panel1Click()
{
    Panel1->setFocus();
    MsgResult = 1;
    accept();
}

void TFrmMessage::Panel2Click()
{
    Panel2->setFocus();
    MsgResult = 2;
    reject();
}

// The last word on the result: only Accepted gives 1, and every other code gives 2.
void TFrmMessage::done(int result)
{
    MsgResult = result == QDialog::Accepted ? 1 : 2;
    QDialog::done(result);
}

void TFrmMessage::mousePressEvent(QMouseEvent *event)
{
    // With no title bar to drag, a left press on the window itself starts the move; the native
    // handle exists only once the window has been created.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}
