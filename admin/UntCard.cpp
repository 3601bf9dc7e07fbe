/*
 * Edits one business card on two stacked pages, front and back, and saves it to the account set.
 * Two field tables drive the construction: each entry becomes an editor that is stored in m_fields
 * under its card column, and loading, saving and printing all go through that array. The caller
 * sets CardMode, BoxId and CardId before exec(), because showEvent loads the fields according to
 * them. Saving updates CardId, which the caller can read afterwards to find the card again.
 */
#include "admin/UntCard.h"

#include "core/Keys.h"
#include "core/MainMenuParameters.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One row of the form. The order of the tables decides the order on screen, while column decides
// where the value is stored, so rows can be moved without touching the saved data.
struct CardField
{
    int column; // index in CardColumns()
    const char16_t *caption;
    int maxLength;
    bool multiLine;
    const char *allowed; // pattern of the typed text; nullptr: any
};

// Front side first, then the back, as the card shows them.
constexpr CardField FrontFields[] = {
    { 0, u"姓名", 20, false, nullptr },
    { 1, u"职务", 20, false, nullptr },
    { 7, u"单位", 100, false, nullptr },
    { 10, u"地址", 60, false, nullptr },
    { 2, u"电话", 15, false, "[0-9-]*" },
    { 3, u"传真", 15, false, "[0-9-]*" },
    { 4, u"Email", 30, false, nullptr },
    { 9, u"邮编", 6, false, "[0-9]*" },
};
// The four backslashes in the tax number pattern reach the regular expression as two, which allow
// one literal backslash in the text. The closing hyphen in each set is a plain character, not a
// range.
constexpr CardField BackFields[] = {
    { 5, u"所属行业", 20, false, nullptr },
    { 6, u"地区", 20, false, nullptr },
    { 8, u"经营范围", 40, true, nullptr },
    { 12, u"银行帐号", 30, false, "[0-9A-Za-z-]*" },
    { 13, u"税    号", 30, false, "[0-9A-Za-z()/\\\\{}-]*" },
    { 11, u"开户银行", 40, true, nullptr },
    { 14, u"备    注", 100, true, nullptr },
};
// PrintValues order, as card columns.
constexpr int PrintOrder[CardFieldCount] = { 0, 1, 7, 10, 2, 3, 4, 9, 5, 6, 8, 12, 13, 11, 14 };
// Fields trimmed on leaving.
constexpr int TrimmedColumns[] = { 0, 1, 7, 10, 4, 5, 6 };

} // namespace

TFrmCard::TFrmCard()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmCard"));
    buildUi();
    // F3 leaves without saving. It goes through reject() and so through done(), like the exit
    // button.
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_F3) {
            reject();
            return true;
        }
        return false;
    });
}

void TFrmCard::buildUi()
{
    resize(460, 330);
    auto *layout = new QVBoxLayout(this);
    Sides = new QStackedWidget;
    layout->addWidget(Sides);
    // Builds one page per table. Only the start pointers are in the list, so the matching end is
    // chosen by comparing the start with the front table.
    for (const auto &side : { std::begin(FrontFields), std::begin(BackFields) }) {
        auto *page = new QWidget;
        auto *form = new QFormLayout(page);
        const CardField *end = side == std::begin(FrontFields) ? std::end(FrontFields) : std::end(BackFields);
        for (const CardField *part = side; part != end; ++part) {
            QWidget *widget = nullptr;
            if (part->multiLine) {
                auto *memo = new QPlainTextEdit;
                memo->setFixedHeight(46);
                const int limit = part->maxLength;
                // QPlainTextEdit has no length limit of its own, so longer text is cut here.
                // Setting the cut text fires this signal again, but the second pass finds it
                // within the limit and the recursion stops. For a limit of 40, a pasted text of 55
                // characters keeps its first 40.
                connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, limit] {
                    if (memo->toPlainText().size() > limit)
                        memo->setPlainText(memo->toPlainText().left(limit));
                    updatePrintValues();
                });
                widget = memo;
            } else {
                auto *edit = new QLineEdit;
                edit->setMaxLength(part->maxLength);
                if (part->allowed) {
                    // The validator checks what the user types or pastes, not what setText() puts
                    // in, so a loaded card can still show characters outside the pattern. The
                    // maximum length does apply to setText() and truncates.
                    edit->setValidator(
                        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(part->allowed)), edit));
                    edit->setContextMenuPolicy(Qt::NoContextMenu);
                }
                connect(edit, &QLineEdit::textChanged, this, &TFrmCard::updatePrintValues);
                widget = edit;
            }
            InstallIllegalCharFilter(widget);
            // The slot is the card column, not the position on the page: the third front field,
            // with column 7, goes into m_fields[7].
            m_fields[part->column] = widget;
            form->addRow(QString::fromUtf16(part->caption) + QStringLiteral("："), widget);
        }
        Sides->addWidget(page);
    }
    // Trimming waits until the user leaves the field, so spaces can be typed between words. The
    // cast passes over anything that is not a single-line editor.
    for (const int column : TrimmedColumns)
        if (auto *edit = qobject_cast<QLineEdit *>(m_fields[column]))
            connect(edit, &QLineEdit::editingFinished, this, [edit] { TrimEdit(edit); });

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &text, std::function<void()> action) {
        auto *b = new QPushButton(text);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [action] {
            PlayActionSound(2);
            action();
        });
        return b;
    };
    button(QStringLiteral("新增(&N)"), [this] { NewClick(); });
    button(QStringLiteral("确定(&O)"), [this] { OkClick(); });
    button(QStringLiteral("退出(&Q)"), [this] { reject(); });
    BtnFlip = button(QStringLiteral("名片背面(&C)"), [this] { FlipClick(); });
    BtnFlip->setToolTip(QStringLiteral("翻面"));
    // The values and the form kind are set before the print window opens. PrintValues is rebuilt
    // first so that the request holds the current texts.
    BtnPrint = button(QStringLiteral("打印预览(&P)"), [this] {
        updatePrintValues();
        BasePrintRequest.PrintValues = PrintValues;
        FormKind = QStringLiteral("OneCardList");
        WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    });
    layout->addLayout(buttons);
}

// The position of the name in CardColumns() is the index into m_fields. An unknown name gives
// nullptr.
QWidget *TFrmCard::field(const QString &column) const
{
    const auto &columns = CardColumns();
    const auto it = std::find(columns.begin(), columns.end(), column);
    return it == columns.end() ? nullptr : m_fields[it - columns.begin()];
}

// Works for both editor types. With an unknown column both casts yield null and nothing is set.
void TFrmCard::setFieldText(const QString &column, const QString &text)
{
    QWidget *widget = field(column);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setPlainText(text);
}

// The index must belong to a filled slot: whatever is not a line edit is taken for a memo without
// a check.
QString TFrmCard::fieldText(int index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_fields[index]))
        return edit->text();
    return static_cast<QPlainTextEdit *>(m_fields[index])->toPlainText();
}

// Rebuilds the whole list in print order after each text change. An unfilled slot still adds an
// empty string, so the later values keep their positions.
void TFrmCard::updatePrintValues()
{
    PrintValues.clear();
    for (const int column : PrintOrder)
        PrintValues << (m_fields[column] ? fieldText(column) : QString());
}

bool TFrmCard::backShown() const
{
    return Sides->currentIndex() == 1;
}

void TFrmCard::showFront()
{
    Sides->setCurrentIndex(0);
    BtnFlip->setText(QStringLiteral("名片背面(&C)"));
}

// The button names the side it leads to, not the one on view, so page and caption have to change
// together.
void TFrmCard::FlipClick()
{
    const bool toBack = !backShown();
    Sides->setCurrentIndex(toBack ? 1 : 0);
    BtnFlip->setText(toBack ? QStringLiteral("名片正面(&C)") : QStringLiteral("名片背面(&C)"));
}

// Fills the fields from the mode. Edit loads the stored card, and if it is not found the fields
// stay as they are; any other mode empties only the name. The dialog opens on the front in both
// cases.
void TFrmCard::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    BtnPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    if (CardMode == QLatin1String("Edit")) {
        setWindowTitle(QStringLiteral("修改名片"));
        if (const auto card = ReadCard(DM->accountSet(), CardId))
            for (int i = 0; i < CardFieldCount; ++i)
                setFieldText(CardColumns()[i], card->fields[i]);
    } else {
        setWindowTitle(QStringLiteral("新增名片"));
        setFieldText(QStringLiteral("CardName"), QString());
    }
    showFront();
    QDialog::showEvent(event);
}

// Name and post must hold more than spaces. The first one that fails brings the front page forward
// before it gets the focus, since both fields are on that page and the back may be showing.
bool TFrmCard::save()
{
    for (const auto &[column, message] : { std::pair { 0, QStringLiteral("姓名不能为空，请填写！") },
             std::pair { 1, QStringLiteral("职务不能为空，请填写！") } }) {
        if (fieldText(column).trimmed().isEmpty()) {
            PlayActionSound(5);
            ShowMsgBox(QString(), QStringLiteral("I"), message, QStringLiteral("确定"));
            showFront();
            m_fields[column]->setFocus();
            return false;
        }
    }
    Card card;
    // Only Edit mode passes on the existing id; otherwise it is 0, even if CardId still holds the
    // card saved before.
    card.id = CardMode == QLatin1String("Edit") ? CardId : 0;
    card.boxId = BoxId;
    for (int i = 0; i < CardFieldCount; ++i)
        card.fields[i] = fieldText(i);
    CardId = SaveCard(DM->accountSet(), card);
    return true;
}

void TFrmCard::OkClick()
{
    if (save())
        accept();
}

// Saves the current card and stays open for the next one. The name is emptied while the other
// fields keep their text, so a colleague at the same employer needs few changes.
void TFrmCard::NewClick()
{
    if (!save())
        return;
    // Without the switch to New, the next save after an edit would carry the id of the card just
    // saved.
    CardMode = QStringLiteral("New");
    setWindowTitle(QStringLiteral("新增名片"));
    setFieldText(QStringLiteral("CardName"), QString());
    showFront();
    m_fields[0]->setFocus();
}

// The result passed in is dropped, so closing without saving also ends as accepted. accept() and
// reject() both arrive here.
void TFrmCard::done(int)
{
    QDialog::done(QDialog::Accepted);
}
