#pragma once

// The card registers' window: a record is one row edited in fields laid out
// from a field table; cards with items add a grid over a scratch copy of
// their item table (TGspItemCardWindow).

#include "gsp/GspCardStore.h"
#include "gsp/GspFrame.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TCodeField;
class TMiniCalc;

// Info shows a ware's column; Fixed shows a text the window sets; Note is a
// line of fixed text; Choice is a row of radio buttons storing the checked one.
// Batch is free text with the chosen ware's batches in stock to pick from.
// Corp takes suppliers, Partner suppliers and customers.
enum class GspFieldKind {
    Text,
    Memo,
    Date,
    Quantity,
    Money,
    Ware,
    Corp,
    Partner,
    Person,
    Dept,
    Info,
    Fixed,
    Note,
    Choice,
    Batch
};

struct GspCardField
{
    QString column; // the stored column; for Info the WareFile column shown
    QString caption;
    GspFieldKind kind = GspFieldKind::Text;
    int maxChars = 0;
    bool wide = false; // takes a whole row
    QStringList choices {}; // the radio buttons of a Choice, the first checked for a new record
    bool hasButton = false; // a text field with a small button beside it (Button())
};

// A field of a card page, written compactly in the kind tables.
GspCardField GspField(const char *column, const char *caption, GspFieldKind kind, int maxChars = 0, bool wide = false);
QStringList GspTexts(std::initializer_list<const char *> texts);

struct GspCardKind
{
    QString code;
    QList<GspCardField> fields;
    QString requiredColumn; // the field a save needs
    QString requiredMessage;
    QString firstColumn; // takes the focus for a new or edited record; the required one when empty
    bool wareShowsCode = false; // the drug quality file keeps the code in its field
    bool wareInUseOnly = false; // stopped wares are refused
    bool batchNeedsWare = false; // without a ware the batch list is refused, not shown empty
    bool oftenUsed = false; // the code lists offer "查找常用": codes of this kind's records of the shop
    int helpContext = 0;
    QString findCaption = QStringLiteral("查询");
    QString findSql; // all shops' records; ends with its WHERE clause
    QStringList findFields;
    QStringList findCaptions;
    GspPrintOrder print;
};

class TGspCardWindow : public TGspFrame
{
    Q_OBJECT
public:
    explicit TGspCardWindow(QWidget *parent = nullptr);
    ~TGspCardWindow() override;

    QWidget *PnlFields = nullptr;

    const GspCardKind &Kind() const { return m_kind; }
    // The edit of a column (line edit or memo), or null.
    QLineEdit *Edit(const QString &column) const;
    QPlainTextEdit *Memo(const QString &column) const;
    TCodeField *CodeField(const QString &column) const;
    QToolButton *Button(const QString &column) const;
    // Sets a field's text as typing it and leaving the field would.
    void EnterText(const QString &column, const QString &text);
    QString FieldText(const QString &column) const;
    // Loads a saved record as the pick list does.
    void LoadRecord(const QString &number, int shop);
    // The batch list of the chosen ware for a batch field.
    void PickBatch(const QString &column);

protected:
    virtual GspCardKind kindOf() const = 0;
    // The item rows of cards with items; none by default.
    virtual std::optional<GspCardItems> items() const { return std::nullopt; }
    virtual void loadItems(const QString &, int) { }
    virtual void clearItems() { }
    virtual void enableItems(bool) { }
    // A ware was chosen or loaded: fill the shown details.
    virtual void wareChosen(const QString &code, bool picked);
    // Fills the fields a new record starts with.
    virtual void clearFields();
    // Columns a save writes beside the fields (a new record, or an edit).
    virtual GspCardValues extraValues(bool) const { return {}; }
    // A stored record has been put into the fields.
    virtual void recordShown() { }

    void FormShow() override;
    void PnlFindClick() override;
    void PnlAddClick() override;
    void PnlEditClick() override;
    void PnlDelClick() override;
    void PnlOkClick() override;
    void PnlHelpClick() override;
    void PnlPrintClick() override;
    void stateChanged() override;
    // Date fields open the date picker, number fields the calculator.
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool saveNew();
    bool saveEdit();
    void startNew();
    GspCardValues values() const;
    void setInfo(const QString &column, const QString &text);
    QStringList storedColumns() const;
    void focusFirstField();
    QString shopColumnName() const;

    QHash<QString, QWidget *> m_editors;
    QHash<QString, TCodeField *> m_codes;
    QHash<QString, QToolButton *> m_buttons;
    QSet<QString> m_choices; // the columns of radio-button rows
    QSet<QLineEdit *> m_dateEdits;
    QSet<QLineEdit *> m_numberEdits;
    QHash<QLineEdit *, QString> m_batchEdits;

private:
    void buildFields();
    QWidget *makeEditor(const GspCardField &field);
    QWidget *makeChoice(const GspCardField &field);
    void setChoice(const QString &column, const QString &text);

    GspCardKind m_kind;
    TMiniCalc *m_calc = nullptr;
    QGridLayout *m_grid = nullptr;
};
