/*
 * Checks the small database helpers the rest of the program builds on: lookups and updates from
 * SQL fragments with bound values, the marking of codes that documents use, scratch tables, and
 * the number format of quantity fields. Most tests insert a few rows, call one helper and compare
 * its result or the table afterwards. Values holding quotes or SQL text appear throughout to show
 * that they are bound and not pasted into the statement. The last test needs no database, as it
 * only compares generated table names.
 */
#include "core/QueryHelpers.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"

#include "platform/dataset/DataSet.h"

#include "platform/app/AppError.h"
#include "tests/fixtures/TestDatabase.h"

#include <QRegularExpression>

using namespace testing_support;

namespace {

class QueryHelpersTest : public DatabaseTest
{
protected:
    // ShortName and StopFlag are not set here, and later tests use them as a null text and as a
    // condition that does not match. A detail of 0 makes the row a category.
    void addWare(const QString &code, const QString &name, int detail = 1)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, BuyPrice) VALUES (?, ?, ?, ?)"),
                  {code, name, detail, QStringLiteral("2.5")});
    }
    // Table and column names cannot be bound, so they are put into the text, while the code is a
    // bound value. A missing row also reads as 0, so a test must insert the row before a 0 means
    // anything.
    int usedFlag(const QString &table, const QString &codeField, const QString &code)
    {
        return db().scalar(QStringLiteral("SELECT UsedFlag FROM %1 WHERE %2 = ?").arg(table, codeField), {code}).toInt();
    }
};

// Holds a single quote, a percent sign, a double quote and a complete statement. Pasted into SQL
// it would end the literal early, and bound it is just an odd name.
const QString Hostile = QStringLiteral("A'%\"; DROP TABLE WareFile; --");

} // namespace

TEST_P(QueryHelpersTest, QueryRoutinesBindValuesAndReadBackAsText)
{
    addWare(QStringLiteral("0101"), QStringLiteral("阿莫西林"));
    addWare(QStringLiteral("0102"), Hostile);

    // The condition text may carry an Order By after it, since it is the last part of the
    // statement. Only the ware with exactly this name may be found.
    const auto rows = QuerySelect(db(), QStringLiteral("WareCode, WareName"), QStringLiteral("WareFile"),
                                  QStringLiteral("WareName = ? Order By WareCode"), {Hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("0102"));

    // A "%" typed by the user is a character, not a pattern, unless the
    // caller asks for a like.
    EXPECT_TRUE(QuerySelect(db(), QStringLiteral("WareCode"), QStringLiteral("WareFile"), QStringLiteral("WareName = ?"),
                            {QStringLiteral("%")})
                    .empty());

    // The values are bound in the order of the question marks in the finished statement, first
    // those of the SET list and then the one of the condition. Putting the code first would rename
    // a different set of rows.
    QueryUpdate(db(), QStringLiteral("WareName = ?, BuyPrice = ?"), QStringLiteral("WareFile"),
                QStringLiteral("WareCode = ?"), {QStringLiteral("O'Brien"), QStringLiteral("12.5"), QStringLiteral("0101")});
    QString value;
    QueryFieldValue(db(), QStringLiteral("WareName"), QStringLiteral("WareFile"), QStringLiteral("WareCode = ?"), value,
                    {QStringLiteral("0101")});
    EXPECT_EQ(value, QStringLiteral("O'Brien"));
    // Money reads as the same text on both backends.
    QueryFieldValue(db(), QStringLiteral("BuyPrice"), QStringLiteral("WareFile"), QStringLiteral("WareCode = ?"), value,
                    {QStringLiteral("0101")});
    EXPECT_EQ(value, QStringLiteral("12.5"));
    // The variable still holds 12.5 from the lookup before, so this shows that a miss empties it
    // and does not leave the old text.
    QueryFieldValue(db(), QStringLiteral("WareName"), QStringLiteral("WareFile"), QStringLiteral("WareCode = ?"), value,
                    {QStringLiteral("9999")});
    EXPECT_EQ(value, QString());
    QueryFieldValue(db(), QStringLiteral("ShortName"), QStringLiteral("WareFile"), QStringLiteral("WareCode = ?"), value,
                    {QStringLiteral("0101")});
    EXPECT_EQ(value, QString()) << "a null reads as empty text";
    // Both wares are still there, so neither the odd name nor the update removed or added a row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WareFile")).toInt(), 2);
}

// A value looked up again and again (a scanned code) is prepared once per
// connection, on a server as on SQLite.
TEST_P(QueryHelpersTest, QueryFieldValueIsPreparedOnceForItsConnection)
{
    db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName) VALUES ('0101', 'first'), ('0102', 'second')"));
    // Both counters run on for the whole connection, so the test compares differences. Fixture
    // work and the insert above are left out that way.
    const quint64 prepared = db().statementsPrepared();
    const quint64 run = db().statementsRun();
    // The list holds two hits, a miss and a repeat. All four must share one prepared statement, so
    // neither a new value nor an empty result may cause another preparation.
    const char *const codes[] = { "0101", "0102", "0103", "0101" };
    const char *const names[] = { "first", "second", "", "first" };
    for (int i = 0; i < 4; ++i) {
        QString value;
        QueryFieldValue(db(), QStringLiteral("WareName"), QStringLiteral("WareFile"), QStringLiteral("WareCode = ?"),
            value, { QString::fromLatin1(codes[i]) });
        EXPECT_EQ(value, QString::fromLatin1(names[i])) << codes[i];
    }
    EXPECT_EQ(db().statementsPrepared() - prepared, 1u);
    EXPECT_EQ(db().statementsRun() - run, 4u);
}

TEST_P(QueryHelpersTest, QueryMaxValueIsZeroWithoutRows)
{
    // The largest number is neither first nor last, so the result does not depend on the order of
    // insertion. It also has to be compared as a number, since as text "7" would sort after "11".
    for (int no : {3, 11, 7})
        db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, WareCode, UnitSign) VALUES (?, ?, ?, 0)"),
                  {QStringLiteral("JHD"), no, QStringLiteral("0101")});
    struct Case { const char *kind; int expected; };
    // A kind without rows gives 0 and not an error, so a caller that adds 1 starts counting at 1.
    // The kind with a quote in it is only another value that matches nothing.
    const Case cases[] = {{"JHD", 11}, {"XSD", 0}, {"J'HD", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(QueryMaxValue(db(), QStringLiteral("StockFade"), QStringLiteral("ListNo"),
                                QStringLiteral("ListType = ? And UnitSign = ?"), {QString::fromLatin1(c.kind), 0}),
                  c.expected)
            << c.kind;
}

TEST_P(QueryHelpersTest, LookupCodeFindsOnlyExistingCodes)
{
    // The category 01 is found by a plain lookup and drops out once the extra condition asks for
    // DetailFlag = 1.
    addWare(QStringLiteral("01"), QStringLiteral("中成药"), 0);
    addWare(QStringLiteral("0101"), QStringLiteral("板蓝根"));
    // The extra text is added behind the comparison with the code, which is why it starts with a
    // space and And.
    struct Case { const char *value; const char *extra; const char *expected; };
    const Case cases[] = {
        {"0101", "", "0101"},
        {"01", "", "01"},
        {"01", " And DetailFlag = 1", ""},
        {"0101", " And DetailFlag = 1", "0101"},
        {"0199", "", ""},
        {"0101' OR '1'='1", "", ""},
    };
    for (const Case &c : cases) {
        // The result starts with a leftover text, so the cases that expect an empty answer prove
        // that a miss clears it.
        QString result = QStringLiteral("stale");
        LookupCode(db(), QStringLiteral("WareFile"), QStringLiteral("WareCode"), QString::fromLatin1(c.value),
                   QString::fromLatin1(c.extra), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.value << c.extra;
    }
    QString result;
    // The extra condition brings its own bound value. The ware exists but is not stopped, so the
    // lookup must come back empty.
    LookupCode(db(), QStringLiteral("WareFile"), QStringLiteral("WareCode"), QStringLiteral("0101"),
               QStringLiteral(" And StopFlag = ?"), result, {1});
    EXPECT_EQ(result, QString()) << "extra condition values are bound too";
}

TEST_P(QueryHelpersTest, LookupNumCodeTreatsEmptyAsZero)
{
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName) VALUES (?, ?)"),
              {3, QStringLiteral("三分店")});
    struct Case { const char *value; const char *expected; };
    // An empty text and a 0 with spaces around it are both read as the number 0 and come back as
    // "0". The 4, which no shop has, comes back empty, so an unknown number can be told from zero.
    const Case cases[] = {{"3", "3"}, {"", "0"}, {" 0 ", "0"}, {"4", ""}};
    for (const Case &c : cases) {
        QString result = QStringLiteral("stale");
        LookupNumCode(db(), QStringLiteral("EnterpriseShop"), QStringLiteral("EnterpriseID"),
                      QString::fromLatin1(c.value), QString(), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.value;
    }
    QString result;
    // Text that is not a number raises an error during conversion. It must neither be cut down to
    // the leading 3 nor reach the query as a condition.
    EXPECT_THROW(LookupNumCode(db(), QStringLiteral("EnterpriseShop"), QStringLiteral("EnterpriseID"),
                               QStringLiteral("3 or 1=1"), QString(), result),
                 platform::ConvertError);
}

TEST_P(QueryHelpersTest, MarkCodeUsedSetsTheFlagOnlyForCodesThatDocumentsUse)
{
    // One row of the table below covers one place where a code can be used. The create statement
    // makes the master row and the use statement makes a single record naming it, so a failure
    // points at one column of one table.
    struct Case
    {
        const char *view;
        const char *table;
        const char *field;
        const char *create; // the master row, code bound as ?
        const char *use;    // a document naming the code, bound as ?
    };
    // The same view appears several times because a code may be used in many places. A ware, for
    // instance, also counts as used when a plan names it only in WareType, and its WareCode there
    // is the filler 'x'.
    const Case cases[] = {
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO SellFade (ListType, ListNo, WareCode) VALUES ('XSD', 1, ?)"},
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO PlanList (ListType, ListNo, WareCode, WareType) VALUES ('CGJHD', 1, 'x', ?)"},
        {"VerifyUnit", "CorpFile", "CorpCode", "INSERT INTO CorpFile (CorpCode, CorpName) VALUES (?, 'c')",
         "INSERT INTO Getpayment (ListType, ListNo, Unit) VALUES ('SKD', 1, ?)"},
        {"VerifyStock", "StoreRoomFile", "StoreRoomCode",
         "INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName) VALUES (?, 's')",
         "INSERT INTO BorrowLoan (ListType, ListNo, WareCode, OutStorageCode) VALUES ('BSD', 1, 'x', ?)"},
        {"VerifyDept", "DeptFile", "DeptCode", "INSERT INTO DeptFile (DeptCode, DeptName) VALUES (?, 'd')",
         "INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) VALUES ('p9', 'p', ?)"},
        {"VerifyPersonnel", "PersonnelFile", "PersonnelCode",
         "INSERT INTO PersonnelFile (PersonnelCode, PersonnelName) VALUES (?, 'p')",
         "INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper) VALUES ('k9', 'k', ?)"},
        {"VerifyMoney", "MoneyFile", "MoneyCode", "INSERT INTO MoneyFile (MoneyCode, MoneyName) VALUES (?, 'm')",
         "INSERT INTO Indent (ListType, ListNo, WareCode, MoneyType) VALUES ('CGDD', 1, 'x', ?)"},
        {"VerifyMoney", "MoneyFile", "MoneyCode", "INSERT INTO MoneyFile (MoneyCode, MoneyName) VALUES (?, 'm')",
         "INSERT INTO SubjectFile (SubjectCode, SubjectName, MoneyCode) VALUES ('X1002', 'bank', ?)"},
        {"VerifySubject", "SubjectFile", "SubjectCode",
         "INSERT INTO SubjectFile (SubjectCode, SubjectName) VALUES (?, 's')",
         "INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES ('Cost', '09', 'fee', ?)"},
        {"VerifySubject", "SubjectFile", "SubjectCode",
         "INSERT INTO SubjectFile (SubjectCode, SubjectName) VALUES (?, 's')",
         "INSERT INTO Initializtion (Type, Code, Qian) VALUES ('CashBank', ?, 100)"},
        // A ware sold at the counter, collected or not, or named in a GSP
        // register or an opening balance.
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO PosOrderItems (PreFix, OrderLinkNo, OrderItemNo, Cargoid) VALUES ('LS', 1, 1, ?)"},
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO sMassQuery (GspNo, WareCode) VALUES ('000001', ?)"},
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO sMassAcceptNote (GspType, GspNo, WareCode) VALUES ('MAN', '000001', ?)"},
        {"VerifyWare", "WareFile", "WareCode", "INSERT INTO WareFile (WareCode, WareName) VALUES (?, 'w')",
         "INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, ID) VALUES ('StorageWare', '01', ?, 9001)"},
        {"VerifyUnit", "CorpFile", "CorpCode", "INSERT INTO CorpFile (CorpCode, CorpName) VALUES (?, 'c')",
         "INSERT INTO sMassAcceptNote (GspType, GspNo, WareCode, CorpCode) VALUES ('MAN', '000002', 'x', ?)"},
        {"VerifyUnit", "CorpFile", "CorpCode", "INSERT INTO CorpFile (CorpCode, CorpName) VALUES (?, 'c')",
         "INSERT INTO Initializtion (Type, Code, Qian) VALUES ('OughtInOut', ?, 100)"},
        {"VerifyPersonnel", "PersonnelFile", "PersonnelCode",
         "INSERT INTO PersonnelFile (PersonnelCode, PersonnelName) VALUES (?, 'p')",
         "INSERT INTO PosOrder (PreFix, OrderLinkNo, PS) VALUES ('LS', 7, ?)"},
        {"VerifyStock", "StoreRoomFile", "StoreRoomCode",
         "INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName) VALUES (?, 's')",
         "INSERT INTO Initializtion (Type, Code, StoreRoomCode, Num) VALUES ('StorageWare', 'x', ?, 1)"},
        {"VerifySubject", "SubjectFile", "SubjectCode",
         "INSERT INTO SubjectFile (SubjectCode, SubjectName) VALUES (?, 's')",
         "INSERT INTO Voucher (ListType, ListNo, VoucherNo, SubjectCode, DebitMoney) VALUES ('XSD', 1, 1, ?, 1)"},
        {"VerifyVoucherType", "VoucherTypeFile", "VTypeCode",
         "INSERT INTO VoucherTypeFile (VTypeCode, VTypeName, VTypeProperty) VALUES (?, 'v', '1')",
         "INSERT INTO Voucher (ListType, ListNo, VoucherNo, VoucherTypeCode) VALUES ('XSD', 1, 1, ?)"},
    };
    int caseNo = 0;
    for (const Case &c : cases) {
        const QString view = QString::fromLatin1(c.view);
        const QString table = QString::fromLatin1(c.table);
        const QString field = QString::fromLatin1(c.field);
        // The codes are numbered by case, U1 and F1, then U2 and F2, because many cases insert
        // into the same master table and must not meet each other's rows.
        const QString used = QStringLiteral("U%1").arg(++caseNo);
        const QString unused = QStringLiteral("F%1").arg(caseNo);
        // Both codes get a master row. Without one for the unused code, its flag would read 0 for
        // the wrong reason.
        for (const QString &code : {used, unused})
            db().exec(QString::fromLatin1(c.create), {code});
        db().exec(QString::fromLatin1(c.use), {used});

        // The unused code is tried first: the call must return false and leave the flag at 0. The
        // used one then returns true and sets its own flag, and the last check shows that the
        // neighbouring row was not marked along with it.
        EXPECT_FALSE(MarkCodeUsed(db(), view, table, field, unused)) << c.use;
        EXPECT_EQ(usedFlag(table, field, unused), 0) << c.use;
        EXPECT_TRUE(MarkCodeUsed(db(), view, table, field, used)) << c.use;
        EXPECT_EQ(usedFlag(table, field, used), 1) << c.use;
        EXPECT_EQ(usedFlag(table, field, unused), 0) << c.use;
    }
}

TEST_P(QueryHelpersTest, MarkCodeUsedLimitsTheUpdateToTheExtraCondition)
{
    // One code in two lists of one table: only the list the view belongs to
    // is marked.
    db().exec(QStringLiteral("CREATE TABLE ProbeInOut (InOutType VARCHAR(10), InOutCode VARCHAR(10), "
                             "UsedFlag SMALLINT NOT NULL DEFAULT 0)"));
    // Three rows carry the same code 07 and differ only in their type, so an update by code alone
    // would mark all of them.
    for (const char *type : {"Income", "Cost", "InOutMode"})
        db().exec(QStringLiteral("INSERT INTO ProbeInOut (InOutType, InOutCode) VALUES (?, '07')"),
                  {QString::fromLatin1(type)});
    // The only document is an income one. The code counts as used for VerifyIncome but not for
    // VerifyCost, as the two calls below expect.
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject) VALUES ('QTSRD', 1, '07')"));

    // The extra condition and its value limit which row is updated, while the view decides whether
    // anything is updated. Here the view finds no use, so the Cost row stays at 0.
    EXPECT_FALSE(MarkCodeUsed(db(), QStringLiteral("VerifyCost"), QStringLiteral("ProbeInOut"),
                              QStringLiteral("InOutCode"), QStringLiteral("07"), QStringLiteral("InOutType = ?"),
                              {QStringLiteral("Cost")}));
    EXPECT_TRUE(MarkCodeUsed(db(), QStringLiteral("VerifyIncome"), QStringLiteral("ProbeInOut"),
                             QStringLiteral("InOutCode"), QStringLiteral("07"), QStringLiteral("InOutType = ?"),
                             {QStringLiteral("Income")}));
    // The positions below expect InOutMode before Income, which is the order by character code,
    // where the capital O comes before the small c.
    const auto rows = db().select(QStringLiteral("SELECT InOutType, UsedFlag FROM ProbeInOut ORDER BY InOutType"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(1).toInt(), 0) << "Cost";
    EXPECT_EQ(rows[1].value(1).toInt(), 0) << "InOutMode";
    EXPECT_EQ(rows[2].value(1).toInt(), 1) << "Income";
}

TEST_P(QueryHelpersTest, ScratchTableForAnAwkwardHostIsCreatedAndDropped)
{
    // The name has 23 characters and is filled up with 37 more to 60. Its hyphen and dots cannot
    // stand in an unquoted table name, and its length leaves little room for the other parts.
    const QString host = QStringLiteral("ward-3.pharmacy.example") + QString(37, QLatin1Char('x'));
    ASSERT_EQ(host.size(), 60);
    // The template names the table twice, once in CREATE TABLE and once inside the constraint
    // name. Two copies are created from it below, each under its own name.
    const QString templateText = QStringLiteral(
        "CREATE TABLE sHealthExam (GspNo INTEGER NOT NULL, Person VARCHAR(12), "
        "CONSTRAINT PK_sHealthExam PRIMARY KEY (GspNo))");
    QString first;
    QString second;
    // The same host asks twice for the same table, and the two names must still differ, or the
    // second creation would collide with the first.
    CreateTempTable(db(), QStringLiteral("sHealthExam"), templateText, first, host);
    CreateTempTable(db(), QStringLiteral("sHealthExam"), templateText, second, host);

    // Only small letters, digits and underscores are accepted after the prefix, so the name can be
    // used without quotes.
    static const QRegularExpression form(QStringLiteral("^_temp[a-z0-9_]+$"));
    for (const QString &name : {first, second}) {
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        // The key's name is the table's name with PK_ in front, three bytes more. With a limit of
        // 63 bytes the table's name may take 60 at most.
        EXPECT_LE(name.toUtf8().size() + 3, 63) << "room for PK_ on " << name.toStdString();
        EXPECT_TRUE(db().tableExists(name)) << name.toStdString();
    }
    EXPECT_NE(first, second);
    // Quoted or not, it is the same table.
    db().exec(QStringLiteral("INSERT INTO %1 (GspNo, Person) VALUES (?, ?)").arg(first), {1, QStringLiteral("p'1")});
    // A name in small letters stays the same whether or not a backend folds unquoted names, so the
    // row inserted without quotes is found with them.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Person FROM \"%1\"").arg(first)).toString(), QStringLiteral("p'1"));
    // GspNo 1 is already in the table, so this insert can fail only if the primary key was created
    // with the copy.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO %1 (GspNo) VALUES (1)").arg(first)), platform::db::DbError)
        << "the template's key came along";

    DropTempTable(db(), first);
    DropTempTable(db(), second);
    // Dropping a table that is already gone must pass quietly, so clean-up code may run twice.
    DropTempTable(db(), second);
    EXPECT_FALSE(db().tableExists(first));
    EXPECT_FALSE(db().tableExists(second));
}

TEST_P(QueryHelpersTest, NameOnlyScratchTableIsNotCreated)
{
    QString name;
    // An empty template asks for a name only. The caller gets one built from the host and table
    // names in small letters, and no table exists under it yet.
    CreateTempTable(db(), QStringLiteral("StorageStatus"), QString(), name, QStringLiteral("PC07"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("_temppc07storagestatus"))) << name.toStdString();
    EXPECT_FALSE(db().tableExists(name));
}

TEST_P(QueryHelpersTest, DropRefusesNamesThatAreNotScratchNames)
{
    // Each name breaks the form in another way: no prefix, characters outside the allowed set,
    // nothing after the prefix, and a space. The call must raise an error before any table is
    // dropped.
    for (const char *bad : {"WareFile", "_temp\"; DROP TABLE WareFile; --", "_temp", "_temp a"})
        EXPECT_THROW(DropTempTable(db(), QString::fromLatin1(bad)), platform::DatabaseError) << bad;
    EXPECT_TRUE(db().tableExists(QStringLiteral("WareFile")));
}

TEST_P(QueryHelpersTest, QuantityFieldsFollowTheQuantityPicture)
{
    // The number of decimals is shared by the whole program, so the old values are kept and put
    // back at the end for the tests that follow.
    const int numberLen = NumberLen;
    const int moneyLen = MoneyLen;
    auto lines = std::make_unique<platform::DataSet>(QStringLiteral("TblStockFade"));
    lines->setConnection(&db());
    lines->setSql(QStringLiteral("SELECT WareCode, Numb, PaymentAndTax FROM StockFade"));
    SetDecimalFormats(2, 2);
    // The field is registered before the dataset is opened, and the format is expected to be in
    // place once it is open.
    RegisterQuantityField(lines.get(), QStringLiteral("Numb"));
    lines->open();
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Numb")).displayFormat, QStringLiteral("0.00"));
    // The first number is for quantities and the second for money: 3 and 4 turn the open Numb
    // field to three decimals at once, without reopening. PaymentAndTax was not registered and
    // keeps an empty format.
    SetDecimalFormats(3, 4);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Numb")).displayFormat, QStringLiteral("0.000"));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("PaymentAndTax")).displayFormat, QString());
    // Opening the dataset again must bring the current format back, not the two decimals that held
    // when the field was registered.
    lines->close();
    lines->open();
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Numb")).displayFormat, QStringLiteral("0.000"));
    // The dataset is destroyed first, so the last change of formats also runs after a registered
    // dataset has gone and must not touch it.
    lines.reset();
    SetDecimalFormats(numberLen, moneyLen);
}

// Covers the fixture's tests on both backends. The test after it uses no fixture and runs once.
INSTANTIATE_ON_BOTH_BACKENDS(QueryHelpersTest);

TEST(TempTableName, KeepsTheShapeAndTellsHostsApart)
{
    // The moment and the counter are passed in, so the whole name can be predicted. It is made of
    // the prefix, the host, the table, the date and time to the second, and the counter.
    const QDateTime moment(QDate(2024, 6, 3), QTime(9, 5, 7));
    // The name ends in 16 because the counter is written in base 36: 42 is 1 × 36 + 6. With an
    // empty host that part is simply left out, and a counter of 0 still adds one digit.
    EXPECT_EQ(TempTableName(QStringLiteral("SellFade"), QStringLiteral("PC07"), moment, 42),
        QStringLiteral("_temppc07sellfade2024060309050716"));
    EXPECT_EQ(TempTableName(QStringLiteral("SellFade"), QString(), moment, 0),
              QStringLiteral("_tempsellfade202406030905070"));

    // The two hosts differ only in their 60th character, which is lost when a long host is cut.
    // Table, moment and counter are equal, so the difference has to come from the hash.
    const QString longA = QString(60, QLatin1Char('a'));
    const QString longB = QString(59, QLatin1Char('a')) + QLatin1Char('b');
    const QString a = TempTableName(QStringLiteral("sStockCheckNote"), longA, moment, 999);
    const QString b = TempTableName(QStringLiteral("sStockCheckNote"), longB, moment, 999);
    EXPECT_NE(a, b) << "cut host names keep a hash of the whole name";
    EXPECT_LE(a.size(), 48);
    // Characters outside letters, digits and "_" never reach the name, and
    // hosts that differ only in them still differ.
    const QString dotted = TempTableName(QStringLiteral("PosOrder"), QStringLiteral("ward-3.local"), moment, 1);
    // Dropping the hyphen and the dot from the first host leaves exactly the second one, so the
    // removed characters must still count in some other part of the name.
    const QString plain = TempTableName(QStringLiteral("PosOrder"), QStringLiteral("ward3local"), moment, 1);
    EXPECT_NE(dotted, plain);
    EXPECT_FALSE(dotted.contains(QLatin1Char('-')) || dotted.contains(QLatin1Char('.')));
    // These hosts have no character that may appear in the name, so nothing readable is left of
    // them. The names must have the same length and still differ, although only one character of
    // the host does.
    EXPECT_EQ(TempTableName(QStringLiteral("PosOrder"), QStringLiteral("药房一号"), moment, 1).size(),
              TempTableName(QStringLiteral("PosOrder"), QStringLiteral("药房二号"), moment, 1).size());
    EXPECT_NE(TempTableName(QStringLiteral("PosOrder"), QStringLiteral("药房一号"), moment, 1),
              TempTableName(QStringLiteral("PosOrder"), QStringLiteral("药房二号"), moment, 1));
}
