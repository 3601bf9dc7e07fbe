/*
 * Gives dialogs a shared life cycle and a few small helpers. TWageDialog begins a log entry on
 * construction if log content was passed, and ends it in done() or, failing that, in the
 * destructor. Keys reach subclasses through the virtual formKeyDown. The helpers build buttons,
 * attach a date-picking event filter to an edit and wrap the message box.
 */
#include "wages/WageForms.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/OperationLog.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntMsgBox.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace wages {

TKvPanel *AddButton(QWidget *window, QBoxLayout *layout, const QString &caption, std::function<void()> handler)
{
    auto *button = new TKvPanel(caption, window);
    button->setColorFamily(WindowFamily::Dialog);
    QObject::connect(button, &TKvPanel::clicked, window, [handler = std::move(handler)] { handler(); });
    layout->addWidget(button);
    return button;
}

TWageDialog::TWageDialog(const QString &objectName, const QString &caption, const QString &logContent, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    if (!logContent.isEmpty()) {
        LogContent = logContent;
        m_logId = BeginOperationLog();
    }
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return formKeyDown(event); });
}

TWageDialog::~TWageDialog()
{
    // Covers a dialog destroyed without passing through done(). The closing() hook does not run
    // here, since a subclass's part is already gone by now.
    if (!m_closed && m_logId)
        EndOperationLog(m_logId);
}

void TWageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
    // Colours are applied at each showing, the filters once. Waiting for the first showing lets
    // subclass constructors create their edits first; edits added later get no filter.
    if (m_filtersInstalled)
        return;
    m_filtersInstalled = true;
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        InstallIllegalCharFilter(edit);
}

void TWageDialog::done(int result)
{
    if (!m_closed) {
        // Set before closing() runs, so a nested done() cannot repeat the hook or end the log
        // entry twice.
        m_closed = true;
        closing();
        if (m_logId)
            EndOperationLog(m_logId);
    }
    QDialog::done(result);
}

namespace {

class DatePicker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because InstallDatePicker installs this filter on line edits alone.
        auto *edit = static_cast<QLineEdit *>(watched);
        bool open = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            open = key == Qt::Key_Space || key == Qt::Key_F5;
        }
        if (!open || !edit->isEnabled())
            return false;
        QString picked;
        SelectDate(edit->text(), picked);
        edit->setText(picked);
        return true;
    }
};

} // namespace

void InstallDatePicker(QLineEdit *edit)
{
    edit->setReadOnly(true);
    // The edit is the filter's parent and deletes it along with itself.
    edit->installEventFilter(new DatePicker(edit));
}

void Warn(const QString &text, const QString &button)
{
    ShowMsgBox(QString(), QStringLiteral("W"), text, button);
}

bool Confirm(const QString &text, const QString &icon)
{
    return ShowMsgBox(QString(), icon, text, QStringLiteral("确 定"), QStringLiteral("取 消")) == 1;
}

} // namespace wages
