/*
 * Builds the common frame of the administration dialogs and ties one operation-log row to the
 * window's life. The constructor stacks the heading, a body layout that takes the spare height,
 * and a button row; derived windows fill these through body() and addButton. A logged window gets
 * its row id at construction, and both done and the destructor pass through endLog, which closes
 * the row once.
 */
#include "admin/AdminWindow.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/OperationLog.h"
#include "core/UntColor.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAdminWindow::TAdminWindow(
    const QString &objectName, const QString &caption, const QString &heading, bool logged, QWidget *parent)
    : QDialog(parent)
    , m_logged(logged)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);
    Heading = new QLabel(heading, this);
    Heading->setObjectName(QStringLiteral("LabCaption"));
    QFont font = Heading->font();
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    Heading->setFont(font);
    Heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(Heading);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    // The stretch comes first, so later buttons gather at the right end.
    m_buttons->addStretch();
    outer->addLayout(m_buttons);
    InstallFormKeyDown(this);
    if (m_logged)
        m_logId = BeginOperationLog();
}

TAdminWindow::~TAdminWindow()
{
    endLog();
}

TKvPanel *TAdminWindow::addButton(const QString &caption, const QString &name)
{
    auto *button = new TKvPanel(caption, this);
    button->setObjectName(name);
    button->setColorFamily(WindowFamily::Large);
    m_buttons->addWidget(button);
    return button;
}

void TAdminWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
}

void TAdminWindow::done(int result)
{
    QDialog::done(result);
    endLog();
}

void TAdminWindow::endLog()
{
    if (!m_logged || m_logId == 0)
        return;
    const int id = m_logId;
    // Cleared before the call, so a second pass finds 0 and returns.
    m_logId = 0;
    EndOperationLog(id);
}
