/*
 * Reads sales-return bills from SellFade for the notice that answers them. ReturnBillPickList
 * finds a bill; its number and shop then go to the other functions, which check it, read its
 * party, total a ware or narrow the ware list.
 */
#include "gsp/ReturnBillLink.h"

#include "platform/db/Connection.h"

namespace {

// Shared tail of the bill queries: the number is bound first, then the shop. Callers put a select
// list in front and may append further conditions.
const QString BillRows = QStringLiteral("FROM SellFade WHERE ListType = 'XSTHD' AND ListNo = ? AND UnitSign = ?");

} // namespace

GspPickList ReturnBillPickList()
{
    GspPickList list;
    list.caption = QStringLiteral("查询");
    // Distinct folds the bill's lines into one row. The outer select makes UnitName usable as a
    // column in conditions, and "1=1" leaves the WHERE clause open for them.
    list.sql = QStringLiteral(
        "Select * From (Select Distinct ListNo, Unit, UnitSign, (Select FullName From EnterpriseShop Where "
        "EnterpriseID = SellFade.UnitSign) As UnitName From SellFade Where ListType = 'XSTHD') B Where 1=1 ");
    list.fields = { QStringLiteral("ListNo"), QStringLiteral("Unit"), QStringLiteral("UnitName") };
    list.captions = { QStringLiteral("退货单编号"), QStringLiteral("要求退货单位"), QStringLiteral("总分店名称") };
    // UnitSign is returned though not shown, because the number alone does not identify a bill.
    list.assign = QStringLiteral("ListNo,Unit,UnitSign");
    return list;
}

bool ReturnBillExists(platform::db::Connection &db, int number, int shop)
{
    return db.exists(QStringLiteral("SELECT 1 ") + BillRows, { number, shop });
}

ReturnBillParty ReadReturnBill(platform::db::Connection &db, int number, int shop)
{
    // The lowest ANo decides which line speaks for the bill. A code without a master record gives
    // NULL, which becomes an empty name.
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT Unit, (SELECT CorpName FROM CorpFile WHERE CorpCode = SellFade.Unit), Clerk, "
                       "(SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = SellFade.Clerk) ")
            + BillRows + QStringLiteral(" ORDER BY ANo LIMIT 1"),
        { number, shop });
    if (rows.empty())
        return {};
    const QSqlRecord &row = rows.front();
    return { row.value(0).toString().trimmed(), row.value(1).toString().trimmed(), row.value(2).toString().trimmed(),
        row.value(3).toString().trimmed() };
}

double ReturnBillWareTotal(platform::db::Connection &db, int number, int shop, const QString &ware)
{
    // Lines of 3 and 2 give 5. A ware that is not on the bill sums to NULL, which reads as 0.
    return db
        .scalar(QStringLiteral("SELECT SUM(Numb) ") + BillRows + QStringLiteral(" AND WareCode = ?"),
            { number, shop, ware })
        .toDouble();
}

CodeLookup ReturnBillWareLookup(int number, int shop)
{
    CodeLookup lookup;
    lookup.caption = QStringLiteral("货品编码表");
    lookup.codeField = QStringLiteral("WareCode");
    lookup.fields = { QStringLiteral("WareCode"), QStringLiteral("WareName"), QStringLiteral("Unit") };
    lookup.captions = { QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("货品单位") };
    // The bill's lines give the wares, the ware table their names and units.
    lookup.baseSql = QStringLiteral(
        "Select * From (Select Distinct S.WareCode, W.WareName, W.Unit From SellFade S Left Join WareFile W On "
        "W.WareCode = S.WareCode Where S.ListType = 'XSTHD' And S.ListNo = ? And S.UnitSign = ?) B Where 1=1 ");
    lookup.baseParams = { number, shop };
    // The select has no category column, so no marker field may be named.
    lookup.flagField.clear();
    return lookup;
}
