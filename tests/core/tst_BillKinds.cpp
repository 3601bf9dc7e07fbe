/*
 * Pins down the fixed facts about bill kinds: the display name of each code, whether a kind moves
 * stock in or out, and which amount it moves. The plain tests compare the lookup functions with
 * literal tables and need no database. The last test runs on both backends and checks the list
 * from BillKinds() against the preset DocSet rows, so the code and the database have to change
 * together.
 */
#include "core/BillKinds.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

TEST(BillKinds, NamesOfStoredCodes)
{
    // Codes match whole and by case: xsd and the bare SPCFD give an empty name, while SPCFDA and
    // SPCFDB share one.
    struct Row
    {
        const char *code;
        const char *name;
    } rows[] = {
        {"XSD", "销售单"},    {"ZYJHD", "直运采购"}, {"SPCFDA", "货品拆分单"}, {"SPCFDB", "货品拆分单"},
        {"SPZZDB", "货品组装单"}, {"STJSD", "受托结算单"}, {"SPCFD", ""},  {"SPZZD", ""},
        {"XJD", ""},          {"YHD", ""},           {"SPCFDC", ""},         {"xsd", ""},
        {"", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(BillTypeName(QString::fromLatin1(row.code)), QString::fromUtf8(row.name)) << row.code;
}

TEST(BillKinds, BillListsNameTheListOnlyKindsButTheStockListDoesNot)
{
    const QString yhd = QStringLiteral("YHD");
    EXPECT_EQ(QryBillFindListTypeGetText(yhd, true), QStringLiteral("要货单"));
    EXPECT_EQ(QryStorageListListTypeGetText(yhd, true), QString());
    EXPECT_EQ(QryBillFindListTypeGetText(QStringLiteral("PHDCD"), true), QStringLiteral("配货调出单"));
    EXPECT_EQ(QryBillFindListTypeGetText(QStringLiteral("SPCFD"), true), QString());
    // With false as the second argument even a known code gives an empty text.
    EXPECT_EQ(QryBillFindListTypeGetText(QStringLiteral("JHD"), false), QString());
    EXPECT_EQ(QryStorageListListTypeGetText(QStringLiteral("JHD"), true), QStringLiteral("进货单"));
}

TEST(BillKinds, StockEffectOfEveryMovingKind)
{
    // None on one side means the kind moves no amount that way; only the OutThenIn kinds fill
    // both. The A and B halves run opposite ways: SPCFDA goes out and SPCFDB comes in, but SPZZDA
    // comes in and SPZZDB goes out.
    struct Row
    {
        const char *code;
        StockEffect effect;
        StockAmount in;
        StockAmount out;
    } rows[] = {
        {"JHD", StockEffect::In, StockAmount::GoodsLessAgio, StockAmount::None},
        {"STDXD", StockEffect::In, StockAmount::GoodsLessAgio, StockAmount::None},
        {"XSTHD", StockEffect::In, StockAmount::Cost, StockAmount::None},
        {"XSD", StockEffect::Out, StockAmount::None, StockAmount::Cost},
        {"JHTHD", StockEffect::Out, StockAmount::None, StockAmount::Cost},
        {"SPCFDA", StockEffect::Out, StockAmount::None, StockAmount::Cost},
        {"SPCFDB", StockEffect::In, StockAmount::Payment, StockAmount::None},
        {"SPZZDA", StockEffect::In, StockAmount::Payment, StockAmount::None},
        {"SPZZDB", StockEffect::Out, StockAmount::None, StockAmount::Cost},
        {"TJDBD", StockEffect::OutThenIn, StockAmount::Payment, StockAmount::Cost},
        {"SPTJD", StockEffect::OutThenIn, StockAmount::Payment, StockAmount::Cost},
        {"JCZXSD", StockEffect::None, StockAmount::None, StockAmount::None},
        {"QHDJD", StockEffect::None, StockAmount::None, StockAmount::None},
        {"SKD", StockEffect::None, StockAmount::None, StockAmount::None},
    };
    for (const Row &row : rows) {
        const QString code = QString::fromLatin1(row.code);
        EXPECT_EQ(StockEffectOfKind(code), row.effect) << row.code;
        EXPECT_EQ(InAmountOfKind(code), row.in) << row.code;
        EXPECT_EQ(OutAmountOfKind(code), row.out) << row.code;
    }
    EXPECT_TRUE(DrawsFromParcel(QStringLiteral("SPTJD")));
    EXPECT_FALSE(DrawsFromParcel(QStringLiteral("SPCFDB")));
}

namespace {
// A separate fixture, because the framework does not allow plain and fixture-based tests under one
// suite name.
class BillKindsDatabaseTest : public DatabaseTest
{
};
} // namespace

// Every kind numbers from its own counter row, and the preset rows name the
// same kinds in the same order.
TEST_P(BillKindsDatabaseTest, EveryKindHasItsCounterRow)
{
    // Adding a kind means raising this count and supplying its DocSet row under the matching id.
    ASSERT_EQ(BillKinds().size(), 56u);
    for (const BillKind &kind : BillKinds()) {
        const auto rows = db().select(QStringLiteral("SELECT ListType, DocType, MaxNo FROM DocSet WHERE Id = ?"),
                                      {kind.docSetId});
        // Fatal, because the checks below read the first row.
        ASSERT_EQ(rows.size(), 1u) << kind.docSetId;
        EXPECT_EQ(rows[0].value(0).toString(), kind.code);
        EXPECT_EQ(rows[0].value(1).toString(), kind.listName);
        // Counters start at 0, so the first bill saved gets number 1.
        EXPECT_EQ(rows[0].value(2).toInt(), 0);
        EXPECT_TRUE(db().tableExists(kind.table)) << kind.table.toStdString();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(BillKindsDatabaseTest);
