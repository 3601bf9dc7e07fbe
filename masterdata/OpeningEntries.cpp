/*
 * Describes the opening-balance categories as data and builds the list, sort and delete statements
 * from that data. A category's field list sets the SELECT columns and their positions, while its
 * ware and partner flags choose the joins and the key that a delete matches. The table is built
 * once and handed out by reference, so callers pass the same category objects back into the
 * statement functions. Rows of all categories share the table Initializtion and are told apart by
 * Type.
 */
#include "masterdata/OpeningEntries.h"

#include "core/AccountSettings.h"
#include "core/LoginState.h"

namespace masterdata {

namespace {

// An empty partner title selects the stock layout of six columns; any other text becomes the
// heading of an additional CorpName column. In the initializers the fourth value is the quantity
// flag and the fifth the amount flag, so "80, true" marks a quantity and "80, false, true" an
// amount.
QList<OpeningColumn> wareColumns(const QString &partnerTitle)
{
    if (partnerTitle.isEmpty())
        return {{QStringLiteral("StoreRoomName"), QStringLiteral("存货仓库"), 100},
                {QStringLiteral("Code"), QStringLiteral("货品编码"), 80},
                {QStringLiteral("WareName"), QStringLiteral("货品名称"), 130},
                {QStringLiteral("Price"), QStringLiteral("成本均价"), 80, false, true},
                {QStringLiteral("Num"), QStringLiteral("期初数量"), 80, true},
                {QStringLiteral("Qian"), QStringLiteral("期初总价"), 80, false, true}};
    return {{QStringLiteral("StoreRoomName"), QStringLiteral("存货仓库"), 100},
            {QStringLiteral("Code"), QStringLiteral("货品编码"), 100},
            {QStringLiteral("WareName"), QStringLiteral("货品名称"), 140},
            {QStringLiteral("CorpName"), partnerTitle, 140},
            {QStringLiteral("Price"), QStringLiteral("成本单价"), 80, false, true},
            {QStringLiteral("Num"), QStringLiteral("数量"), 80, true},
            {QStringLiteral("Qian"), QStringLiteral("总金额"), 80, false, true}};
}

QList<OpeningColumn> subjectColumns()
{
    return {{QStringLiteral("Code"), QStringLiteral("科目编码"), 113},
            {QStringLiteral("SubjectName"), QStringLiteral("科目名称"), 200},
            {QStringLiteral("Qian"), QStringLiteral("期初金额"), 160, false, true}};
}

// Builds a ware category whose key includes a partner. StoreRoomCode and CorpCode are selected but
// have no titled column: they carry the rest of the key that the visible names cannot supply. The
// two closing true values are ware and partner.
OpeningCategory partnerWare(const QString &type, const QString &caption, const QString &partnerTitle)
{
    return {type,
            caption,
            {QStringLiteral("StoreRoomName"), QStringLiteral("Code"), QStringLiteral("WareName"),
             QStringLiteral("CorpName"), QStringLiteral("Price"), QStringLiteral("Num"), QStringLiteral("Qian"),
             QStringLiteral("StoreRoomCode"), QStringLiteral("CorpCode")},
            wareColumns(partnerTitle),
            QStringLiteral("TFrmInitWareInfo"),
            true,
            true};
}

// Leaves ware and partner at their default false, so the list joins SubjectFile and a delete
// matches on Code and Type alone.
OpeningCategory subject(const QString &type, const QString &caption, const QString &dialogClass)
{
    return {type,
            caption,
            {QStringLiteral("Code"), QStringLiteral("SubjectName"), QStringLiteral("Qian")},
            subjectColumns(),
            dialogClass};
}

// The table each list column is read from.
QString columnSource(const QString &field)
{
    if (field == QLatin1String("StoreRoomName"))
        return QStringLiteral("s.StoreRoomName");
    if (field == QLatin1String("WareName"))
        return QStringLiteral("w.WareName");
    if (field == QLatin1String("CorpName"))
        return QStringLiteral("c.CorpName");
    if (field == QLatin1String("SubjectName"))
        return QStringLiteral("j.SubjectName");
    // What is left belongs to Initializtion itself. The prefix is needed because a name such as
    // StoreRoomCode also occurs in a joined table and would be ambiguous without it.
    return QStringLiteral("i.") + field;
}

} // namespace

const QList<OpeningCategory> &openingCategories()
{
    // Built on the first call and constant from then on, so references and pointers to its
    // elements stay valid until the program ends. openingCategory relies on this when it returns
    // an element's address.
    static const QList<OpeningCategory> categories{
        {QStringLiteral("StorageWare"),
         QStringLiteral("库存货品"),
         {QStringLiteral("StoreRoomName"), QStringLiteral("Code"), QStringLiteral("WareName"), QStringLiteral("Price"),
          QStringLiteral("Num"), QStringLiteral("Qian"), QStringLiteral("StoreRoomCode")},
         wareColumns({}),
         QStringLiteral("TFrmInitWareInfo"),
         true,
         false},
        partnerWare(QStringLiteral("BorrowWare"), QStringLiteral("借入货品"), QStringLiteral("借入单位")),
        partnerWare(QStringLiteral("LoanWare"), QStringLiteral("借出货品"), QStringLiteral("借出单位")),
        {QStringLiteral("OughtInOut"),
         QStringLiteral("应收应付"),
         {QStringLiteral("Code"), QStringLiteral("CorpName"), QStringLiteral("Qian"), QStringLiteral("MoneyOut")},
         {{QStringLiteral("Code"), QStringLiteral("单位编码"), 100},
          {QStringLiteral("CorpName"), QStringLiteral("单位名称"), 180},
          {QStringLiteral("Qian"), QStringLiteral("应收金额"), 100, false, true},
          {QStringLiteral("MoneyOut"), QStringLiteral("应付金额"), 97, false, true}},
         QStringLiteral("TFrmInitOughtInOutInfo")},
        subject(QStringLiteral("FixedAssets"), QStringLiteral("固定资产"), QStringLiteral("TFrmInitFixedInfo")),
        subject(QStringLiteral("CostWait"), QStringLiteral("待摊费用"), QStringLiteral("TFrmInitSubjectInfo")),
        subject(QStringLiteral("CashBank"), QStringLiteral("现金银行"), QStringLiteral("TFrmInitSubjectInfo")),
    };
    return categories;
}

const OpeningCategory *openingCategory(const QString &type)
{
    // The loop variable must stay a reference: with a copy, the returned pointer would dangle once
    // the loop is left.
    for (const OpeningCategory &category : openingCategories()) {
        if (category.type == type)
            return &category;
    }
    return nullptr;
}

QString openingListSql(const OpeningCategory &category, const QString &orderText)
{
    QStringList select;
    // Each field is aliased to its own name, so result columns can be found by field name. Their
    // order is that of category.fields, which is also what a position in orderText counts: for
    // StorageWare, position 3 is WareName.
    for (const QString &field : category.fields)
        select << columnSource(field) + QStringLiteral(" AS ") + field;
    QString from = QStringLiteral(" FROM Initializtion i");
    if (category.ware) {
        // In a ware category Code is a ware code. The inner joins drop entries whose store room or
        // ware record is gone.
        from += QStringLiteral(" INNER JOIN StoreRoomFile s ON s.StoreRoomCode = i.StoreRoomCode"
                               " INNER JOIN WareFile w ON w.WareCode = i.Code");
        if (category.partner)
            from += QStringLiteral(" INNER JOIN CorpFile c ON c.CorpCode = i.CorpCode");
    } else if (category.fields.contains(QLatin1String("CorpName"))) {
        // Here the entry's own Code is the partner's code, as in OughtInOut, whereas the ware
        // categories keep the partner in CorpCode.
        from += QStringLiteral(" INNER JOIN CorpFile c ON c.CorpCode = i.Code");
    } else {
        from += QStringLiteral(" INNER JOIN SubjectFile j ON j.SubjectCode = i.Code");
    }
    // The type stays a bound value, but orderText is appended as it is and must therefore begin
    // with a space, as the text from nextOpeningOrder does.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + from + QStringLiteral(" WHERE i.Type = ?")
        + orderText;
}

// Works by comparing whole texts, so orderText must have exactly the form this function returns.
// Clicking column 2 repeatedly gives " ORDER BY 2", then " ORDER BY 2 DESC", then " ORDER BY 2"
// again; clicking column 3 in between starts with " ORDER BY 3".
QString nextOpeningOrder(const QString &orderText, int position, QString *mark)
{
    const QString ascending = QStringLiteral(" ORDER BY %1").arg(position);
    const bool descending = orderText == ascending;
    // The mark describes the new order, not the one passed in. A caller with no use for it may
    // pass null.
    if (mark)
        *mark = descending ? QStringLiteral("▼") : QStringLiteral("▲");
    return descending ? ascending + QStringLiteral(" DESC") : ascending;
}

void deleteOpeningEntry(platform::db::Connection &db, const OpeningCategory &category, const OpeningKey &key)
{
    // Both deletes of a ware entry belong to one transaction, so the entry and its parcels go
    // together.
    platform::db::Transaction transaction(db);
    if (!category.ware) {
        db.exec(QStringLiteral("DELETE FROM Initializtion WHERE Code = ? AND Type = ?"),
                {codeText(key.code), category.type});
    } else {
        // A stock entry's partner code is empty, so one condition fits all three.
        const QVariantList params{codeText(key.code), category.type, codeText(key.storeRoomCode),
                                  codeText(category.partner ? key.corpCode : QString())};
        db.exec(QStringLiteral("DELETE FROM Initializtion WHERE Code = ? AND Type = ? AND StoreRoomCode = ? "
                               "AND CorpCode = ?"),
                params);
        // Takes the same parameters as the statement before it, so the conditions must keep the
        // same order: code, type, store room, partner. Only the name of the code column differs,
        // WareCode instead of Code.
        db.exec(QStringLiteral("DELETE FROM InitWareBatch WHERE WareCode = ? AND Type = ? AND StoreRoomCode = ? "
                               "AND CorpCode = ?"),
                params);
    }
    transaction.commit();
}

// Either condition is enough: an activated system, or a unit sign other than 0.
bool OpeningReadOnly()
{
    return SystemActivated || CurrentUnitSign != 0;
}

} // namespace masterdata
