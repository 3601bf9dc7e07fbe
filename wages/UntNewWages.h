/*
 * Declares the wizard dialog for wage runs, which gathers its input in public widgets and in a
 * private list of formulas. The pages share the item catalogue read at construction, and the
 * formula page works through a keypad object that holds the formula being entered. Nothing of the
 * run is stored until the finish handler runs.
 */
#pragma once

#include "wages/FormulaKeypad.h"
#include "wages/WageForms.h"
#include "wages/WagesItems.h"
#include "wages/WagesRuns.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class TKvPanel;

// The wage table wizard: the run's name and date, its items, and its
// formulas. FormMode 0 and 3 create a run, 1 changes CurrentWagesListID's
// run, 2 edits its formulas only.
class TFrmNewWages : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmNewWages(QWidget *parent = nullptr);

    QStackedWidget *Pages = nullptr;
    QLabel *LabPage = nullptr;
    QLineEdit *EdtName = nullptr;
    QLineEdit *EdtDate = nullptr;
    QListWidget *ListAvailable = nullptr;
    QListWidget *ListChosen = nullptr;
    QComboBox *ComboBoxTarget = nullptr;
    QLabel *LabFormula = nullptr;
    QListWidget *ListOperands = nullptr;
    QListWidget *ListFormulas = nullptr;
    TKvPanel *PanPrior = nullptr;
    TKvPanel *PanNext = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanEdit = nullptr;

    int mode() const { return m_mode; }
    const wages::FormulaKeypad &keypad() const { return m_keypad; }
    // Returns a copy of the current list, including edits that haven't been written yet.
    QList<wages::SavedFormula> savedFormulas() const { return m_formulas; }

    void PanPriorClick();
    void PanNextClick();
    void PanOkClick();
    // A keypad key by its caption.
    void KeyClick(const QString &key);
    void OperandChosen();
    void MoveRight();
    void MoveAllRight();
    void MoveLeft();
    void MoveAllLeft();
    void MoveUp();
    void MoveDown();
    void PanEditClick();
    void ClearFormula();
    void SaveFormula();
    void DeleteFormula();
    void FormulaClicked();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void buildUi();
    QWidget *buildNamePage();
    QWidget *buildItemPage();
    QWidget *buildFormulaPage();
    void showPage(int page);
    void fillFormulaPage();
    void refreshItemButtons();
    void showFormula();
    QString fieldOf(const QString &desc) const;
    bool isNumeric(const QString &desc) const;
    wages::RunDraft draft() const;

    int m_mode = 0;
    // Descriptions are the lookup key here, so a renamed item must be updated in this list too.
    QList<wages::WageItem> m_catalogue;
    wages::FormulaKeypad m_keypad;
    // Kept parallel to the rows of ListFormulas; add, replace and remove in both at the same
    // index.
    QList<wages::SavedFormula> m_formulas;
    // Set on the first fill of the formula page, so that later visits keep unsaved edits.
    bool m_formulasLoaded = false;
    // Addressed by fixed positions 0 to 5 in refreshItemButtons.
    QList<TKvPanel *> m_itemButtons;
};
