/*
 * The common window of the GSP cards, driven by a description of the card: the list of fields
 * decides which editors are built, what is read from them, stored, loaded and cleared. Editors,
 * code fields and buttons are kept in maps under the lower-case column name, and the other methods
 * find them there. The state (New, Viewing, Editing) decides whether the fields can be changed and
 * what the buttons do. Records are read and written through the card store, and calls that may
 * fail are wrapped in attempt(), whose result tells whether to go on.
 */
#include "gsp/GspCardWindow.h"

#include "gsp/GspCardCodes.h"

#include "core/CodeField.h"
#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MiniCalc.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "gsp/GspLookups.h"
#include "gsp/GspNumbering.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString today()
{
    // ISO form, such as "2024-03-05"; used to fill date fields and as the save date of a new card.
    return QDate::currentDate().toString(Qt::ISODate);
}

// Fields that show something but store nothing.
bool isShownOnly(GspFieldKind kind)
{
    // Both values() and storedColumns() skip these kinds, so their column names need not exist in
    // the register's table.
    return kind == GspFieldKind::Info || kind == GspFieldKind::Fixed || kind == GspFieldKind::Note;
}

} // namespace

GspCardField GspField(const char *column, const char *caption, GspFieldKind kind, int maxChars, bool wide)
{
    // Column names are read as Latin-1, captions as UTF-8 because they may be Chinese.
    return { QString::fromLatin1(column), QString::fromUtf8(caption), kind, maxChars, wide };
}

QStringList GspTexts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

TGspCardWindow::TGspCardWindow(QWidget *parent)
    : TGspFrame(parent)
{
    // A card of many notes scrolls inside the window, so the window and its
    // buttons stay on a small screen.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollFields"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the field panel follow the width of the window instead of keeping its own size.
    scroll->setWidgetResizable(true);
    PnlFields = new QWidget(scroll);
    PnlFields->setObjectName(QStringLiteral("PnlFields"));
    m_grid = new QGridLayout(PnlFields);
    scroll->setWidget(PnlFields);
    // Must come after setWidget(), which switches the automatic background of the panel on.
    scroll->viewport()->setAutoFillBackground(false);
    PnlFields->setAutoFillBackground(false);
    body()->addWidget(scroll);
    m_calc = new TMiniCalc(this);
}

TGspCardWindow::~TGspCardWindow()
{
    // Called here while the maps and sets of this class still exist; they are destroyed before the
    // base class destructor runs.
    closeDown();
}

QLineEdit *TGspCardWindow::Edit(const QString &column) const
{
    // Column names are found in any case. The cast gives null for an unknown column and also for
    // an editor of another type, so callers use this method and Memo() as a test of what kind of
    // editor a column has.
    return qobject_cast<QLineEdit *>(m_editors.value(column.toLower()));
}

QPlainTextEdit *TGspCardWindow::Memo(const QString &column) const
{
    return qobject_cast<QPlainTextEdit *>(m_editors.value(column.toLower()));
}

TCodeField *TGspCardWindow::CodeField(const QString &column) const
{
    return m_codes.value(column.toLower());
}

QToolButton *TGspCardWindow::Button(const QString &column) const
{
    return m_buttons.value(column.toLower());
}

QString TGspCardWindow::shopColumnName() const
{
    return GspRegisterOf(m_kind.code).shopColumn;
}

void TGspCardWindow::FormShow()
{
    // The order matters: the fields are built from the kind, and startNew() needs the kind for the
    // number and the editors for clearing.
    m_kind = kindOf();
    beginLog(GspTitle);
    buildFields();
    startNew();
}

QWidget *TGspCardWindow::makeChoice(const GspCardField &field)
{
    auto *holder = new QWidget(PnlFields);
    holder->setObjectName(QStringLiteral("Rdg") + field.column);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The group makes the buttons exclusive. None is checked yet; that is left to setChoice(),
    // which finds them again as children of the holder.
    auto *group = new QButtonGroup(holder);
    for (const QString &choice : field.choices) {
        auto *radio = new QRadioButton(choice, holder);
        group->addButton(radio);
        line->addWidget(radio);
    }
    line->addStretch(1);
    return holder;
}

void TGspCardWindow::setChoice(const QString &column, const QString &text)
{
    QWidget *holder = m_editors.value(column.toLower());
    if (!holder)
        return;
    const QList<QRadioButton *> radios = holder->findChildren<QRadioButton *>();
    for (QRadioButton *radio : radios) {
        // An empty text selects the first choice. A text that matches no button checks nothing.
        if (radio->text() == text || (text.isEmpty() && radio == radios.value(0)))
            radio->setChecked(true);
    }
}

QWidget *TGspCardWindow::makeEditor(const GspCardField &field)
{
    if (field.kind == GspFieldKind::Note) {
        auto *note = new QLabel(field.caption, PnlFields);
        note->setWordWrap(true);
        return note;
    }
    if (field.kind == GspFieldKind::Choice) {
        // Remembered apart from the editor, because a choice is only a plain holder widget and its
        // type would not tell FieldText() what it is.
        m_choices.insert(field.column.toLower());
        return makeChoice(field);
    }
    if (field.kind == GspFieldKind::Memo) {
        auto *memo = new QPlainTextEdit(PnlFields);
        memo->setObjectName(QStringLiteral("Memo") + field.column);
        // Tab moves on to the next field instead of being typed into the memo.
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(48);
        InstallIllegalCharFilter(memo);
        return memo;
    }
    auto *edit = new QLineEdit(PnlFields);
    edit->setObjectName(QStringLiteral("Edt") + field.column);
    // Zero means no limit of its own. Memos have returned above, so maxChars has no effect on
    // them.
    if (field.maxChars > 0)
        edit->setMaxLength(field.maxChars);
    switch (field.kind) {
    case GspFieldKind::Info:
    case GspFieldKind::Fixed:
        // The user can neither type here nor reach the field by focus, but setInfo() and
        // clearFields() can still set its text.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        break;
    case GspFieldKind::Date:
        InstallDateEdit(edit);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        // Qt calls the filter installed last first, so this window sees F5, space and double-click
        // before a filter already on the edit.
        edit->installEventFilter(this);
        m_dateEdits.insert(edit);
        connect(edit, &QLineEdit::editingFinished, this, [edit] { CheckDateText(edit); });
        break;
    case GspFieldKind::Quantity:
    case GspFieldKind::Money: {
        InstallEditKeyFilter(edit, 1);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->installEventFilter(this);
        m_numberEdits.insert(edit);
        // The same pair, 1 for Quantity and 2 for Money, is used by LoadRecord(), so typed and
        // loaded numbers look alike; change both together.
        const int decimals = field.kind == GspFieldKind::Quantity ? 1 : 2;
        connect(edit, &QLineEdit::editingFinished, this, [edit, decimals] {
            // An empty number stays empty instead of being formatted, since values() stores it as
            // NULL.
            if (edit->text().trimmed().isEmpty())
                return;
            QString formatted;
            // When the formatting fails, the text stays as typed.
            if (attempt([&] { FormatDecimalText(edit->text(), decimals, formatted); }))
                edit->setText(formatted);
        });
        break;
    }
    default:
        InstallIllegalCharFilter(edit);
        // The signal textEdited comes from the user's changes only, so texts set by the program do
        // not run the check.
        connect(edit, &QLineEdit::textEdited, this, [edit] { CheckIllegalChars(edit); });
        break;
    }
    return edit;
}

void TGspCardWindow::buildFields()
{
    const GspRegister &reg = GspRegisterOf(m_kind.code);
    // "查找常用": the records already named in this kind's records of the shop.
    GspOftenUsed often;
    // The condition keeps two open places: %1 for the code column of the list and %2 for the
    // column of this register. For a register by type it reads " And %1 In (Select %2 From … Where
    // … = ? And GspType = ?)", so the shop has to be the first param and the code the second.
    often.condition = QStringLiteral(" And %1 In (Select %2 From ") + reg.table + QStringLiteral(" Where ")
        + reg.shopColumn + QStringLiteral(" = ?")
        + (reg.byType ? QStringLiteral(" And GspType = ?)") : QStringLiteral(")"));
    often.params << CurrentUnitSign;
    if (reg.byType)
        often.params << reg.code;
    int row = 0;
    int column = 0;
    // The grid has four columns: label and editor twice. Three narrow fields take both halves of
    // row 0 and the left half of row 1; a wide field after them starts row 2, as the half-filled
    // row is left first.
    for (const GspCardField &field : m_kind.fields) {
        QWidget *editor = makeEditor(field);
        m_editors.insert(field.column.toLower(), editor);
        QWidget *cell = editor;
        if (field.kind == GspFieldKind::Note) {
            if (column != 0)
                ++row;
            // A note has no label; it takes the three columns beside the label column and ends its
            // row.
            m_grid->addWidget(editor, row++, 1, 1, 3);
            column = 0;
            continue;
        }
        if (field.hasButton || field.kind == GspFieldKind::Batch) {
            auto *holder = new QWidget(PnlFields);
            auto *line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            auto *button = new QToolButton(holder);
            button->setText(QStringLiteral("…"));
            line->addWidget(editor, 1);
            line->addWidget(button);
            // Only the button of a Batch field is connected here; others can be reached through
            // Button().
            m_buttons.insert(field.column.toLower(), button);
            cell = holder;
            if (field.kind == GspFieldKind::Batch) {
                auto *edit = static_cast<QLineEdit *>(editor);
                m_batchEdits.insert(edit, field.column);
                edit->installEventFilter(this);
                // The field is captured by value because the click comes long after the loop.
                connect(button, &QToolButton::clicked, this, [this, field] { PickBatch(field.column); });
            }
        }
        if (IsGspCodeField(field.kind)) {
            auto *holder = new QWidget(PnlFields);
            auto *line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            auto *button = new QToolButton(holder);
            button->setText(QStringLiteral("…"));
            line->addWidget(editor, 1);
            line->addWidget(button);
            auto *edit = static_cast<QLineEdit *>(editor);
            GspOftenUsed fieldOften;
            // Replaces %1 by itself and %2 by the field's column. For "CorpCode" this gives " And
            // %1 In (Select CorpCode From …", and NewGspCodeField() fills the remaining %1. Both
            // places are given in one arg() call, which does not replace the inserted "%1" again.
            if (m_kind.oftenUsed)
                fieldOften = { often.condition.arg(QStringLiteral("%1"), field.column), often.params };
            auto *code = NewGspCodeField(
                edit, button, field.kind, { m_kind.wareShowsCode, m_kind.wareInUseOnly }, fieldOften, this);
            m_codes.insert(field.column.toLower(), code);
            if (field.kind == GspFieldKind::Ware) {
                connect(code, &TCodeField::codeAccepted, this,
                    [this](const QString &picked) { wareChosen(picked, false); });
                // An empty code means that the list was closed without a choice; the details on
                // screen then stay.
                connect(code, &TCodeField::lookupClosed, this, [this](const QString &picked) {
                    if (!picked.isEmpty())
                        wareChosen(picked, true);
                });
            }
            cell = holder;
        }
        auto *label = new QLabel(field.caption, PnlFields);
        if (field.wide || field.kind == GspFieldKind::Memo) {
            if (column != 0)
                ++row;
            m_grid->addWidget(label, row, 0);
            m_grid->addWidget(cell, row, 1, 1, 3);
            ++row;
            column = 0;
            continue;
        }
        m_grid->addWidget(label, row, column * 2);
        m_grid->addWidget(cell, row, column * 2 + 1);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
}

QString TGspCardWindow::FieldText(const QString &column) const
{
    // A choice with no button checked gives an empty text, just like an unknown column at the end.
    if (m_choices.contains(column.toLower())) {
        for (QRadioButton *radio : m_editors.value(column.toLower())->findChildren<QRadioButton *>()) {
            if (radio->isChecked())
                return radio->text();
        }
        return {};
    }
    // Asked before Edit(), because a code field has a line edit as well, and that one may show the
    // name where the code is wanted.
    if (TCodeField *code = CodeField(column))
        return code->chosenCode();
    if (QPlainTextEdit *memo = Memo(column))
        return memo->toPlainText().trimmed();
    if (QLineEdit *edit = Edit(column))
        return edit->text().trimmed();
    return {};
}

void TGspCardWindow::EnterText(const QString &column, const QString &text)
{
    if (TCodeField *code = CodeField(column)) {
        Edit(column)->setText(text);
        // Resolves the text as if the user had typed it, so a code the field refuses is not taken
        // as chosen.
        code->checkTyped();
        return;
    }
    if (QPlainTextEdit *memo = Memo(column)) {
        memo->setPlainText(text);
        return;
    }
    // Has an effect on choices alone: other editors contain no radio buttons.
    setChoice(column, text);
    if (QLineEdit *edit = Edit(column)) {
        edit->setText(text);
        // Setting the text does not send this signal, so it is sent by hand to run the date check
        // or the number formatting.
        emit edit->editingFinished();
    }
}

void TGspCardWindow::setInfo(const QString &column, const QString &text)
{
    if (QLineEdit *edit = Edit(column))
        edit->setText(text);
}

void TGspCardWindow::wareChosen(const QString &code, bool)
{
    // The second argument tells a pick from the list (true) from other calls; it is not used here.
    // The column of an Info field names the ware column it shows.
    const platform::db::Rows rows = DM->accountSet().select(
        QStringLiteral(
            "SELECT WareName, Standard, Home, AuthorizeCode, UsefulLife, Unit, Trademark FROM WareFile WHERE "
            "WareCode = ? AND DetailFlag = 1"),
        { code });
    for (const GspCardField &field : m_kind.fields) {
        if (field.kind != GspFieldKind::Info)
            continue;
        // Starts empty, so without a matching ware each Info field is cleared and no details of
        // the previous ware remain.
        QString text;
        if (!rows.empty()) {
            const QVariant value = rows.front().value(field.column);
            text = field.column.compare(QLatin1String("UsefulLife"), Qt::CaseInsensitive) == 0 && !value.isNull()
                ? GeneralNumberText(value.toDouble())
                : value.toString();
        }
        setInfo(field.column, text);
    }
}

void TGspCardWindow::clearFields()
{
    for (const GspCardField &field : m_kind.fields) {
        // The tests go from the special to the general, as a code field also has a line edit. A
        // note matches none of them and keeps its text.
        if (field.kind == GspFieldKind::Choice)
            setChoice(field.column, field.choices.value(0));
        else if (TCodeField *code = CodeField(field.column))
            code->clear();
        else if (QPlainTextEdit *memo = Memo(field.column))
            memo->clear();
        else if (QLineEdit *edit = Edit(field.column))
            edit->setText(field.kind == GspFieldKind::Date ? today() : QString());
    }
}

void TGspCardWindow::startNew()
{
    // The number is only shown, not reserved; SaveNewGspCard() takes the real one. It is fetched
    // first, so a failure leaves the fields and the state as they were.
    showNewNumber(NextGspNo(DM->accountSet(), GspRegisterOf(m_kind.code), CurrentUnitSign));
    clearFields();
    clearItems();
    setState(GspState::New);
}

void TGspCardWindow::stateChanged()
{
    // New and Editing can both be typed in; the panel is disabled as a whole, and the item rows
    // follow it.
    const bool editable = State() != GspState::Viewing;
    PnlFields->setEnabled(editable);
    enableItems(editable);
}

GspCardValues TGspCardWindow::values() const
{
    GspCardValues result;
    for (const GspCardField &field : m_kind.fields) {
        if (isShownOnly(field.kind))
            continue;
        const QString text = FieldText(field.column);
        QVariant value = text;
        // Numbers are passed as numbers: "12.5" becomes 12.5, and an empty text becomes a null
        // value, so that "not entered" is not stored as 0.
        if ((field.kind == GspFieldKind::Quantity || field.kind == GspFieldKind::Money))
            value = text.isEmpty() ? QVariant() : QVariant(text.toDouble());
        result.append({ field.column, value });
    }
    return result;
}

QStringList TGspCardWindow::storedColumns() const
{
    QStringList columns;
    for (const GspCardField &field : m_kind.fields) {
        if (!isShownOnly(field.kind))
            columns << field.column;
    }
    // LoadRecord() shows this date, and a new card gets one even without a field for it, so it is
    // read in any case.
    if (!columns.contains(QStringLiteral("HappenDate")))
        columns << QStringLiteral("HappenDate");
    return columns;
}

bool TGspCardWindow::saveNew()
{
    // Checked before the database is touched. The false result makes the callers stop, so the card
    // stays open with the focus on the missing field.
    if (FieldText(m_kind.requiredColumn).isEmpty()) {
        ShowMsgBox(QString(), QStringLiteral("W"), m_kind.requiredMessage, QStringLiteral("确定"));
        if (QWidget *editor = m_editors.value(m_kind.requiredColumn.toLower()))
            editor->setFocus();
        return false;
    }
    QString number;
    const bool saved = attempt([&] {
        // The number is taken inside the save and can differ from the one on screen when another
        // card has been saved meanwhile; hence the display is corrected below, but only after
        // success.
        number = SaveNewGspCard(DM->accountSet(), GspRegisterOf(m_kind.code), values() + extraValues(true),
            CurrentUnitSign, CurrentUserCode, today(), items());
    });
    if (saved)
        showNewNumber(number);
    return saved;
}

bool TGspCardWindow::saveEdit()
{
    if (FieldText(m_kind.requiredColumn).isEmpty()) {
        ShowMsgBox(QString(), QStringLiteral("W"), m_kind.requiredMessage, QStringLiteral("确定"));
        if (QWidget *editor = m_editors.value(m_kind.requiredColumn.toLower()))
            editor->setFocus();
        return false;
    }
    return attempt([this] {
        // Uses the shop of the shown record and not CurrentUnitSign, as a record is loaded with
        // the shop it was found under.
        SaveEditedGspCard(DM->accountSet(), GspRegisterOf(m_kind.code), CurrentNumber(), CurrentShop(),
            values() + extraValues(false), items());
    });
}

void TGspCardWindow::LoadRecord(const QString &number, int shop)
{
    std::optional<QVariantMap> row;
    // A failed query or a missing record leaves the window as it is.
    if (!attempt(
            [&] { row = LoadGspCard(DM->accountSet(), GspRegisterOf(m_kind.code), number, shop, storedColumns()); })
        || !row)
        return;
    for (const GspCardField &field : m_kind.fields) {
        const QVariant value = row->value(field.column);
        if (field.kind == GspFieldKind::Choice) {
            setChoice(field.column, value.toString().trimmed());
        } else if (TCodeField *code = CodeField(field.column)) {
            const QString text = value.toString().trimmed();
            if (field.kind == GspFieldKind::Ware) {
                // A stored record keeps a ware stopped since; one no longer a ware shows none.
                QString name;
                // Asks without StopFlag, unlike the check for typed codes, and sets the code
                // directly instead of calling checkTyped(), which could refuse a stopped ware.
                QueryFieldValue(DM->accountSet(), QStringLiteral("WareName"), QStringLiteral("WareFile"),
                    QStringLiteral("WareCode = ? And DetailFlag = 1"), name, { text });
                if (name.isEmpty())
                    code->clear();
                else
                    code->setChosen(text, m_kind.wareShowsCode ? text : name);
                // After clear() the code is empty, no ware is found and the Info fields are
                // emptied.
                wareChosen(code->chosenCode(), false);
            } else {
                Edit(field.column)->setText(text);
                // The other code fields go through the normal check, which also finds the name to
                // show.
                code->checkTyped();
            }
        } else if (QPlainTextEdit *memo = Memo(field.column)) {
            memo->setPlainText(value.toString().trimmed());
        } else if (!isShownOnly(field.kind)) {
            QString text = value.toString().trimmed();
            if (!value.isNull() && (field.kind == GspFieldKind::Quantity || field.kind == GspFieldKind::Money))
                attempt([&] {
                    // The number is first written with four decimals, 12.5 as "12.5000", so that a
                    // large value does not arrive in exponent form. A null value skips this and
                    // stays empty instead of showing a zero.
                    FormatDecimalText(
                        QString::number(value.toDouble(), 'f', 4), field.kind == GspFieldKind::Quantity ? 1 : 2, text);
                });
            Edit(field.column)->setText(text);
        }
    }
    showRecord(number, shop, row->value(QStringLiteral("HappenDate")).toString());
    loadItems(number, shop);
    recordShown();
    // Comes after the fields and the item rows have been filled, so the card is locked only when
    // it is complete.
    setState(GspState::Viewing);
    PnlEdit->setFocus();
}

void TGspCardWindow::PnlFindClick()
{
    PnlFind->setFocus();
    GspPickList list;
    list.caption = m_kind.findCaption;
    list.sql = m_kind.findSql;
    // The find query of a register by type must contain exactly one question mark, for the code;
    // others must have none.
    if (GspRegisterOf(m_kind.code).byType)
        list.params << m_kind.code;
    list.fields = m_kind.findFields;
    list.captions = m_kind.findCaptions;
    // The list returns these two columns joined by a comma: "0012,3" is taken apart below into the
    // number "0012" and the shop 3. An empty result means nothing was picked.
    list.assign = QStringLiteral("GspNo,") + shopColumnName();
    QString picked;
    attempt([&] { picked = PickFromList(list); });
    if (picked.isEmpty())
        return;
    LoadRecord(picked.section(QLatin1Char(','), 0, 0), picked.section(QLatin1Char(','), 1).toInt());
}

void TGspCardWindow::PnlAddClick()
{
    // Taking the focus from a line edit makes it send editingFinished, so a date or number still
    // being typed is checked and formatted before it is saved.
    PnlAdd->setFocus();
    // A card in the New state is saved first; if that fails or the required field is empty, it
    // stays on screen for correction.
    if (State() == GspState::New && !saveNew())
        return;
    attempt([this] { startNew(); });
    focusFirstField();
}

void TGspCardWindow::focusFirstField()
{
    // Cards without a first column of their own start at the required one.
    const QString column = m_kind.firstColumn.isEmpty() ? m_kind.requiredColumn : m_kind.firstColumn;
    if (QWidget *editor = m_editors.value(column.toLower()))
        editor->setFocus();
}

void TGspCardWindow::PnlEditClick()
{
    // One button both starts and ends editing: the first click unlocks the shown card, the next
    // one saves it. A failed save leaves the state at Editing, and a new card is not affected by
    // this button.
    if (State() == GspState::Viewing) {
        setState(GspState::Editing);
        focusFirstField();
        return;
    }
    if (State() != GspState::Editing || !saveEdit())
        return;
    setState(GspState::Viewing);
    PnlAdd->setFocus();
}

void TGspCardWindow::PnlDelClick()
{
    // A new card has no stored record to delete.
    if (State() == GspState::New)
        return;
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("您真的决定删除这条记录吗？"),
            QStringLiteral("确 定"), QStringLiteral("取 消"))
        != 1)
        return;
    if (!attempt(
            [this] { DeleteGspCard(DM->accountSet(), GspRegisterOf(m_kind.code), CurrentNumber(), CurrentShop()); }))
        return;
    // The deleted card must not stay on screen, where it could be edited again; an empty new one
    // takes its place.
    attempt([this] { startNew(); });
}

void TGspCardWindow::PnlOkClick()
{
    PnlOk->setFocus();
    // The window closes only when a new card could be saved; otherwise the input stays for
    // correction.
    if (State() == GspState::New && !saveNew())
        return;
    close();
}

void TGspCardWindow::PnlHelpClick()
{
    showHelpContext(m_kind.helpContext);
}

void TGspCardWindow::PickBatch(const QString &column)
{
    QString ware;
    QString wareColumn;
    // The first Ware field of the card limits the batches; its column is kept so that the focus
    // can go there.
    for (const GspCardField &field : m_kind.fields) {
        if (field.kind == GspFieldKind::Ware) {
            wareColumn = field.column;
            ware = FieldText(field.column);
            break;
        }
    }
    // When the kind does not insist on a ware, the list is opened with an empty code.
    if (ware.isEmpty() && m_kind.batchNeedsWare) {
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("请您输入货品编码！"), QStringLiteral("确定"));
        if (QWidget *editor = m_editors.value(wareColumn.toLower()))
            editor->setFocus();
        return;
    }
    QLineEdit *edit = Edit(column);
    QString picked;
    attempt([&] { picked = PickFromList(BatchPickList(ware)); });
    // The batch is the first of the comma-separated parts. Closing the list without a choice keeps
    // the text, and the focus returns to the field in either case.
    if (!picked.isEmpty())
        edit->setText(picked.section(QLatin1Char(','), 0, 0));
    edit->setFocus();
}

bool TGspCardWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && m_batchEdits.contains(edit) && !edit->isReadOnly()) {
        bool open = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // F5 counts only without Shift, Ctrl or Alt, so combinations with it keep their own
            // meaning.
            open = key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_F5;
        }
        if (open) {
            PickBatch(m_batchEdits.value(edit));
            return true;
        }
    }
    // A batch event that did not open the list also ends here, as such a field is in neither set.
    if (!edit || (!m_dateEdits.contains(edit) && !m_numberEdits.contains(edit)))
        return TGspFrame::eventFilter(watched, event);
    const bool isDate = m_dateEdits.contains(edit);
    bool open = event->type() == QEvent::MouseButtonDblClick;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Space opens the calendar in a date field; in a number field F5 is the only key that
        // opens the calculator.
        open = key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_F5 || (isDate && key->key() == Qt::Key_Space));
    }
    if (!open || edit->isReadOnly())
        return TGspFrame::eventFilter(watched, event);
    if (isDate) {
        QString picked;
        SelectDate(edit->text(), picked);
        edit->setText(picked);
    } else {
        m_calc->Popup(edit, QStringLiteral("Edit"));
    }
    // Marks the event as handled, so the space is not typed and the double-click does not select
    // text.
    return true;
}

void TGspCardWindow::PnlPrintClick()
{
    printRecord(m_kind.print);
}
