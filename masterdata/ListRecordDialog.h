#pragma once

#include "masterdata/ListRecords.h"

#include <QDialog>
#include <QMap>

class QLineEdit;
class QVBoxLayout;
class TKvPanel;
class TMiniCalc;

namespace platform {
class DataSet;
}

namespace masterdata {

// A code field: letters and digits only, at most maxLength of them, no
// context menu, Insert ignored, illegal characters refused.
void SetUpAlnumCodeEdit(QLineEdit *edit, int maxLength);
// A text field of at most maxBytes GBK bytes that is trimmed when left.
void SetUpTrimmedTextEdit(QLineEdit *edit, int maxBytes);

// What the record dialogs of the flat lists share: the buttons "新增(&N)"
// (save and start the next new record), "确定(&O)" (save and close) and
// "退出(&Q)"; the dialog always closes with the OK result; at a branch store
// it saves nothing. A subclass builds its fields into contentLayout(), and
// implements the save and the mode part of showing.
class TListRecordDialog : public QDialog
{
    Q_OBJECT
public:
    TKvPanel *PanelNew = nullptr;
    TKvPanel *PanelOk = nullptr;
    TKvPanel *PanelExit = nullptr;

    void PanelOkClick();
    void PanelNewClick();
    void PanelExitClick();

    // Every way of closing gives OK; after saves the lookup source named by
    // setRefreshOnClose is read again.
    void done(int result) override;

    bool CheckFailed() const { return m_checkFailed; }
    bool Saved() const { return m_saved; }

protected:
    TListRecordDialog(const QString &objectName, QWidget *parent);

    QVBoxLayout *contentLayout() const { return m_content; }
    // Adds the button row under the content; call at the end of buildUi().
    void addButtonRow();

    // Checks and writes the record; on a refusal shows it and returns false.
    virtual bool SaveRecord() = 0;
    // The mode part of showing, run on every show and after "新增(&N)".
    virtual void ShowMode() = 0;
    // The browser list to reopen on the saved code after "新增(&N)".
    virtual platform::DataSet *BrowserDataSet() const { return nullptr; }
    virtual QString BrowserKeyColumn() const { return {}; }
    // The field to focus after "新增(&N)".
    virtual QWidget *FirstField() const { return nullptr; }
    // The field each column's refusal focuses.
    void registerField(const QString &column, QWidget *field) { m_fields.insert(column, field); }
    // Shows the refusal, mends its field and marks the check failed.
    void refuse(const Refusal &refusal);
    void clearCheckFailed() { m_checkFailed = false; }
    void markSaved() { m_saved = true; }
    // A dataset that lookups elsewhere read and that saves make stale.
    void setRefreshOnClose(platform::DataSet *dataSet) { m_refreshOnClose = dataSet; }

    static bool AtBranch();
    static RecordMode CurrentMode();

    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_content = nullptr;
    QMap<QString, QWidget *> m_fields;
    platform::DataSet *m_refreshOnClose = nullptr;
    bool m_checkFailed = false;
    bool m_saved = false;
};

// The record dialog of departments, currencies and summaries: a code and
// the fields its rule names.
class TSimpleListRecordDialog : public TListRecordDialog
{
    Q_OBJECT
public:
    QLineEdit *EditCode = nullptr;
    QLineEdit *fieldEdit(const QString &column) const { return m_edits.value(column); }

protected:
    TSimpleListRecordDialog(const ListRecordRule &rule, const QString &objectName, QWidget *parent);

    bool SaveRecord() override;
    void ShowMode() override;
    platform::DataSet *BrowserDataSet() const override;
    QString BrowserKeyColumn() const override { return m_spec.codeColumn; }
    QWidget *FirstField() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void EditCodeExit();
    ListRecordValues values() const;

    const ListRecordRule &m_spec;
    QMap<QString, QLineEdit *> m_edits;
    QList<QWidget *> m_groups;
    TMiniCalc *m_calc = nullptr;
};

} // namespace masterdata
