/*
 * Shows the stored notes as a tree beside the fields of one note, and lets the user add, change,
 * delete and look them up by date. Everything turns on m_mode: in Reading the fields are locked
 * and the tree is live, while in Adding or Changing it is the other way round. store() is the one
 * path by which field contents are written, and after each write or delete reload() reads the list
 * again and rebuilds the tree. Tree children and m_notes share one order, so a child's position is
 * also the index of its note.
 */
#include "admin/UntNotePad.h"

#include "core/Keys.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QString today()
{
    return QDate::currentDate().toString(DateFormat);
}

// Builds the tree text from subject and date, for example 例会(2024-05-06).
QString nodeCaption(const Note &note)
{
    return note.subject + QLatin1Char('(') + note.date + QLatin1Char(')');
}
} // namespace

TFrmNotePad::TFrmNotePad()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmNotePad"));
    LogContent = QStringLiteral("<辅助工具>记事本");
    // The id is kept so that done() can end this same log entry.
    m_logId = BeginOperationLog();
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    EdtQueryDate->setText(today());
    // No stored note is expected to have the id -1, so this opens the last note in the list; the
    // query date then follows that note, or stays today in an empty diary.
    reload(-1);
    if (!m_notes.isEmpty())
        EdtQueryDate->setText(m_notes.last().date);
    // Armed only after the first load, so that from here on a change of the current node is taken
    // as the user's choice.
    m_treeArmed = true;
    ApplyWindowColors(this, WindowFamily::Large);
    TreeNotes->setFocus();
}

void TFrmNotePad::buildUi()
{
    setWindowTitle(QStringLiteral("记事本"));
    resize(720, 480);
    auto *grid = new QGridLayout(this);
    TreeNotes = new QTreeWidget;
    TreeNotes->setHeaderHidden(true);
    TreeNotes->setMinimumWidth(220);
    grid->addWidget(TreeNotes, 0, 0, 9, 1);
    grid->addWidget(new QLabel(QStringLiteral("事无巨细，只要您经常记录备案，对工作大有助益！")), 0, 1, 1, 4);

    EdtSubject = new QLineEdit;
    EdtDate = new QLineEdit;
    EdtPlace = new QLineEdit;
    EdtParticipator = new QLineEdit;
    MemEvent = new QPlainTextEdit;
    MemSummarize = new QPlainTextEdit;
    EdtQueryDate = new QLineEdit;
    EdtQueryDate->setReadOnly(true);
    LabWeek = new QLabel;
    BtnDate = new QPushButton(QStringLiteral("…"));
    BtnQueryDate = new QPushButton(QStringLiteral("…"));
    for (QPushButton *button : { BtnDate, BtnQueryDate })
        button->setFixedWidth(26);

    grid->addWidget(new QLabel(QStringLiteral("主题：")), 1, 1);
    grid->addWidget(EdtSubject, 1, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("日期：")), 2, 1);
    grid->addWidget(EdtDate, 2, 2);
    grid->addWidget(BtnDate, 2, 3);
    auto *week = new QHBoxLayout;
    week->addWidget(new QLabel(QStringLiteral("星期：")));
    week->addWidget(LabWeek);
    grid->addLayout(week, 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("地点：")), 3, 1);
    grid->addWidget(EdtPlace, 3, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("参与人：")), 4, 1);
    grid->addWidget(EdtParticipator, 4, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("事件：")), 5, 1);
    grid->addWidget(MemEvent, 5, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("总结：")), 6, 1);
    grid->addWidget(MemSummarize, 6, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("输入查询日期：")), 7, 1);
    grid->addWidget(EdtQueryDate, 7, 2);
    grid->addWidget(BtnQueryDate, 7, 3);

    auto *buttons = new QHBoxLayout;
    // Makes a button that plays the click sound and then calls the given member function.
    // Auto-default is off so that Enter in a line edit does not press it.
    const auto button = [this, buttons](const QString &text, void (TFrmNotePad::*handler)()) {
        auto *b = new QPushButton(text);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            PlayActionSound(2);
            (this->*handler)();
        });
        return b;
    };
    BtnAdd = button(QStringLiteral("新增(&A)"), &TFrmNotePad::AddClick);
    BtnModify = button(QStringLiteral("修改(&M)"), &TFrmNotePad::ModifyClick);
    BtnDelete = button(QStringLiteral("删除(&D)"), &TFrmNotePad::DeleteClick);
    BtnSave = button(QStringLiteral("保存(&S)"), &TFrmNotePad::SaveClick);
    BtnReturn = new QPushButton(QStringLiteral("返回(&R)"));
    BtnHelp = new QPushButton(QStringLiteral("帮助(&H)"));
    buttons->addWidget(BtnReturn);
    buttons->addWidget(BtnHelp);
    connect(BtnReturn, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        reject();
    });
    connect(BtnHelp, &QPushButton::clicked, this, [] { HelpContext(802); });
    grid->addLayout(buttons, 8, 1, 1, 4);

    // A QPlainTextEdit receives its mouse events through its viewport, so the filter goes there
    // for the two memos and on the widget itself for the line edits. eventFilter() maps the
    // viewport back to its memo.
    for (QWidget *field :
        std::initializer_list<QWidget *> { EdtSubject, EdtDate, EdtPlace, EdtParticipator, MemEvent, MemSummarize }) {
        InstallIllegalCharFilter(field);
        field->setInputMethodHints(Qt::ImhNone);
        (qobject_cast<QPlainTextEdit *>(field) ? static_cast<QPlainTextEdit *>(field)->viewport() : field)
            ->installEventFilter(this);
    }
    EdtQueryDate->installEventFilter(this);
    connect(TreeNotes, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });
    connect(BtnDate, &QPushButton::clicked, this, &TFrmNotePad::DateButtonClick);
    connect(BtnQueryDate, &QPushButton::clicked, this, &TFrmNotePad::QueryDateClick);
    connect(EdtDate, &QLineEdit::textChanged, this, &TFrmNotePad::refreshWeekday);
    for (QLineEdit *edit : { EdtSubject, EdtPlace, EdtParticipator })
        connect(edit, &QLineEdit::editingFinished, this, [edit] { TrimEdit(edit); });
    // Has to come last, because it touches the fields, the tree and the buttons created above.
    setEditing(Mode::Reading);
}

// Reads the notes again and shows the one with selectId. If no note has that id the last one is
// taken: with three notes and an unknown id, index stays 2. With no notes it is -1, which selects
// the root and blanks the fields.
void TFrmNotePad::reload(int selectId)
{
    m_notes = ReadNotes(DM->accountSet());
    int index = int(m_notes.size()) - 1;
    for (int i = 0; i < m_notes.size(); ++i)
        if (m_notes.at(i).id == selectId)
            index = i;
    rebuildTree(index);
    showNote(index);
    updateButtons();
}

void TFrmNotePad::rebuildTree(int selectIndex)
{
    // clear() and setCurrentItem() both emit currentItemChanged, which would run TreeChange() on a
    // half-built tree. The earlier state is put back rather than true, so the constructor's first
    // load stays disarmed to its end.
    const bool armed = m_treeArmed;
    m_treeArmed = false;
    TreeNotes->clear();
    auto *root = new QTreeWidgetItem(TreeNotes, { QStringLiteral("记事本") });
    for (const Note &note : m_notes)
        new QTreeWidgetItem(root, { nodeCaption(note) });
    TreeNotes->expandAll();
    TreeNotes->setCurrentItem(selectIndex >= 0 ? root->child(selectIndex) : root);
    m_treeArmed = armed;
}

void TFrmNotePad::showFields(const Note &note)
{
    EdtSubject->setText(note.subject);
    EdtDate->setText(note.date.isEmpty() ? today() : note.date);
    EdtPlace->setText(note.place);
    EdtParticipator->setText(note.participator);
    MemEvent->setPlainText(note.event);
    MemSummarize->setPlainText(note.summarize);
    // Called explicitly because textChanged stays silent when the new date equals the old one.
    refreshWeekday();
}

// An index outside the list, such as -1, shows an empty note, whose date showFields() fills with
// today.
void TFrmNotePad::showNote(int index)
{
    m_index = index;
    showFields(index >= 0 && index < m_notes.size() ? m_notes.at(index) : Note {});
}

// Runs on each change of the date text, so it regularly meets half-typed dates. The conversion
// error these raise is swallowed and the weekday is left blank; saving checks the date separately.
void TFrmNotePad::refreshWeekday()
{
    QString name;
    try {
        GetWeekdayName(EdtDate->text().trimmed(), name);
    } catch (const platform::ConvertError &) {
        name.clear();
    }
    LabWeek->setText(name);
    const bool weekend = name == QStringLiteral("星期六") || name == QStringLiteral("星期日");
    LabWeek->setStyleSheet(QStringLiteral("color: %1;").arg(ColorPalette[weekend ? 33 : 31].name()));
}

// Switches fields and tree in opposite directions: with the tree disabled during editing, a click
// cannot move to another note and overwrite unsaved text.
void TFrmNotePad::setEditing(Mode mode)
{
    m_mode = mode;
    const bool editing = mode != Mode::Reading;
    for (QLineEdit *edit : { EdtSubject, EdtDate, EdtPlace, EdtParticipator })
        edit->setReadOnly(!editing);
    MemEvent->setReadOnly(!editing);
    MemSummarize->setReadOnly(!editing);
    BtnDate->setEnabled(editing);
    TreeNotes->setEnabled(!editing);
    updateButtons();
}

// An unsaved new note counts as a note here, so that the first note of an empty diary can be saved
// or discarded. Call this after m_notes or m_mode has changed.
void TFrmNotePad::updateButtons()
{
    const bool any = !m_notes.isEmpty() || m_mode == Mode::Adding;
    for (QPushButton *button : { BtnModify, BtnDelete, BtnSave }) {
        button->setEnabled(any);
        button->setStyleSheet(QStringLiteral("color: %1;").arg(ColorPalette[any ? 31 : 32].name()));
    }
}

void TFrmNotePad::TreeChange()
{
    if (!m_treeArmed || isEditing())
        return;
    QTreeWidgetItem *item = TreeNotes->currentItem();
    if (!item)
        return;
    // A child stands for the note at its own position; the root stands for the first note, or for
    // none if the list is empty.
    showNote(item->parent() ? item->parent()->indexOfChild(item) : (m_notes.isEmpty() ? -1 : 0));
}

// Writes the fields as a new or changed note and returns to Reading. A date that is not a real
// yyyy-MM-dd date is refused with false, and the mode and the typed text stay as they were.
// Callers make sure that an edit is in progress.
bool TFrmNotePad::store()
{
    const QString date = EdtDate->text().trimmed();
    if (!QDate::fromString(date, DateFormat).isValid()) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("输入日期不合法！"), QStringLiteral("确定"));
        EdtDate->setFocus();
        return false;
    }
    Note note { m_mode == Mode::Changing && m_index >= 0 ? m_notes.at(m_index).id : 0, EdtSubject->text(), date,
        EdtPlace->text(), EdtParticipator->text(), MemEvent->toPlainText(), MemSummarize->toPlainText() };
    // The mode is tested before setEditing() resets it. InsertNote() supplies the id of a new
    // note, which reload() needs to find it wherever it now stands in the list.
    if (m_mode == Mode::Adding)
        note.id = InsertNote(DM->accountSet(), note);
    else
        UpdateNote(DM->accountSet(), note);
    setEditing(Mode::Reading);
    reload(note.id);
    return true;
}

// Saves an edit in progress first and gives up if that fails. The new note exists only in the
// fields and as a provisional tree node: m_index is -1 and m_notes does not contain it. The next
// reload() clears the node away, replacing it with the stored note after a save.
void TFrmNotePad::AddClick()
{
    if (isEditing() && !store())
        return;
    setEditing(Mode::Adding);
    m_index = -1;
    showFields({ 0, QStringLiteral("无标题"), today(), {}, {}, {}, {} });
    QTreeWidgetItem *root = TreeNotes->topLevelItem(0);
    auto *provisional = new QTreeWidgetItem(root, { QStringLiteral("无标题(") + LoginDate + QLatin1Char(')') });
    const bool armed = m_treeArmed;
    m_treeArmed = false;
    TreeNotes->setCurrentItem(provisional);
    m_treeArmed = armed;
    EdtSubject->setFocus();
    EdtSubject->selectAll();
}

void TFrmNotePad::ModifyClick()
{
    if (isEditing() && !store())
        return;
    // Checked after store(), since its reload() sets m_index anew.
    if (m_index < 0)
        return;
    setEditing(Mode::Changing);
    EdtSubject->setFocus();
    EdtSubject->selectAll();
}

void TFrmNotePad::SaveClick()
{
    if (isEditing())
        store();
}

// Deletes the stored note, or drops a note still being added without touching the table. Deleting
// during a change removes the stored note and discards the typed text.
void TFrmNotePad::DeleteClick()
{
    if (m_mode != Mode::Adding && m_index < 0)
        return;
    PlayActionSound(5);
    if (ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("真的要删除吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    // The neighbour is chosen before the delete, while the indexes still hold. With ids 4, 7, 9,
    // deleting 7 moves to 4 and deleting 4 moves to 7; deleting the sole note leaves -1. Dropping
    // an unsaved note returns to the last stored one.
    int nextId = -1;
    if (m_mode != Mode::Adding) {
        const int index = m_index;
        if (index > 0)
            nextId = m_notes.at(index - 1).id;
        else if (m_notes.size() > 1)
            nextId = m_notes.at(1).id;
        DeleteNote(DM->accountSet(), m_notes.at(index).id);
    } else if (!m_notes.isEmpty()) {
        nextId = m_notes.last().id;
    }
    setEditing(Mode::Reading);
    reload(nextId);
    if (m_notes.isEmpty())
        TreeNotes->setCurrentItem(TreeNotes->topLevelItem(0));
}

void TFrmNotePad::DateButtonClick()
{
    QString picked;
    SelectDate(EdtDate->text().trimmed(), picked);
    // Setting the text also refreshes the weekday through textChanged.
    EdtDate->setText(picked);
}

// Jumps to the first note in list order with the picked date, or reports that there is none. It
// does nothing during editing, because showing another note would overwrite the unsaved fields.
void TFrmNotePad::QueryDateClick()
{
    if (isEditing())
        return;
    QString picked;
    SelectDate(EdtQueryDate->text().trimmed(), picked);
    EdtQueryDate->setText(picked);
    for (const Note &note : m_notes) {
        if (note.date == picked) {
            // reload() replaces m_notes while the loop runs over it, so the function must return
            // without touching note or the iteration again.
            reload(note.id);
            TreeNotes->setFocus();
            return;
        }
    }
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"),
        QStringLiteral("【") + picked + QStringLiteral("】，您没有记录任何事情！"), QStringLiteral("确定"));
}

// Returns true for a key it has handled. F5 opens the date picker only when the date field has the
// focus and is being edited.
bool TFrmNotePad::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        BtnHelp->click();
        return true;
    }
    if (event->key() == Qt::Key_F5 && EdtDate->hasFocus() && isEditing()) {
        DateButtonClick();
        return true;
    }
    return false;
}

// A double click on a stored note's field starts changing it there; on the
// date it opens the date picker, on the query date it jumps.
bool TFrmNotePad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    if (watched == EdtQueryDate) {
        QueryDateClick();
        return true;
    }
    // With no note to change, the double click is swallowed and the mode stays Reading.
    if (m_notes.isEmpty() && m_mode == Mode::Reading)
        return true;
    if (m_mode == Mode::Reading) {
        if (m_index < 0)
            return true;
        setEditing(Mode::Changing);
    }
    if (watched == EdtDate) {
        DateButtonClick();
        return true;
    }
    // For a memo the watched object is the viewport, so the step to its parent gives the widget
    // that can take focus and select its text.
    QWidget *field = qobject_cast<QWidget *>(watched);
    if (field && qobject_cast<QPlainTextEdit *>(field->parentWidget()))
        field = field->parentWidget();
    if (field) {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->selectAll();
    }
    return true;
}

// accept() and reject() both end here; the flag keeps a repeated call from ending the log entry
// twice.
void TFrmNotePad::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
    }
    QDialog::done(result);
}
