#pragma once

#include "wages/WageForms.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TCodeField;
class TKvPanel;

namespace wages {
class FixedGrid;
}

// The transfers of staff to another department and shop: a list page and
// an entry form. A ticked transfer mark makes a record final.
class TFrmPersonnelMove : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmPersonnelMove(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    wages::FixedGrid *List = nullptr;
    QLineEdit *EdtPerson = nullptr;
    QLineEdit *EdtFromUnit = nullptr;
    QLineEdit *EdtFromDept = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLineEdit *EdtToUnit = nullptr;
    QLineEdit *EdtToDept = nullptr;
    QPlainTextEdit *MemoRemark = nullptr;
    QCheckBox *CheckMoved = nullptr;
    QWidget *Form = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanDelete = nullptr;
    TKvPanel *PanFilter = nullptr;

    TCodeField *personField() const { return m_person; }
    TCodeField *toUnitField() const { return m_toUnit; }
    TCodeField *toDeptField() const { return m_toDept; }
    int editingMoveCode() const { return m_editingMoveCode; }

    void LoadTransferList();
    void ListOpen();
    void PanNewClick();
    void PanOkClick();
    void PanDeleteClick();
    void PanFilterClick();
    void ShowListPage();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void showForm();
    void clearTransferForm();
    void personChosen(const QString &code);
    bool untouched() const;
    bool save();

    TCodeField *m_person = nullptr;
    TCodeField *m_toUnit = nullptr;
    TCodeField *m_toDept = nullptr;
    QString m_fromDept;
    int m_fromUnit = -1;
    int m_editingMoveCode = 0;
    QToolButton *m_toDeptButton = nullptr;
};
