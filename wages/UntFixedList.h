#pragma once

#include "wages/WageForms.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TCodeField;
class TKvPanel;

namespace wages {
class FixedGrid;
}

// The catalogue of asset kinds: a list page and an entry page.
class TFrmFixedList : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmFixedList(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    wages::FixedGrid *List = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtName = nullptr;
    QComboBox *ComboBoxMethod = nullptr;
    QSpinBox *SpinYears = nullptr;
    QLineEdit *EdtFixedAccount = nullptr;
    QLineEdit *EdtClearAccount = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanFilter = nullptr;
    TKvPanel *PanDelete = nullptr;

    TCodeField *fixedAccountField() const { return m_fixedAccount; }
    TCodeField *clearAccountField() const { return m_clearAccount; }
    int editingId() const { return m_editingId; }
    void ListOpen(); // double-click, Enter or Space in the list
    void PanNewClick();
    void PanOkClick();
    void PanDeleteClick();
    void PanFilterClick();
    void ShowListPage();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void loadCatalogue();
    void clearForm();
    bool saveEntry();
    bool atDefaults() const;

    TCodeField *m_fixedAccount = nullptr;
    TCodeField *m_clearAccount = nullptr;
    int m_editingId = 0;
};
