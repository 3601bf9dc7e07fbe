#include "core/ParcelDrawReplay.h"
#include "core/StockCosting.h"
#include "core/StockPosting.h"
#include "tests/core/tst_BillTestData.h"

#include <QCheckBox>

using namespace billtest;
using platform::DataSet;

namespace {

// Bills posted by the engine, which keeps what each line drew; the draws are
// then forgotten, as a set made before they were kept never had them, and
// derived again from the parcels.
class ParcelDrawReplayTest : public BillEngineTestBase
{
protected:
    QCheckBox draftBox;

    int saveOneLine(BillLines which, const char *kind, int docSetId, const QString &ware,
                    const std::vector<std::pair<const char *, QVariant>> &set)
    {
        DataSet &lines = newBill(which, QString::fromLatin1(kind));
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), ware);
        for (const auto &[field, value] : set)
            lines.setValue(QString::fromLatin1(field), value);
        EXPECT_TRUE(SaveBill(docSetId, lines, lines.tableName(), &draftBox, 0, 0, 0)) << kind;
        return db().scalar(QStringLiteral("SELECT MAX(Id) FROM %1").arg(BillLinesTable(which))).toInt();
    }

    int purchase(const QString &ware, double numb, const char *price)
    {
        return saveOneLine(BillLines::StockFade, "JHD", 5, ware,
                           {{"ExTaxPrice", QVariant::fromValue(money(price))}, {"Numb", numb}});
    }

    QStringList draws()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT LineId, ParcelTable, ParcelId, Numb FROM ParcelDraw "
                                                          "ORDER BY LineId, ParcelTable, ParcelId")))
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(row.value(0).toInt())
                        .arg(row.value(1).toString())
                        .arg(row.value(2).toInt())
                        .arg(row.value(3).toDouble());
        return rows;
    }
};

} // namespace

TEST_P(ParcelDrawReplayTest, DerivedDrawsAreThoseThePostingTookByEachWaresRule)
{
    window.room = QStringLiteral("A");
    for (const char *method : {"1", "2", "3"})
        insertWare(db(), {QStringLiteral("W%1").arg(QLatin1String(method)), QString::fromLatin1(method), "2", "3"});
    // First and last in first out: two parcels, a sale over both, a parcel
    // bought after it, a sale after that.
    for (const char *ware : {"W1", "W2"}) {
        const QString code = QString::fromLatin1(ware);
        purchase(code, 6, "2");
        purchase(code, 8, "3");
        saveOneLine(BillLines::SellFade, "XSD", 6, code, {{"Numb", 10.0}});
        purchase(code, 5, "4");
        saveOneLine(BillLines::SellFade, "XSD", 6, code, {{"Numb", 3.0}});
    }
    // Lots: a line naming its parcel, then one naming none, which draws the
    // oldest parcel that still holds goods.
    const int firstLot = purchase(QStringLiteral("W3"), 4, "2");
    purchase(QStringLiteral("W3"), 4, "3");
    saveOneLine(BillLines::SellFade, "XSD", 6, QStringLiteral("W3"),
                {{"CostPrice", QVariant::fromValue(money("2"))}, {"BatchNo", firstLot},
                 {"PTblName", QStringLiteral("StockFade")}, {"Numb", 3.0}});
    saveOneLine(BillLines::SellFade, "XSD", 6, QStringLiteral("W3"), {{"Numb", 2.0}});

    const QStringList posted = draws();
    ASSERT_FALSE(posted.isEmpty());
    db().exec(QStringLiteral("DELETE FROM ParcelDraw"));
    platform::db::Transaction transaction(db());
    EXPECT_EQ(DeriveParcelDraws(db()), 5) << "two sales of each ordered ware and the lot line without a parcel";
    transaction.commit();
    EXPECT_EQ(draws(), posted);
    EXPECT_EQ(DeriveParcelDraws(db()), 0) << "lines that have their draws keep them";
    EXPECT_EQ(draws(), posted);
}

// A parcel never gives back more than the ledger says left it, even where
// the ledger and the replay disagree.
TEST_P(ParcelDrawReplayTest, AParcelGivesNoMoreThanLeftIt)
{
    window.room = QStringLiteral("A");
    insertWare(db(), {QStringLiteral("W1"), QStringLiteral("1"), "2", "3"});
    const int parcel = purchase(QStringLiteral("W1"), 6, "2");
    const int sale = saveOneLine(BillLines::SellFade, "XSD", 6, QStringLiteral("W1"), {{"Numb", 5.0}});
    db().exec(QStringLiteral("DELETE FROM ParcelDraw"));
    db().exec(QStringLiteral("UPDATE StockFade SET OutNumber = 3 WHERE Id = ?"), {parcel});
    DeriveParcelDraws(db());
    EXPECT_EQ(draws(), QStringList{QStringLiteral("%1 StockFade %2 3").arg(sale).arg(parcel)});
    GiveBackParcelDraws(db(), sale);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), {parcel}).toDouble(), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(ParcelDrawReplayTest);
