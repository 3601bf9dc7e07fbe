/*
 * Switches an edit between a record's code and its name and checks what was typed. On focus in,
 * the edit shows the code; on focus out, checkTyped asks the name function, then shows the name or
 * clears the field. The pick list feeds its result through the same check. While the edit has the
 * focus, an application-wide filter also watches for Enter.
 */
#include "core/CodeField.h"

#include "core/FormHelpers.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TCodeField::TCodeField(QLineEdit *edit, QToolButton *button, NameOfCode nameOf, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_button(button)
    , m_nameOf(std::move(nameOf))
{
    m_edit->installEventFilter(this);
    InstallIllegalCharFilter(m_edit);
    // textEdited fires for the user's typing but not for setText, so texts set by this class don't
    // trigger the check.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { CheckIllegalChars(m_edit); });
    connect(m_button, &QToolButton::clicked, this, &TCodeField::openLookup);
}

TCodeField::~TCodeField()
{
    // The field can be destroyed while its edit has the focus and the application filter is still
    // installed.
    qApp->removeEventFilter(this);
}

// Takes code and text as given: no check runs and codeAccepted is not emitted.
void TCodeField::setChosen(const QString &code, const QString &text)
{
    m_chosen = code;
    m_shown = text;
    m_edit->setText(text);
}

void TCodeField::clear()
{
    setChosen({}, {});
}

void TCodeField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

// Expects a code in the edit. After success the edit holds the name, so a second call would look
// up the name as if it were a code.
void TCodeField::checkTyped()
{
    if (m_readOnly)
        return;
    const QString code = m_edit->text().trimmed();
    const QString name = code.isEmpty() ? QString() : m_nameOf(code);
    // An empty or refused code clears the field without emitting codeAccepted.
    if (name.isEmpty()) {
        clear();
        return;
    }
    m_chosen = code;
    m_shown = name;
    m_edit->setText(name);
    emit codeAccepted(code);
}

// A picked code passes the same check as a typed one, so the name function can still refuse it.
void TCodeField::accept(const QString &code)
{
    m_edit->setText(code);
    checkTyped();
}

void TCodeField::openLookup()
{
    if (m_readOnly || IsFormOpen(QStringLiteral("FormLookUpDialog")))
        return;
    TKvLookUp lookUp;
    lookUp.AssignField = m_lookup.codeField;
    lookUp.FormName = m_lookup.formName;
    lookUp.Caption = m_lookup.caption;
    lookUp.FieldNames = m_lookup.fields.join(QLatin1Char(','));
    lookUp.FieldCaptions = m_lookup.captions.join(QLatin1Char(','));
    lookUp.SearchFieldNames = lookUp.FieldNames;
    lookUp.SearchFieldCaptions = lookUp.FieldCaptions;
    lookUp.ExistWhere = true;
    lookUp.FlagFieldName = m_lookup.flagField;
    lookUp.KeyFieldName = m_lookup.codeField;
    // With the default displayColumn of -1 the translation is off and the index is held at 0.
    lookUp.ExistDisplay = m_lookup.displayColumn >= 0;
    lookUp.CountIndex = qMax(0, m_lookup.displayColumn);
    lookUp.FactText = m_lookup.factText;
    lookUp.DisplayText = m_lookup.displayText;
    lookUp.BtnAll = QStringLiteral("查找全部");
    lookUp.BtnOften = QStringLiteral("查找常用");
    lookUp.BtnGood = QStringLiteral("条件查询");
    lookUp.BtnAdd = QStringLiteral("新增");
    lookUp.BtnEdit = QStringLiteral("修改");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
    m_button->hide();
    QString picked;
    lookUp.Execute(m_chosen, m_lookup.baseSql, m_lookup.often, m_lookup.recordDialog, picked, m_lookup.baseParams,
        m_lookup.oftenParams);
    m_button->show();
    // Picking the code already chosen changes nothing and emits no codeAccepted, but lookupClosed
    // follows in every case.
    if (!picked.isEmpty() && picked != m_chosen)
        accept(picked);
    emit lookupClosed(picked);
}

bool TCodeField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp) {
        // Seen before the window's Enter handling moves the focus on.
        if (event->type() != QEvent::KeyPress || !m_edit->hasFocus())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter
            = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier;
        // Enter on a filled field passes through, so the window can move the focus on and the
        // check runs on leaving.
        if (!enter || !m_edit->text().trimmed().isEmpty() || m_readOnly)
            return false;
        openLookup();
        return true;
    }
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        m_entered = true;
        // Editing starts from the code, not the name. Leaving without a change checks the same
        // code again and emits codeAccepted again if it is accepted.
        m_edit->setText(m_chosen);
        // The most recent application filter runs first.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        break;
    case QEvent::FocusOut:
        qApp->removeEventFilter(this);
        // Once per visit: the field shows the name again after the check.
        if (m_entered) {
            // Reset before the check, so that a further focus-out raised during it, for instance
            // by a dialog opened from codeAccepted, does not check the name as a code.
            m_entered = false;
            if (m_readOnly)
                m_edit->setText(m_shown);
            else
                checkTyped();
        }
        break;
    case QEvent::MouseButtonDblClick:
        openLookup();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            openLookup();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
