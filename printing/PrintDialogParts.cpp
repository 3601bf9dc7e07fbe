/*
 * Supplies the pieces print dialogs are built from, and runs a report from preparation to preview.
 * PrepareAndPreview hands its caller two hooks that show and remove the wait notice, then passes
 * the finished document to the preview window or tells why the template failed. The text boxes
 * laid over the period spins are plain copies, refreshed by calling mirror().
 */
#include "printing/PrintDialogParts.h"

#include "core/UntGlobal.h"

#include "platform/report/PreviewWindow.h"
#include "platform/report/TemplateFile.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>

TArrowSpin::TArrowSpin(QWidget *parent) : QSpinBox(parent)
{
    // Making the inner edit read-only, not the spin box itself, keeps the arrows and stepping keys
    // working.
    lineEdit()->setReadOnly(true);
}

TListNoSpin::TListNoSpin(QWidget *parent) : QSpinBox(parent)
{
    // The upper limit is the largest 32-bit int, itself ten digits long, so no value outgrows the
    // padded width.
    setRange(0, 2147483647);
    lineEdit()->setMaxLength(12);
}

QString TListNoSpin::textFromValue(int value) const
{
    QString padded;
    PadNumber10(QString::number(value), padded);
    return padded;
}

namespace {

// A read-only box laid over a spin box's text, mirroring it.
QLineEdit *overlay(QSpinBox *spin)
{
    auto *edit = new QLineEdit(spin);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The geometry is taken once from the spin's present size: a 90 by 26 spin gets a 68 by 22
    // box, leaving 20 pixels at the right for the arrows.
    edit->setGeometry(2, 2, spin->width() - 22, spin->height() - 4);
    return edit;
}

} // namespace

void PeriodControls::mirror() const
{
    yearText->setText(year->text());
    monthText->setText(month->text());
}

PeriodControls BuildPeriodControls(QWidget *parent)
{
    PeriodControls c;
    c.group = new QGroupBox(QStringLiteral("请您选择打印范围"), parent);
    auto *row = new QHBoxLayout(c.group);
    c.year = new TArrowSpin(c.group);
    c.year->setObjectName(QStringLiteral("Year"));
    c.year->setRange(1980, 9999);
    c.year->setFixedSize(90, 26);
    c.month = new TArrowSpin(c.group);
    c.month->setObjectName(QStringLiteral("Month"));
    c.month->setRange(1, 12);
    c.month->setFixedSize(70, 26);
    // The overlays come after setFixedSize, because overlay() reads the size of the spin.
    c.yearText = overlay(c.year);
    c.monthText = overlay(c.month);
    row->addWidget(new QLabel(QStringLiteral("年度："), c.group));
    row->addWidget(c.year);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("月份："), c.group));
    row->addWidget(c.month);
    row->addStretch();
    c.firstDate = new QLineEdit(c.group);
    c.lastDate = new QLineEdit(c.group);
    c.firstDate->setObjectName(QStringLiteral("Edit1"));
    c.lastDate->setObjectName(QStringLiteral("Edit2"));
    c.firstDate->hide();
    c.lastDate->hide();
    return c;
}

QString PrintCaption()
{
    return QStringLiteral("打印");
}

void TellPrint(const QString &text, const QString &caption)
{
    ShowMsgBox(caption, QStringLiteral("I"), text, QStringLiteral("确定"));
}

bool TemplateFilePresent(const QString &path, const QString &missingText, const QString &caption)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    TellPrint(missingText, caption);
    return false;
}

bool PrepareAndPreview(QWidget *dialog, const std::function<platform::report::PreparedDocument(const PrintWait &)> &prepare,
                       const QString &caption)
{
    // The hooks refer to this local, so they must not be called after the function returns.
    std::optional<TWaitNotice> wait;
    PrintWait hooks;
    hooks.begin = [&] { wait.emplace(dialog, QStringLiteral("正在准备，请稍等...")); };
    hooks.end = [&] { wait.reset(); };
    platform::report::PreparedDocument document;
    try {
        document = prepare(hooks);
    } catch (const platform::report::TemplateError &error) {
        // The notice goes before the message, so the two are not on screen together.
        wait.reset();
        TellPrint(QStringLiteral("报表文件有错误：%1").arg(error.message()), caption);
        return false;
    }
    // This also removes the notice when prepare never called end; resetting an empty optional does
    // nothing.
    wait.reset();
    platform::report::showPreview(std::move(document), dialog);
    return true;
}

void PaintPrintWidget(QWidget *widget, int colour)
{
    // Without the automatic fill a child widget would not paint the Window colour set below.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorPalette[colour]);
    widget->setPalette(palette);
}
