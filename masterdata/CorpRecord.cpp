/*
 * Reads, checks and stores one partner unit in CorpFile. loadCorp splits the stored code into
 * category and segment, and checkCorp and saveCorp join them again through fullCode. saveCorp
 * makes no checks of its own, so checkCorp has to pass first. In an edit, editKey is the code
 * under which the row is stored now, which may differ from the code in the record.
 */
#include "masterdata/CorpRecord.h"

#include "platform/db/Connection.h"
#include "platform/text/GbkText.h"

namespace masterdata {

std::optional<CorpRecord> loadCorp(platform::db::Connection &db, const QString &corpCode)
{
    // DetailFlag = 1 keeps a category with this code from being loaded as a unit. The columns are
    // read below by position, so a change to this list must be matched in the indexes.
    const auto rows = db.select(QStringLiteral("SELECT CorpName,CorpShortName,DealerFlag,CustomerFlag,CreditMoney,"
                                               "Address,Postcode,Tel,Fax,Linkman,Bank,Accounts,TaxNo,ReMark,UsedFlag "
                                               "FROM CorpFile WHERE CorpCode = ? AND DetailFlag = 1"),
                                {corpCode});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    auto text = [&r](int i) { return r.value(i).toString().trimmed(); };
    CorpRecord corp;
    // The level lengths decide where the code splits. With lengths 2 and 4, "010001" gives
    // category "01" and segment "0001".
    const CodePosition position = CodeLevels::read(db, CodedFile::Corp).position(corpCode);
    corp.category = position.category;
    corp.segment = position.segment;
    corp.corpName = text(0);
    corp.corpShortName = text(1);
    corp.dealer = r.value(2).toInt() == 1;
    corp.customer = r.value(3).toInt() == 1;
    corp.creditMoney = platform::Currency::fromVariant(r.value(4));
    corp.address = text(5);
    corp.postcode = text(6);
    corp.tel = text(7);
    corp.fax = text(8);
    corp.linkman = text(9);
    corp.bank = text(10);
    corp.accounts = text(11);
    corp.taxNo = text(12);
    corp.reMark = text(13);
    corp.used = r.value(14).toInt() == 1;
    return corp;
}

// Returns the first failure only, with the message and the field it concerns. The tests on the
// entered values come before those that query the database.
CheckResult checkCorp(platform::db::Connection &db, const CorpRecord &corp, int segmentLength, SaveMode mode,
                      const QString &editKey)
{
    const CodedFileInfo &info = codedFileInfo(CodedFile::Corp);
    if (auto failed = checkSegmentLength(info, corp.segment, segmentLength))
        return failed;
    if (corp.corpName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("单位全名不能为空，请填写！"), QStringLiteral("CorpName")};
    if (corp.corpShortName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("单位简称不能为空，请填写！"), QStringLiteral("CorpShortName")};
    // A unit may be both supplier and customer, but not neither.
    if (!corp.dealer && !corp.customer)
        return RecordCheck{QStringLiteral("请选择该单位属于供应商还是客户！"), QStringLiteral("DealerFlag")};
    const QString code = corp.fullCode();
    // An edit passes its own key along, so that the unit's present row is not taken for a rival; a
    // new record passes an empty one.
    if (auto failed = checkCodeFree(db, info, code, mode == SaveMode::Edit ? editKey : QString()))
        return failed;
    // Comes last because it matters only once the code is otherwise acceptable: a unit that
    // documents name must keep its code.
    return checkCodeKept(db, info, mode, editKey, code, QStringLiteral("该单位已经被单据引用，\r不能改变单位编码！"));
}

void saveCorp(platform::db::Connection &db, const CorpRecord &corp, SaveMode mode, const QString &editKey)
{
    const QString name = corp.corpName.trimmed();
    // A unit that is no customer has no credit.
    const platform::Currency credit = corp.customer ? corp.creditMoney : platform::Currency();
    // These 16 values follow the column order of both statements below, so a new column must go in
    // at the same place in all three. The short name is cut by GBK bytes, where a Chinese
    // character takes two: 8 bytes hold four Chinese characters or eight ASCII letters.
    const QVariantList values = {
        corp.fullCode(), name, platform::text::gbkLeft(corp.corpShortName.trimmed(), CorpShortNameBytes),
        corp.dealer ? 1 : 0, corp.customer ? 1 : 0, credit.toVariant(), corp.address.trimmed(), corp.postcode,
        corp.tel, corp.fax, corp.linkman.trimmed(), corp.bank.trimmed(), corp.accounts, corp.taxNo,
        corp.reMark.trimmed(), pinyinOf(name),
    };
    platform::db::Transaction transaction(db);
    if (mode == SaveMode::New) {
        // DetailFlag is written as a fixed 1, which marks the row as a record and lets loadCorp
        // find it.
        db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode,CorpName,CorpShortName,DealerFlag,CustomerFlag,"
                               "CreditMoney,Address,Postcode,Tel,Fax,Linkman,Bank,Accounts,TaxNo,ReMark,ToSpell,"
                               "DetailFlag) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1)"),
                values);
    } else {
        // The row is found by its old code while CorpCode is set to the new one, so editKey comes
        // after the 16 values. UsedFlag is not among the columns, so an edit leaves it alone.
        db.exec(QStringLiteral("UPDATE CorpFile SET CorpCode = ?, CorpName = ?, CorpShortName = ?, DealerFlag = ?, "
                               "CustomerFlag = ?, CreditMoney = ?, Address = ?, Postcode = ?, Tel = ?, Fax = ?, "
                               "Linkman = ?, Bank = ?, Accounts = ?, TaxNo = ?, ReMark = ?, ToSpell = ? "
                               "WHERE CorpCode = ?"),
                values + QVariantList{editKey});
    }
    transaction.commit();
}

} // namespace masterdata
