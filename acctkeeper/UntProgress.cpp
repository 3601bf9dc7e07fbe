/*
 * Shows one shared, non-modal wait window around long work. setFrmProgress registers the window,
 * and each WaitWindow shows it on construction and closes it on destruction; with none registered
 * it does nothing.
 */
#include "acctkeeper/UntProgress.h"

#include "acctkeeper/ServiceLook.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace acctkeeper {

namespace {
QPointer<TFrmProgress> &instance()
{
    // A QPointer turns null by itself when the form is destroyed, so FrmProgress() does not return
    // a dangling pointer.
    static QPointer<TFrmProgress> form;
    return form;
}
} // namespace

TFrmProgress::TFrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    buildUi();
}

void TFrmProgress::buildUi()
{
    setWindowTitle(QStringLiteral("系统提示"));
    setModal(false);
    setFixedSize(363, 61);
    Animate1 = new QProgressBar(this);
    Animate1->setGeometry(10, 14, 48, 32);
    // A running indicator in place of the platform's search animation.
    Animate1->setRange(0, 0);
    Animate1->setTextVisible(false);
    LabHint = new QLabel(QStringLiteral("正在准备，请稍等..."), this);
    LabHint->setGeometry(70, 10, 283, 40);
    QFont font = LabHint->font();
    font.setPointSize(font.pointSize() + 4);
    LabHint->setFont(font);
    applyServiceLook(this);
}

void TFrmProgress::showHint(const QString &hint)
{
    LabHint->setText(hint);
    move(280, 260);
    show();
    raise();
    // User input is left out, so a click or key cannot start another action from here before the
    // caller's work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TFrmProgress *FrmProgress()
{
    return instance();
}

void setFrmProgress(TFrmProgress *form)
{
    instance() = form;
}

WaitWindow::WaitWindow(const QString &hint)
{
    if (TFrmProgress *form = FrmProgress())
        form->showHint(hint);
}

WaitWindow::~WaitWindow()
{
    if (TFrmProgress *form = FrmProgress())
        form->close();
}

} // namespace acctkeeper
