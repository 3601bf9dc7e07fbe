#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

class QDialog;

// Runs the own controls' dialogs (condition builder, pick list) modally.
// Tests replace it to drive a dialog shown without exec(); it returns the
// dialog's result.
using TKvModalRunner = std::function<int(QDialog &)>;
void SetKvModalRunner(TKvModalRunner runner);
int RunKvModal(QDialog &dialog);

// Lets the user put a condition together over a list of fields: field,
// operator, value and connector per row. The three lists are comma
// separated, one item per field.
class TKvQuery : public QObject
{
    Q_OBJECT
public:
    explicit TKvQuery(QObject *owner = nullptr) : QObject(owner) {}

    QString FieldCaptions;
    QString FieldNames;
    QString FieldTypes; // "ftChar", "ftNumber" or "ftDate" per field

    // With OK: the condition with "?" placeholders and their values (both
    // empty when no row was filled). Cancelled: both empty.
    void Execute(QString &condition, QVariantList &values);
};
