/*
 * Moves one ware between WareFile and a WareRecord and decides whether an entered one may be
 * saved. loadWare reads a row and splits its code into category and segment; checkWare returns the
 * first refusal, or nothing when all is well; saveWare joins the code again and writes the row.
 * editKey is the code the ware had before the edit, so it finds the old row even when the code
 * changes. checkWare leaves the rates out, so checkWareRates must be called separately on the
 * typed texts.
 */
#include "masterdata/WareRecord.h"

#include "masterdata/CategoryCommands.h"
#include "masterdata/NameCopies.h"
#include "platform/db/Connection.h"
#include "platform/text/GbkText.h"

namespace masterdata {

using platform::Currency;

// Shared by the two refusals for a used ware, a changed code and a changed cost method.
static const QString lockedMessage = QStringLiteral("该货品已经被使用，\r不能改变货品编码和计价方法！");

QString defaultShortName(const QString &wareName)
{
    // The limit counts bytes, and a Chinese character takes two in GBK: a name of six such
    // characters keeps its first four, while ABCDEFGHIJ becomes ABCDEFGH.
    return platform::text::gbkLeft(wareName.trimmed(), WareShortNameBytes);
}

CheckResult checkWareRates(const QString &cessText, const QString &agioRateText)
{
    const std::pair<QString, QString> rates[] = {{cessText, QStringLiteral("EditCess")},
                                                 {agioRateText, QStringLiteral("EditAgioRate")}};
    for (const auto &[typed, field] : rates) {
        const QString text = typed.trimmed();
        // Compares percent, so it needs the text before it is turned into a fraction: 17 and 100
        // pass, 100.5 and an empty field are refused.
        if (text.isEmpty() || text.toDouble() > 100)
            return RecordCheck{QStringLiteral("该数值范围【 0％ ～ 100％ 】，请重新填写！"), field};
    }
    return std::nullopt;
}

std::optional<WareRecord> loadWare(platform::db::Connection &db, const QString &wareCode)
{
    // Only rows with DetailFlag 1, the value saveWare gives a new ware, are found; any other code
    // gives nullopt.
    const auto rows = db.select(
        QStringLiteral("SELECT WareName,ShortName,ImagePath,Standard,Type,Unit,Trademark,Home,BarCode,UsefulLife,"
                       "AuthorizeCode,ValidTicket,SingleMax,PriceMethod,BuyPrice,RetailPrice,Cess,TradePrice,Price1,"
                       "Price2,Price3,Price4,MaxMinAlert,MaxNumber,MinNumber,ReMark,UsedFlag,AgioRate "
                       "FROM WareFile WHERE WareCode = ? AND DetailFlag = 1"),
        {wareCode});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    // Fields are read by column name, so the order of the SELECT list is free, but a name used
    // below must appear in it.
    auto text = [&r](const char *name) { return r.value(QLatin1String(name)).toString().trimmed(); };
    auto money = [&r](const char *name) { return Currency::fromVariant(r.value(QLatin1String(name))); };
    auto number = [&r](const char *name) { return r.value(QLatin1String(name)).toDouble(); };
    WareRecord ware;
    // The row holds only the full code. Where the category ends and the segment begins follows
    // from the code levels, which are read from the database here.
    const CodePosition position = CodeLevels::read(db, CodedFile::Ware).position(wareCode);
    ware.category = position.category;
    ware.segment = position.segment;
    ware.wareName = text("WareName");
    ware.shortName = text("ShortName");
    ware.imagePath = text("ImagePath");
    ware.standard = text("Standard");
    ware.type = text("Type");
    ware.unit = text("Unit");
    ware.trademark = text("Trademark");
    ware.home = text("Home");
    ware.barCode = text("BarCode");
    ware.usefulLife = number("UsefulLife");
    ware.authorizeCode = text("AuthorizeCode");
    ware.validTicket = text("ValidTicket");
    ware.singleMax = number("SingleMax");
    ware.priceMethod = text("PriceMethod");
    ware.buyPrice = money("BuyPrice");
    ware.retailPrice = money("RetailPrice");
    ware.cess = number("Cess");
    ware.tradePrice = money("TradePrice");
    ware.price1 = money("Price1");
    ware.price2 = money("Price2");
    ware.price3 = money("Price3");
    ware.price4 = money("Price4");
    // Only the value 1 sets the flag; null or any other number leaves it false.
    ware.maxMinAlert = r.value(QStringLiteral("MaxMinAlert")).toInt() == 1;
    ware.maxNumber = number("MaxNumber");
    ware.minNumber = number("MinNumber");
    ware.reMark = text("ReMark");
    ware.used = r.value(QStringLiteral("UsedFlag")).toInt() == 1;
    ware.agioRate = number("AgioRate");
    return ware;
}

// The order decides which refusal the user sees first, and the checks of the entered values come
// before those on the code and its use. Most refusals name a WareFile column for the caller to
// find the field by.
CheckResult checkWare(platform::db::Connection &db, const WareRecord &ware, int segmentLength, SaveMode mode,
                      const QString &editKey)
{
    const CodedFileInfo &info = codedFileInfo(CodedFile::Ware);
    if (auto failed = checkSegmentLength(info, ware.segment.trimmed(), segmentLength))
        return failed;
    if (ware.wareName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("货品全名不能为空，请填写！"), QStringLiteral("WareName")};
    if (ware.shortName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("货品简称不能为空，请填写！"), QStringLiteral("ShortName")};
    // Written as a negation so that a value that is not a number is refused along with zero and
    // below.
    if (!(ware.usefulLife > 0))
        return RecordCheck{QStringLiteral("请正确填写有效期！"), QStringLiteral("UsefulLife")};
    if (ware.buyPrice.isZero())
        return RecordCheck{QStringLiteral("买入价不能是零，请填写！"), QStringLiteral("BuyPrice")};
    if (ware.retailPrice.isZero())
        return RecordCheck{QStringLiteral("零售价不能是零，请填写！"), QStringLiteral("RetailPrice")};
    if (ware.tradePrice.isZero())
        return RecordCheck{QStringLiteral("批发价不能是零，请填写！"), QStringLiteral("TradePrice")};
    // A minimum of 0 switches the comparison off, so 0 and 0 pass. Otherwise the maximum must be
    // strictly greater: 100 with 9999 passes, 100 with 100 is refused.
    if (ware.minNumber != 0 && !(ware.minNumber < ware.maxNumber))
        return RecordCheck{QStringLiteral("最高储备量必须大于最低储备量，请修改！"), QStringLiteral("MaxNumber")};
    // The picture's path comes from the file chooser, not from a limited field.
    if (auto failed = checkTextWidth(db, QStringLiteral("WareFile"), QStringLiteral("ImagePath"),
                                     QStringLiteral("货品图片的文件路径"), ware.imagePath))
        return failed;
    const QString code = ware.fullCode().trimmed();
    // An edit hands over its old code because its own row already holds it; a new ware has no such
    // row and passes an empty key.
    if (auto failed = checkCodeFree(db, info, code, mode == SaveMode::Edit ? editKey : QString()))
        return failed;
    if (auto failed = checkCodeKept(db, info, mode, editKey, code, lockedMessage))
        return failed;
    if (mode == SaveMode::Edit) {
        // A used ware keeps its cost method too: its ledger was posted by it.
        const auto stored = loadWare(db, editKey);
        // The stored method was trimmed on loading, so blanks around the new one would count as a
        // change. The use of the code is looked up last, only when the method really differs.
        if (stored && stored->priceMethod != ware.priceMethod && isCodeUsed(db, info, editKey))
            return RecordCheck{lockedMessage, QStringLiteral("PriceMethod")};
    }
    return std::nullopt;
}

void saveWare(platform::db::Connection &db, const WareRecord &ware, SaveMode mode, const QString &editKey)
{
    const QString code = ware.fullCode().trimmed();
    const QString name = ware.wareName.trimmed();
    // The limit is applied again here, as a typed short name does not pass through
    // defaultShortName.
    const QString shortName = platform::text::gbkLeft(ware.shortName.trimmed(), WareShortNameBytes);
    // These 26 values must stay in the order of the 26 names in columns, since both statements
    // bind them by position. The last one, the spelling, is derived from the name at each save.
    const QVariantList values = {
        code, name, shortName, ware.imagePath.trimmed(), ware.standard.trimmed(), ware.type.trimmed(),
        ware.unit.trimmed(), ware.trademark.trimmed(), ware.home.trimmed(), ware.barCode.trimmed(),
        ware.usefulLife, ware.authorizeCode.trimmed(), ware.validTicket.trimmed(), ware.singleMax,
        ware.priceMethod, ware.buyPrice.toVariant(), ware.retailPrice.toVariant(), ware.cess,
        ware.agioRate, ware.tradePrice.toVariant(), ware.price1.toVariant(), ware.price2.toVariant(),
        ware.price3.toVariant(), ware.price4.toVariant(), ware.reMark.trimmed(), pinyinOf(name),
    };
    static const QString columns = QStringLiteral(
        "WareCode,WareName,ShortName,ImagePath,Standard,Type,Unit,Trademark,Home,BarCode,UsefulLife,AuthorizeCode,"
        "ValidTicket,SingleMax,PriceMethod,BuyPrice,RetailPrice,Cess,AgioRate,TradePrice,Price1,Price2,Price3,"
        "Price4,ReMark,ToSpell");
    // Covers the ware's row and the copies of its name, so that neither is committed without the
    // other.
    platform::db::Transaction transaction(db);
    if (mode == SaveMode::New) {
        QVariantList insertValues = values;
        insertValues << ware.maxNumber << ware.minNumber;
        // The repeated part gives 26 markers and the two limits add two more, matching 28 bound
        // values; DetailFlag is the literal 1 and takes none.
        db.exec(QStringLiteral("INSERT INTO WareFile (%1,MaxNumber,MinNumber,DetailFlag) VALUES (%2?,?,1)")
                    .arg(columns, QStringLiteral("?,").repeated(values.size())),
                insertValues);
    } else {
        QStringList assignments;
        // Builds "WareCode = ?", "WareName = ?" and so on from the same list the insert uses,
        // which keeps the markers in step with values.
        for (const QString &column : columns.split(QLatin1Char(',')))
            assignments << column + QStringLiteral(" = ?");
        QVariantList updateValues = values;
        // Limits kept per store room by the warning list stay as that list left them.
        assignments << QStringLiteral("MaxNumber = CASE WHEN MaxMinAlert = 1 THEN MaxNumber ELSE ? END")
                    << QStringLiteral("MinNumber = CASE WHEN MaxMinAlert = 1 THEN MinNumber ELSE ? END");
        // Bound after the 26 values in the order of their markers: maximum, minimum, then the old
        // code for the WHERE part. With MaxMinAlert at 1, a stored maximum of 500 stays 500 though
        // 800 was typed; with 0 or null it becomes 800.
        updateValues << ware.maxNumber << ware.minNumber << editKey;
        db.exec(QStringLiteral("UPDATE WareFile SET %1 WHERE WareCode = ?").arg(assignments.join(QStringLiteral(", "))),
                updateValues);
        // Comes after the update because it is given the new code, which the row holds only from
        // then on. It runs at every edit, whether or not the name changed.
        UpdateWareNameExec(db, code, name);
    }
    transaction.commit();
}

} // namespace masterdata
