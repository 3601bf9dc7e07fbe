#pragma once

#include "masterdata/CodedFiles.h"
#include "masterdata/FormParts.h"
#include "masterdata/RecordChecks.h"

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class TKvPanel;

// What the record dialogs of the four coded files share: the code group with
// the category list and its mirror, the code segment whose length follows
// the chosen category, the buttons "新增(&N)", "确定(&O)", "退出(&Q)", the save that
// checks first and reports the first failure, save-and-new, and the viewer
// mode of a branch. The mode and key come from EditMode and EditKeyValue;
// after a save EditKeyValue holds the code saved last.
class TRecordDialog : public QDialog
{
    Q_OBJECT
public:
    masterdata::MirrorCombo ParentCode;
    QLineEdit *EditCode = nullptr;
    QGroupBox *GroupCode = nullptr;
    TKvPanel *PanelNew = nullptr;
    TKvPanel *PanelOK = nullptr;
    TKvPanel *PanelExit = nullptr;

    // The save: checks, then writes. The button passes true and the dialog
    // closes after a save; the new-record command passes false.
    bool PanelOKClick(bool byButton = true);
    // Saves without closing and starts the next record in the same category.
    void PanelNewClick();
    void ComboBoxParentCodeChange();
    // Esc and the close box.
    void reject() override;

    masterdata::SaveMode mode() const { return m_mode; }
    QString category() const { return m_category; }
    int segmentLength() const { return m_segmentLength; }
    bool saved() const { return m_saved; }

protected:
    TRecordDialog(masterdata::CodedFile file, QWidget *parent);

    const masterdata::CodedFileInfo &info() const { return m_info; }
    QString fullCode() const;
    bool atBranch() const;
    // True when the record in the dialog is used; runs the use view first.
    bool recordUsed(bool usedFlag) const;
    // GroupCode titled title on parent, holding the category list and the
    // code field under codeLabel; the form takes the dialog's further rows.
    QFormLayout *buildCodeGroup(QWidget *parent, const QString &title, const QString &codeLabel);
    // A new record: the title, category and code open, the emptied fields
    // cleared, the first level's length when no category is chosen.
    void showNew(const QString &title, const QList<QLineEdit *> &emptied);
    // A stored record: its parts and the save buttons are the head store's
    // only. At the head store a used record keeps its category and code: both
    // are locked and usedMessage says so. Returns whether they were locked.
    bool showStored(const QList<QWidget *> &parts, bool usedFlag, const QString &usedMessage);

    // Hooks of each dialog.
    virtual void showMode() = 0;              // the mode part of showing
    virtual masterdata::CheckResult check() = 0;
    virtual void save() = 0;                  // writes the record (fullCode())
    virtual QWidget *fieldFor(const QString &column) = 0; // shows its page too
    virtual void afterSaveAndNew() {}
    // The dialog's own keys, after the shared ones; true when used up.
    virtual bool FormKeyDown(QKeyEvent *) { return false; }
    // Whether Esc and the close box leave with the OK result.
    virtual bool closesWithOk() const { return true; }

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Sets the code field's length (the field is emptied when asked).
    void setSegmentLength(int length, bool empty);
    void placeButtons(QLayout *layout);

    masterdata::SaveMode m_mode = masterdata::SaveMode::New;
    QString m_key;

private:
    const masterdata::CodedFileInfo &m_info;
    masterdata::CodeLevels m_levels;
    QString m_category = masterdata::CodeLevels::AllCategory;
    int m_segmentLength = 0;
    QString m_lastSaved;
    bool m_checkFailed = false;
    bool m_saved = false;
    bool m_shown = false;
};

// Opens the record dialog of a file modally on EditMode and EditKeyValue.
void OpenRecordDialog(masterdata::CodedFile file, QWidget *parent = nullptr);
