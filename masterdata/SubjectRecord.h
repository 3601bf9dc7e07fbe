#pragma once

#include "masterdata/RecordChecks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace masterdata {

// One accounting subject as its dialog enters it. Kind "A".."F", Propertiy
// "A".."E", DirectionFlag -1 credit, 0 either, 1 debit; MoneyCode empty for
// none.
struct SubjectRecord
{
    QString category = CodeLevels::AllCategory;
    QString segment;
    QString subjectName;
    QString gradeName; // as stored; a save computes it again
    QString kind = QStringLiteral("A");
    QString propertiy = QStringLiteral("A");
    int directionFlag = 0;
    QString moneyCode;
    bool used = false;

    QString fullCode() const { return CodeLevels::fullCode(category, segment); }
};

// The currencies a subject may be kept in, as its dialog lists them
// (" code : name"): those not stopped, the home currency aside, in code order.
QStringList subjectCurrencyEntries(platform::db::Connection &db);

std::optional<SubjectRecord> loadSubject(platform::db::Connection &db, const QString &subjectCode);
CheckResult checkSubject(platform::db::Connection &db, const SubjectRecord &subject, int segmentLength,
                         SaveMode mode, const QString &editKey);
// The names of the parent subjects from the top down, each followed by "/",
// then the subject's own name.
QString subjectGradeName(platform::db::Connection &db, const QString &category, const QString &subjectName);
// Inserts or updates the subject with its grade name; returns the grade name.
QString saveSubject(platform::db::Connection &db, const SubjectRecord &subject, SaveMode mode,
                    const QString &editKey);

} // namespace masterdata
