/*
 * Lays out reports from templates written in the test and compares the prepared pages with results
 * worked out by hand. The engine tests bind in-memory rows, prepare the document and check page
 * breaks, repeated headers, totals, linked detail rows and the order of callbacks, as well as the
 * errors for templates that do not fit their data. The other tests take the parts a content text
 * passes through on their own: the expression parser and its evaluation against a small context,
 * then the formatting of numbers and values.
 */
#include "platform/app/AppError.h"
#include "platform/report/Engine.h"
#include "platform/report/Expression.h"
#include "platform/report/Formatting.h"
#include "platform/report/TemplateFile.h"

#include <gtest/gtest.h>

using namespace platform::report;
using platform::Currency;

namespace {

// Three bills of 3, 25 and 1 lines.
std::unique_ptr<MemoryDataSource> billLines()
{
    // The amounts add up to 6.6, 325 and 1234.5 for the three bills, and to 1566.1 in all. The
    // checks further down rely on these sums.
    auto lines = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("ListNo"), QStringLiteral("WareName"), QStringLiteral("Amount")});
    lines->addRow({1, QStringLiteral("阿莫西林"), 1.1});
    lines->addRow({1, QStringLiteral("板蓝根"), 2.2});
    lines->addRow({1, QStringLiteral("维生素C"), 3.3});
    for (int k = 1; k <= 25; ++k)
        lines->addRow({2, QStringLiteral("货品%1").arg(k), k});
    lines->addRow({3, QStringLiteral("人参"), 1234.5});
    return lines;
}

// 100 x 100 mm with 10 mm margins: 60 mm between page header and footer.
const char *const BillTemplate = R"(report-template 1
title "进货单"
paper custom 100 100 portrait
margins 10 10 10 10
band page-header 10
  text "PH"
    at 0 0 80 10
    content "[Title] 第[Page]页 共[TotalPages]页"
band group-header 10
  group "Bill" key "Lines.ListNo" new-page repeat
  text "BillNo"
    at 0 0 80 10
    content "单号 [Lines.ListNo]"
band master-data 5
  source "Lines"
  text "Ware"
    at 0 0 40 5
    content "[Line]. [Lines.WareName]"
  text "Amount"
    at 40 0 40 5
    content "[Lines.Amount]"
    format number "#,##0.00"
band group-footer 10
  group "Bill"
  text "BillLines"
    at 0 0 20 10
    content "[COUNT()]行"
  text "BillTotal"
    at 20 0 60 10
    content "合计 [SUM(Lines.Amount)]"
    format number "#,##0.00"
band page-footer 10
  text "PF"
    at 0 0 80 10
    content "[Lines.ListNo]/[Line] 本页 [SUM(Lines.Amount)]"
band summary 10
  text "Total"
    at 0 0 80 10
    content "总计 [SUM(Lines.Amount)] 共 [COUNT(Lines.WareName)] 行"
)";

QString textOf(const PreparedDocument &document, int page, const char *object)
{
    const PreparedItem *item = document.findItem(page, QLatin1String(object));
    return item ? item->text : QStringLiteral("<none>");
}

// Collects the text of every copy of an object on the page in the order of printing, since a band
// prints its objects anew for each row.
QStringList textsOf(const PreparedDocument &document, int page, const char *object)
{
    QStringList texts;
    for (const PreparedItem &item : document.pages.at(page).items) {
        if (item.object->name == QLatin1String(object))
            texts << item.text;
    }
    return texts;
}

// Records what the engine tells and asks, with the row each call sees.
class Recorder : public ReportEvents
{
public:
    // The rows must be the ones the report reads, because each log entry takes its row number from
    // their current position. They are not owned.
    explicit Recorder(MemoryDataSource *rows) : m_rows(rows) {}

    QStringList log;

    void beginDocument() override { log << QStringLiteral("begin"); }
    void endDocument() override { log << QStringLiteral("end"); }
    void pageStarted(int page) override { log << QStringLiteral("page %1 @%2").arg(page).arg(m_rows->currentRow()); }
    void firstRow(const QString &source) override
    {
        log << QStringLiteral("first %1 @%2").arg(source).arg(m_rows->currentRow());
    }
    void nextRow(const QString &source) override
    {
        log << QStringLiteral("next %1 @%2").arg(source).arg(m_rows->currentRow());
    }
    // Answers "R" and the current row, so a printed text tells on which row it was worked out.
    // Other names are neither logged nor answered.
    std::optional<QVariant> variable(const QString &name) override
    {
        if (name.compare(QLatin1String("rowvar"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        log << QStringLiteral("var @%1").arg(m_rows->currentRow());
        return QStringLiteral("R%1").arg(m_rows->currentRow());
    }

private:
    MemoryDataSource *m_rows;
};

} // namespace

// Follows one report through the breaks caused by groups and by full pages, then checks each kind
// of total for its own range: bill, page and whole report.
TEST(ReportEngine, GroupsBreakPagesRepeatHeadersAndTotalEachScope)
{
    auto lines = billLines();
    Report report(readTemplate(QString::fromUtf8(BillTemplate)));
    report.bind(QStringLiteral("Lines"), lines.get());
    const PreparedDocument document = report.prepare();

    ASSERT_EQ(document.pageCount(), 5);
    EXPECT_EQ(document.title, QStringLiteral("进货单"));
    // The number of pages is known only when the layout is finished, yet page 1 has to show it as
    // well.
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(textOf(document, page, "PH"), QStringLiteral("进货单 第%1页 共5页").arg(page + 1));

    // Bill 1 fits on page 1; bill 2 starts a page and goes on over two more,
    // each with its header again; bill 3 starts page 5.
    const QStringList expectedHeaders[] = {
        {QStringLiteral("单号 1")}, {QStringLiteral("单号 2")}, {QStringLiteral("单号 2")}, {QStringLiteral("单号 2")},
        {QStringLiteral("单号 3")}};
    // Of the 60 mm between header and footer, the group header takes 10, which leaves room for ten
    // rows of 5 mm. The 25 rows of bill 2 therefore split into 10, 10 and 5, and the remaining
    // space on page 4 takes the bill's total.
    const int expectedRows[] = {3, 10, 10, 5, 1};
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(textsOf(document, page, "BillNo"), expectedHeaders[page]) << "page " << page + 1;
        EXPECT_EQ(textsOf(document, page, "Ware").size(), expectedRows[page]) << "page " << page + 1;
    }
    // Lines are numbered within their bill, across its pages.
    EXPECT_EQ(textsOf(document, 2, "Ware").first(), QStringLiteral("11. 货品11"));
    EXPECT_EQ(textsOf(document, 3, "Ware").last(), QStringLiteral("25. 货品25"));
    EXPECT_EQ(textsOf(document, 0, "Amount"),
              (QStringList{QStringLiteral("1.10"), QStringLiteral("2.20"), QStringLiteral("3.30")}));

    EXPECT_EQ(textsOf(document, 0, "BillTotal"), QStringList{QStringLiteral("合计 6.60")});
    EXPECT_EQ(textsOf(document, 0, "BillLines"), QStringList{QStringLiteral("3行")});
    // Bill 2 goes on after page 2, so its total must not stand there yet.
    EXPECT_TRUE(textsOf(document, 1, "BillTotal").isEmpty());
    // 1 + 2 + ... + 25 = 325, added up over all three pages of the bill.
    EXPECT_EQ(textsOf(document, 3, "BillTotal"), QStringList{QStringLiteral("合计 325.00")});
    EXPECT_EQ(textsOf(document, 3, "BillLines"), QStringList{QStringLiteral("25行")});
    EXPECT_EQ(textsOf(document, 4, "BillTotal"), QStringList{QStringLiteral("合计 1,234.50")});

    // A page footer sees the last row printed on its page and totals that page.
    const char *footers[] = {"1/3 本页 6.6", "2/10 本页 55", "2/20 本页 155", "2/25 本页 115", "3/1 本页 1234.5"};
    // The page sums start again at every page: 1 to 10 give 55, 11 to 20 give 155 and 21 to 25
    // give 115, together the 325 of the bill. The row number in front, in contrast, runs on
    // through the bill.
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(textOf(document, page, "PF"), QString::fromUtf8(footers[page])) << "page " << page + 1;
    // 6.6 + 325 + 1234.5 = 1566.1 from 3 + 25 + 1 = 29 rows. The summary has no number format, so
    // there is no thousands separator.
    EXPECT_EQ(textOf(document, 4, "Total"), QStringLiteral("总计 1566.1 共 29 行"));

    // The footer stands at the bottom margin; the group header under the page header.
    const PreparedItem *footer = document.findItem(1, QStringLiteral("PF"));
    // 100 mm of paper less the margin of 10 and the footer's own height of 10.
    EXPECT_DOUBLE_EQ(footer->rect.top(), 80);
    // The top margin of 10 plus the page header of 10; positions in the document are measured from
    // the edge of the paper.
    EXPECT_DOUBLE_EQ(document.findItem(2, QStringLiteral("BillNo"))->rect.top(), 20);
    EXPECT_DOUBLE_EQ(document.findItem(0, QStringLiteral("Ware"))->rect.left(), 10);
}

// Host code that looks up data in its callbacks depends on the source standing on the right row,
// so the test fixes both the order of the calls and the row seen by each.
TEST(ReportEngine, CallsBackInOrderWithTheRowEachPageAndValueBelongsTo)
{
    MemoryDataSource rows({QStringLiteral("ListNo")});
    rows.addRow({1});
    rows.addRow({1});
    rows.addRow({2});
    // The variable is spelled in three ways, and the host is asked for each of them.
    Report report(readTemplate(QStringLiteral(R"(report-template 1
band page-header 5
  text "Who"
    at 0 0 50 5
    content "[ROWVAR]"
band group-header 5
  group "G" key "Lines.ListNo" new-page
band master-data 5
  source "Lines"
  text "Row"
    at 0 0 50 5
    content "[rowvar]"
band group-footer 5
  group "G"
  text "Last"
    at 0 0 50 5
    content "[RowVar]"
)")));
    Recorder recorder(&rows);
    report.bind(QStringLiteral("Lines"), &rows);
    report.setEvents(&recorder);
    const PreparedDocument document = report.prepare();

    // The footer of bill 1 is laid out while its last row is current, and
    // page 2 starts once the first row of bill 2 is.
    const QStringList expected = {
        QStringLiteral("begin"),       QStringLiteral("first Lines @0"), QStringLiteral("page 1 @0"),
        QStringLiteral("var @0"),      QStringLiteral("var @0"),         QStringLiteral("next Lines @1"),
        QStringLiteral("var @1"),      QStringLiteral("var @1"),         QStringLiteral("next Lines @2"),
        QStringLiteral("page 2 @2"),   QStringLiteral("var @2"),         QStringLiteral("var @2"),
        QStringLiteral("var @2"),      QStringLiteral("end")};
    // On page 1 row 0 is asked for by the page header and the first line, row 1 by the second line
    // and the group footer. The move to row 2 is reported after that footer, and the three
    // questions on row 2 come from the header, the line and the footer of page 2.
    EXPECT_EQ(recorder.log, expected);
    ASSERT_EQ(document.pageCount(), 2);
    // R1 shows that the footer still saw the last row of its own group and not the first of the
    // next.
    EXPECT_EQ(textOf(document, 0, "Last"), QLatin1String("R1"));
    EXPECT_EQ(textOf(document, 1, "Who"), QLatin1String("R2"));
}

// Both links have to match. The rows of the detail source are deliberately out of order, and one
// matches in number but not in kind.
TEST(ReportEngine, DetailBandPrintsTheLinkedRowsOfEachMasterRow)
{
    MemoryDataSource bills({QStringLiteral("ListNo"), QStringLiteral("Kind")});
    bills.addRow({1, QStringLiteral("A")});
    bills.addRow({2, QStringLiteral("A")});
    bills.addRow({3, QStringLiteral("A")});
    MemoryDataSource parts({QStringLiteral("ListNo"), QStringLiteral("Kind"), QStringLiteral("Qty")});
    parts.addRow({2, QStringLiteral("A"), 5});
    parts.addRow({1, QStringLiteral("A"), 1});
    parts.addRow({2, QStringLiteral("B"), 100}); // other kind: not linked
    parts.addRow({2, QStringLiteral("A"), 7});
    Report report(readTemplate(QStringLiteral(R"(report-template 1
band master-data 5
  source "Bills"
  text "Bill"
    at 0 0 50 5
    content "单[Bills.ListNo]"
band detail-data 5
  source "Parts"
  link "ListNo" "ListNo"
  link "Kind" "Kind"
  text "Part"
    at 0 0 50 5
    content "[Line]:[Parts.Qty]"
band summary 5
  text "Sum"
    at 0 0 50 5
    content "[SUM(Parts.Qty)]/[COUNT()]"
)")));
    report.bind(QStringLiteral("Bills"), &bills);
    // Bound in another spelling than the template uses: source names match in any letter case.
    report.bind(QStringLiteral("parts"), &parts);
    const PreparedDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    // Detail lines are numbered anew for each bill and keep the order of their source. Bill 3 has
    // no parts and prints alone. The sum is 1 + 5 + 7 = 13 without the 100 of the other kind, and
    // COUNT() with no argument counts the three bills.
    EXPECT_EQ(document.pageTexts(0), (QStringList{QStringLiteral("单1"), QStringLiteral("1:1"), QStringLiteral("单2"),
                                                  QStringLiteral("1:5"), QStringLiteral("2:7"), QStringLiteral("单3"),
                                                  QStringLiteral("13/3")}));
}

// Two reports are put together into one document: pages are numbered through, while titles and
// events are settled for each report.
TEST(ReportEngine, CompositeDocumentNumbersPagesThroughAndTellsBothHosts)
{
    auto first = billLines();
    MemoryDataSource second({QStringLiteral("ListNo")});
    second.addRow({9});
    const QString pageText = QStringLiteral(R"(report-template 1
band master-data 5
  source "Rows"
  text "N"
    at 0 0 50 5
    content "[Title] [Page]/[TotalPages]"
)");
    Report a(readTemplate(pageText));
    a.bind(QStringLiteral("Rows"), first.get());
    Report b(readTemplate(pageText));
    b.bind(QStringLiteral("Rows"), &second);
    // Only the second report has a title of its own; the first has none and prints the title of
    // the document.
    b.setTitle(QStringLiteral("组装B"));
    // One listener belongs to the first report, the other to the document as a whole.
    Recorder ownA(first.get());
    Recorder composite(&second);
    a.setEvents(&ownA);
    const PreparedDocument document = prepareDocument({&a, &b}, &composite, QStringLiteral("货品组装单"));

    ASSERT_EQ(document.pageCount(), 2); // 29 rows of 5 mm fit one A4 page
    EXPECT_EQ(document.title, QStringLiteral("货品组装单"));
    EXPECT_EQ(document.pageTexts(0).first(), QStringLiteral("货品组装单 1/2"));
    EXPECT_EQ(document.pageTexts(1), QStringList{QStringLiteral("组装B 2/2")});
    EXPECT_EQ(composite.log.first(), QLatin1String("begin"));
    EXPECT_EQ(composite.log.last(), QLatin1String("end"));
    // The document's listener hears of both pages, and of begin and end. The first report's own
    // listener hears of its single page but not of the start of the document, as the next checks
    // show.
    EXPECT_EQ(composite.log.filter(QStringLiteral("page")).size(), 2);
    EXPECT_EQ(ownA.log.filter(QStringLiteral("page")), QStringList{QStringLiteral("page 1 @0")});
    EXPECT_FALSE(ownA.log.contains(QStringLiteral("begin")));
}

TEST(ReportEngine, AnEmptySourcePrintsOnePageWithTitleAndSummary)
{
    MemoryDataSource rows({QStringLiteral("Amount")});
    Report report(readTemplate(QStringLiteral(R"(report-template 1
title "空"
band title 5
  text "T"
    at 0 0 50 5
    content "[Title]"
band master-data 5
  source "Rows"
  text "A"
    at 0 0 50 5
    content "[Rows.Amount]"
band summary 5
  text "S"
    at 0 0 50 5
    content "[SUM(Rows.Amount)]|[AVG(Rows.Amount)]|[MAX(Rows.Amount)]"
)")));
    report.bind(QStringLiteral("Rows"), &rows);
    const PreparedDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    // The master band prints nothing. The sum of no rows is 0, while the average and the maximum
    // have no value and print as empty text.
    EXPECT_EQ(document.pageTexts(0), (QStringList{QStringLiteral("空"), QStringLiteral("0||")}));
}

TEST(ReportEngine, TemplatesThatNameWhatIsNotThereAreRefused)
{
    struct Case
    {
        const char *name;
        const char *bands;
        const char *message;
    };
    // Each case has one fault in otherwise readable bands, and a piece of the message that must
    // name it. Messages about an object begin with its name, as in "Sum: expression".
    const Case cases[] = {
        {"unbound source", "band master-data 5\n source \"Nope\"\n", "data source Nope of a master-data band is not bound"},
        {"unknown field", "band master-data 5\n source \"Lines\"\n text \"A\"\n content \"[Lines.Colour]\"\n",
         "has no field Colour"},
        {"field of unbound source", "band summary 5\n text \"A\"\n content \"[Other.X]\"\n", "Other is not bound"},
        {"total in a header",
         "band group-header 5\n group \"G\" key \"Lines.ListNo\"\n text \"A\"\n content \"[SUM(Lines.Amount)]\"\n"
         "band master-data 5\n source \"Lines\"\n",
         "A: totals stand in a group footer"},
        {"page count in arithmetic", "band summary 5\n text \"A\"\n content \"[TotalPages - 1]\"\n",
         "[TotalPages] stands alone"},
        {"group key with a variable", "band group-header 5\n group \"G\" key \"BILLNO\"\nband master-data 5\n source \"Lines\"\n",
         "may name fields only"},
        {"footer without header", "band master-data 5\n source \"Lines\"\nband group-footer 5\n group \"G\"\n",
         "has a footer but no header"},
        {"detail before master", "band detail-data 5\n source \"Lines\"\n", "needs a master data band before it"},
        {"two masters", "band master-data 5\n source \"Lines\"\nband master-data 5\n source \"Lines\"\n",
         "two master data bands"},
        {"bad expression", "band summary 5\n text \"Sum\"\n content \"[1 +]\"\n", "Sum: expression"},
        {"unclosed bracket", "band summary 5\n text \"B\"\n content \"[Page\"\n", "has no closing ]"},
    };
    // Just "Lines" is bound, so "Nope" and "Other" stand for sources that the host forgot.
    auto lines = billLines();
    for (const Case &c : cases) {
        // Reading stands outside the try block: these templates are well formed, and their faults
        // must come up in prepare().
        Report report(readTemplate(QStringLiteral("report-template 1\n") + QString::fromUtf8(c.bands)));
        report.bind(QStringLiteral("Lines"), lines.get());
        try {
            report.prepare();
            // Notes the failure and goes on, so that one accepted template does not hide the cases
            // after it.
            ADD_FAILURE() << c.name << ": prepared";
        } catch (const TemplateError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << c.name << ": " << error.message().toStdString();
        }
    }
}

namespace {

// Stands in for the engine during evaluation, with one field, two variables and fixed built-in
// values; whatever else is asked for gives an empty Value.
class TestContext : public EvalContext
{
public:
    Value field(const QString &source, const QString &field) override
    {
        if (source.compare(QLatin1String("Lines"), Qt::CaseInsensitive) == 0 && field.compare(QLatin1String("amount"), Qt::CaseInsensitive) == 0)
            return Value::number(Currency::fromString(QStringLiteral("12.5")));
        return {};
    }
    Value variable(const QString &name) override
    {
        // A number kept as text, to check that arithmetic reads it as a number. WORD below is text
        // for which that must fail.
        if (name == QLatin1String("PIFAJIA"))
            return Value::text(QStringLiteral("2.5"));
        if (name == QLatin1String("WORD"))
            return Value::text(QStringLiteral("abc"));
        return {};
    }
    Value builtin(Builtin which) override
    {
        // Every built-in except the title is 3, so "title & page" gives 单3.
        return which == Builtin::Title ? Value::text(QStringLiteral("单")) : Value::number(3);
    }
    Value aggregate(int) override { return {}; }
};

} // namespace

TEST(ReportExpression, EvaluatesArithmeticTextsAndReferences)
{
    struct Case
    {
        const char *expression;
        const char *expected;
    };
    // Division keeps four decimals, so 1/3 is 0.3333. Joining with & binds more loosely than +, so
    // 'a' & 1+1 gives a2. A doubled quote stands for one quote only inside quotes of the same
    // kind, which is why "it''s" in double quotes keeps both. An unknown name prints as nothing
    // and counts as 0 in a sum.
    const Case cases[] = {
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"-2.5*2", "-5"},
        {"10/4", "2.5"},
        {"1/3", "0.3333"},
        {"'a' & 1+1", "a2"},
        {"\"it''s\" & 'x'", "it''sx"},
        {"'it''s'", "it's"},
        {"Lines.Amount * 2", "25"},
        {"lines.AMOUNT", "12.5"},
        {"PIFAJIA * 3", "7.5"},
        {"NOSUCH", ""},
        {"NOSUCH + 1", "1"},
        {"title & page", "单3"},
        {"0.1 + 0.2", "0.3"},
    };
    TestContext context;
    for (const Case &c : cases) {
        const Expression e = Expression::parse(QString::fromUtf8(c.expression));
        EXPECT_EQ(e.evaluate(context).toText(), QString::fromUtf8(c.expected)) << c.expression;
    }
    // Both expressions are well formed. Their errors depend on values, so they arise at evaluation
    // and have types other than TemplateError.
    EXPECT_THROW(Expression::parse(QStringLiteral("WORD * 2")).evaluate(context), platform::ConvertError);
    EXPECT_THROW(Expression::parse(QStringLiteral("1 / (2 - 2)")).evaluate(context), platform::DivByZeroError);
}

TEST(ReportExpression, RefusesWhatIsNotAnExpression)
{
    // Totals cannot be nested, and SUM needs an argument although COUNT() does without. Unknown
    // functions, open quotes and brackets, incomplete names and numbers, and the signs ; and = are
    // refused when parsing.
    const char *faulty[] = {"1 +", "(1", "SUM(SUM(Lines.A))", "SUM(COUNT())", "Launch(1)", "'abc", "Lines.", "1..2",
                            "SUM()", "1 ; 2", "a = b"};
    for (const char *text : faulty)
        EXPECT_THROW(Expression::parse(QString::fromUtf8(text)), TemplateError) << text;
}

TEST(ReportFormat, NumbersFollowTheirPattern)
{
    struct Case
    {
        const char *value;
        const char *pattern;
        const char *expected;
    };
    // Halves round away from zero, so 2.675 and -2.675 give 2.68 and -2.68. A 0 in the pattern
    // forces a digit (7 becomes 007) and a # leaves out a needless one. Rounding comes before
    // grouping, so 999.5 becomes 1,000. The percent sign multiplies by 100, other characters are
    // copied, and a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"-1234.567", "#,##0.00", "-1,234.57"},
        {"2.675", "0.00", "2.68"},
        {"-2.675", "0.00", "-2.68"},
        {"0.5", "0.##", "0.5"},
        {"2", "0.##", "2"},
        {"1234567", "#,##0", "1,234,567"},
        {"999.5", "#,##0", "1,000"},
        {"0.125", "0.0%", "12.5%"},
        {"12.3", "¥#,##0.00元", "¥12.30元"},
        {"-0.001", "0.00", "0.00"},
        {"7", "000", "007"},
        {"1.2346", "0.000000", "1.234600"},
        {"0", "#,##0.00", "0.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatNumber(Currency::fromString(QString::fromUtf8(c.value)), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.expected))
            << c.value << " " << c.pattern;
    }
}

TEST(ReportFormat, ValuesFollowTheirObjectsFormat)
{
    // Month and day have one pattern letter each, so March 5 prints as 3月5日 without leading zeros.
    const ValueFormat date{ValueFormat::Kind::Date, QStringLiteral("yyyy年M月d日"), false};
    // The last member hides zero: 0 then prints as empty text, and so does the text "0.00".
    const ValueFormat money{ValueFormat::Kind::Number, QStringLiteral("#,##0.00"), true};
    const ValueFormat words{ValueFormat::Kind::Custom, QStringLiteral("capitals"), false};
    // Returning nullopt says that the format name is unknown. The value then prints in its plain
    // form, as the "roman" case shows.
    const CustomFormatter custom = [](const QString &name, const Value &value) -> std::optional<QString> {
        if (name != QLatin1String("capitals"))
            return std::nullopt;
        return QStringLiteral("大写%1").arg(value.toText());
    };
    struct Case
    {
        const char *name;
        Value value;
        ValueFormat format;
        const char *expected;
    };
    // Text is converted when it reads as a date or a number, and a time of day is dropped by the
    // date pattern. Text that does not convert prints unchanged instead of raising an error, and a
    // null value prints as nothing.
    const Case cases[] = {
        {"date text", Value::text(QStringLiteral("2024-03-05")), date, "2024年3月5日"},
        {"date and time text", Value::text(QStringLiteral("2024-12-31 08:00:00")), date, "2024年12月31日"},
        {"date value", Value::fromVariant(QDate(2023, 1, 2)), date, "2023年1月2日"},
        {"not a date", Value::text(QStringLiteral("未定")), date, "未定"},
        {"plain date", Value::date(QDate(2023, 1, 2)), ValueFormat{}, "2023-01-02"},
        {"money", Value::fromVariant(1234.5), money, "1,234.50"},
        {"money text", Value::text(QStringLiteral("88")), money, "88.00"},
        {"zero hidden", Value::number(0), money, ""},
        {"zero text hidden", Value::text(QStringLiteral("0.00")), money, ""},
        {"not a number", Value::text(QStringLiteral("n/a")), money, "n/a"},
        {"null", Value(), money, ""},
        {"custom", Value::number(5), words, "大写5"},
        {"unknown custom", Value::number(5), ValueFormat{ValueFormat::Kind::Custom, QStringLiteral("roman"), false}, "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format, custom), QString::fromUtf8(c.expected)) << c.name;
}
