/*
 * Shared parts for record dialogs and browsers: line edits with text rules, key handling that runs
 * ahead of the window's own, page buttons, message helpers and a drop-down shown through a
 * read-only edit. The helpers work by hanging small event filters and validators on a widget as
 * its children, so these live as long as the widget and callers keep no handle to them. Category
 * lists are filled as display text, and the code is later cut back out of that text, so the
 * functions that write and read an entry must agree on its form.
 */
#include "masterdata/FormParts.h"

#include "core/KvPanel.h"
#include "core/UntGlobal.h"
#include "masterdata/CodedFiles.h"
#include "platform/db/Connection.h"
#include "platform/text/GbkText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace masterdata {

TextRuleValidator::TextRuleValidator(int maxBytes, std::function<bool(QChar)> accepts, QObject *parent)
    : QValidator(parent)
    , m_maxBytes(maxBytes)
    , m_accepts(std::move(accepts))
{
}

// Answers Invalid or Acceptable and never Intermediate, so the edit refuses a change that breaks a
// rule and keeps its former text. A maxBytes of 0 turns the length check off, and an empty
// predicate accepts every character. With a limit of 4, "货品" just fits, at two GBK bytes a
// character.
QValidator::State TextRuleValidator::validate(QString &input, int &) const
{
    if (m_maxBytes > 0 && platform::text::gbkLength(input) > m_maxBytes)
        return Invalid;
    if (m_accepts) {
        for (const QChar c : input) {
            if (!m_accepts(c))
                return Invalid;
        }
    }
    return Acceptable;
}

namespace {

// Swallows Insert whatever modifiers are held, so Shift+Insert does not paste and Ctrl+Insert does
// not copy.
class PlainKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert;
    }
};

// The list of a mirrored combo drops down as wide as its row or its longest
// entry, whichever is wider: the combo itself is only a pixel wide.
void showMirrorList(QComboBox *combo)
{
    const int row = combo->parentWidget() ? combo->parentWidget()->width() : combo->width();
    // The column hint covers the entries alone; both frame edges and the scroll bar are added so
    // that a long list does not cut off its widest entry.
    const int entries = combo->view()->sizeHintForColumn(0) + 2 * combo->view()->frameWidth()
        + combo->view()->verticalScrollBar()->sizeHint().width();
    combo->view()->setMinimumWidth(qMax(row, entries));
    combo->showPopup();
}

// Opens the combo's list from the mirror, which owns this filter. The events it acts on stop here;
// the rest go on to the edit.
class MirrorOpener : public QObject
{
public:
    MirrorOpener(QLineEdit *mirror, QComboBox *combo)
        : QObject(mirror)
        , m_combo(combo)
    {
        mirror->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            showMirrorList(m_combo);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                showMirrorList(m_combo);
                return true;
            }
        }
        return false;
    }

private:
    QComboBox *m_combo;
};

// An application-wide filter sees a key before the filters installed
// earlier, the window's shared key handling among them.
class KeyInterceptor : public QObject
{
public:
    KeyInterceptor(QWidget *control, std::function<bool(QKeyEvent *)> handler)
        : QObject(control)
        , m_control(control)
        , m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As a filter on the application this sees the events of all widgets, so everything but
        // key presses of its own control must pass untouched.
        if (watched != m_control || event->type() != QEvent::KeyPress)
            return false;
        return m_handler(static_cast<QKeyEvent *>(event));
    }

private:
    QWidget *m_control;
    std::function<bool(QKeyEvent *)> m_handler;
};

} // namespace

void InterceptKeys(QWidget *control, std::function<bool(QKeyEvent *)> handler)
{
    // The control owns the interceptor, and its destruction takes the filter off the application.
    // A second call adds another one, which is asked before the first.
    new KeyInterceptor(control, std::move(handler));
}

void OnLeaveKeys(QWidget *control, std::function<void()> leave)
{
    InterceptKeys(control, [leave = std::move(leave)](QKeyEvent *event) {
        const int key = event->key();
        // Enter on the number pad carries KeypadModifier, so that one is masked out. With Ctrl,
        // Alt or Shift held the key keeps its usual meaning.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
            || event->modifiers() & ~Qt::KeypadModifier)
            return false;
        leave();
        // Reporting the key as used keeps it from also moving the focus after leave has run.
        return true;
    });
}

bool TreeBrowserKeys(QKeyEvent *event, QWidget *tree, const std::function<void()> &help)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        help();
        return true;
    }
    if (event->key() == Qt::Key_J && event->modifiers() == Qt::AltModifier) {
        tree->setFocus();
        return true;
    }
    return false;
}

QLineEdit *AddEditRow(QFormLayout *form, const QString &label, const QString &name)
{
    auto *field = new QLineEdit(form->parentWidget());
    field->setObjectName(name);
    // addRow makes the label too, with the field as its buddy, so an "&" in the label gives the
    // field a shortcut key.
    form->addRow(label, field);
    return field;
}

TKvPanel *AddButton(QWidget *owner, QBoxLayout *row, const QString &caption, const QString &name)
{
    auto *panel = new TKvPanel(caption, owner);
    panel->setObjectName(name);
    row->addWidget(panel);
    return panel;
}

// Hands the two buttons back through first and second. A click only passes 0 or 1 to show, which
// has to do the turning itself, for instance through TurnPage. The row has no parent yet: the
// caller puts it into a layout.
QHBoxLayout *MakePageButtons(QWidget *owner, TKvPanel *&first, TKvPanel *&second, const QString &firstCaption,
    const QString &secondCaption, std::function<void(int)> show)
{
    auto *row = new QHBoxLayout;
    first = AddButton(owner, row, firstCaption, QStringLiteral("PanPage1"));
    second = AddButton(owner, row, secondCaption, QStringLiteral("PanPage2"));
    row->addStretch();
    QObject::connect(first, &TKvPanel::clicked, owner, [show] { show(0); });
    QObject::connect(second, &TKvPanel::clicked, owner, [show] { show(1); });
    return row;
}

void TurnPage(QStackedWidget *pages, TKvPanel *first, TKvPanel *second, int page)
{
    PlayActionSound(4);
    pages->setCurrentIndex(page);
    // For page 0 the first button goes off and the second on, for page 1 the other way round, so
    // the page on show cannot be chosen again.
    first->setEnabled(page != 0);
    second->setEnabled(page != 1);
}

void SetUpPlainKeys(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(new PlainKeys(edit));
}

void SetUpCodeEdit(QLineEdit *edit, CodedFile file)
{
    // The 0 below sets no byte limit; this validator looks at the characters alone.
    SetUpPlainKeys(edit);
    edit->setValidator(new TextRuleValidator(
        0, [file](QChar c) { return isCodeSegmentChar(c, file); }, edit));
    InstallIllegalCharFilter(edit);
}

void SetTextLimit(QLineEdit *edit, int maxBytes, const QString &refused)
{
    // An edit does not delete a validator that is replaced, and as its child the old one would
    // stay until the edit goes. The edit must therefore own its validator: one shared with other
    // fields would be deleted under them. On the first call there is none, and deleting null does
    // nothing.
    delete edit->validator();
    edit->setValidator(new TextRuleValidator(
        maxBytes, [refused](QChar c) { return !refused.contains(c); }, edit));
}

// Meant to run once per field, since a second call would connect the check again. For a later
// change of limit use SetTextLimit, which leaves filter and connection alone.
void SetUpTextEdit(QLineEdit *edit, int maxBytes, const QString &refused)
{
    SetTextLimit(edit, maxBytes, refused);
    InstallIllegalCharFilter(edit);
    // textChanged also fires for text set by the program, so loaded values pass the check as well
    // as typed ones.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { CheckIllegalChars(edit); });
}

void Refuse(const QString &icon, const QString &text, QWidget *focus)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), icon, text, QStringLiteral("确定"));
    if (focus)
        focus->setFocus();
}

bool ConfirmAction(const QString &icon, const QString &text)
{
    PlayActionSound(5);
    // Only the reply 1 counts as consent; every other result is taken as a no.
    return ShowMsgBox(QString(), icon, text, QStringLiteral("确定"), QStringLiteral("取消")) == 1;
}

void MirrorCombo::setEnabled(bool enabled) const
{
    combo->setEnabled(enabled);
    mirror->setEnabled(enabled);
    button->setEnabled(enabled);
}

// Needed after the list was filled with its signals blocked, or when the selection did not change:
// the mirror follows currentTextChanged, which is not emitted then.
void MirrorCombo::showSelected() const
{
    mirror->setText(combo->currentText());
}

namespace {

// Keeps the mirror at least as wide as the list's widest entry, so that
// whichever is picked shows whole ("  ALL : 不分类特殊货品").
void fitMirrorToEntries(QLineEdit *mirror, const QComboBox *combo)
{
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, mirror->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // The option describes the mirror's frame to the style, which adds it to the text size below.
    // With a widest entry of 120 pixels and no margins, 125 go in.
    QStyleOptionFrame option;
    option.initFrom(mirror);
    option.lineWidth = mirror->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, mirror);
    const QMargins margins = mirror->textMargins() + mirror->contentsMargins();
    // Qt's field keeps two pixels on either side of its text, and one for the cursor.
    const QSize text(widest + margins.left() + margins.right() + 2 * 2 + 1, mirror->sizeHint().height());
    mirror->setMinimumWidth(mirror->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, mirror).width());
}

} // namespace

// Builds the three widgets inside a container that parent owns; the caller lays out the container.
// The result is only a set of pointers, so copies of it, such as those in the lambdas, refer to
// the same widgets.
MirrorCombo MakeMirrorCombo(QWidget *parent, const QString &role)
{
    MirrorCombo parts;
    parts.container = new QWidget(parent);
    auto *layout = new QHBoxLayout(parts.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    parts.combo = new QComboBox(parts.container);
    parts.combo->setObjectName(QStringLiteral("ComboBox") + role);
    parts.mirror = new QLineEdit(parts.container);
    parts.mirror->setObjectName(QStringLiteral("Edit") + role);
    parts.mirror->setReadOnly(true);
    parts.button = new QToolButton(parts.container);
    parts.button->setObjectName(QStringLiteral("Btn") + role);
    parts.button->setArrowType(Qt::DownArrow);
    // The button takes no focus; its click handler gives it to the mirror, where Up and Down work.
    parts.button->setFocusPolicy(Qt::NoFocus);
    // The list lies under its mirror: only its drop-down is ever seen.
    parts.combo->setFixedWidth(1);
    // The combo comes first so that its list opens at the left edge of the row.
    layout->addWidget(parts.combo);
    layout->addWidget(parts.mirror, 1);
    layout->addWidget(parts.button);
    const MirrorCombo copy = parts;
    QObject::connect(parts.button, &QToolButton::clicked, parts.combo, [copy] {
        copy.mirror->setFocus();
        showMirrorList(copy.combo);
    });
    QObject::connect(parts.combo, &QComboBox::currentTextChanged, parts.mirror,
        [copy](const QString &text) { copy.mirror->setText(text); });
    // Measured once the list is filled, not at each entry it gets.
    auto pending = std::make_shared<bool>(false);
    // The first change sets the flag and queues one measurement; further changes return at once
    // until it has run. Filling in 200 entries thus measures once. The flag is shared because each
    // connection below holds its own copy of this lambda.
    const auto fit = [copy, pending] {
        if (std::exchange(*pending, true))
            return;
        QTimer::singleShot(0, copy.mirror, [copy, pending] {
            *pending = false;
            fitMirrorToEntries(copy.mirror, copy.combo);
        });
    };
    // These are signals of the model, not of the combo, so they still arrive while
    // FillCategoryList blocks the combo. Giving the combo another model would lose them.
    QAbstractItemModel *entries = parts.combo->model();
    QObject::connect(entries, &QAbstractItemModel::rowsInserted, parts.mirror, fit);
    QObject::connect(entries, &QAbstractItemModel::modelReset, parts.mirror, fit);
    QObject::connect(entries, &QAbstractItemModel::dataChanged, parts.mirror, fit);
    new MirrorOpener(parts.mirror, parts.combo);
    return parts;
}

// Entries read " " + indent + code + " : " + name, the form CategoryOfEntry takes apart. Signals
// are blocked throughout, so the mirror does not follow: call SelectCategory and showSelected
// afterwards.
void FillCategoryList(
    QComboBox *combo, platform::db::Connection &db, CodedFile file, const CodeLevels &levels, const QString &noneText)
{
    const CodedFileInfo &info = codedFileInfo(file);
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(QStringLiteral(" ") + levels.IndentByLevel(CodeLevels::AllCategory) + CodeLevels::AllCategory
        + QStringLiteral(" : ") + noneText);
    // Both flags are bound to 0 below: rows that are categories rather than details, and that are
    // not stopped.
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE DetailFlag = ? AND StopFlag = ?")
                      .arg(info.codeColumn, info.nameColumn, info.table);
    // Storeroom codes containing "Shop" are left out. In the pattern, "%S" is no place marker, so
    // arg replaces %1 alone.
    if (file == CodedFile::StoreRoom)
        sql += QStringLiteral(" AND %1 NOT LIKE '%Shop%'").arg(info.codeColumn);
    sql += QStringLiteral(" ORDER BY %1").arg(info.codeColumn);
    for (const auto &row : db.select(sql, { 0, 0 })) {
        const QString code = row.value(0).toString().trimmed();
        combo->addItem(QStringLiteral(" ") + levels.IndentByLevel(code) + code + QStringLiteral(" : ")
            + row.value(1).toString().trimmed());
    }
}

// " 01 : 食品" gives "01". Only the first colon counts, so a name may contain others; an entry
// without one comes back whole, trimmed.
QString CategoryOfEntry(const QString &entry)
{
    return entry.section(QLatin1Char(':'), 0, 0).trimmed();
}

// The comparison is exact and the entry's side is trimmed, so category must come without
// surrounding blanks or it falls back to the first entry. An empty list gets index -1.
void SelectCategory(QComboBox *combo, const QString &category)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (CategoryOfEntry(combo->itemText(i)) == category) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace masterdata
