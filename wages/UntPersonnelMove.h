/*
 * Declares the dialog that lists and enters staff transfers, with its widgets open to callers and
 * the state of the entry kept private.
 */
#pragma once

#include "wages/ListEntryPages.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TCodeField;

// The transfers of staff to another department and shop: a list page and
// an entry form. A ticked transfer mark makes a record final.
class TFrmPersonnelMove : public wages::TListEntryDialog
{
    Q_OBJECT
public:
    explicit TFrmPersonnelMove(QWidget *parent = nullptr);

    QLineEdit *EdtPerson = nullptr;
    QLineEdit *EdtFromUnit = nullptr;
    QLineEdit *EdtFromDept = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLineEdit *EdtToUnit = nullptr;
    QLineEdit *EdtToDept = nullptr;
    QPlainTextEdit *MemoRemark = nullptr;
    QCheckBox *CheckMoved = nullptr;
    QWidget *Form = nullptr;

    TCodeField *personField() const { return m_person; }
    TCodeField *toUnitField() const { return m_toUnit; }
    // personChosen deletes this field and makes another, so fetch it again rather than keep the
    // pointer.
    TCodeField *toDeptField() const { return m_toDept; }
    int editingMoveCode() const { return m_editingMoveCode; }

    void LoadTransferList();
    void ListOpen() override;
    void PanNewClick() override;
    void PanOkClick() override;
    void PanDeleteClick() override;
    void PanFilterClick() override;
    void ShowListPage() override;

private:
    void showForm();
    void clearTransferForm();
    void personChosen(const QString &code);
    bool untouched() const;
    bool save();

    TCodeField *m_person = nullptr;
    TCodeField *m_toUnit = nullptr;
    TCodeField *m_toDept = nullptr;
    // The origin is held as codes here, because the read-only edits show only names.
    QString m_fromDept;
    // -1 means that the person has no shop.
    int m_fromUnit = -1;
    // The MoveCode of the opened record, or 0 while the entry is new.
    int m_editingMoveCode = 0;
    QToolButton *m_toDeptButton = nullptr;
};
