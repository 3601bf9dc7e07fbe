/*
 * Decides which stored bill a goods bill is made from, and builds the queries that read its head,
 * check a ware against it and offer wares or source bills. BillSourceOf turns a kind into a
 * BillSource, whose table and column names the other functions put into their SQL text. Shop,
 * kind, number and codes are bound instead, so the params must keep the order of the question
 * marks. Plans take their own path, since they admit wares by category and not by their rows. The
 * lookups are wrapped so that callers can append further AND conditions.
 */
#include "bills/BillSources.h"

#include "core/QueryHelpers.h"

namespace {

const QString PriceFields = QStringLiteral("WareCode,Address,Numb,AgioRate,ValidDate,UsefulLife,BatchNumb,ExTaxPrice");
// Besides naming the table, this marks a source as a plan: the ware check and both lookups compare
// source.table with it to choose their query.
const QString PlanTable = QStringLiteral("PlanList");
// The stock of ware w in every room that belongs to no shop.
const QString StockOutsideShops = QStringLiteral(
    "(SELECT COALESCE(SUM(n.Numb), 0) FROM TblNearCost n WHERE n.WareCode = w.WareCode "
    "AND n.StorageCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom))");

// An order names a plan of its side or the inquiry (quotation) of its side;
// a plan lends no head field, an inquiry its partner.
BillSource orderSource(bool alternate, const QString &planKind, const QString &alternateKind)
{
    // The caller has already compared the caption, so alternate means the inquiry or quotation.
    // That one is read from Indent and also copies PaymentForGoods; the plan has an empty head
    // list, which makes SourceBillHead return none.
    if (alternate)
        return BillSource { QStringLiteral("Indent"), alternateKind, PriceFields + QStringLiteral(",PaymentForGoods"),
            QStringLiteral("Unit") };
    return BillSource { PlanTable, planKind, QStringLiteral("WareCode,Address,FactNumber,Price"), QString() };
}

// A plan offers the wares whose code begins with its category (all wares
// without one); compared as a prefix, so no character of the category acts
// as a wildcard. Binds shop, kind and number.
QString inPlanCategory(const QString &wareColumn)
{
    // The category's own length sets how much of the ware code is compared: category "01" cuts
    // ware "0102" to "01" and matches, while "0201" becomes "02" and does not. A NULL or blank
    // category has length 0, so two empty texts are compared and every ware passes.
    return QStringLiteral("EXISTS (SELECT 1 FROM PlanList p WHERE p.UnitSign = ? AND p.ListType = ? AND p.ListNo = ? "
                          "AND SUBSTR(%1, 1, LENGTH(TRIM(COALESCE(p.WareType, '')))) = TRIM(COALESCE(p.WareType, '')))")
        .arg(wareColumn);
}

} // namespace

// The caption matters just for the purchase, order and sales kinds that can have two sources. It
// must equal the inquiry or quotation caption exactly; any other text falls back to the order or
// the plan.
std::optional<BillSource> BillSourceOf(const QString &kind, const QString &sourceKindCaption)
{
    // Lines taken from a borrowing or lending that is converted carry Price, without the discount
    // and ExTaxPrice fields of PriceFields.
    const QString moved = QStringLiteral("WareCode,Address,Numb,ValidDate,UsefulLife,BatchNumb,Price");
    if (kind == QLatin1String("JHD") || kind == QLatin1String("ZYJHD")) {
        const bool inquiry = sourceKindCaption == InquiryCaption;
        return BillSource { QStringLiteral("Indent"), inquiry ? QStringLiteral("XJD") : QStringLiteral("CGDD"),
            PriceFields, QStringLiteral("Unit,Clerk,MoneyType,Rate") };
    }
    if (kind == QLatin1String("CGDD"))
        return orderSource(sourceKindCaption == InquiryCaption, QStringLiteral("CGJHD"), QStringLiteral("XJD"));
    if (kind == QLatin1String("XSDD"))
        return orderSource(sourceKindCaption == QuotationCaption, QStringLiteral("XSJHD"), QStringLiteral("BJD"));
    if (kind == QLatin1String("JHTHD"))
        return BillSource { QStringLiteral("StockFade"), QStringLiteral("JHD"), PriceFields,
            QStringLiteral("Unit,StorageCode,Clerk,MoneyType,Rate") };
    if (kind == QLatin1String("JRZJHD"))
        return BillSource { QStringLiteral("BorrowLoan"), QStringLiteral("JRD"), moved, QStringLiteral("Unit,Clerk"),
            QStringLiteral("ComeStorageCode") };
    if (kind == QLatin1String("XSD")) {
        const bool quotation = sourceKindCaption == QuotationCaption;
        return BillSource { QStringLiteral("Indent"), quotation ? QStringLiteral("BJD") : QStringLiteral("XSDD"),
            PriceFields, QStringLiteral("Unit,Clerk,MoneyType,Rate") };
    }
    if (kind == QLatin1String("XSTHD"))
        return BillSource { QStringLiteral("SellFade"), QStringLiteral("XSD"), PriceFields,
            QStringLiteral("Unit,StorageCode,Clerk,MoneyType,Rate") };
    if (kind == QLatin1String("ZYXSD"))
        return BillSource { QStringLiteral("StockFade"), QStringLiteral("ZYJHD"), PriceFields,
            QStringLiteral("Clerk,MoneyType,Rate") };
    if (kind == QLatin1String("JCZXSD"))
        return BillSource { QStringLiteral("BorrowLoan"), QStringLiteral("JCD"), moved, QStringLiteral("Unit,Clerk"),
            QStringLiteral("OutStorageCode") };
    // Give-backs and come-backs take the borrowing's or lending's head and
    // lines; a distribution intake takes the requisition's lines.
    if (kind == QLatin1String("JRHCD") || kind == QLatin1String("JCHRD")) {
        // JRHCD reads a JRD and the room its goods came into; JCHRD reads a JCD and the room they
        // went out of.
        const bool giveBack = kind == QLatin1String("JRHCD");
        return BillSource { QStringLiteral("BorrowLoan"), giveBack ? QStringLiteral("JRD") : QStringLiteral("JCD"),
            QStringLiteral("WareCode,Address,Numb,BatchNumb,ValidDate,UsefulLife"), QStringLiteral("Unit,Clerk"),
            giveBack ? QStringLiteral("ComeStorageCode") : QStringLiteral("OutStorageCode") };
    }
    if (kind == QLatin1String("PHDRD"))
        return BillSource { QStringLiteral("BorrowLoan"), QStringLiteral("YHD"), QStringLiteral("WareCode,Address,Numb"),
            QString(), QStringLiteral("ComeStorageCode") };
    // Returns take the consignment's room back; settlements have none.
    if (kind == QLatin1String("WTDXTHD") || kind == QLatin1String("STDXTHD"))
        return BillSource { QStringLiteral("Trust"), kind.left(4) + QStringLiteral("D"), PriceFields,
            QStringLiteral("Unit,StorageCode,Clerk,MoneyType,Rate") };
    // Both rules reach the same consignment kind by cutting the text: "WTDXTHD" keeps "WTDX" and
    // adds "D", "WTJSD" keeps "WT" and adds "DXD", and both give "WTDXD". The ST kinds give
    // "STDXD" in the same way. A new kind fits here only if its letters follow this pattern.
    if (kind == QLatin1String("WTJSD") || kind == QLatin1String("STJSD"))
        return BillSource { QStringLiteral("Trust"), kind.left(2) + QStringLiteral("DXD"), PriceFields,
            QStringLiteral("Unit,Clerk,MoneyType,Rate") };
    return std::nullopt;
}

QString FormalBillCondition(const QString &alias)
{
    // With alias "s" the columns become s.Sign and s.RedNo, which a joined query needs when
    // another table has columns of the same name.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // The NULL tests are needed because NOT LIKE and = give no true result on NULL, so rows
    // without a sign or a reversal number would otherwise drop out.
    return QStringLiteral("(%1Sign NOT LIKE '%D%' OR %1Sign IS NULL) AND (%1RedNo = 0 OR %1RedNo IS NULL)").arg(a);
}

std::optional<platform::db::Row> SourceBillHead(
    platform::db::Connection &db, const BillSource &source, int unitSign, int number)
{
    // Plans and requisitions lend no head field; an empty column list could not form a SELECT, so
    // the query is skipped.
    if (source.headColumns.isEmpty())
        return std::nullopt;
    // A number that exists only as a draft or a reversed bill gives none, just like a missing one.
    const auto rows = QuerySelect(db, source.headColumns, source.table,
        QStringLiteral("UnitSign = ? AND ListType = ? AND ListNo = ? AND ") + FormalBillCondition()
            + QStringLiteral(" ORDER BY ANo"),
        { unitSign, source.kind, number });
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

bool WareAllowedOnLine(platform::db::Connection &db, const QString &wareCode,
    const std::optional<BillSource> &source, int unitSign, int sourceNo)
{
    // This test holds with or without a source: the ware must exist, have DetailFlag 1 and not be
    // stopped.
    if (!db.exists(QStringLiteral("SELECT 1 FROM WareFile WHERE WareCode = ? AND DetailFlag = 1 AND StopFlag = 0"),
            { wareCode }))
        return false;
    // Number 0 means no source bill was chosen, so the kind's source sets no limit yet.
    if (!source || sourceNo == 0)
        return true;
    // The ware code is bound first because its question mark stands before the three inside the
    // category condition.
    if (source->table == PlanTable)
        return db.exists(QStringLiteral("SELECT 1 FROM WareFile w WHERE w.WareCode = ? AND ") + inPlanCategory(
                             QStringLiteral("w.WareCode")),
            { wareCode, unitSign, source->kind, sourceNo });
    return db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ? AND WareCode = ?")
            .arg(source->table),
        { unitSign, source->kind, sourceNo, wareCode });
}

QString SourceStoreRoom(platform::db::Connection &db, const BillSource &source, int unitSign, int number)
{
    if (source.storeRoomColumn.isEmpty())
        return {};
    // MAX yields one row even when the bill has none, and it skips NULL, so a room entered on only
    // some rows is still found. Without any room the NULL becomes an empty text.
    return db
        .scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE UnitSign = ? AND ListType = ? AND ListNo = ?")
                    .arg(source.storeRoomColumn, source.table),
            { unitSign, source.kind, number })
        .toString()
        .trimmed();
}

LookupQuery BillWareLookup(const QString &storeRoom, int unitSign, std::optional<int> registrationNo,
    const std::optional<BillSource> &source, int sourceNo, const WareLookupOptions &options)
{
    // A ware without a row in TblNearCost for the room has no n.Numb after the LEFT JOIN, so it is
    // shown as 0.
    const QString stock = options.stockOutsideShops ? StockOutsideShops : QStringLiteral("COALESCE(n.Numb, 0)");
    // The room is tested in the join and not in WHERE, which keeps wares that have no stock there.
    // It is bound first, and also when stockOutsideShops replaces the shown quantity, because the
    // join still holds its question mark.
    LookupQuery query { QStringLiteral("SELECT * FROM (SELECT w.DetailFlag AS DetailFlag, w.WareCode AS WareCode, "
                                       "w.WareName AS WareName, w.Unit AS Unit, %1 AS Numb, "
                                       "w.BuyPrice AS BuyPrice, w.Standard AS Standard, w.Type AS Type, "
                                       "w.Home AS Home, w.ToSpell AS ToSpell FROM WareFile w "
                                       "LEFT JOIN TblNearCost n ON n.WareCode = w.WareCode AND n.StorageCode = ? "
                                       "WHERE w.StopFlag = 0) AS W WHERE 1 = 1")
                            .arg(stock),
        { storeRoom.trimmed() } };
    // A registration takes precedence: when one is given, the source bill adds no condition at
    // all.
    if (registrationNo) {
        query.statement += QStringLiteral(" AND WareCode IN (SELECT WareCode FROM BorrowLoan WHERE ListType = ? "
                                          "AND ListNo = ? AND UnitSign = ?)");
        // The order here is kind, number, shop, unlike the shop, kind, number of the branches
        // below. registrationShop lets the registration belong to another shop than the working
        // one.
        query.params << options.registrationKind << *registrationNo << options.registrationShop.value_or(unitSign);
    } else if (source && sourceNo != 0 && source->table == PlanTable) {
        // The column needs its W prefix: PlanList has a WareCode of its own, and inside the
        // subquery a bare name would mean that one.
        query.statement += QStringLiteral(" AND ") + inPlanCategory(QStringLiteral("W.WareCode"));
        query.params << unitSign << source->kind << sourceNo;
    } else if (source && sourceNo != 0) {
        query.statement += QStringLiteral(" AND WareCode IN (SELECT WareCode FROM %1 WHERE UnitSign = ? "
                                          "AND ListType = ? AND ListNo = ?)")
                               .arg(source->table);
        query.params << unitSign << source->kind << sourceNo;
    }
    return query;
}

namespace {

LookupQuery planSourceLookup(const BillSource &source, int unitSign)
{
    // DISTINCT folds the rows of a plan into one entry. The LEFT JOINs keep a plan whose category
    // or planner has no record; its name is then NULL. The outer SELECT lets added conditions use
    // the shown names instead of the stored codes.
    return { QStringLiteral("SELECT ListNo, WareType, PlanClerk FROM (SELECT DISTINCT s.ListNo AS ListNo, "
                            "w.WareName AS WareType, p.PersonnelName AS PlanClerk FROM PlanList s "
                            "LEFT JOIN WareFile w ON w.WareCode = s.WareType "
                            "LEFT JOIN PersonnelFile p ON p.PersonnelCode = s.PlanClerk "
                            "WHERE s.UnitSign = ? AND s.ListType = ? AND %1) AS Src WHERE 1 = 1")
                 .arg(FormalBillCondition(QStringLiteral("s"))),
        { unitSign, source.kind } };
}

} // namespace

LookupQuery SourceBillLookup(const BillSource &source, int unitSign, const QString &partner)
{
    if (source.table == PlanTable)
        return planSourceLookup(source, unitSign);
    // A requisition names the room that asks instead of a partner.
    const bool requisition = source.kind == QLatin1String("YHD");
    // Both variants name their column Unit, so the outer SELECT and whatever extends it work the
    // same for a partner and for a room.
    const QString named = requisition
        ? QStringLiteral("c.StoreRoomName AS Unit, p.PersonnelName AS Clerk FROM %1 s "
                         "LEFT JOIN StoreRoomFile c ON c.StoreRoomCode = s.ComeStorageCode ")
        : QStringLiteral("c.CorpName AS Unit, p.PersonnelName AS Clerk FROM %1 s "
                         "LEFT JOIN CorpFile c ON c.CorpCode = s.Unit ");
    // The parentheses matter: %1 sits in the named part and %2 in the last one, so the text must
    // be joined before arg fills both.
    LookupQuery query { (QStringLiteral("SELECT ListNo, Unit, Clerk FROM (SELECT DISTINCT s.ListNo AS ListNo, ") + named
                            + QStringLiteral("LEFT JOIN PersonnelFile p ON p.PersonnelCode = s.Clerk "
                                             "WHERE s.UnitSign = ? AND s.ListType = ? AND %2"))
                            .arg(source.table, FormalBillCondition(QStringLiteral("s"))),
        { unitSign, source.kind } };
    const QString code = partner.trimmed();
    // The partner is tested inside the inner SELECT, where s.Unit is still the stored code;
    // outside, Unit is the name. It must therefore be added before the closing bracket, and its
    // value comes after shop and kind.
    if (!code.isEmpty()) {
        query.statement += QStringLiteral(" AND s.Unit = ?");
        query.params << code;
    }
    query.statement += QStringLiteral(") AS Src WHERE 1 = 1");
    return query;
}

LookupQuery PlanWareLookup(const QString &category)
{
    const QString prefix = category.trimmed();
    // Unlike BillWareLookup, this leaves out wares whose DetailFlag is not 1, which
    // WareAllowedOnLine would refuse as well. A category "01 " is trimmed and bound as 2 and "01",
    // its length first.
    LookupQuery query { QStringLiteral("SELECT * FROM (SELECT w.DetailFlag AS DetailFlag, w.WareCode AS WareCode, "
                                       "w.WareName AS WareName, w.Unit AS Unit, w.Standard AS Standard, w.Type AS Type, "
                                       "w.Home AS Home, w.BuyPrice AS BuyPrice, w.ToSpell AS ToSpell, "
                                       "%1 AS Numb FROM WareFile w WHERE w.StopFlag = 0 AND w.DetailFlag = 1%2) "
                                       "AS W WHERE 1 = 1")
                            .arg(StockOutsideShops,
                                prefix.isEmpty() ? QString() : QStringLiteral(" AND SUBSTR(w.WareCode, 1, ?) = ?")),
        {} };
    // No category: every ware (a missing one must not become a NULL that
    // matches nothing).
    if (!prefix.isEmpty())
        query.params = { int(prefix.size()), prefix };
    return query;
}
