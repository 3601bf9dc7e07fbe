/*
 * Reads, checks and stores the SubjectFile rows behind the subject dialog. Loading splits a stored
 * code into category and segment; the check and the save join the two again through fullCode().
 * The save works out the grade name afresh from the parents' rows, writes it with the other
 * columns in one transaction and returns it. Callers run checkSubject before saveSubject, because
 * the save itself tests neither the name nor the code.
 */
#include "masterdata/SubjectRecord.h"

#include "platform/db/Connection.h"
#include "platform/text/GbkText.h"

namespace masterdata {

// Both parts are trimmed, so padded columns do not show: code "USD " with name "美元" becomes " USD
// : 美元".
QStringList subjectCurrencyEntries(platform::db::Connection &db)
{
    QStringList entries;
    for (const auto &row : db.select(QStringLiteral("SELECT MoneyCode,MoneyName FROM MoneyFile WHERE "
                                                    "(StopFlag=?) and (MoneyCode<>'benweibi') ORDER BY "
                                                    "MoneyCode"),
                                     {0}))
        entries << QStringLiteral(" ") + row.value(0).toString().trimmed() + QStringLiteral(" : ")
                       + row.value(1).toString().trimmed();
    return entries;
}

// A row whose DetailFlag is not 1 gives nullopt, just as an unknown code does, so callers cannot
// tell the two apart.
std::optional<SubjectRecord> loadSubject(platform::db::Connection &db, const QString &subjectCode)
{
    const auto rows = db.select(QStringLiteral("SELECT SubjectName,SubjectGradeName,Kind,Propertiy,DirectionFlag,"
                                               "MoneyCode,UsedFlag FROM SubjectFile WHERE SubjectCode = ? "
                                               "AND DetailFlag = 1"),
                                {subjectCode});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    SubjectRecord subject;
    // The split depends on the code levels as the database holds them at this moment, not on
    // anything kept from an earlier load.
    const CodePosition position = CodeLevels::read(db, CodedFile::Subject).position(subjectCode);
    subject.category = position.category;
    subject.segment = position.segment;
    subject.subjectName = r.value(0).toString().trimmed();
    subject.gradeName = r.value(1).toString().trimmed();
    subject.kind = r.value(2).toString().trimmed();
    subject.propertiy = r.value(3).toString().trimmed();
    subject.directionFlag = r.value(4).toInt();
    subject.moneyCode = r.value(5).toString().trimmed();
    subject.used = r.value(6).toInt() == 1;
    return subject;
}

// The tests run from cheap to costly and the first failure is returned: segment length, name, then
// the two that query the database.
CheckResult checkSubject(platform::db::Connection &db, const SubjectRecord &subject, int segmentLength,
                         SaveMode mode, const QString &editKey)
{
    const CodedFileInfo &info = codedFileInfo(CodedFile::Subject);
    if (auto failed = checkSegmentLength(info, subject.segment.trimmed(), segmentLength))
        return failed;
    if (subject.subjectName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("科目名称不能为空，请填写！"), QStringLiteral("SubjectName")};
    const QString code = subject.fullCode().trimmed();
    // An edit passes its stored key along, since the code it is compared with may be the subject's
    // own row; a new subject has no such row.
    if (auto failed = checkCodeFree(db, info, code, mode == SaveMode::Edit ? editKey : QString()))
        return failed;
    return checkCodeKept(db, info, mode, editKey, code, QStringLiteral("该科目已经被单据引用，\r不能改变科目编码！"));
}

QString subjectGradeName(platform::db::Connection &db, const QString &category, const QString &subjectName)
{
    const QString name = subjectName.trimmed();
    if (category.isEmpty() || category == CodeLevels::AllCategory)
        return name;
    const CodeLevels levels = CodeLevels::read(db, CodedFile::Subject);
    QVariantList ancestors;
    // Collects the code prefix of each level that fits into the category, the category itself
    // included. With cumulative lengths 4, 6 and 8, category "100201" gives "1002" and "100201";
    // the loop stops at 8.
    for (int k = 1; k <= levels.count() && levels.cumulative(k) <= category.length(); ++k)
        ancestors << category.left(levels.cumulative(k));
    if (ancestors.isEmpty())
        return name;
    QStringList placeholders;
    for (int i = 0; i < ancestors.size(); ++i)
        placeholders << QStringLiteral("?");
    QString grade;
    // A code sorts before the longer codes that begin with it, so this order puts the top parent
    // first. A parent without a row just adds no part.
    const auto rows = db.select(QStringLiteral("SELECT SubjectName FROM SubjectFile WHERE SubjectCode IN (%1) "
                                               "ORDER BY SubjectCode")
                                    .arg(placeholders.join(QLatin1Char(','))),
                                ancestors);
    for (const auto &row : rows)
        grade += row.value(0).toString().trimmed() + QLatin1Char('/');
    // The column holds 120 bytes; a deep chart is cut rather than refused.
    return platform::text::gbkLeft(grade + name, 120);
}

QString saveSubject(platform::db::Connection &db, const SubjectRecord &subject, SaveMode mode,
                    const QString &editKey)
{
    const QString code = subject.fullCode().trimmed();
    const QString name = subject.subjectName.trimmed();
    platform::db::Transaction transaction(db);
    const QString grade = subjectGradeName(db, subject.category, name);
    // The order matches the placeholders of both statements below; the update adds editKey at the
    // end for its WHERE clause.
    const QVariantList values = {code, name, grade, subject.kind, subject.propertiy, subject.directionFlag,
                                 subject.moneyCode.trimmed(), pinyinOf(name)};
    if (mode == SaveMode::New) {
        db.exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode,SubjectName,SubjectGradeName,Kind,Propertiy,"
                               "DirectionFlag,MoneyCode,ToSpell,DetailFlag) VALUES (?,?,?,?,?,?,?,?,1)"),
                values);
    } else {
        // The row is found by its old code, as SubjectCode itself may change here. DetailFlag and
        // UsedFlag keep their stored values.
        db.exec(QStringLiteral("UPDATE SubjectFile SET SubjectCode = ?, SubjectName = ?, SubjectGradeName = ?, "
                               "Kind = ?, Propertiy = ?, DirectionFlag = ?, MoneyCode = ?, ToSpell = ? "
                               "WHERE SubjectCode = ?"),
                values + QVariantList{editKey});
    }
    transaction.commit();
    return grade;
}

} // namespace masterdata
