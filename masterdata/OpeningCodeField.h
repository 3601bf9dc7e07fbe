#pragma once

// A code field of the opening dialogs: the edit shows the chosen record's
// name, and its code while the field has the focus; leaving it checks the
// typed code; F5, a double click, the small button or Enter on an empty
// field open the pick list.

#include "masterdata/OpeningWare.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLineEdit;
class QToolButton;

namespace masterdata {

struct OpeningLookup
{
    QString caption;
    QString formName;     // FormKind of the record dialog
    QString codeField;
    QStringList fields;   // shown, the code first
    QStringList captions;
    QString baseSql;      // with a WHERE of its own
    QVariantList baseParams;
    QString often;        // " AND ..." for the often-used records
    QVariantList oftenParams;
    QString recordDialog; // the record dialog that adds a missing record
    int displayColumn = -1; // a column shown through the texts below
    QString factText {};    // stored values, comma separated
    QString displayText {}; // what the list shows for them
};

class OpeningCodeField : public QObject
{
    Q_OBJECT
public:
    OpeningCodeField(QLineEdit *edit, QToolButton *button, OpeningCodeKind kind, QObject *parent);
    ~OpeningCodeField() override;

    QString chosenCode() const { return m_chosen; }
    // Shows text for the code chosen (a name read with the entry).
    void setChosen(const QString &code, const QString &text);
    void clear();
    void setReadOnly(bool readOnly);
    void setLookup(const OpeningLookup &lookup) { m_lookup = lookup; }
    // Checks the text in the field as leaving it does.
    void checkTyped();
    void openLookup();

signals:
    // A checked code named a record; the field shows its name.
    void codeAccepted(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept(const QString &code);

    QLineEdit *m_edit;
    QToolButton *m_button;
    OpeningCodeKind m_kind;
    OpeningLookup m_lookup;
    QString m_chosen;
    QString m_shown; // the name shown while the field has no focus
    bool m_readOnly = false;
    bool m_entered = false; // focused since the last check
};

} // namespace masterdata
