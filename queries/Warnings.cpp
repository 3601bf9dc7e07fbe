/*
 * Computes the rows, flags and limits behind the three warning lists, mostly in SQL. The expiry
 * and cash results belong to one computer and are deleted and rebuilt on each run, whereas the
 * stock-limit rows are shared, kept and only topped up. Limits that the user enters go both to the
 * list's own table and to the ware or subject master table. The functions that fill rows or set
 * limits group their writes in one transaction and commit at the end.
 */
#include "queries/Warnings.h"

#include "core/BillKinds.h"
#include "core/StockChoice.h"

#include <QStringList>

using platform::Currency;
using platform::db::Connection;

namespace {

// The argument is an SQL expression such as B.WareCode, not a code value, and is pasted into the
// subquery. MIN keeps the result to one value if the code occurs more than once; with no match the
// name is NULL.
QString wareName(const QString &code)
{
    return QStringLiteral("(SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = %1)").arg(code);
}

QString roomName(const QString &code)
{
    return QStringLiteral("COALESCE((SELECT MIN(r.StoreRoomName) FROM StoreRoomFile r WHERE r.StoreRoomCode = %1), '')")
        .arg(code);
}

// The movements of the money bills: per bill the header amount MoneySum
// through its payment way, or per line through the line's own subject.
struct MoneyBranch
{
    const char *table;
    // Pasted as it stands into an IN list, so the quotes and commas are part of the text.
    const char *kinds;
    // True puts the amount in InMoney and 0 in OutMoney, false the reverse.
    bool in;
    enum Source { HeaderThroughWay, LinesThroughWay, LinesBySubject } source;
};

// 'TXCKZZD' stands here twice on purpose: its line amounts go into the lines' subjects, and its
// header amount goes out of the subject of its payment way. Dropping either entry would count only
// one side.
const MoneyBranch MoneyBranches[] = {
    { "SellFade", "'XSD', 'ZYXSD', 'JCZXSD'", true, MoneyBranch::HeaderThroughWay },
    { "Trust", "'WTJSD', 'STJSD'", true, MoneyBranch::HeaderThroughWay },
    { "StockFade", "'JHTHD'", true, MoneyBranch::HeaderThroughWay },
    { "IncomeCost", "'QTSRD', 'ZJZJD'", true, MoneyBranch::HeaderThroughWay },
    { "Getpayment", "'SKD', 'YSD'", true, MoneyBranch::LinesThroughWay },
    { "IncomeCost", "'TXCKZZD'", true, MoneyBranch::LinesBySubject },
    { "SellFade", "'XSTHD'", false, MoneyBranch::HeaderThroughWay },
    { "StockFade", "'JHD', 'ZYJHD', 'JRZJHD'", false, MoneyBranch::HeaderThroughWay },
    { "IncomeCost", "'YBFYD', 'XJFYD', 'ZJJSD', 'TXCKZZD'", false, MoneyBranch::HeaderThroughWay },
    { "Getpayment", "'FKD', 'YFD'", false, MoneyBranch::LinesThroughWay },
    { "IncomeCost", "'DTFYFSD'", false, MoneyBranch::LinesBySubject },
};

// Builds the SELECT for one entry of MoneyBranches. Its columns must keep the order of the INSERT
// in CashBankWarnExec, and its one placeholder is the computer name.
QString moneyBranch(const MoneyBranch &b)
{
    // Translates a payment way into its subject code; a way without a match ends as '' through the
    // outer COALESCE.
    const QString way = QStringLiteral("(SELECT MIN(i.SubjectCode) FROM InOutFile i WHERE i.InOutType = 'InOutMode' "
                                       "AND i.InOutCode = %1)");
    QString subject;
    QString amount;
    QString group;
    switch (b.source) {
    case MoneyBranch::HeaderThroughWay:
        subject = way.arg(QStringLiteral("B.InOutCode"));
        // The header amount repeats on each line of a bill, so the bill is grouped and the amount
        // taken once. Three lines that each carry 500 count as 500, not 1500.
        amount = QStringLiteral("MAX(COALESCE(MoneySum, 0))");
        group = QStringLiteral(" GROUP BY COALESCE(UnitSign, 0), ListType, ListNo, InOutCode");
        break;
    case MoneyBranch::LinesThroughWay:
        subject = way.arg(QStringLiteral("B.InOutMode"));
        amount = QStringLiteral("COALESCE(PaymentAndTax, 0)");
        break;
    case MoneyBranch::LinesBySubject:
        subject = QStringLiteral("Subject");
        amount = QStringLiteral("COALESCE(PaymentAndTax, 0)");
        break;
    }
    // A grouped query needs an aggregate for the date, which is not among the grouping columns;
    // the line queries take it directly.
    const bool grouped = !group.isEmpty();
    // The bill's own columns are qualified inside the payment-way lookup,
    // which has columns of the same names.
    return QStringLiteral("SELECT ?, COALESCE(%1, ''), COALESCE(UnitSign, 0), ListType, ListNo, %2, %3, %4 FROM %5 B "
                          "WHERE Lsbz = 1 AND %6 AND ListType IN (%7)%8")
        .arg(subject, grouped ? QStringLiteral("MIN(HappenDate)") : QStringLiteral("HappenDate"),
            b.in ? amount : QStringLiteral("0"), b.in ? QStringLiteral("0") : amount, QLatin1String(b.table),
            FormalBillsFilter, QLatin1String(b.kinds), group);
}

} // namespace

// Compares the first ten characters as text, which is right only when both dates are written
// year-month-day with leading zeros. The expiry day itself counts: "2024-05-01" is reached at
// "2024-05-01 08:30". An empty date is never reached.
bool ExpiryReached(const QString &validDate, const QString &referenceDate)
{
    return !validDate.isEmpty() && validDate.left(10) <= referenceDate.left(10);
}

void ValidWarnExec(Connection &db, const QString &computer, const QString &referenceDate)
{
    const auto batches = db.select(QStringLiteral("SELECT WareCode, ") + wareName(QStringLiteral("B.WareCode"))
        + QStringLiteral(", StorageCode, ") + roomName(QStringLiteral("B.StorageCode"))
        + QStringLiteral(", BatchNo, Numb, ProductDate, UsefulLife FROM StorageBatchTbl B WHERE Numb > 0 "
                         "ORDER BY WareCode, StorageCode, BatchNo, ProductDate"));
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM ValidWarn WHERE ComputerName = ?"), { computer });
    for (const auto &row : batches) {
        const double life = row.value(7).toDouble();
        const QString product = row.value(6).toString().trimmed();
        // A batch without a production date or a positive life gets no expiry date. It is still
        // listed, but ExpiryReached leaves it unflagged.
        const QString valid = life > 0 && !product.isEmpty() ? BatchLossDate(product, life) : QStringLiteral("");
        db.exec(QStringLiteral("INSERT INTO ValidWarn (ComputerName, WareCode, WareName, StoreRoomCode, StoreRoomName, "
                               "BatchNo, LeftNumb, ValidDate, ValidWarn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { computer, row.value(0), row.value(1), row.value(2), row.value(3), row.value(4), row.value(5).toDouble(),
                valid, ExpiryReached(valid, referenceDate) ? 1 : 0 });
    }
    transaction.commit();
}

// Adds a row with limits of 0 for each ware and room not yet in MaxMinWarn, so existing rows keep
// the limits set earlier. The quantities are refreshed next and the flags last, since they depend
// on them.
void FillStockLimitRows(Connection &db)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO MaxMinWarn (WareCode, WareName, StoreRoomCode, StoreRoomName, LeftNumb, "
                           "MaxNumber, MinNumber, MaxWarn, MinWarn) SELECT N.WareCode, ")
        + wareName(QStringLiteral("N.WareCode")) + QStringLiteral(", N.StorageCode, ")
        + roomName(QStringLiteral("N.StorageCode"))
        + QStringLiteral(", N.Numb, 0, 0, 0, 0 FROM TblNearCost N WHERE N.StorageCode IS NOT NULL "
                         "AND N.StorageCode <> '' AND NOT EXISTS (SELECT 1 FROM MaxMinWarn M "
                         "WHERE M.WareCode = N.WareCode AND M.StoreRoomCode = N.StorageCode)"));
    // A pair that is no longer in TblNearCost keeps its row and limits, with a quantity of 0.
    db.exec(QStringLiteral("UPDATE MaxMinWarn SET LeftNumb = COALESCE((SELECT N.Numb FROM TblNearCost N "
                           "WHERE N.WareCode = MaxMinWarn.WareCode AND N.StorageCode = MaxMinWarn.StoreRoomCode), 0)"));
    SetStockLimitFlags(db);
    transaction.commit();
}

// Recomputes the whole table; callers run it inside their own transaction. Two limits of 0 mean no
// limits, and a quantity equal to a limit is not flagged. With limits 100 and 10, a quantity of 5
// sets MinWarn, 120 sets MaxWarn, and 10 or 100 sets neither.
void SetStockLimitFlags(Connection &db)
{
    db.exec(QStringLiteral(
        "UPDATE MaxMinWarn SET "
        "MaxWarn = CASE WHEN MaxNumber = 0 AND MinNumber = 0 THEN 0 WHEN LeftNumb > MaxNumber THEN 1 ELSE 0 END, "
        "MinWarn = CASE WHEN MaxNumber = 0 AND MinNumber = 0 THEN 0 WHEN LeftNumb < MinNumber THEN 1 ELSE 0 END"));
}

// Gives all chosen rows the same limits, then sums each affected ware's limits over all its rooms,
// not just the chosen ones. Upper limits of 100 and 50 in two rooms give the ware 150.
void SetStockLimits(Connection &db, const QList<int> &selectIds, double upper, double lower)
{
    // Without ids the IN list would be empty, which is not valid in standard SQL.
    if (selectIds.isEmpty())
        return;
    QStringList marks;
    QVariantList ids;
    for (int id : selectIds) {
        marks << QStringLiteral("?");
        ids << id;
    }
    // Ids 4 and 7 give "SelectID IN (?,?)". In the first update their values follow the two
    // limits, in the order of the placeholders.
    const QString chosen = QStringLiteral("SelectID IN (%1)").arg(marks.join(QLatin1Char(',')));
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE MaxMinWarn SET MaxNumber = ?, MinNumber = ? WHERE ") + chosen,
        QVariantList { upper, lower } + ids);
    SetStockLimitFlags(db);
    // A ware's limits are those of all its rooms together.
    db.exec(QStringLiteral("UPDATE WareFile SET MaxMinAlert = 1, "
                           "MaxNumber = (SELECT SUM(M.MaxNumber) FROM MaxMinWarn M WHERE M.WareCode = WareFile.WareCode), "
                           "MinNumber = (SELECT SUM(M.MinNumber) FROM MaxMinWarn M WHERE M.WareCode = WareFile.WareCode) "
                           "WHERE WareCode IN (SELECT WareCode FROM MaxMinWarn WHERE ")
            + chosen + QStringLiteral(")"),
        ids);
    transaction.commit();
}

// Collects the movements first, because the balances are summed from them, and sets the flags
// last, from the balances.
void CashBankWarnExec(Connection &db, const QString &computer)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM TblInOutMoneyFz WHERE ComputerName = ?"), { computer });
    db.exec(QStringLiteral("DELETE FROM CashBankWarn WHERE ComputerName = ?"), { computer });
    for (const MoneyBranch &branch : MoneyBranches)
        db.exec(QStringLiteral("INSERT INTO TblInOutMoneyFz (ComputerName, SubjectCode, UnitSign, ListType, ListNo, "
                               "HappenDate, InMoney, OutMoney) ")
                + moneyBranch(branch),
            { computer });
    // The balance is the opening amount plus receipts minus payments: 1000 + 500 - 200 = 1300.
    // Each COALESCE turns a missing part into 0; without it, an account with no opening amount or
    // no movements would get a NULL balance. The computer name is bound twice, once as a column
    // and once to pick the movements.
    db.exec(QStringLiteral(
                "INSERT INTO CashBankWarn (ComputerName, SubjectCode, SubjectName, MoneySum, MaxMoney, MinMoney, "
                "MaxWarn, MinWarn) SELECT ?, S.SubjectCode, S.SubjectName, "
                "COALESCE((SELECT SUM(COALESCE(I.Qian, 0)) FROM Initializtion I WHERE I.Type = 'CashBank' "
                "AND I.Code = S.SubjectCode), 0) + COALESCE((SELECT SUM(F.InMoney - F.OutMoney) FROM TblInOutMoneyFz F "
                "WHERE F.ComputerName = ? AND F.SubjectCode = S.SubjectCode), 0), S.MaxMoney, S.MinMoney, 0, 0 "
                "FROM SubjectFile S WHERE S.Kind IN ('A', 'B') AND S.DetailFlag = 1 AND S.StopFlag = 0"),
        { computer, computer });
    db.exec(QStringLiteral(
                "UPDATE CashBankWarn SET "
                "MaxWarn = CASE WHEN MaxMoney = 0 AND MinMoney = 0 THEN 0 WHEN MoneySum > MaxMoney THEN 1 ELSE 0 END, "
                "MinWarn = CASE WHEN MaxMoney = 0 AND MinMoney = 0 THEN 0 WHEN MoneySum < MinMoney THEN 1 ELSE 0 END "
                "WHERE ComputerName = ?"),
        { computer });
    transaction.commit();
}

// Stores the limits in SubjectFile, where the next CashBankWarnExec reads them, and in this
// computer's result row, so the list is right without a rebuild.
void SetCashBankLimits(Connection &db, const QString &computer, const QString &subjectCode, Currency upper,
    Currency lower)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE SubjectFile SET MaxMoney = ?, MinMoney = ? WHERE SubjectCode = ?"),
        { upper.toVariant(), lower.toVariant(), subjectCode });
    // Limits of 0 and 0 flag nothing.
    const bool limited = upper != Currency() || lower != Currency();
    // When both limits are 0, NULL is bound in the two comparisons. A comparison with NULL is not
    // true, so both flags become 0.
    db.exec(QStringLiteral("UPDATE CashBankWarn SET MaxMoney = ?, MinMoney = ?, "
                           "MaxWarn = CASE WHEN MoneySum > ? THEN 1 ELSE 0 END, "
                           "MinWarn = CASE WHEN MoneySum < ? THEN 1 ELSE 0 END "
                           "WHERE ComputerName = ? AND SubjectCode = ?"),
        { upper.toVariant(), lower.toVariant(), limited ? upper.toVariant() : QVariant(),
            limited ? lower.toVariant() : QVariant(), computer, subjectCode });
    transaction.commit();
}
