#pragma once

// The code fields of the GSP cards: which records each kind of field
// accepts, what it shows for them and the pick list it opens.

#include "gsp/GspCardWindow.h"

#include <QVariantList>

class QLineEdit;
class QObject;
class QToolButton;
class TCodeField;

struct GspWareRule
{
    bool showsCode = false; // the field keeps the code instead of the name
    bool inUseOnly = false; // stopped wares are refused
};

// The often-used records of a field: condition holds "%1" for the list's
// code column.
struct GspOftenUsed
{
    QString condition;
    QVariantList params;
};

bool IsGspCodeField(GspFieldKind kind);
TCodeField *NewGspCodeField(QLineEdit *edit, QToolButton *button, GspFieldKind kind, GspWareRule ware,
    const GspOftenUsed &often, QObject *parent);
