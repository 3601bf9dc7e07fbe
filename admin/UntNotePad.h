/*
 * Declares the notepad dialog, which keeps the loaded notes, the index of the one shown and an
 * editing mode side by side. Public click methods can be called directly as well as from the
 * buttons. They depend on the current mode: adding or modifying during an edit first saves it,
 * while a date query is ignored then.
 */
#pragma once

#include "admin/NotePadStore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The shared diary: a tree of notes by date and one note at a time. A note
// reaches the table only through 保存.
class TFrmNotePad : public QDialog
{
    Q_OBJECT
public:
    TFrmNotePad();

    QTreeWidget *tree() const { return TreeNotes; }
    QLineEdit *subjectEdit() const { return EdtSubject; }
    QLineEdit *dateEdit() const { return EdtDate; }
    QLabel *weekdayLabel() const { return LabWeek; }
    bool isEditing() const { return m_mode != Mode::Reading; }

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void SaveClick();
    void QueryDateClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Adding has no stored note behind it and goes with m_index -1; Changing edits the note at
    // m_index.
    enum class Mode { Reading, Adding, Changing };

    void buildUi();
    void reload(int selectId);
    void rebuildTree(int selectIndex);
    void showNote(int index);
    void showFields(const Note &note);
    void setEditing(Mode mode);
    void updateButtons();
    void refreshWeekday();
    void TreeChange();
    void DateButtonClick();
    bool FormKeyDown(QKeyEvent *event);
    bool store();

    QTreeWidget *TreeNotes = nullptr;
    QLineEdit *EdtSubject = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLabel *LabWeek = nullptr;
    QLineEdit *EdtPlace = nullptr;
    QLineEdit *EdtParticipator = nullptr;
    QPlainTextEdit *MemEvent = nullptr;
    QPlainTextEdit *MemSummarize = nullptr;
    QLineEdit *EdtQueryDate = nullptr;
    QPushButton *BtnDate = nullptr;
    QPushButton *BtnQueryDate = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnModify = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnReturn = nullptr;
    QPushButton *BtnHelp = nullptr;

    // In the same order as the children of the tree's root.
    QList<Note> m_notes;
    int m_index = -1; // the note shown, -1 none
    Mode m_mode = Mode::Reading;
    // False while code rebuilds or moves the tree selection, so that TreeChange() ignores it.
    bool m_treeArmed = false;
    int m_logId = 0;
    // Set once the operation log entry has been ended.
    bool m_closed = false;
};
