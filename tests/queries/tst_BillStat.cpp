/*
 * Runs the statistics statements against a real database and compares sums, prices, column names
 * and totals with figures worked out by hand. Lines are inserted straight into the bill tables by
 * addLine, which picks table and columns from the type's family. A BillStatRequest then goes both
 * to BillStatSelect, for the rows, and to ReadBillStatTotals, for the totals, so the two can be
 * checked against each other. The broad test walks types 0 to 55 in home and foreign form; the
 * others look at rates, group conditions, zero quantities, drafts and titles.
 */
#include "queries/BillStat.h"

#include "core/BillFindKinds.h"
#include "core/BillKinds.h"
#include "tests/fixtures/TestDatabase.h"

#include <QSqlRecord>

#include <cmath>

namespace {

using platform::db::Connection;

class BillStatTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) VALUES "
                                 "('A01', '阿莫西林胶囊', 1, '0'), ('A02', '维C片', 1, '0')"));
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName) VALUES ('C1', '华北医药公司')"));
        // The rate 7 differs from every rate used on the lines. A foreign sum that took it from
        // here would give 5 × 7 = 35 where 15 is expected.
        db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7)"));
        // One code, C1, exists as payment mode, cost and income, so addLine can book a money bill
        // of whichever family under it.
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName) VALUES "
                                 "('InOutMode', 'C1', '现金'), ('Cost', 'C1', '运费'), ('Income', 'C1', '房租')"));
    }

    // One line of a bill of the type; money bills book it under code C1.
    void addLine(int type, int listNo, const char *ware, const char *sign, int lsbz, double numb, double amount,
                 const char *money, double rate)
    {
        const QString kind = StatKindLiteral(type);
        // The type leads to its kind and the kind to its table. The result is dereferenced
        // unchecked, so the type must have a bill table.
        const QString table = *BillTableNamed(TableOfKind(kind));
        const StatFamily family = StatFamilyOf(type);
        // Columns and values grow side by side in the branches below. Each added column needs its
        // value at the same position, or the INSERT would fill the wrong fields.
        QString columns = QStringLiteral("ListType, ListNo, UnitSign, Sign, Lsbz, HappenDate, PaymentAndTax");
        QVariantList values{kind, listNo, 0, QString::fromLatin1(sign), lsbz, QStringLiteral("2024-03-05"), amount};
        // Money bills have no ware or quantity, so those two arguments are dropped. Receipts and
        // payments are booked by InOutMode, the other money families by Subject.
        if (IsMoneyFamily(family)) {
            columns += family == StatFamily::ReceiptPayment ? QStringLiteral(", InOutMode") : QStringLiteral(", Subject");
            values << QStringLiteral("C1");
        } else {
            columns += QStringLiteral(", WareCode");
            values << QString::fromLatin1(ware);
            // Plans keep their quantity in FactNumber instead of Numb.
            columns += family == StatFamily::Plans ? QStringLiteral(", FactNumber") : QStringLiteral(", Numb");
            values << numb;
        }
        if (family == StatFamily::Lending) {
            columns += QStringLiteral(", Unit");
            values << QStringLiteral("C1");
        }
        // Plan lines get no currency or rate, so the money and rate arguments have no effect for
        // them.
        if (family != StatFamily::Plans) {
            columns += QStringLiteral(", MoneyType, Rate");
            values << QString::fromLatin1(money) << rate;
        }
        // Where the goods amount is written, it equals the taxed amount. The expected sums
        // therefore hold whichever of the two a type's statement adds up.
        if (table != QLatin1String("PlanList") && table != QLatin1String("BorrowLoan") && !IsMoneyFamily(family)) {
            columns += QStringLiteral(", PaymentForGoods");
            values << amount;
        }
        // One placeholder is made per value, so the counts agree however many columns the family
        // added. Table and column names are put in as text because placeholders can bind values
        // but not names.
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(QLatin1Char(','))),
                  values);
    }

    // Bill 1 in the home currency, bill 2 in dollars, a draft and an unsaved line.
    void addBillsOfEveryType()
    {
        // The formal lines give quantity 2 + 1 = 3 and amount 10 + 5 = 15. The draft and the
        // unsaved line carry 9 and 90 on another ware, so one slipping in would show both as a far
        // larger total and as a second ware.
        for (int type = 0; type < 56; ++type) {
            addLine(type, 1, "A01", "", 1, 2, 10, "benweibi", 1);
            addLine(type, 2, "A01", "", 1, 1, 5, "USD", 3);
            addLine(type, 3, "A02", "D", 1, 9, 90, "benweibi", 1);
            addLine(type, 4, "A02", "", 0, 9, 90, "benweibi", 1);
        }
        // Opening quantities of borrowed and lent goods. They reach the lending statistics without
        // being on a bill, 4 for type 21 and 6 for type 22.
        db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Num) VALUES "
                                 "('BorrowWare', 'A01', '01', 'C1', 4), ('LoanWare', 'A01', '01', 'C1', 6)"));
    }
};

struct Expected
{
    int rows;
    double quantity; // of the one row
    double amount;
};

// Tells the tests where an amount and a price can be expected; these two families show quantities
// alone.
bool hasAmount(StatFamily family)
{
    return family != StatFamily::StockQuantity && family != StatFamily::Lending;
}

bool hasQuantity(StatFamily family)
{
    return !IsMoneyFamily(family);
}

TEST_P(BillStatTest, EveryTypeTotalsItsFormalLinesHomeAndForeignWithAndWithoutCriteria)
{
    addBillsOfEveryType();
    for (int type = 0; type < 56; ++type) {
        const StatFamily family = StatFamilyOf(type);
        // A type without a foreign form must return its home result even when foreign is
        // requested, so the flag alone does not decide what is expected.
        const bool foreignForm = HasForeignForm(family);
        const double opening = type == 21 ? 4 : type == 22 ? 6 : 0;
        for (const bool foreign : {false, true}) {
            for (const bool criteria : {false, true}) {
                SCOPED_TRACE(testing::Message() << "type " << type << (foreign ? " foreign" : " home")
                                                << (criteria ? " bill 1" : ""));
                BillStatRequest request;
                request.statType = type;
                request.foreign = foreign;
                if (criteria)
                    request.where.add(QStringLiteral("ListNo = ?"), {1});
                // Without criteria type 21 expects 3 + 4 = 7. With bill 1 chosen it expects 2,
                // because the opening entries belong to no bill. In the foreign form just the
                // dollar bill counts: quantity 1 and 5 × 3 = 15, and no row at all once the
                // criteria pick the home-currency bill 1.
                Expected expected{1, 3 + opening, 15};
                if (foreign && foreignForm)
                    expected = criteria ? Expected{0, 0, 0} : Expected{1, 1, 15};
                else if (criteria)
                    expected = {1, 2, 10};
                const StatStatement statement = BillStatSelect(request);
                const auto rows = db().select(statement.sql, statement.params);
                ASSERT_EQ(int(rows.size()), expected.rows);
                const std::vector<StatColumn> columns = StatColumns(type, foreign);
                // No row was expected here, so there is nothing to read. The totals check further
                // down is skipped for this combination too.
                if (rows.empty())
                    continue;
                const QSqlRecord &row = rows.front();
                ASSERT_EQ(row.count(), int(columns.size()));
                // StatColumns must list the fields in the order the statement selects them. Case
                // is ignored, so a difference in the case of reported names does not matter.
                for (int i = 0; i < row.count(); ++i)
                    EXPECT_EQ(row.fieldName(i).toLower(), columns.at(i).field.toLower());
                if (hasQuantity(family))
                    EXPECT_DOUBLE_EQ(row.value(StatQuantityColumn(type)).toDouble(), expected.quantity);
                if (hasAmount(family))
                    EXPECT_NEAR(row.value(QStringLiteral("Payment")).toDouble(), expected.amount, 1e-9);
                // The price is derived from the sums and not averaged over lines: 15 / 3 = 5 in
                // the home form, 15 / 1 = 15 in the foreign one.
                if (hasAmount(family) && hasQuantity(family))
                    EXPECT_NEAR(row.value(QStringLiteral("Price")).toDouble(), expected.amount / expected.quantity, 1e-9);

                const BillStatTotals totals = ReadBillStatTotals(db(), request);
                // The foreign form leaves the totals null instead of zero.
                if (foreign && foreignForm) {
                    EXPECT_TRUE(totals.quantity.isNull() && totals.amount.isNull() && totals.price.isNull());
                    continue;
                }
                // The lending totals count the bills, not the opening entries.
                const double billQuantity = criteria ? 2 : 3;
                // Null marks a figure the family does not have, which keeps it apart from a sum
                // that happens to be 0.
                EXPECT_EQ(totals.quantity.isNull(), !hasQuantity(family));
                EXPECT_EQ(totals.amount.isNull(), !hasAmount(family));
                if (hasQuantity(family))
                    EXPECT_DOUBLE_EQ(totals.quantity.toDouble(), billQuantity);
                if (hasAmount(family))
                    EXPECT_NEAR(totals.amount.toDouble(), criteria ? 10 : 15, 1e-9);
            }
        }
    }
}

TEST_P(BillStatTest, ForeignAmountTakesEachLineAtItsOwnRate)
{
    // Two lines share ware and currency but not the rate. They must still fall into one row, with
    // each amount converted before it is added.
    addLine(5, 1, "A01", "", 1, 1, 10, "USD", 2);
    addLine(5, 2, "A01", "", 1, 1, 20, "USD", 3);
    addLine(31, 1, "", "", 1, 0, 10, "USD", 2);
    addLine(31, 2, "", "", 1, 0, 20, "USD", 3);
    for (const int type : {5, 31}) {
        BillStatRequest request;
        request.statType = type;
        request.foreign = true;
        const StatStatement statement = BillStatSelect(request);
        const auto rows = db().select(statement.sql, statement.params);
        ASSERT_EQ(rows.size(), 1u);
        // 10 × 2 + 20 × 3, not 30 × the average rate 2.5.
        EXPECT_NEAR(rows.front().value(QStringLiteral("Payment")).toDouble(), 80, 1e-9);
        EXPECT_EQ(rows.front().value(QStringLiteral("MoneyName")).toString(), QStringLiteral("美元"));
    }
}

TEST_P(BillStatTest, GroupConditionComparesTheShownSumsAndBlanksTheTotals)
{
    // In the home form A01 has quantity 2 and amount 10, A02 quantity 0 and amount 7 + 1 = 8. The
    // range 8 to 10 thus meets both ends and shows that the bounds are inclusive. No ware has
    // amount 0, while A02 alone has quantity 0.
    addLine(4, 1, "A01", "", 1, 2, 10, "benweibi", 1);
    addLine(4, 2, "A02", "", 1, 0, 7, "benweibi", 1);
    addLine(4, 3, "A02", "", 1, 0, 1, "USD", 2);
    struct Case
    {
        bool foreign;
        SqlCondition having;
        QStringList wares;
    } cases[] = {
        {false, SqlCondition().add(QStringLiteral("Payment BETWEEN ? AND ?"), {8, 10}), {QStringLiteral("A01"), QStringLiteral("A02")}},
        {false, SqlCondition().add(QStringLiteral("Payment = ?"), {0}), {}},
        {false, SqlCondition().add(QStringLiteral("Num = ?"), {0}), {QStringLiteral("A02")}},
        // The foreign amount is what the grid shows: 1 × 2.
        {true, SqlCondition().add(QStringLiteral("Payment = ?"), {2}), {QStringLiteral("A02")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.having.text.toStdString());
        BillStatRequest request;
        request.statType = 4;
        request.foreign = c.foreign;
        request.having = c.having;
        // Sorting by the first column upwards fixes the order of the wares, so the lists can be
        // compared as they stand.
        request.sortColumn = 1;
        request.descending = false;
        const StatStatement statement = BillStatSelect(request);
        QStringList wares;
        for (const auto &row : db().select(statement.sql, statement.params))
            wares << row.value(0).toString();
        EXPECT_EQ(wares, c.wares);
        // The condition applies to the sums of each group, and with one set the amount total is
        // expected to be null.
        EXPECT_TRUE(ReadBillStatTotals(db(), request).amount.isNull());
    }
}

TEST_P(BillStatTest, ZeroQuantityShowsTheAmountAsPriceAndDraftsAreSelectable)
{
    // Quantity 0 with amount 6 would mean dividing by zero; the price shown is the amount, 6,
    // instead. The second line is a draft on its own ware, so the wares listed reveal which bills
    // were taken.
    addLine(12, 1, "A01", "", 1, 0, 6, "benweibi", 1);
    addLine(12, 2, "A02", "D", 1, 2, 8, "benweibi", 1);
    BillStatRequest request;
    request.statType = 12;
    request.sortColumn = 1;
    request.descending = false;
    for (const auto &[drafts, wares] : std::vector<std::pair<DraftState, QStringList>>{
             {DraftState::All, {QStringLiteral("A01"), QStringLiteral("A02")}},
             {DraftState::Formal, {QStringLiteral("A01")}},
             {DraftState::Drafts, {QStringLiteral("A02")}}}) {
        request.drafts = drafts;
        const StatStatement statement = BillStatSelect(request);
        const auto rows = db().select(statement.sql, statement.params);
        QStringList listed;
        for (const auto &row : rows)
            listed << row.value(0).toString();
        EXPECT_EQ(listed, wares);
        // A01 comes first in two of the three runs. The run with drafts alone lists A02, whose
        // price is not checked here.
        if (listed.first() == QLatin1String("A01"))
            EXPECT_NEAR(rows.front().value(QStringLiteral("Price")).toDouble(), 6, 1e-9);
    }
}

TEST(BillStatColumns, TitlesFollowTheTypesQuantityTitle)
{
    // Joining the titles checks number, order and wording at once. No database is needed, as the
    // columns follow from the type and the foreign flag.
    const auto titles = [](int type, bool foreign) {
        QStringList list;
        for (const StatColumn &column : StatColumns(type, foreign))
            list << column.title;
        return list.join(QLatin1Char('|'));
    };
    EXPECT_EQ(titles(4, false), QStringLiteral("货品编码|货品名称|进货数量|进货单价|进货金额"));
    EXPECT_EQ(titles(4, true), QStringLiteral("货品编码|货品名称|币种名称|进货数量|进货外币单价|进货外币金额"));
    EXPECT_EQ(titles(48, false), QStringLiteral("货品编码|货品名称|数量|单价|金额"));
    // Type 10 is asked for in foreign form yet gets no currency column and no foreign wording.
    EXPECT_EQ(titles(10, true), QStringLiteral("货品编码|货品名称|同价调拨数量|同价调拨单价|同价调拨金额"));
    EXPECT_EQ(titles(22, false), QStringLiteral("货品编码|货品名称|借出单位名称|借出数量"));
    // Money types have no quantity or price column. The currency name appears in the foreign form,
    // and types without a quantity title of their own fall back to the bare word for amount.
    EXPECT_EQ(titles(34, true), QStringLiteral("费用编码|费用名称|币种名称|一般费用外币金额"));
    EXPECT_EQ(titles(39, false), QStringLiteral("收入帐户编码|收入帐户名称|金额"));
    EXPECT_EQ(titles(37, false), QStringLiteral("支付方式编码|支付方式名称|金额"));
}

INSTANTIATE_ON_BOTH_BACKENDS(BillStatTest);

} // namespace
