/*
 * Builds the statement behind the registration disposal lists, along with its date filter, its
 * sort order and its branch tree. RegistrationList joins texts and values piece by piece and
 * leaves running them to the caller; DateRangeCondition and NextOrderClause supply parts that fit
 * into it.
 */
#include "bills/RegistrationList.h"

#include "bills/BillSources.h"

RegistrationListStatement RegistrationList(
    int mode, int workingShop, std::optional<int> branch, const SqlCondition &conditions, const QString &orderClause)
{
    // Every line repeats its bill's head: one row per bill.
    RegistrationListStatement list {
        QStringLiteral("SELECT * FROM (SELECT DISTINCT HappenDate, ListType, ListNo, Docket, "
                       "(SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = BorrowLoan.Clerk) AS Clerk, "
                       "Checker, Lister, Sign, RedNo, UnitSign, "
                       "(SELECT FullName FROM EnterpriseShop e WHERE e.EnterpriseID = BorrowLoan.UnitSign) AS UnitName "
                       "FROM BorrowLoan WHERE ")
            + FormalBillCondition() + QStringLiteral(" AND ListType = ?"),
        {}
    };
    // Values must be added in the order of the question marks: list type, then shop, then those of
    // conditions.
    if (mode == RegistrationsOutOfStock) {
        list.values << QStringLiteral("QHDJD");
        list.sql += QStringLiteral(" AND UnitSign = ?");
        list.values << workingShop;
    } else {
        list.values << QStringLiteral("YHD");
        if (branch) {
            list.sql += QStringLiteral(" AND UnitSign = ?");
            list.values << *branch;
        }
    }
    // The conditions stand inside the subquery and see the columns of BorrowLoan, while the order
    // clause stands outside and sees those of R: filtering by Clerk compares the code, sorting by
    // it uses the name.
    list.sql += conditions.text + QStringLiteral(") AS R ") + orderClause;
    list.values += conditions.values;
    return list;
}

SqlCondition DateRangeCondition(const QString &from, const QString &to)
{
    SqlCondition condition;
    // Cutting HappenDate to ten characters drops the time, so "2024-03-31 18:20" still falls
    // within a range ending "2024-03-31".
    condition.add(QStringLiteral("SUBSTR(HappenDate, 1, 10) BETWEEN ? AND ?"), { from.trimmed(), to.trimmed() });
    return condition;
}

QString NextOrderClause(const QString &current, const QString &field)
{
    const QString ascending = QStringLiteral(" order by ") + field;
    // The comparison is exact: repeated clicks on one title alternate between ascending and
    // descending, and a clause spelled differently, such as " Order by", starts again with
    // ascending.
    return current == ascending ? ascending + QStringLiteral(" desc") : ascending;
}

std::vector<std::pair<int, QString>> BranchShops(platform::db::Connection &db)
{
    std::vector<std::pair<int, QString>> shops;
    const auto rows
        = db.select(QStringLiteral("SELECT EnterpriseID, FullName FROM EnterpriseShop WHERE EnterpriseID <> 0 "
                                   "AND DeleteFlag = 0 ORDER BY EnterpriseID"));
    for (const auto &row : rows)
        shops.emplace_back(row.value(0).toInt(), row.value(1).toString().trimmed());
    return shops;
}
