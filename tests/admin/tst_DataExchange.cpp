/*
 * Exports tables to text files, reads them back and checks what reaches the database. Each test
 * ticks tables in TableInfo and gives them files in a temporary folder; ExportTables and
 * ImportTables then work from that choice. An exchange file is GB18030 text with CRLF line ends:
 * signature and header, counts, column names, a divider, then one line per record with a tab after
 * each value. The import tests damage or change such a file between the two calls.
 * RecordingPrompts answers the questions and keeps the messages, which is how refusals are
 * recognised.
 */
#include "admin/DataExchange.h"
#include "admin/ExchangeFile.h"
#include "core/Rights.h"
#include "platform/security/PasswordHash.h"
#include "platform/text/GbkText.h"

#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange;
using platform::db::Connection;
using testing_support::DatabaseTest;

namespace {

// Answers questions from a queue (确定 when empty) and keeps every message.
struct RecordingPrompts
{
    QStringList messages;
    QStringList questions;
    QList<bool> answers;

    // The functions hold a pointer to this object, so it must stay in place and outlive the export
    // or import that uses them.
    Prompts prompts()
    {
        return { [this](const QString &text) { messages << text; },
            [this](const QString &text) {
                questions << text;
                return answers.isEmpty() ? true : answers.takeFirst();
            },
            {} };
    }
};

// The final CRLF leaves an empty piece after the split, which is dropped: "a", "b", each ended by
// CRLF, gives two lines. Text that cannot be decoded gives an empty list.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = platform::text::fromGb18030(file.readAll()).value_or(QString());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class DataExchangeTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unusable folder.
        ASSERT_TRUE(m_files.isValid());
    }

    QString file(const QString &name) const { return QDir(m_files.path()).filePath(name); }

    // Ticks exactly the given table codes, each with its file.
    void tick(const QList<QPair<QString, QString>> &tablesAndFiles)
    {
        // Clears earlier ticks first, so a second call in the same test doesn't add to the first
        // choice. The flag is then set by a plain UPDATE, which leaves the group rows alone,
        // unlike ToggleTableChoice.
        ClearTableChoice(db());
        for (const auto &[code, name] : tablesAndFiles) {
            SetTableFile(db(), code, file(name));
            db().exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 1 WHERE ItemCode = ?"), { code });
        }
    }

    // The default period is March 2024. The months follow from the dates, but the year is fixed,
    // so other dates should stay within 2024.
    ExportRun run(QDate start = QDate(2024, 3, 1), QDate end = QDate(2024, 3, 31), bool monthMode = false) const
    {
        ExportRun r;
        r.accountSet = QStringLiteral("demo");
        r.operatorName = QStringLiteral("管理员");
        r.period = { 2024, start, end, monthMode, start.month(), end.month() };
        return r;
    }

    void addBillRow(const QString &date, const QString &remark, int listNo = 1)
    {
        db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, HappenDate, WareCode, Numb, IncTaxPrice, "
                                 "Remark) VALUES ('JHD', ?, ?, 'W1', 2.5, 3.1416, ?)"),
            { listNo, date, remark });
    }

    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    QTemporaryDir m_files;
};

TEST_P(DataExchangeTest, MasterTableWritesSixLinesWithSixHeaderItems)
{
    // Removes the rows already there, so that the record count is exactly 2.
    db().exec(QStringLiteral("DELETE FROM TaxBasicFile"));
    db().exec(
        QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicCode, TaxBasicName, TaxBegining) VALUES (1, '本地', 800)"));
    db().exec(QStringLiteral(
        "INSERT INTO TaxBasicFile (TaxBasicCode, TaxBasicName, TaxBegining) VALUES (2, '外籍', 4000.5)"));
    tick({ { QStringLiteral("0108"), QStringLiteral("tax.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    EXPECT_EQ(prompts.messages, QStringList { QStringLiteral("数据转出成功！") });

    const QStringList lines = fileLines(file(QStringLiteral("tax.txt")));
    // Four leading lines and two records.
    ASSERT_EQ(lines.size(), 6);
    QStringList header = lines.at(0).split(QLatin1Char('\t'));
    // Each item is followed by a tab, so the split leaves an empty last piece that isn't an item.
    EXPECT_EQ(header.takeLast(), QString());
    EXPECT_EQ(header.size(), 6);
    EXPECT_EQ(header.first(), QStringLiteral("solvanta"));
    EXPECT_EQ(lines.at(1).section(QLatin1Char('\t'), 1), QStringLiteral("字段数:3\t记录数:2"));
    EXPECT_EQ(lines.at(2), QStringLiteral("TaxBasicCode\tTaxBasicName\tTaxBegining\t"));
    EXPECT_EQ(lines.at(3), QString(255, QLatin1Char('-')));
    // The amount is written without padding zeros: 4000.5 stays 4000.5.
    EXPECT_EQ(lines.at(5), QStringLiteral("2\t外籍\t4000.5\t"));
}

TEST_P(DataExchangeTest, PeriodHeadersHoldEightOrTenItems)
{
    addBillRow(QStringLiteral("2024-03-05"), QStringLiteral("x"));
    for (const bool monthMode : { false, true }) {
        tick({ { QStringLiteral("0201"), QStringLiteral("bills.txt") } });
        RecordingPrompts prompts;
        ExportTables(db(), run(QDate(2024, 3, 1), QDate(2024, 3, 31), monthMode), prompts.prompts());
        const QStringList header = fileLines(file(QStringLiteral("bills.txt"))).at(0).split(QLatin1Char('\t'));
        // One is taken off for the empty piece after the last tab. Month mode adds two items to
        // the header, 10 instead of 8.
        EXPECT_EQ(header.size() - 1, monthMode ? 10 : 8);
    }
}

TEST_P(DataExchangeTest, ExportRefusalsSkipTheTable)
{
    // The first table has no bills in the period, and the second points into a folder x that
    // doesn't exist. Both messages appear, so the first refusal doesn't end the run, and no
    // success message follows.
    tick({ { QStringLiteral("0201"), QStringLiteral("none.txt") },
        { QStringLiteral("0202"), QStringLiteral("x/y.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    EXPECT_EQ(prompts.messages,
        (QStringList {
            QStringLiteral("进货类单据在此条件下没有备份数据！"), QStringLiteral("销售类单据的备份路径不存在！") }));
}

TEST(DataExchangeNames, DefaultFileDropsLeadingZeros)
{
    // The blanks around the name are trimmed, and 5 March 2024 becomes 202435.
    EXPECT_EQ(DefaultExchangeFileName(QStringLiteral("/b"), QStringLiteral(" N "), QDate(2024, 3, 5)),
        QStringLiteral("/b/N202435.txt"));
}

TEST(DataExchangeNames, EscapesRoundTrip)
{
    const QString value = QStringLiteral("a\tb\r\nc\x10d\\e");
    const QString escaped = escapeValue(value);
    EXPECT_FALSE(escaped.contains(QLatin1Char('\t')) || escaped.contains(QLatin1Char('\n')));
    EXPECT_EQ(unescapeValue(escaped), value);
    // A backslash before t or n is left as it is, so a plain Windows path in a file isn't turned
    // into a tab and a line break.
    EXPECT_EQ(unescapeValue(QStringLiteral("C:\\tax\\no")), QStringLiteral("C:\\tax\\no"));
}

TEST_P(DataExchangeTest, ToggleTakesGroupAlong)
{
    ClearTableChoice(db());
    const auto flag = [this](const char *code) {
        return count(
            QStringLiteral("SELECT SaveFlag FROM TableInfo WHERE ItemCode = ?"), { QString::fromLatin1(code) });
    };
    // Ticking one table ticks its group. After 0102 is ticked and 0101 unticked the group stays
    // on, and it goes off only with its last ticked table.
    ToggleTableChoice(db(), QStringLiteral("0101"));
    EXPECT_EQ(flag("01"), 1);
    ToggleTableChoice(db(), QStringLiteral("0102"));
    ToggleTableChoice(db(), QStringLiteral("0101"));
    EXPECT_EQ(flag("01"), 1);
    ToggleTableChoice(db(), QStringLiteral("0102"));
    EXPECT_EQ(flag("01"), 0);
    ToggleTableChoice(db(), QStringLiteral("02"));
    // Group rows carry SaveFlag as well, so this count isn't limited to tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TableInfo WHERE SaveFlag = 1")), 9);
    EXPECT_TRUE(HasPeriodTables(db()));
}

TEST_P(DataExchangeTest, RemarkWithTabAndLineBreakComesBack)
{
    // Holds the characters that also structure the file: a tab, a CRLF and a backslash right
    // before the closing tab.
    const QString remark = QStringLiteral("第一行\t制表\r\n第二行\\");
    addBillRow(QStringLiteral("2024-03-05"), remark);
    tick({ { QStringLiteral("0201"), QStringLiteral("bills.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    // The exported bill is still in the table, so the import asks before overwriting. The empty
    // answer queue says yes, and the row is replaced rather than doubled.
    ASSERT_TRUE(ImportTables(db(), prompts.prompts()));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Remark FROM StockFade")).toString(), remark);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFade")), 1);
    EXPECT_EQ(prompts.questions, QStringList { QStringLiteral("进货类单据中已存在相应数据，是否进行覆盖？！") });
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("数据转入成功！"));
}

TEST_P(DataExchangeTest, MarchFileReplacesOnlyMarch)
{
    addBillRow(QStringLiteral("2024-02-28"), QStringLiteral("feb"));
    addBillRow(QStringLiteral("2024-03-10"), QStringLiteral("mar"));
    tick({ { QStringLiteral("0201"), QStringLiteral("bills.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    // Marks both rows, so that afterwards it shows which one came from the file.
    db().exec(QStringLiteral("UPDATE StockFade SET Remark = 'changed'"));
    addBillRow(QStringLiteral("2024-03-31"), QStringLiteral("late in march"));
    ASSERT_TRUE(ImportTables(db(), prompts.prompts()));
    // The February row stays, the row of 10 March comes back from the file, and the row of 31
    // March goes because it lies in the file's period though not in the file.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFade")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Remark FROM StockFade WHERE HappenDate = '2024-02-28'")).toString(),
        QStringLiteral("changed"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Remark FROM StockFade WHERE HappenDate = '2024-03-10'")).toString(),
        QStringLiteral("mar"));
}

// Rewrites line `line` (1-based) of an exchange file.
void editLine(const QString &path, int line, const std::function<QString(const QString &)> &edit)
{
    // A failed assertion leaves only this helper, not the calling test.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Splitting at the line feed leaves the carriage return on each line. It is cut off before the
    // edit and added again afterwards.
    const QString old = platform::text::fromGb18030(lines[line - 1]).value_or(QString()).chopped(1);
    const QString changed = edit(old);
    // A null string removes the line, whereas an empty but non-null one would leave a blank line.
    if (changed.isNull())
        lines.removeAt(line - 1);
    else
        lines[line - 1] = platform::text::toGb18030(changed + QLatin1Char('\r')).value_or(QByteArray());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

TEST_P(DataExchangeTest, BadFilesNameTheirLineAndChangeNothing)
{
    addBillRow(QStringLiteral("2024-03-05"), QStringLiteral("one"), 1);
    addBillRow(QStringLiteral("2024-03-06"), QStringLiteral("two"), 2);
    tick({ { QStringLiteral("0201"), QStringLiteral("bills.txt") } });
    RecordingPrompts exported;
    ExportTables(db(), run(), exported.prompts());
    const QString path = file(QStringLiteral("bills.txt"));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The bytes of the intact file are kept, so each case starts from it and carries only its own
    // damage.
    const QByteArray good = original.readAll();
    original.close();

    struct Case
    {
        const char *name;
        int line;
        std::function<QString(const QString &)> edit;
        const char *expectedStart;
    };
    const std::vector<Case> cases = {
        { "short row", 6, [](const QString &l) { return l.section(QLatin1Char('\t'), 1); },
            "进货类单据的恢复文件第6行有误：" },
        { "number", 5, [](QString l) { return l.replace(QStringLiteral("\t2.5\t"), QStringLiteral("\tabc\t")); },
            "进货类单据的恢复文件第5行有误：Numb" },
        { "missing last row", 6, [](const QString &) { return QString(); },
            "进货类单据的恢复文件第6行有误：缺少记录行" },
        { "signature", 1, [](const QString &l) { return QStringLiteral("other") + l.mid(8); },
            "进货类单据的恢复文件不是备份文件，请重新选择！" },
        { "table name", 1, [](QString l) { return l.replace(QStringLiteral("StockFade"), QStringLiteral("SellFade")); },
            "进货类单据的恢复文件与进货类单据的结构不同，请重新选择！" },
    };
    for (const Case &c : cases) {
        QFile reset(path);
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly | QIODevice::Truncate));
        reset.write(good);
        reset.close();
        editLine(path, c.line, c.edit);
        // The file holds other remarks, so a single imported row would lower the count of kept
        // rows below 2.
        db().exec(QStringLiteral("UPDATE StockFade SET Remark = 'kept'"));
        RecordingPrompts prompts;
        EXPECT_FALSE(ImportTables(db(), prompts.prompts())) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1) << c.name;
        EXPECT_TRUE(prompts.messages.first().startsWith(QString::fromUtf8(c.expectedStart)))
            << c.name << ": " << prompts.messages.first().toStdString();
        // The file is checked before the overwrite question, so the user isn't asked about a file
        // that can't be used.
        EXPECT_TRUE(prompts.questions.isEmpty()) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFade WHERE Remark = 'kept'")), 2) << c.name;
    }
}

TEST_P(DataExchangeTest, DuplicateKeyRollsTheRunBack)
{
    db().exec(QStringLiteral("DELETE FROM DeptFile"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D1', '一部')"));
    addBillRow(QStringLiteral("2024-03-05"), QStringLiteral("bill"));
    // A sound table and a faulty one are ticked together, to show that the fault undoes both.
    tick({ { QStringLiteral("0201"), QStringLiteral("bills.txt") },
        { QStringLiteral("0106"), QStringLiteral("dept.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    const QString dept = file(QStringLiteral("dept.txt"));
    // the same department twice
    editLine(dept, 2, [](QString l) { return l.replace(QStringLiteral("记录数:1"), QStringLiteral("记录数:2")); });
    QFile file(dept);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(*platform::text::toGb18030(QStringLiteral("D1\t二\t\t\t0\t0\t\r\n")));
    file.close();
    db().exec(QStringLiteral("UPDATE StockFade SET Remark = 'kept'"));

    RecordingPrompts imported;
    EXPECT_FALSE(ImportTables(db(), imported.prompts()));
    ASSERT_FALSE(imported.messages.isEmpty());
    EXPECT_TRUE(imported.messages.last().startsWith(QStringLiteral("部门档案的恢复文件第6行不能转入")))
        << imported.messages.last().toStdString();
    // The bills file was good, yet its table is unchanged too: one refused row takes back the
    // whole run.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Remark FROM StockFade")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DeptFile")), 1);
}

TEST_P(DataExchangeTest, ExtraColumnIsIgnored)
{
    db().exec(QStringLiteral("DELETE FROM DeptFile"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName, ReMark) VALUES ('D1', '一部', 'r')"));
    tick({ { QStringLiteral("0106"), QStringLiteral("dept.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    const QString path = file(QStringLiteral("dept.txt"));
    // The column count, the column names and the record all gain a seventh item, so the file
    // agrees with itself and differs only from the table.
    editLine(path, 2, [](QString l) { return l.replace(QStringLiteral("字段数:6"), QStringLiteral("字段数:7")); });
    editLine(path, 3, [](const QString &l) { return l + QStringLiteral("Unknown\t"); });
    editLine(path, 5, [](const QString &l) { return l + QStringLiteral("zzz\t"); });
    // Emptied so that the remark checked below can come only from the file.
    db().exec(QStringLiteral("DELETE FROM DeptFile"));
    ASSERT_TRUE(ImportTables(db(), prompts.prompts())) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ReMark FROM DeptFile WHERE DeptCode = 'D1'")).toString(),
        QStringLiteral("r"));
}

TEST_P(DataExchangeTest, FlagsAreWrittenAsTrueOrFalseAndBothFormsAreRead)
{
    db().exec(QStringLiteral("DELETE FROM DeptFile"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName, StopFlag, UsedFlag) VALUES "
                             "('D1', '一部', 0, 1), ('D2', '二部', 1, 0)"));
    tick({ { QStringLiteral("0106"), QStringLiteral("dept.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    const QString path = file(QStringLiteral("dept.txt"));
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(2), QStringLiteral("DeptCode\tDeptName\tReMark\tToSpell\tStopFlag\tUsedFlag\t"));
    // D1 has StopFlag 0 and UsedFlag 1, written in column order as False and True.
    EXPECT_TRUE(lines.at(4).endsWith(QStringLiteral("\tFalse\tTrue\t"))) << lines.at(4).toStdString();
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral("\tTrue\tFalse\t"))) << lines.at(5).toStdString();

    // A file of the older form, 1 and 0, reads as well as the logical one.
    editLine(
        path, 6, [](QString l) { return l.replace(QStringLiteral("\tTrue\tFalse\t"), QStringLiteral("\t1\t0\t")); });
    // Both flags are cleared in both rows, so each 1 found afterwards was read from the file: once
    // from True for D1, once from 1 for D2.
    db().exec(QStringLiteral("UPDATE DeptFile SET StopFlag = 0, UsedFlag = 0"));
    ASSERT_TRUE(ImportTables(db(), prompts.prompts())) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    const auto rows
        = db().select(QStringLiteral("SELECT DeptCode, StopFlag, UsedFlag FROM DeptFile ORDER BY DeptCode"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(1).toInt(), 0);
    EXPECT_EQ(rows[0].value(2).toInt(), 1);
    EXPECT_EQ(rows[1].value(1).toInt(), 1);
    EXPECT_EQ(rows[1].value(2).toInt(), 0);
}

TEST_P(DataExchangeTest, ReplacedStaffLeavesOnlyTheOwnAdministrator)
{
    const QString ownHash = platform::security::hashPassword(QStringLiteral("own"));
    db().exec(QStringLiteral("UPDATE PersonnelFile SET APassWord = ? WHERE PersonnelCode = ?"),
        { ownHash, AdministratorCode });
    // The password column gets a plain marker text that can be searched for in the file's bytes.
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, APassWord) VALUES "
                             "('p1', '张三', 1, 'secret-hash')"));
    db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, MenuNo) VALUES ('p1', '01', 1)"));
    tick({ { QStringLiteral("0105"), QStringLiteral("staff.txt") } });
    RecordingPrompts prompts;
    ExportTables(db(), run(), prompts.prompts());
    QFile written(file(QStringLiteral("staff.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // ASCII text has the same bytes in GB18030, so the raw file can be searched without decoding
    // it.
    EXPECT_FALSE(written.readAll().contains("secret-hash"));

    ASSERT_TRUE(ImportTables(db(), prompts.prompts()));
    // The import takes operator status from p1, who comes back as ordinary staff without any
    // UserRange rows. The administrator remains the only operator.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile WHERE UserFlag = 1")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = ?"),
                      { AdministratorCode })
                  .toString(),
        ownHash);
    // The stored hash was just found equal to this one, so the administrator's own password still
    // works after the staff table was replaced.
    EXPECT_TRUE(platform::security::verifyPassword(QStringLiteral("own"), ownHash));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile WHERE PersonnelCode = 'p1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE UserCode = 'p1'")), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(DataExchangeTest);

} // namespace
