/*
 * Checks what happens when a line is posted to the data module's GSP datasets: refusals with their
 * messages, and the values filled in on the way. openOn() points a dataset at a fresh scratch
 * table, post() appends one line and reports the message, and the tests then read the scratch
 * table with SQL to see what was stored. The order of the assertions matters where rows are
 * counted, since accepted lines stay in the table.
 */
#include "core/GspEvents.h"
#include "core/TempTable.h"
#include "gsp/GspGridStore.h"
#include "tests/gsp/GspFixture.h"

#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

namespace {

using platform::DataSet;

class GspLineEvents : public GspTest
{
protected:
    // The lookup tables are opened before a line can be posted. The dataset is closed before its
    // SQL, table name and keys change, and the identity column is both key and automatic field, so
    // tests leave it out.
    DataSet &openOn(DataSet &lines, const char *code)
    {
        const GspRegister &reg = GspRegisterOf(QString::fromLatin1(code));
        CreateGspScratch(work(), reg, scratch);
        dm->TblLookup.open();
        dm->TblPersonnel.open();
        dm->TblCorpCode.open();
        lines.close();
        lines.setSql(GspScratchSql(reg, scratch));
        lines.setTableName(scratch);
        lines.setKeyFields({ reg.identity });
        lines.setAutoFields({ reg.identity });
        lines.open();
        return lines;
    }
    // The scratch name is empty when openOn() never got as far as creating the table. The drop
    // comes before the base class takes down its part.
    void TearDown() override
    {
        if (!scratch.isEmpty())
            DropTempTable(work(), scratch);
        GspTest::TearDown();
    }
    // Posts a line with the values; returns the message shown, or "" when it was stored.
    QString post(DataSet &lines, const QList<QPair<const char *, QVariant>> &values)
    {
        // Starting from a reset seam makes shownTexts().value(0) the message of this line and not
        // of an earlier one. The single answer closes the message box of a refusal.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        answer({ 1 });
        lines.append();
        try {
            for (const auto &[field, value] : values)
                lines.fieldByName(QString::fromLatin1(field)).setValue(value);
            lines.post();
        } catch (const platform::SilentAbort &) {
            // A refused line is still open. Cancelling it leaves the dataset ready for the next
            // append.
            lines.cancel();
            return shownTexts().value(0);
        }
        // An accepted line showed no message, so the answer queued above must not linger for a
        // later prompt.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        return {};
    }
    QString scratch;
};

TEST_P(GspLineEvents, RowChecksRefuseIncompleteLinesWithTheirMessages)
{
    DataSet &icc = openOn(dm->QryGSPInjectioCheck, "ICC");
    const struct
    {
        QVariant rate;
        // An empty message means the line has to be stored. Both limits are allowed: 0 and 100
        // pass, 100.5 and -1 do not.
        const char *message;
    } rates[] = { { 0.0, "" }, { 100.0, "" }, { 100.5, "不合格率不得大于100!" }, { -1.0, "不合格率不得小于0!" } };
    for (const auto &c : rates)
        EXPECT_EQ(
            post(icc, { { "WareCode", QStringLiteral("01001") }, { "WareNumb", 2.0 }, { "DisqualiRate", c.rate } }),
            QString::fromUtf8(c.message))
            << c.rate.toDouble();
    EXPECT_EQ(post(icc, { { "WareNumb", 2.0 } }), QStringLiteral("货品编码不能为空！"));
    // 0.2 is not zero, yet it is refused as zero: the check looks at the rounded quantity.
    EXPECT_EQ(post(icc, { { "WareCode", QStringLiteral("01001") }, { "WareNumb", 0.2 } }),
        QStringLiteral("货品数量不能为零！"));
}

TEST_P(GspLineEvents, AQualityQueryPricesItsQuantityAndRefusesAQuantityRoundingToNothing)
{
    DataSet &mmq = openOn(dm->QryGSPMassQuery, "MMQ");
    EXPECT_EQ(post(mmq, { { "WareCode", QStringLiteral("01001") }, { "WareNumb", 0.4 } }),
        QStringLiteral("货品数量不能为空！"));
    EXPECT_EQ(post(mmq, { { "WareCode", QStringLiteral("01001") }, { "WareNumb", 3.0 } }), QString());
    // The test passes no price. A sum of 12.6 for a quantity of 3 means 4.2 a piece, and the
    // comparison is exact, so the sum has to read back without binary remainders.
    EXPECT_EQ(work().scalar(QStringLiteral("SELECT SumMoney FROM %1").arg(scratch)).toDouble(), 12.6);
}

TEST_P(GspLineEvents, ClimateReadingsRefuseOnlyEmptyCells)
{
    DataSet &wwr = openOn(dm->QryWarmWetRec, "WWR");
    const QList<QPair<const char *, QVariant>> full
        = { { "WriteDate", QStringLiteral("2024-03-01") }, { "AmTemper", 0.0 }, { "AmHumidity", 45.0 },
              { "PmTemper", 3.0 }, { "PmHumidity", 50.0 }, { "MaxTemper", 5.0 } };
    // Copies the complete reading except for one column, so a refusal can only be about that
    // column. qstrcmp compares the names by content, not by pointer.
    auto without = [&full](const char *column) {
        QList<QPair<const char *, QVariant>> values;
        for (const auto &value : full) {
            if (qstrcmp(value.first, column) != 0)
                values << value;
        }
        return values;
    };
    EXPECT_EQ(post(wwr, without("PmTemper")), QStringLiteral("下午温度不能为空"));
    EXPECT_EQ(post(wwr, without("MaxTemper")), QStringLiteral("最高温度不能为空！"));
    EXPECT_EQ(post(wwr, full), QString());
    // 0 °C is a reading, and it is stored.
    EXPECT_EQ(work().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AmTemper = 0").arg(scratch)).toInt(), 1);
}

TEST_P(GspLineEvents, EquipmentUseNeedsItsDatesConditionAndOperator)
{
    DataSet &mtr = openOn(dm->QryMaintainRec, "MTR");
    // Both dates are given so that the check gets as far as the condition, where two blanks count
    // as empty. The missing operator is not reported, because the condition comes first.
    EXPECT_EQ(post(mtr,
                  { { "StartDate", QStringLiteral("2024-03-01") }, { "EndDate", QStringLiteral("2024-03-02") },
                      { "WorkCond", QStringLiteral("  ") } }),
        QStringLiteral("运转情况不能为空！"));
}

TEST_P(GspLineEvents, AnAcceptedWareFillsTheDatesAndShelfLife)
{
    DataSet &qan = openOn(dm->QryMassAcc, "QAN");
    EXPECT_EQ(post(qan, { { "WareNumb", 2.0 } }), QStringLiteral("药品编码不能为空！"));
    EXPECT_EQ(post(qan, { { "WareCode", QStringLiteral("01001") }, { "WareNumb", 2.0 } }), QString());
    // None of these three columns was passed to post(), so their values come from the events
    // alone.
    const auto row = work().select(QStringLiteral("SELECT ComeDate, WriteDate, UsefulLife FROM %1").arg(scratch));
    EXPECT_EQ(row.front().value(0).toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(row.front().value(1).toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(row.front().value(2).toString(), QStringLiteral("24"));
}

INSTANTIATE_ON_BOTH_BACKENDS(GspLineEvents);

} // namespace
