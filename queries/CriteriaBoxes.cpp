/*
 * Gives the edits and buttons of criteria dialogs their shared behaviour: date ranges, number and
 * amount boxes, name boxes, the button row and the bill state box. The SetUp functions attach
 * event filters and signal connections to widgets that the caller has already created. Each filter
 * object is a child of its box and is destroyed with it, so nobody has to keep or delete it. The
 * date, calculator, OK and state actions run through Application::runGuarded.
 */
#include "queries/CriteriaBoxes.h"

#include "core/KvPanel.h"
#include "core/Keys.h"
#include "core/MiniCalc.h"
#include "core/TextHelpers.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "masterdata/FormParts.h"
#include "platform/app/Application.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <array>
#include <functional>

namespace {

// Runs an action on a double-click on the box, or also on F5 in it.
class BoxOpener : public QObject
{
public:
    // The box becomes the parent and owner, so creating the object with a bare new is enough.
    // Whatever the action captures has to live as long as the box.
    BoxOpener(QLineEdit *box, bool onF5, std::function<void()> open)
        : QObject(box)
        , m_box(box)
        , m_onF5(onF5)
        , m_open(std::move(open))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool opens = event->type() == QEvent::MouseButtonDblClick
            || (m_onF5 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5);
        if (!opens)
            return false;
        // On a disabled box the action doesn't run, but the event is still consumed.
        if (m_box->isEnabled())
            platform::Application::runGuarded(m_open);
        return true;
    }

private:
    QLineEdit *m_box;
    bool m_onF5;
    std::function<void()> m_open;
};

// The state box opens its drop-down on a double-click or Alt+Down; Down
// alone moves to the drop-down.
class StateBoxKeys : public QObject
{
public:
    StateBoxKeys(QLineEdit *box, QComboBox *states)
        : QObject(box)
        , m_box(box)
        , m_states(states)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_states->showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
            // The focus moves for Down with or without Alt; Alt then also opens the list.
            // Returning true keeps the key from the edit itself.
            m_states->setFocus();
            if (static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier)
                m_states->showPopup();
            return true;
        }
        return false;
    }

private:
    QLineEdit *m_box;
    QComboBox *m_states;
};

constexpr int ButtonSound = 2;

} // namespace

// Clamps the picked date so that the range can't run backwards. With an end of 2001-05-10, picking
// 2001-05-20 in the start box gives 2001-05-10. The dates are compared as text, which is right
// only for a fixed form such as YYYY-MM-DD. An empty other box sets no limit.
QString DateInRange(bool fromBox, const QString &picked, const QString &from, const QString &to)
{
    if (fromBox && !to.isEmpty() && picked > to)
        return to;
    if (!fromBox && !from.isEmpty() && picked < from)
        return from;
    return picked;
}

void PickRangeDate(QLineEdit *box, QLineEdit *from, QLineEdit *to)
{
    const std::optional<QString> picked = PickDateText(box->text());
    // Without a picked date the box keeps its text. Any box other than the start counts as the end
    // of the range.
    if (picked)
        box->setText(DateInRange(box == from, *picked, from->text(), to->text()));
}

void SetUpDateRange(QLineEdit *from, QLineEdit *to, QAbstractButton *fromButton, QAbstractButton *toButton)
{
    for (QLineEdit *box : { from, to }) {
        // Read-only, so typing can't bring in a malformed or reversed date; the picker, opened by
        // double-click, F5 or a button, is the user's way in.
        box->setReadOnly(true);
        new BoxOpener(box, true, [box, from, to] { PickRangeDate(box, from, to); });
    }
    // Both buttons are optional and may be null. The box is the connection's context object, so
    // the connection ends when the box is destroyed.
    if (fromButton)
        QObject::connect(fromButton, &QAbstractButton::clicked, from, [from, to] { PickRangeDate(from, from, to); });
    if (toButton)
        QObject::connect(toButton, &QAbstractButton::clicked, to, [from, to] { PickRangeDate(to, from, to); });
}

void SetUpNumberBox(QLineEdit *box, int keyMode)
{
    masterdata::SetUpPlainKeys(box);
    InstallEditKeyFilter(box, keyMode);
}

void SetUpAmountBox(QLineEdit *box, int kind, TMiniCalc *calculator)
{
    SetUpNumberBox(box, 3);
    // Rounds when editing ends, not on each keystroke, so a half-typed amount isn't rewritten
    // under the cursor. The setText at the end doesn't emit editingFinished, so the handler can't
    // call itself again.
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, kind] {
        const QString typed = box->text().trimmed();
        bool number = false;
        typed.toDouble(&number);
        // A lone sign is left as typed; OK refuses it.
        if (typed.isEmpty() || !number)
            return;
        QString rounded;
        FormatDecimalText(typed, kind, rounded);
        box->setText(rounded);
    });
    // Double-click only: F5 is not taken here. The calculator is held as a plain pointer and must
    // outlive the box.
    new BoxOpener(box, false, [box, calculator] { calculator->Popup(box, QStringLiteral("Edit")); });
}

void SetUpNameBox(QLineEdit *box)
{
    ApplyInputMethodChoice(box);
    // textChanged also fires for pasted text and for text set by code, so those are checked as
    // well as typing.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { CheckIllegalChars(box); });
}

void DropIllegalCharsInBoxes(QWidget *dialog)
{
    // Finds nested edits too, but only those that exist now, so call this after the dialog's boxes
    // are built.
    for (QLineEdit *box : dialog->findChildren<QLineEdit *>())
        InstallIllegalCharFilter(box);
}

CriteriaButtons AddCriteriaButtons(
    QDialog *dialog, QBoxLayout *layout, bool clearSecond, std::function<void()> ok, std::function<void()> clear)
{
    CriteriaButtons buttons{new TKvPanel(QStringLiteral("确 定(&O)"), dialog),
                            new TKvPanel(QStringLiteral("退 出(&Q)"), dialog),
                            new TKvPanel(QStringLiteral("清 除(&D)"), dialog)};
    auto *row = new QHBoxLayout;
    row->addStretch();
    // clearSecond changes only the order in the row: OK, clear, cancel in place of OK, cancel,
    // clear.
    const std::array<TKvPanel *, 3> order = clearSecond ? std::array{buttons.ok, buttons.clear, buttons.cancel}
                                                        : std::array{buttons.ok, buttons.cancel, buttons.clear};
    for (TKvPanel *button : order) {
        button->setColorFamily(WindowFamily::Dialog);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // OK doesn't close the dialog here; the action passed in has to do that once it accepts the
    // input. The clear action is connected directly, without runGuarded.
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog,
                     [ok = std::move(ok)] { platform::Application::runGuarded(ok); });
    TKvPanel *cancel = buttons.cancel;
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, cancel] {
        cancel->setFocus();
        PlayActionSound(ButtonSound);
        dialog->reject();
    });
    QObject::connect(buttons.clear, &QPushButton::clicked, dialog, std::move(clear));
    return buttons;
}

void SetUpBillStateBox(QLineEdit *box, QComboBox *states, std::function<void(int)> changed)
{
    box->setReadOnly(true);
    // The position of an item is the value handed to changed: 0 all, 1 formal, 2 drafts, the same
    // numbering as the category in BlurQueInputs. Keep the order if items are added.
    states->addItems({QStringLiteral("全部单据"), QStringLiteral("正式单据"), QStringLiteral("草稿")});
    states->setFixedWidth(24);
    // activated fires only when the user chooses, not when code sets the index, so the caller has
    // to put the initial text into the box itself.
    QObject::connect(states, &QComboBox::activated, box, [box, states, changed = std::move(changed)](int index) {
        box->setText(states->itemText(index));
        if (changed)
            platform::Application::runGuarded([&] { changed(index); });
    });
    new StateBoxKeys(box, states);
}
