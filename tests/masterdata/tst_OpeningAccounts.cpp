/*
 * Tests the functions that store, check and read opening amounts in Initializtion, without any
 * window. An entry is identified by its type together with its code, so the tests repeat the same
 * code under different types to show they stay apart. Each test first writes entries with
 * saveAmountEntry, then looks at the table, the used flags or the values read back. The subjects
 * and partners these entries refer to come from the rows added in SetUp.
 */
#include "tst_OpeningFixture.h"

#include "masterdata/OpeningAccounts.h"

using namespace masterdata;

namespace {

class OpeningAccountsTest : public OpeningTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because addMasterRows writes to the database it
        // prepares.
        OpeningTest::SetUp();
        addMasterRows();
    }
    // Renders every entry of one type as code, amount, second amount and the two joined extra
    // codes, for example "C1 500.00 120.50 []". A null second amount prints as "-", which keeps it
    // distinct from a stored 0.00.
    QString entry(const QString &type)
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT Code, Qian, MoneyOut, StoreRoomCode, CorpCode "
                                                          "FROM Initializtion WHERE Type = ? ORDER BY Code"),
                                           {type}))
            rows << QStringLiteral("%1 %2 %3 [%4%5]")
                        .arg(row.value(0).toString(), platform::Currency::fromVariant(row.value(1)).toString(2),
                             row.value(2).isNull() ? QStringLiteral("-")
                                                   : platform::Currency::fromVariant(row.value(2)).toString(2),
                             row.value(3).toString(), row.value(4).toString());
        return rows.join(QLatin1Char(';'));
    }
};

TEST_P(OpeningAccountsTest, SavingWritesNewEntriesAndMovesEditedOnes)
{
    // The false flag and empty old code mean a new entry. Passing nullopt leaves MoneyOut null,
    // hence the "-" in the expected text, and the amount may be negative.
    saveAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1001"), false, {}, money("-250.75"), std::nullopt);
    saveAmountEntry(db(), QStringLiteral("CostWait"), QStringLiteral("1001"), false, {}, money("60"), std::nullopt);
    saveAmountEntry(db(), QStringLiteral("OughtInOut"), QStringLiteral("C1"), false, {}, money("500"), money("120.5"));
    EXPECT_EQ(entry(QStringLiteral("CashBank")), QStringLiteral("1001 -250.75 - []"));
    EXPECT_EQ(entry(QStringLiteral("CostWait")), QStringLiteral("1001 60.00 - []"));
    EXPECT_EQ(entry(QStringLiteral("OughtInOut")), QStringLiteral("C1 500.00 120.50 []"));

    // With the flag true, the entry found under the old code 1001 takes the new code 1002 and the
    // new amount. The table therefore still has one CashBank row, not two.
    saveAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1002"), true, QStringLiteral("1001"), money("9"),
                    std::nullopt);
    EXPECT_EQ(entry(QStringLiteral("CashBank")), QStringLiteral("1002 9.00 - []"));
    EXPECT_EQ(entry(QStringLiteral("CostWait")), QStringLiteral("1001 60.00 - []")) << "the other category stays";
    // Saving marks the subject or partner it refers to as used. Subject 1001 still shows 1 after
    // the move, and it also still has its CostWait entry.
    for (const char *used : {"SELECT UsedFlag FROM SubjectFile WHERE SubjectCode = '1001'",
                             "SELECT UsedFlag FROM SubjectFile WHERE SubjectCode = '1002'",
                             "SELECT UsedFlag FROM CorpFile WHERE CorpCode = 'C1'"})
        EXPECT_EQ(number(QString::fromLatin1(used)), 1) << used;
    // C2 was never saved in an entry, so its flag stays 0. This shows the update touches only the
    // code concerned.
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM CorpFile WHERE CorpCode = 'C2'")), 0);
}

TEST_P(OpeningAccountsTest, ChecksRefuseAnEmptyCodeAndASecondEntryOfACode)
{
    saveAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1001"), false, {}, money("1"), std::nullopt);
    saveAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1002"), false, {}, money("1"), std::nullopt);
    // The chosen field is the code being saved and entry is the code the edited row had before.
    // Keeping 1001 while editing 1001 is allowed because a row is no duplicate of itself, but
    // moving it to 1002 hits the other CashBank row. The code 1122 has no entry yet and is free.
    // Under CostWait, 1001 is free too, since duplicates count only within a type.
    struct Row
    {
        const char *type;
        const char *chosen;
        bool editing;
        const char *entry;
        AmountEntryProblem problem;
    } rows[] = {
        {"CashBank", "", false, "", AmountEntryProblem::NoCode},
        {"CashBank", "1001", false, "", AmountEntryProblem::Duplicate},
        {"CostWait", "1001", false, "", AmountEntryProblem::None},
        {"CashBank", "1001", true, "1001", AmountEntryProblem::None},
        {"CashBank", "1002", true, "1001", AmountEntryProblem::Duplicate},
        {"CashBank", "1122", true, "1001", AmountEntryProblem::None},
    };
    for (const Row &row : rows) {
        // The trace names type and code, because several cases share a type and would otherwise
        // look alike in a failure.
        SCOPED_TRACE(std::string(row.type) + " " + row.chosen);
        EXPECT_EQ(checkAmountEntry(db(), QString::fromLatin1(row.type), QString::fromLatin1(row.chosen), row.editing,
                                   QString::fromLatin1(row.entry)),
                  row.problem);
    }
}

TEST_P(OpeningAccountsTest, ReadingAnEntryGivesTheNameItShowsAndSubjectsTheirCurrency)
{
    saveAmountEntry(db(), QStringLiteral("OughtInOut"), QStringLiteral("C1"), false, {}, money("500"), money("7"));
    saveAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1002"), false, {}, money("3"), std::nullopt);
    // The name is looked up by type: a partner for OughtInOut and a subject for CashBank.
    const auto partner = readAmountEntry(db(), QStringLiteral("OughtInOut"), QStringLiteral("C1"));
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->name, QStringLiteral("华北"));
    EXPECT_EQ(partner->amount, money("500"));
    EXPECT_EQ(partner->moneyOut, money("7"));
    const auto bank = readAmountEntry(db(), QStringLiteral("CashBank"), QStringLiteral("1002"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->name, QStringLiteral("银行存款"));
    // The code 1002 exists, but only under CashBank, so asking for it under CostWait gives no
    // entry.
    EXPECT_FALSE(readAmountEntry(db(), QStringLiteral("CostWait"), QStringLiteral("1002")));
    EXPECT_EQ(subjectCurrencyName(db(), QStringLiteral("1002")), QStringLiteral("美元"));
    // A subject without a foreign currency gives an empty name, which lets a caller leave out the
    // currency label.
    EXPECT_EQ(subjectCurrencyName(db(), QStringLiteral("1001")), QString());
}

// This registers the parameterised tests above for both backends. Without it none of them would
// run.
INSTANTIATE_ON_BOTH_BACKENDS(OpeningAccountsTest);

} // namespace
