/*
 * Makes a push button owned by the given window and appends it behind whatever the button row
 * already holds.
 */
#include "platform/report/DialogBar.h"

#include <QBoxLayout>
#include <QPushButton>

namespace platform::report {

QPushButton *addBarButton(QWidget *owner, QBoxLayout *bar, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

} // namespace platform::report
