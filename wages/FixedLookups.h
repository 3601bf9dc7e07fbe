#pragma once

// The code fields of the fixed-asset windows: what each shows for a typed
// code and the pick list it opens.

#include "core/CodeField.h"

class QLineEdit;
class QToolButton;
class QObject;

namespace wages {

enum class FixedCodeKind {
    Subject,
    FixedAccount,
    ClearAccount,
    Catalogue,
    Dept,
    Currency,
    Person,
    Shop,
    ReducibleCard
};

// The field accepts codes of kind; restrict narrows the catalogue to one
// fixed-asset subject, the departments to those of another name.
TCodeField *NewFixedCodeField(
    QLineEdit *edit, QToolButton *button, FixedCodeKind kind, QObject *parent, const QString &restrict = {});
// The name the field shows for the code; empty when it is none of kind.
QString FixedCodeName(FixedCodeKind kind, const QString &code, const QString &restrict = {});

} // namespace wages
