/*
 * Gives the list-and-entry dialogs their common wiring, while the derived window supplies the
 * actions through virtual methods. A derived window creates Pages and List first and then calls
 * addListEntryButtons(), which connects to both. Afterwards buttons, double clicks, keys and page
 * changes all end in the overridden methods.
 */
#include "wages/ListEntryPages.h"

#include "wages/FixedGrid.h"

#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/UntHelp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace wages {

QLineEdit *AddLookupRow(QWidget *page, QFormLayout *form, const QString &label, QToolButton *&button)
{
    // The row layout has no parent until addRow() hands it to the form.
    auto *row = new QHBoxLayout;
    auto *edit = new QLineEdit(page);
    button = new QToolButton(page);
    button->setText(QStringLiteral("…"));
    row->addWidget(edit);
    row->addWidget(button);
    form->addRow(label, row);
    return edit;
}

void TListEntryDialog::addListEntryButtons(QBoxLayout *layout, int helpContext)
{
    auto *buttons = new QHBoxLayout;
    PanOk = AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    PanNew = AddButton(this, buttons, QStringLiteral("新 增(&A)"), [this] { PanNewClick(); });
    PanFilter = AddButton(this, buttons, QStringLiteral("筛 选(&F)"), [this] { PanFilterClick(); });
    PanDelete = AddButton(this, buttons, QStringLiteral("删 除(&D)"), [this] { PanDeleteClick(); });
    // helpContext is captured by value because the click comes long after this call has returned.
    AddButton(this, buttons, QStringLiteral("帮助(&H)"), [helpContext] { HelpContext(helpContext); });
    layout->addLayout(buttons);

    connect(List->view(), &QTableView::doubleClicked, this, [this] { ListOpen(); });
    // The signal reports changes only, so ShowListPage() does not run when page 0 is already
    // current.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            ShowListPage();
    });
}

bool TListEntryDialog::formKeyDown(QKeyEvent *event)
{
    const bool open = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Keys typed elsewhere, or with a modifier such as Ctrl, are reported as not handled.
    if (!List->view()->hasFocus() || !open || event->modifiers() != Qt::NoModifier)
        return false;
    ListOpen();
    return true;
}

void TListEntryDialog::closing()
{
    ReportCondition = {};
    List->rows().close();
}

} // namespace wages
