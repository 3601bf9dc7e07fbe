/*
 * Takes list printing from a list's key to prepared pages and fails where a template or its data
 * raises a platform::AppError. A key goes into a ListPrintChoice, FindListPrintRow turns that into
 * a dataset name and a template name, and the dataset is opened with rows before a report is bound
 * to it and to the text variables. The tests differ in where the rows come from: the browsers' own
 * statements, selects of constants, or rows inserted beforehand. Datasets are looked up by name
 * and reused, so they are closed before they get a new statement. The last step prints one card
 * without any dataset.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/ListPrintKeys.h"
#include "printing/ListReportVariables.h"
#include "printing/ReportTemplates.h"
#include "printing/UntBasePrint.h"

#include "masterdata/FlatLists.h"
#include "masterdata/MasterLists.h"
#include "masterdata/OpeningEntries.h"

#include "platform/report/DataSetSource.h"
#include "platform/report/Renderer.h"
#include "platform/report/TemplateFile.h"

#include <QDir>

using namespace printtest;

namespace {

// Adds nothing to PrintTest, from which db() and the set-up come. The suite has a class of its own
// so that its tests can be instantiated under their own name.
class ListTemplates : public PrintTest
{
};

// The statement each browser lists its key with, into the key's dataset.
void openAsTheBrowserDoes(const QString &key, platform::DataSet &rows, platform::db::Connection &db)
{
    // Filled differently by each branch: it is handed to FlatListSql, takes the key for an opening
    // category, and stays empty for the coded files. It must match the placeholders in sql,
    // because setSql takes the two together.
    QVariantList params;
    QString sql;
    // The lookups run in a fixed order and the first hit wins, so the table of coded files is
    // reached only after both FindFlatList and openingCategory have given null.
    if (const masterdata::FlatListInfo *list = masterdata::FindFlatList(key)) {
        sql = masterdata::FlatListSql(*list, 0, masterdata::DefaultListOrder(*list), params);
    } else if (const masterdata::OpeningCategory *category = masterdata::openingCategory(key)) {
        // ORDER BY 1 sorts by the first selected column, so the order can be given without knowing
        // that column's name.
        sql = masterdata::openingListSql(*category, QStringLiteral(" ORDER BY 1"));
        // The statement for a category is bound to the key itself, as its one value.
        params << key;
    } else {
        const struct
        {
            const char *key;
            masterdata::CodedFile file;
        } coded[] = {{"Ware", masterdata::CodedFile::Ware},
                     {"Subject", masterdata::CodedFile::Subject},
                     {"Corp", masterdata::CodedFile::Corp},
                     {"StoreRoom", masterdata::CodedFile::StoreRoom}};
        for (const auto &c : coded) {
            // The four keys differ, so at most one entry matches and the loop needs no break. A
            // key that matches none leaves sql empty, which the check below reports.
            if (key == QLatin1String(c.key))
                sql = masterdata::ListBaseSql(c.file, false);
        }
    }
    // A fatal assertion in a helper returns from the helper, not from the test that called it. The
    // failure is recorded with the key and the caller carries on with its next statement.
    ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
    // The dataset may still be open from an earlier key, so it is closed before its connection and
    // statement change, and opened only when both are in place.
    rows.close();
    rows.setConnection(&db);
    rows.setSql(sql, params);
    rows.open();
}

} // namespace

// Uses the real list statements, so this also shows that the columns they select are enough for
// the templates to prepare.
TEST_P(ListTemplates, EveryMasterFileAndOpeningListPreparesThroughItsTemplate)
{
    for (const char *key : {"Dept", "Personnel", "Money", "Brief", "Cost", "Income", "InOutMode", "VoucherType",
                            "StoreRoom", "Ware", "Corp", "Subject", "StorageWare", "BorrowWare", "LoanWare",
                            "OughtInOut", "FixedAssets", "CostWait", "CashBank"}) {
        ListPrintChoice choice;
        choice.key = QLatin1String(key);
        const std::optional<ListPrintRow> row = FindListPrintRow(choice);
        // A key without a print row ends the whole test here, because nothing after it could run.
        // An AppError further down is recorded by ADD_FAILURE instead, and the loop goes on to the
        // next key.
        ASSERT_TRUE(row) << key;
        platform::DataSet *rows = FindDataModuleDataSet(row->dataSet);
        ASSERT_NE(rows, nullptr) << key;
        openAsTheBrowserDoes(choice.key, *rows, db());
        // The two parts are joined without a separator, so the slash between folder and file must
        // come from one of them.
        const QString file = ProgramDir + ReportTemplateFile(row->templateName);
        try {
            platform::report::Report report(platform::report::loadTemplate(file));
            platform::report::DataSetSource source(*rows);
            ListPrintContext context;
            context.key = choice.key;
            // texts gets the same dataset that feeds the source, so the report's variables and its
            // rows are read from one place.
            TListReportVariables texts(context, rows);
            // bind and setEvents are given addresses, so source and texts have to stay alive until
            // prepare() has returned.
            report.bind(QStringLiteral("List"), &source);
            report.setEvents(&texts);
            // The number of rows depends on what the database holds, so the test asks for at least
            // one page and not for an exact count.
            EXPECT_GE(report.prepare().pageCount(), 1) << key;
        } catch (const platform::AppError &error) {
            ADD_FAILURE() << key << ": " << error.message().toStdString();
        }
    }
}

// Feeds the templates from constant selects without a FROM clause: each gives one row with the
// column names written out, so no bills have to be stored first.
TEST_P(ListTemplates, EveryAnalysisListPreparesThroughItsTemplate)
{
    // Shared by the sales and the purchase ledger, which differ in the names of two quantity
    // columns. For SellDetail the markers turn "2 AS %1, 0 AS %2" into "2 AS XSNum, 0 AS XSTHNum";
    // StockDetail gets JHNum and JHTHNum.
    const QString ledger = QStringLiteral("SELECT '总店' AS FullName, '2005-03-05' AS HappenDate, 'XSD' AS ListType, "
                                          "7 AS ListNo, '阿莫西林' AS WareName, '一号库' AS StoreRoomName, 2 AS %1, "
                                          "0 AS %2, 1.5 AS Price, '仁和' AS CorpName, '' AS Docket, 'li' AS Clerk, "
                                          "'li' AS Lister, 0 AS EnterpriseID");
    // The figures agree with each other: 20 plus 2 tax is 22, and a ranking of a single row holds
    // 100 percent of the total.
    const QString ranking = QStringLiteral("SELECT 'A01' AS ACode, '阿莫西林' AS AName, 2 AS Numb, 20 AS PaymentForGoods, "
                                           "2 AS Tax, 22 AS PaymentAndTax, 100 AS PaymentAndTaxPercent, 8 AS Gain, "
                                           "100 AS GainPercent");
    const QString reconciliation = QStringLiteral("SELECT '2005-03-05' AS HappenDate, 'XSD' AS ListType, 7 AS ListNo, "
                                                  "'仁和' AS UnitCode, '总店' AS UnitSign, '' AS Docket, 'A' AS FootNo, "
                                                  "10 AS DebitMoney, 0 AS CreditMoney, 1 AS SelectedSign");
    const QString income = QStringLiteral("SELECT '2005-03-05' AS HappenDate, 'QTSRD' AS ListType, 7 AS ListNo, "
                                          "'总店' AS UnitSign, '' AS Docket, 10 AS AddPayment, 0 AS CutPayment");
    // A case is picked by key, ranking kind and mode together, so SellSort appears four times and
    // StockFind five times with different choices.
    const struct {
        const char *key;
        const char *rankingKind;
        QString sql;
        // Entries that leave the mode out get 0 from this default, which is also the first mode of
        // StockFind.
        int mode = 0;
    } cases[] = {
        {"MonthSell", "", QStringLiteral("SELECT '总店' AS FullName, 'A01' AS WareCode, '阿莫西林' AS WareName, 2 AS Numb, "
                                         "11 AS AverPrice, 22 AS PaymentAndTax, 0 AS EnterpriseID")},
        {"MonthStock", "", QStringLiteral("SELECT '总店' AS FullName, 'A01' AS WareCode, '阿莫西林' AS WareName, 2 AS Numb, "
                                          "10 AS AverPrice, 20 AS PaymentForGoods, 2 AS Tax, 22 AS PaymentAndTax, "
                                          "0 AS EnterpriseID")},
        {"SellSort", "货品排行榜", ranking},
        {"SellSort", "客户排行榜", ranking},
        {"SellSort", "员工排行榜", ranking},
        {"SellSort", "仓库排行榜", ranking},
        {"SellCost", "", QStringLiteral("SELECT '总店' AS FullName, '2005-03-05' AS HappenDate, 'XSD' AS ListType, 7 AS ListNo, "
                                        "'' AS Docket, 22 AS PaymentAndTaxSum, 12 AS CostSum, 8 AS GainSum, "
                                        "'仁和' AS CorpName, 0 AS EnterpriseID")},
        {"SellCostDetail", "", QStringLiteral("SELECT '2005-03-05' AS HappenDate, '阿莫西林' AS WareName, 10 AS SellPrice, "
                                              "6 AS CostPrice, 2 AS Numb, 8 AS GainPrice, '仁和' AS CorpName, "
                                              "'A01' AS WareCode")},
        {"SellDetail", "", ledger.arg(QStringLiteral("XSNum"), QStringLiteral("XSTHNum"))},
        {"StockDetail", "", ledger.arg(QStringLiteral("JHNum"), QStringLiteral("JHTHNum"))},
        // The partner-account window's own lists, by its mode.
        {"StockFind", "", QStringLiteral("SELECT '2005-03-05' AS HappenDate, 'li' AS Clerk, 7 AS ListNo, '现金' AS InOutMode, "
                                         "10 AS PaymentAndTax, 'SKD' AS ListType, '总店' AS UnitSign, '' AS Docket"), 0},
        {"StockFind", "", income, 1},
        {"StockFind", "", income, 2},
        {"StockFind", "", reconciliation, 3},
        {"StockFind", "", reconciliation, 4},
    };
    for (const auto &c : cases) {
        ListPrintChoice choice;
        choice.key = QLatin1String(c.key);
        // The ranking kinds are Chinese text in UTF-8, so they need fromUtf8; QLatin1String, which
        // is enough for the ASCII keys, would turn each byte into a character.
        choice.rankingKind = QString::fromUtf8(c.rankingKind);
        choice.formMode = c.mode;
        // For StockFind the key alone does not settle the choice, so formMode must be set before
        // the lookup. The same mode goes into the context below, which keeps the template and its
        // texts on one mode.
        const std::optional<ListPrintRow> row = FindListPrintRow(choice);
        ASSERT_TRUE(row) << c.key;
        platform::DataSet *rows = FindDataModuleDataSet(row->dataSet);
        ASSERT_NE(rows, nullptr) << c.key;
        rows->close();
        rows->setConnection(&db());
        // No parameters are passed, since the values are constants inside the statement.
        rows->setSql(c.sql);
        rows->open();
        const QString file = ProgramDir + ReportTemplateFile(row->templateName);
        try {
            platform::report::Report report(platform::report::loadTemplate(file));
            platform::report::DataSetSource source(*rows);
            ListPrintContext context;
            context.key = choice.key;
            context.formMode = c.mode;
            // Given for every case alike. The test looks at the page count and at errors, not at
            // where this text lands.
            context.request.SumText1 = QStringLiteral("总计：数量总计 2.00");
            TListReportVariables texts(context, rows);
            report.bind(QStringLiteral("List"), &source);
            report.setEvents(&texts);
            // The ranking kind and the mode are part of the message because the key is the same
            // for several cases.
            EXPECT_GE(report.prepare().pageCount(), 1) << c.key << " " << c.rankingKind << c.mode;
        } catch (const platform::AppError &error) {
            ADD_FAILURE() << c.key << " " << c.rankingKind << c.mode << ": " << error.message().toStdString();
        }
        // Several cases can share a dataset, so it is left closed for the next one.
        rows->close();
    }
}

// The stock status, the warning lists and the business cards print through
// their templates with the columns their windows read.
TEST_P(ListTemplates, StatusWarningAndCardListsPrepareThroughTheirTemplates)
{
    // StoreRoomCode is left out here although the select below reads it, so that column comes back
    // with the table's default. The template has to prepare with that as well.
    db().exec(QStringLiteral("INSERT INTO ValidWarn (ComputerName, WareCode, WareName, StoreRoomName, BatchNo, LeftNumb, "
                             "ValidDate, ValidWarn) VALUES ('PC', 'W1', '阿莫西林', '一号库', 'B1', 5, '2024-03-05', 1)"));
    // The flags fit the amounts: 3 left is under the minimum of 5, so MinWarn is 1 and MaxWarn is
    // 0.
    db().exec(QStringLiteral("INSERT INTO MaxMinWarn (WareCode, WareName, StoreRoomCode, StoreRoomName, LeftNumb, "
                             "MaxNumber, MinNumber, MaxWarn, MinWarn) VALUES ('W1', '阿莫西林', 'A', '一号库', 3, 10, 5, 0, 1)"));
    // The opposite case: 1000 is over the maximum of 900, so MaxWarn is 1 and MinWarn is 0.
    db().exec(QStringLiteral("INSERT INTO CashBankWarn (ComputerName, SubjectCode, SubjectName, MoneySum, MaxMoney, "
                             "MinMoney, MaxWarn, MinWarn) VALUES ('PC', '101', '现金', 1000, 900, 100, 1, 0)"));
    // BoxId has to differ from 0, because the CardList statement below leaves out box 0. Columns
    // not named here, such as Tel and Fax, take their defaults.
    db().exec(QStringLiteral("INSERT INTO CardCase (BoxId, CardName, DutyName, Unit) VALUES (1, '王建国', '经理', '华北医药')"));
    const struct
    {
        const char *key;
        const char *sql;
    } cases[] = {
        { "Storagestatus", "SELECT 'W1' AS WareCode, '阿莫西林' AS WareName, 3.0 AS StockNumb, 2.0 AS StockPrice, "
                           "6.0 AS StockSum" },
        { "ValidWarn", "SELECT WareCode, WareName, StoreRoomCode, StoreRoomName, BatchNo, LeftNumb, ValidDate, ValidWarn "
                       "FROM ValidWarn" },
        { "MaxMinWarn", "SELECT WareCode, WareName, StoreRoomCode, StoreRoomName, LeftNumb, MaxNumber, MinNumber, "
                        "MaxWarn, MinWarn FROM MaxMinWarn" },
        { "CashBankWarn", "SELECT SubjectCode, SubjectName, MoneySum, MaxMoney, MinMoney, MaxWarn, MinWarn "
                          "FROM CashBankWarn" },
        { "CardList", "SELECT CardName, DutyName, Tel, Fax, Email, Trade, Area, Unit, WorkingRange, Postcode, Address, "
                      "Bank, Accounts, TaxNo, ReMark, CardId, BoxId FROM CardCase WHERE BoxId <> 0" },
    };
    for (const auto &c : cases) {
        ListPrintChoice choice;
        choice.key = QLatin1String(c.key);
        const std::optional<ListPrintRow> row = FindListPrintRow(choice);
        ASSERT_TRUE(row) << c.key;
        platform::DataSet *rows = FindDataModuleDataSet(row->dataSet);
        ASSERT_NE(rows, nullptr) << c.key;
        rows->close();
        // The connection is not set here, unlike in the tests above, so the dataset keeps the one
        // it has. It must reach the database that db() wrote the rows to.
        rows->setSql(QString::fromUtf8(c.sql));
        rows->open();
        // Exactly one record proves that the inserted row was found and that the table held no
        // others. The exact page count below rests on it.
        ASSERT_EQ(rows->recordCount(), 1) << c.key;
        try {
            platform::report::Report report(platform::report::loadTemplate(ProgramDir + ReportTemplateFile(row->templateName)));
            platform::report::DataSetSource source(*rows);
            ListPrintContext context;
            context.key = choice.key;
            TListReportVariables texts(context, rows);
            report.bind(QStringLiteral("List"), &source);
            report.setEvents(&texts);
            EXPECT_EQ(report.prepare().pageCount(), 1) << c.key;
        } catch (const platform::AppError &error) {
            ADD_FAILURE() << c.key << ": " << error.message().toStdString();
        }
        rows->close();
    }

    // The open card: its texts as report variables, front and back.
    ListPrintChoice card;
    card.key = QStringLiteral("OneCardList");
    const std::optional<ListPrintRow> row = FindListPrintRow(card);
    ASSERT_TRUE(row);
    ListPrintContext context;
    context.key = card.key;
    // Fifteen values in a plain string list, so their order is what tells them apart. It is not
    // the column order of the CardList statement: the unit stands third here and eighth there. The
    // last value is empty on purpose, to cover a card with an unfilled field.
    context.request.PrintValues = QStringList { "王建国", "经理", "华北医药有限公司", "北京市朝阳区建国路88号",
        "010-66010001", "010-66010002", "wang@huabei.cn", "100020", "医药批发", "华北", "西药、中成药批发",
        "6222020200112233", "110105700000123", "工商银行朝阳支行", "" };
    platform::report::Report report(platform::report::loadTemplate(ProgramDir + ReportTemplateFile(row->templateName)));
    // No dataset is given and nothing is bound as "List", because the card's texts come from the
    // context alone.
    TListReportVariables texts(context, nullptr);
    report.setEvents(&texts);
    const platform::report::PreparedDocument document = report.prepare();
    EXPECT_EQ(document.pageCount(), 1);
    // A picture of the first page is saved only when this variable names a folder. Without it the
    // test leaves no file behind.
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        platform::report::renderPage(document, 0, 8).save(QDir(folder).filePath(QStringLiteral("one-card.png")));
}

// A TEST_P body does not run until it is given parameters; this supplies them, so each test above
// runs once per backend.
INSTANTIATE_ON_BOTH_BACKENDS(ListTemplates);
