#pragma once

// What the fixed-asset windows with a list page and an entry page share:
// their lookup rows, their button row, the keys that open a listed entry and
// their closing.

#include "wages/WageForms.h"

class QBoxLayout;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TKvPanel;

namespace wages {

class FixedGrid;

// A form row of an edit and its "…" pick button.
QLineEdit *AddLookupRow(QWidget *page, QFormLayout *form, const QString &label, QToolButton *&button);

// Page 0 of Pages shows List; page 1 is the entry form.
class TListEntryDialog : public TWageDialog
{
public:
    using TWageDialog::TWageDialog;

    QTabWidget *Pages = nullptr;
    FixedGrid *List = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanFilter = nullptr;
    TKvPanel *PanDelete = nullptr;

    virtual void ListOpen() = 0; // double-click, Enter or Space in the list
    virtual void PanNewClick() = 0;
    virtual void PanOkClick() = 0;
    virtual void PanDeleteClick() = 0;
    virtual void PanFilterClick() = 0;
    virtual void ShowListPage() = 0;

protected:
    // The row 确定, 退出, 新增, 筛选, 删除 and 帮助 (opening helpContext)
    // under the pages; a double click in the list opens its entry, and
    // turning back to the list page shows the list afresh.
    void addListEntryButtons(QBoxLayout *layout, int helpContext);
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;
};

} // namespace wages
