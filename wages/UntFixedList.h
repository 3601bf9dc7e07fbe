/*
 * Declares a two-page dialog that lists the asset catalogue and edits one entry at a time. The
 * overrides handle the list and button actions, while the private helpers load the list and check,
 * save or reset the form.
 */
#pragma once

#include "wages/ListEntryPages.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class TCodeField;

// The catalogue of asset kinds: a list page and an entry page.
class TFrmFixedList : public wages::TListEntryDialog
{
    Q_OBJECT
public:
    explicit TFrmFixedList(QWidget *parent = nullptr);

    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtName = nullptr;
    QComboBox *ComboBoxMethod = nullptr;
    QSpinBox *SpinYears = nullptr;
    QLineEdit *EdtFixedAccount = nullptr;
    QLineEdit *EdtClearAccount = nullptr;

    TCodeField *fixedAccountField() const { return m_fixedAccount; }
    TCodeField *clearAccountField() const { return m_clearAccount; }
    int editingId() const { return m_editingId; }
    void ListOpen() override;
    void PanNewClick() override;
    void PanOkClick() override;
    void PanDeleteClick() override;
    void PanFilterClick() override;
    void ShowListPage() override;

private:
    void loadCatalogue();
    void clearForm();
    bool saveEntry();
    bool atDefaults() const;

    TCodeField *m_fixedAccount = nullptr;
    TCodeField *m_clearAccount = nullptr;
    // Id of the row being edited; 0 means the form holds a new entry, which decides between insert
    // and update.
    int m_editingId = 0;
};
