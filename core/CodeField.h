#pragma once

// A code field: the edit shows the chosen record's name, and its code while
// the field has the focus; leaving it checks the typed code; F5, a double
// click, the small button or Enter on an empty field open the pick list.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QLineEdit;
class QToolButton;

struct CodeLookup
{
    QString caption;
    QString formName; // FormKind of the record dialog
    QString codeField;
    QStringList fields; // shown, the code first
    QStringList captions;
    QString baseSql; // with a WHERE of its own
    QVariantList baseParams;
    QString often; // " AND ..." for the often-used records
    QVariantList oftenParams;
    QString recordDialog; // the record dialog that adds a missing record
    QString flagField = QStringLiteral("DetailFlag"); // marks categories; empty when the list has none
    int displayColumn = -1; // a column shown through the texts below
    QString factText {}; // stored values, comma separated
    QString displayText {}; // what the list shows for them
};

class TCodeField : public QObject
{
    Q_OBJECT
public:
    // What the field shows for an accepted code; empty refuses the code.
    using NameOfCode = std::function<QString(const QString &code)>;

    TCodeField(QLineEdit *edit, QToolButton *button, NameOfCode nameOf, QObject *parent);
    ~TCodeField() override;

    QString chosenCode() const { return m_chosen; }
    // Shows text for the code chosen (a name read with the entry).
    void setChosen(const QString &code, const QString &text);
    void clear();
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setLookup(const CodeLookup &lookup) { m_lookup = lookup; }
    const CodeLookup &lookup() const { return m_lookup; }
    // Checks the text in the field as leaving it does.
    void checkTyped();
    void openLookup();

signals:
    // A checked code named a record; the field shows its name.
    void codeAccepted(const QString &code);
    // The pick list closed; picked is empty when it was cancelled.
    void lookupClosed(const QString &picked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept(const QString &code);

    QLineEdit *m_edit;
    QToolButton *m_button;
    NameOfCode m_nameOf;
    CodeLookup m_lookup;
    QString m_chosen;
    QString m_shown; // the name shown while the field has no focus
    bool m_readOnly = false;
    bool m_entered = false; // focused since the last check
};
