#pragma once

// The GSP register kinds: the table each kind is kept in and how a record of
// it is told apart from the others.

#include <QString>

struct GspRegister
{
    QString code; // the kind's code, prefix of its numbers ("HEC")
    QString table; // the table of its records
    QString shopColumn; // "UnitSign", or "EnterpriseID" for the instrument cards and upkeep files
    bool byType = false; // the table holds several kinds, told apart by GspType
    QString identity; // the line identity of a grid register ("ID", "Id"); empty for cards
};

// The register of a kind code; throws platform::AppError for an unknown code.
const GspRegister &GspRegisterOf(const QString &code);

// "[GspType = ? AND ]GspNo = ? AND <shop> = ?" and its values: the rows of one record.
QString GspRecordCondition(const GspRegister &reg);
QVariantList GspRecordValues(const GspRegister &reg, const QString &number, int shop);
