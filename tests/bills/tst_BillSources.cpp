/*
 * Runs the lookup queries of the bill windows against a small set of wares, stock and bills and
 * compares the rows they return. The queries arrive as a statement with its parameters; listed()
 * adds an order, executes them and reduces each row to "key:other" text, so a whole result can be
 * compared as one list. The rows inserted differ from the wanted ones in one respect at a time,
 * such as the shop, the kind or the sign, so a missing condition shows up as an extra row.
 */
#include "bills/BillHeaderStore.h"
#include "bills/BillSources.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class BillSourcesTest : public testing_support::DatabaseTest
{
protected:
    // The name is the code in lower case, so the two columns cannot be mistaken for each other in
    // a result. A stopped value of 1 is meant to keep the ware out of the lookup.
    void ware(const char *code, int stopped = 0)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, StopFlag, BuyPrice) "
                                 "VALUES (?, ?, 1, ?, 2)"),
            { QString::fromLatin1(code), QString::fromLatin1(code).toLower(), stopped });
    }

    // The table's name is put into the text because SQL takes no parameter for it; the values are
    // bound. The defaults describe a formal line of the shop 0 with partner S01 that has not been
    // reversed, so a test names just what departs from that.
    void billLine(const char *table, const char *kind, int number, const char *wareCode, int unitSign = 0,
        const char *partner = "S01", const char *sign = "1", int redNo = 0)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, WareCode, UnitSign, Unit, Clerk, Sign, RedNo, "
                                 "Numb, Lsbz) VALUES (?, ?, ?, ?, ?, 'P01', ?, ?, 1, 1)")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, QString::fromLatin1(wareCode), unitSign, QString::fromLatin1(partner),
                QString::fromLatin1(sign), redNo });
    }

    // The rows a lookup lists before it adds conditions of its own, as
    // "key:other", in the order of the key.
    QStringList listed(const LookupQuery &query, int key, int other)
    {
        QStringList rows;
        // ORDER BY counts columns from 1 and QVariant rows from 0: key 1 becomes ORDER BY 2. The
        // clause is appended, so the statement must not end in an order of its own.
        const QString order = QStringLiteral(" ORDER BY %1").arg(key + 1);
        for (const auto &row : db().select(query.statement + order, query.params))
            rows << row.value(key).toString().trimmed() + QLatin1Char(':') + row.value(other).toString().trimmed();
        return rows;
    }
};

} // namespace

TEST_P(BillSourcesTest, WareLookupOffersTheWaresOfTheRegistrationOrTheSourceWithTheRoomsStock)
{
    ware("A01");
    ware("A02");
    ware("A03", 1);
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES ('A01', '01', 6), "
                             "('A01', '02', 9), ('A02', '02', 4)"));
    billLine("Indent", "CGDD", 3, "A02");
    billLine("Indent", "CGDD", 3, "A01", 1); // the same number at another shop
    // Number 4 is used by two shops with different wares, so the registration's case also checks
    // that the shop is respected.
    db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, UnitSign, WareCode, Numb, Lsbz) "
                             "VALUES ('QHDJD', 4, 0, 'A01', 2, 1), ('QHDJD', 4, 1, 'A02', 2, 1)"));
    const auto order = BillSourceOf(QStringLiteral("JHD"), OrderCaption);
    struct Case
    {
        const char *name;
        const char *room;
        std::optional<int> registration;
        std::optional<BillSource> source;
        int sourceNo;
        QStringList expected;
    } cases[] = {
        { "every ware not stopped", "01", std::nullopt, std::nullopt, 0,
            { QStringLiteral("A01:6"), QStringLiteral("A02:0") } },
        { "the stock is that of the room", " 02 ", std::nullopt, std::nullopt, 0,
            { QStringLiteral("A01:9"), QStringLiteral("A02:4") } },
        { "the source's wares", "01", std::nullopt, order, 3, { QStringLiteral("A02:0") } },
        { "no source number, no limit", "01", std::nullopt, order, 0,
            { QStringLiteral("A01:6"), QStringLiteral("A02:0") } },
        { "an unknown source number", "01", std::nullopt, order, 8, {} },
        { "the registration's wares before the source's", "01", 4, order, 3, { QStringLiteral("A01:6") } },
    };
    for (const Case &c : cases) {
        // Shop 0 is asked for throughout. In room 01, A02 has no stock row and must still be
        // listed, with 0. Order 3 leaves A02, because its A01 line belongs to shop 1. With
        // registration 4 given as well, A01 is expected: the registration wins over the order.
        // Number 0 sets no limit, while the unknown number 8 gives an empty list.
        const LookupQuery query
            = BillWareLookup(QString::fromLatin1(c.room), 0, c.registration, c.source, c.sourceNo);
        EXPECT_EQ(listed(query, 1, 4), c.expected) << c.name;
    }
}

TEST_P(BillSourcesTest, SourceLookupListsEachFormalBillOnceWithItsPartnerAndClerk)
{
    // The bill lines hold codes, so these rows supply the names the lookup is expected to show.
    db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES ('S01', '华东医药', 1), "
                             "('S02', '华北医药', 1)"));
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName) VALUES ('P01', '张三')"));
    billLine("StockFade", "JHD", 1, "A01");
    billLine("StockFade", "JHD", 1, "A02");
    billLine("StockFade", "JHD", 2, "A01", 0, "S01", "D1"); // a draft
    billLine("StockFade", "JHD", 3, "A01", 0, "S01", "1", 1); // reversed
    billLine("StockFade", "JHD", 4, "A01", 0, "S02", "2");
    billLine("StockFade", "JHD", 5, "A01", 1); // another shop's
    billLine("StockFade", "JHTHD", 6, "A01");
    const auto purchase = BillSourceOf(QStringLiteral("JHTHD"), QString());
    // BillSourceOf() may return nothing, and the lines below dereference the result.
    ASSERT_TRUE(purchase);
    // Bill 1 has two lines and appears once. Bills 2, 3, 5 and 6 drop out as a draft, a reversed
    // bill, another shop's and another kind; bill 4 stays, so sign 2 counts as formal like sign 1.
    EXPECT_EQ(listed(SourceBillLookup(*purchase, 0, QString()), 0, 1),
        (QStringList { QStringLiteral("1:华东医药"), QStringLiteral("4:华北医药") }));
    // The partner's code is trimmed before it is compared, and column 2 holds the clerk's name.
    EXPECT_EQ(listed(SourceBillLookup(*purchase, 0, QStringLiteral(" S01 ")), 0, 2),
        QStringList { QStringLiteral("1:张三") });
    EXPECT_EQ(listed(SourceBillLookup(*purchase, 1, QString()), 0, 1), QStringList { QStringLiteral("5:华东医药") });
}

TEST_P(BillSourcesTest, TheNumberPrefixIsTheKindsCounterRow)
{
    // The stored prefix ends in a space that must be trimmed away. JHTHD keeps the prefix its row
    // came with, which shows that the kind selects the row, and a kind without a row gives an
    // empty text.
    db().exec(QStringLiteral("UPDATE DocSet SET DocPre = ? WHERE ListType = ?"),
        { QStringLiteral("JH "), QStringLiteral("JHD") });
    EXPECT_EQ(BillDocPrefix(db(), QStringLiteral("JHD")), QStringLiteral("JH"));
    EXPECT_EQ(BillDocPrefix(db(), QStringLiteral("JHTHD")), QStringLiteral("JHTHD"));
    EXPECT_EQ(BillDocPrefix(db(), QStringLiteral("NONE")), QString());
}

INSTANTIATE_ON_BOTH_BACKENDS(BillSourcesTest);
