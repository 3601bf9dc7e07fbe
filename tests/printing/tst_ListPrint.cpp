/*
 * Checks list printing from the choice of data set, template and statement down to the text in the
 * finished PDF. Table-driven tests cover the template names and the print keys without a database.
 * The dialog tests set the global form kind, mode and request, open the dialog, click its preview
 * panel and read back either the PDF text or the message shown. Others feed literal rows straight
 * into the report variables, which turn codes and numbers into printed text. The globals must be
 * set before the dialog is constructed, and are put back around each test.
 */
#include "tests/printing/PrintFixture.h"

#include "printing/ListPrintKeys.h"
#include "printing/ListPrintStatements.h"
#include "printing/ListReportVariables.h"
#include "printing/ReportTemplates.h"
#include "printing/UntBasePrint.h"

#include "core/TempTable.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace printtest;

namespace {

// Holds the helpers that open the dialog and collect its result. The tests run on both backends,
// so their SQL has to be valid on each.
class ListPrint : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The days panel counts from this date, so a fixed value keeps the expected expiry dates
        // constant.
        LoginDate = QStringLiteral("2024-03-15");
        // The key, mode, title and captions together pick the print row, so a value left from
        // another test could select a different report.
        FormKind.clear();
        FormMode = 0;
        BusinessHistoryFlag = -1;
        ReportKind.clear();
        ReportTitle.clear();
        ReportCaptions[0].clear();
        BasePrintRequest = ListPrintRequest();
        // Three wares get three different price methods, so each method text can be expected in
        // the print. W002 is the only one stopped here.
        db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '1' WHERE WareCode = 'W001'"));
        db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '0', StopFlag = 1 WHERE WareCode = 'W002'"));
        db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '3' WHERE WareCode = 'W003'"));
    }

    void TearDown() override
    {
        FormKind.clear();
        FormMode = 0;
        BasePrintRequest = ListPrintRequest();
        PrintTest::TearDown();
    }

    // The dialog as a list window's print button opens it.
    std::unique_ptr<TFrmBasePrint> openList(const QString &key, int mode = 0)
    {
        // Kind and mode are set before construction; the unique_ptr owns the dialog and
        // FrmBasePrint only borrows it, so the caller must hold the result while using it.
        FormKind = key;
        FormMode = mode;
        auto dialog = std::make_unique<TFrmBasePrint>();
        FrmBasePrint = dialog.get();
        dialog->show();
        return dialog;
    }

    // Returns the path whether or not a file was written. The counter gives each preview its own
    // file (list1.pdf, list2.pdf), so two prints in one test cannot be mixed up.
    QString previewToPdf(TFrmBasePrint &dialog)
    {
        const QString path = out.filePath(QStringLiteral("list%1.pdf").arg(++m_pdfs));
        platform::PromptSeam::queueAnswer(path);
        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        return path;
    }

    // Queues the answer before clicking, then returns the last text shown, or an empty string if
    // there is none. It does not compare counts, so a text left by an earlier click would be
    // returned as well.
    QString clickForMessage(QWidget *button)
    {
        platform::PromptSeam::queueAnswer(1);
        QTest::mouseClick(button, Qt::LeftButton);
        const QStringList shown = platform::PromptSeam::shownTexts();
        return shown.isEmpty() ? QString() : shown.last();
    }

    void openWareList()
    {
        // The order by WareCode makes row positions predictable, which the tests that move the
        // cursor or compare text positions need.
        DM->QryWare.setSql(QStringLiteral("SELECT StopFlag,WareCode,WareName,Standard,Type,Unit,Home,PriceMethod,"
                                          "BuyPrice,TradePrice,RetailPrice FROM WareFile WHERE DetailFlag=1 "
                                          "ORDER BY WareCode"));
        DM->QryWare.open();
    }

    // A template of the test's own for a key whose template comes later.
    void writeTemplate(const QString &relative, const QString &body)
    {
        // Creates the folder if needed and replaces a template already at that path. The single
        // band runs over "List", so body is printed once per row. It must match the template name
        // of the key being opened.
        const QString path = program.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("report-template 1\ntitle \"T\"\npaper A4 portrait\n"
                                  "band master-data 8\n  source \"List\"\n  text \"Row\"\n    at 0 0 190 8\n"
                                  "    content \"%1\"\n")
                       .arg(body)
                       .toUtf8());
    }

    int m_pdfs = 0;
};

// Rows of literal values, the same on both backends.
void openRows(platform::DataSet &rows, platform::db::Connection &db, const QString &select)
{
    // Reusing one data set for several selects is intended: connection and statement are set again
    // before each opening.
    rows.setConnection(&db);
    rows.setSql(select);
    rows.open();
}

// The texts each row of rows gives a variable, as the engine would ask.
QStringList textsPerRow(const ListPrintContext &context, platform::DataSet &rows, const QString &variable)
{
    // Calls the variables in the order document, row, value. The data set is moved before the row
    // is announced, so the variables read the current row. A variable without a value becomes an
    // empty string, the same as one whose text is empty.
    TListReportVariables texts(context, &rows);
    texts.beginDocument();
    QStringList result;
    for (int row = 0; row < rows.recordCount(); ++row) {
        rows.moveTo(row);
        row == 0 ? texts.firstRow(QStringLiteral("List")) : texts.nextRow(QStringLiteral("List"));
        result << texts.variable(variable).value_or(QVariant()).toString();
    }
    return result;
}

} // namespace

TEST(ReportTemplates, NamesMapBelowTheReportFolderAndNoFurther)
{
    // Valid names accept either slash, gain the Report folder and change .frf to .rpt. Parent
    // steps, absolute paths, drive letters and the empty name all give an empty result.
    const struct
    {
        const char *name;
        const char *file;
    } cases[] = {
        {"BaseReport\\BaseKCSP.frf", "Report/BaseReport/BaseKCSP.rpt"},
        {"FixedWageReport/GDZCZJ.frf", "Report/FixedWageReport/GDZCZJ.rpt"},
        {"GSPreport\\GSPHealthExam_HEC.frf", "Report/GSPreport/GSPHealthExam_HEC.rpt"},
        {"..\\..\\etc\\passwd", ""},
        {"BaseReport\\..\\..\\x.frf", ""},
        {"/etc/passwd", ""},
        {"C:\\Windows\\x.frf", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportTemplateFile(QLatin1String(c.name)), QLatin1String(c.file)) << c.name;
}

TEST(ListPrintKeys, TheVariantChoosesTheRow)
{
    const struct
    {
        const char *name;
        // Filled by position, so members left out at the end keep their defaults and {} skips one
        // in the middle. Inserting a member would shift the values of the rows below.
        ListPrintChoice choice;
        // Found and printable are different things: the unknown asset grouping is found and has a
        // data set, but its template name is empty and it runs no statement.
        bool found;
        const char *dataSet;
        const char *templateName;
        ListStatement statement;
    } cases[] = {
        {"master file", {QStringLiteral("Ware")}, true, "QryWare", "BaseReport\\BaseKCSP.frf", ListStatement::None},
        {"currencies share the department query", {QStringLiteral("Money")}, true, "QryDept", "BaseReport\\BaseBZHL.frf",
         ListStatement::None},
        {"bill query mode 21", {QStringLiteral("List"), 21}, true, "QryBillFind", "FindReport\\FindQDCXCG.frf",
         ListStatement::None},
        {"bill query mode 23 is not listed", {QStringLiteral("List"), 23}, false, "", "", ListStatement::None},
        {"shortage list", {QStringLiteral("BillDispose")}, true, "QryGeneral", "FindReport\\StatusQHDCX.frf",
         ListStatement::CallerStatement},
        {"partner analysis detail", {QStringLiteral("StockFind"), 5, QStringLiteral("Detail")}, true, "QryGeneral",
         "FindReport\\FindWLFXMX.frf", ListStatement::PartnerDetail},
        {"pay list catalogue wins over an asset kind",
         {QStringLiteral("WageList"), 0, {}, QStringLiteral("6"), QStringLiteral("工资发放目录")}, true, "QryGeneral",
         "FixedWageReport\\GZFFML.frf", ListStatement::PayListCatalogue},
        {"asset summary of an unknown grouping runs nothing",
         {QStringLiteral("WageList"), 0, {}, QStringLiteral("6"), {}, {}, QStringLiteral("9")}, true, "QryGeneral", "",
         ListStatement::None},
        {"asset summary per department",
         {QStringLiteral("WageList"), 0, {}, QStringLiteral("6"), {}, {}, QStringLiteral("4")}, true, "QryGeneral",
         "FixedWageReport\\GDZCHZBD.frf", ListStatement::AssetSummary},
        {"reduced card list", {QStringLiteral("WageList"), 0, {}, {}, QStringLiteral("固定资产列表"), {}, {}, 2}, true,
         "QryGeneral", "FixedWageReport\\GDZCLBJS.frf", ListStatement::AssetCardList},
        {"ranking of an unknown kind", {QStringLiteral("SellSort"), 0, {}, {}, {}, QStringLiteral("月排行")}, false, "",
         "", ListStatement::None},
        {"customer ranking", {QStringLiteral("SellSort"), 0, {}, {}, {}, QStringLiteral("客户排行榜")}, true,
         "QrySellSort", "FindReport\\AnalyzeKHPHB.frf", ListStatement::None},
    };
    for (const auto &c : cases) {
        const std::optional<ListPrintRow> row = FindListPrintRow(c.choice);
        // Stops the test on a mismatch. Where no row is expected, the remaining columns are
        // placeholders and are skipped.
        ASSERT_EQ(row.has_value(), c.found) << c.name;
        if (!row)
            continue;
        EXPECT_EQ(row->dataSet, QLatin1String(c.dataSet)) << c.name;
        EXPECT_EQ(row->templateName, QLatin1String(c.templateName)) << c.name;
        EXPECT_EQ(row->statement, c.statement) << c.name;
    }
}

TEST_P(ListPrint, TheWareListPrintsEveryWareWithItsMethodAndOnlyTheStoppedOneMarked)
{
    openWareList();
    // Puts the cursor on the third ware, away from the start, so the print has to walk all rows
    // and then return here.
    DM->QryWare.moveTo(2);
    auto dialog = openList(QStringLiteral("Ware"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("基础信息打印"));
    EXPECT_EQ(PrintDataSet, &DM->QryWare);
    const QString pdf = previewToPdf(*dialog);
    EXPECT_TRUE(dialog->reportFile().endsWith(QLatin1String("Report/BaseReport/BaseKCSP.rpt")));
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("库存货品"), QStringLiteral("康宁医药有限公司"),
                                    QStringLiteral("阿莫西林胶囊"), QStringLiteral("板蓝根颗粒"),
                                    QStringLiteral("复方甘草片"), QStringLiteral("先进先出"), QStringLiteral("移动加权"),
                                    QStringLiteral("个别计价")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Blanks are removed first, so the check does not depend on how the extracted text spaces the
    // page numbers.
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("第1页共1页")));
    // One mark alone would not show whose it is. Its position after the second ware and before the
    // third ties it to the second.
    EXPECT_EQ(text.count(QStringLiteral("停用")), 1) << text.toStdString();
    const int stopped = text.indexOf(QStringLiteral("停用"));
    EXPECT_GT(stopped, text.indexOf(QStringLiteral("板蓝根颗粒")));
    EXPECT_LT(stopped, text.indexOf(QStringLiteral("复方甘草片")));
    // The caller's grid stays on its row.
    EXPECT_EQ(DM->QryWare.recNo(), 2);
}

TEST_P(ListPrint, NoRowsOrNoTemplateAreTold)
{
    // A condition that is never true gives an open data set with columns but no rows, which is the
    // case the first message is for.
    DM->QryWare.setSql(QStringLiteral("SELECT StopFlag,WareCode,WareName FROM WareFile WHERE 1 = 0"));
    DM->QryWare.open();
    auto empty = openList(QStringLiteral("Ware"));
    EXPECT_EQ(clickForMessage(empty->Panel2), QStringLiteral("没有符合条件的单据！"));
    empty.reset();

    // A key the table does not know binds nothing and counts no earlier rows.
    openWareList();
    // The ware query is open and has rows at this point, so a null data set shows that the dialog
    // does not fall back on it.
    auto unknown = openList(QStringLiteral("NoSuchKey"));
    EXPECT_EQ(PrintDataSet, nullptr);
    QTest::mouseClick(unknown->Panel2, Qt::LeftButton);
    EXPECT_TRUE(platform::PromptSeam::shownTexts().size() == 1);
    unknown.reset();

    // The ware rows are still there, so the missing template is the only reason left for a
    // message.
    QFile::remove(program.filePath(QStringLiteral("Report/BaseReport/BaseKCSP.rpt")));
    auto missing = openList(QStringLiteral("Ware"));
    EXPECT_EQ(clickForMessage(missing->Panel2), QStringLiteral("所要打印的单据的报表文件不存在！"));
}

TEST_P(ListPrint, WithoutTheDesignRightThereIsNoDesignButton)
{
    openWareList();
    // The dialog is opened anew for each value, because the right has to be in place before
    // construction.
    for (const bool right : {false, true}) {
        PrintDesignRight = right;
        auto dialog = openList(QStringLiteral("Ware"));
        EXPECT_EQ(dialog->KvPanel3->isVisible(), right);
        EXPECT_EQ(dialog->Label1->text(),
                  right ? QStringLiteral("请选择打印预览,设置或退出") : QStringLiteral("请选择打印预览或退出"));
        EXPECT_FALSE(dialog->KvPanel4->isVisible()) << "no grid, no export";
    }
}

TEST_P(ListPrint, TheDaysPanelAnswersTheExpiryDate)
{
    // Set before opening, since the request decides whether the dialog shows the days panel or the
    // print panel.
    BasePrintRequest.ShowDaysPanel = true;
    auto dialog = openList(QStringLiteral("ValidWarn"));
    EXPECT_TRUE(dialog->Panel4->isVisible());
    EXPECT_FALSE(dialog->Panel2->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("报警日期"));
    // An empty field is refused with a message and leaves the request unaccepted.
    EXPECT_EQ(clickForMessage(dialog->KvPanel1), QStringLiteral("请输入有效期即将到达的天数！"));
    EXPECT_FALSE(BasePrintRequest.Accepted);
    EXPECT_EQ(dialog->Edit1->maxLength(), 4);

    // Zero is a valid answer, distinct from an empty field: the expiry date is then the login date
    // itself.
    dialog->Edit1->setText(QStringLiteral("0"));
    QTest::mouseClick(dialog->KvPanel1, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(BasePrintRequest.Accepted);
    EXPECT_EQ(BasePrintRequest.ExpiryDate, LoginDate);
    // The date is bound rather than written into the text, and the leading AND means the caller
    // has to append this to an existing WHERE clause.
    EXPECT_EQ(BasePrintRequest.ExpiryCondition.text, QStringLiteral(" AND (ValidDate = ?)"));
    EXPECT_EQ(BasePrintRequest.ExpiryCondition.values, QVariantList{LoginDate});
    // The answer outlives the dialog; what the caller handed in does not.
    EXPECT_FALSE(BasePrintRequest.ShowDaysPanel);
    dialog.reset();
    // Has to be set again, as the first dialog has already cleared it.
    BasePrintRequest.ShowDaysPanel = true;
    auto again = openList(QStringLiteral("ValidWarn"));
    again->Edit1->setText(QStringLiteral("30"));
    QTest::mouseClick(again->KvPanel1, Qt::LeftButton);
    // Thirty days from 2024-03-15: sixteen reach 2024-03-31, the other fourteen give 2024-04-14.
    EXPECT_EQ(BasePrintRequest.ExpiryDate, QStringLiteral("2024-04-14"));
}

TEST_P(ListPrint, TheDraftPrefixBelongsToTheBillQueryAndTwoPrintsShareNoText)
{
    // The bill query's list of the data module is printed.
    platform::DataSet *standIn = &DM->QryBillFind;
    // The first row has a known type and number 7; the second has number 0 and a type for which no
    // text is printed, so both of its fields come out empty.
    openRows(*standIn, db(),
             QStringLiteral("SELECT 'JHD' AS ListType, 7 AS ListNo UNION ALL SELECT 'qc', 0"));
    // The angle brackets and bars mark where each variable begins and ends, so an empty value can
    // be told from a missing one.
    writeTemplate(QStringLiteral("Report/FindReport/FindQDCXCG.rpt"), QStringLiteral("<[REPORTNAME]|[LISTNO]|[LISTTYPE]>"));
    BasePrintRequest.ReportSubtitle = QStringLiteral("三月");
    auto drafts = openList(QStringLiteral("List"), 21);
    EXPECT_EQ(PrintDataSet, standIn);
    EXPECT_EQ(drafts->windowTitle(), QStringLiteral("草稿过账打印"));
    const QString first = pdfText(previewToPdf(*drafts));
    EXPECT_TRUE(first.contains(QStringLiteral("<草稿过账三月|0000000007|进货单>"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("<草稿过账三月||>"))) << first.toStdString();
    drafts.reset();

    writeTemplate(QStringLiteral("Report/BaseReport/BaseBMDA.rpt"), QStringLiteral("<[REPORTNAME]|[LISTNO]|[STOPFLAG]>"));
    openRows(DM->QryDept, db(), QStringLiteral("SELECT 'D1' AS DeptCode, 0 AS StopFlag"));
    BasePrintRequest.ReportSubtitle = QStringLiteral("部门");
    // The mode stays 21 as in the first print, so the key is the only thing that can keep the
    // draft prefix away.
    auto depts = openList(QStringLiteral("Dept"), 21);
    const QString second = pdfText(previewToPdf(*depts));
    // The department rows have no ListNo column, so the number prints empty. The expected text
    // stops before the stop flag and does not pin its value.
    EXPECT_TRUE(second.contains(QStringLiteral("<部门||"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("草稿过账")));
}

TEST_P(ListPrint, CodesPrintTheirTextsAndACodeOutsideItsMapPrintsEmpty)
{
    platform::DataSet rows(QStringLiteral("Rows"));
    ListPrintContext context;

    // No dialog or template is involved here: the context alone decides how the codes of the rows
    // below are read.
    context.key = QStringLiteral("Subject");
    // One row per case: the direction flag runs through -1, 0 and 1, while kind and property each
    // mix known codes with one outside the map.
    openRows(rows, db(),
             QStringLiteral("SELECT -1 AS DirectionFlag, 'A' AS Kind, 'B' AS Propertiy UNION ALL "
                            "SELECT 0, 'G', 'E' UNION ALL SELECT 1, '', 'X'"));
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("DirectionFlag")),
              (QStringList{QStringLiteral("贷"), QStringLiteral("不定"), QStringLiteral("借")}));
    // The variable is asked for in capitals although the column is Kind. The unknown code G prints
    // empty, but an empty code prints a single blank.
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("KIND")),
              (QStringList{QStringLiteral("现金"), QString(), QStringLiteral(" ")}));
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("PROPERTIY")),
              (QStringList{QStringLiteral("负债"), QStringLiteral("损益"), QString()}));

    context.key = QStringLiteral("WageList");
    // The method codes are read as asset methods under this title and caption. 10 to 12 have texts
    // and 13 lies outside the map.
    context.reportTitle = QStringLiteral("固定资产汇总表");
    context.firstCaption = QStringLiteral("1");
    openRows(rows, db(),
             QStringLiteral("SELECT '10' AS FixedMethodID, 5 AS ListNo UNION ALL SELECT '11', 0 UNION ALL "
                            "SELECT '12', 0 UNION ALL SELECT '13', 0"));
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("FIXEDMETHOD")),
              (QStringList{QStringLiteral("投资转出"), QStringLiteral("盘亏"), QStringLiteral("其它减少"), QString()}));

    // A fresh context drops the title and caption set above, while the same four rows stay open:
    // number 5 is padded to ten digits and the zeros print empty.
    context = ListPrintContext();
    context.key = QStringLiteral("StockDetail");
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("LISTNO")),
              (QStringList{QStringLiteral("0000000005"), QString(), QString(), QString()}));

    context.key = QStringLiteral("RetailFind");
    // The prefixes are chosen to mislead: THLS has style 0 and is a sale, LS has style 1 and is a
    // return.
    openRows(rows, db(),
             QStringLiteral("SELECT 'THLS' AS PreFix, 3 AS OrderLinkNo, 0 AS OrderStyle UNION ALL "
                            "SELECT 'LS', 4, 1"));
    // The order's style decides a return, not its prefix (a host name may hold "TH").
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("LISTTYPE")),
              (QStringList{QStringLiteral("零售单"), QStringLiteral("零售退货单")}));
    // In this list the order's prefix is put in front of the padded number: LS and 4 give
    // LS0000000004.
    EXPECT_EQ(textsPerRow(context, rows, QStringLiteral("LISTNO")),
              (QStringList{QStringLiteral("THLS0000000003"), QStringLiteral("LS0000000004")}));
    // The count is pinned, so adding or removing a variable means changing it here; the duplicate
    // check guards against one name being listed twice.
    EXPECT_EQ(TListReportVariables::Names().size(), 55);
    QStringList names = TListReportVariables::Names();
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_P(ListPrint, ThePartnerAnalysisPrintsThisWorkstationsPartnersAndTheDetailUnderItsPartner)
{
    // The working tables hold rows per computer, so the test rows must carry the name of the
    // machine it runs on.
    const QString here = GetLocalComputerName();
    insertRow(db(), QStringLiteral("CorpFile"), {{QStringLiteral("CorpCode"), QStringLiteral("G02")},
                                                 {QStringLiteral("CorpName"), QStringLiteral("仁和大药房")},
                                                 {QStringLiteral("DetailFlag"), 1}});
    // Three lines belong to this machine. The fourth has partner G01 but another computer name, so
    // only the computer condition can keep it out.
    const struct
    {
        QString computer;
        const char *partner;
        int number;
        const char *docket;
    } lines[] = {{here, "G01", 1, "华北一号"}, {here, "G01", 2, "华北二号"}, {here, "G02", 3, "仁和三号"},
                 {QStringLiteral("OTHER-PC"), "G01", 4, "别的机器"}};
    for (const auto &l : lines)
        insertRow(db(), QStringLiteral("ComeGoList"),
                  {{QStringLiteral("ComputerName"), l.computer}, {QStringLiteral("UnitCode"), QLatin1String(l.partner)},
                   {QStringLiteral("WlSign"), QStringLiteral("1")}, {QStringLiteral("ListType"), QStringLiteral("XSD")},
                   {QStringLiteral("ListNo"), l.number}, {QStringLiteral("HappenDate"), QStringLiteral("2024-03-05")},
                   {QStringLiteral("Docket"), QString::fromUtf8(l.docket)}, {QStringLiteral("DebitMoney"), 10}});
    // G01 has rows of two shops; only the partner totals print, once each.
    const struct
    {
        const char *partner;
        int shop;
        int receivable;
        int limit;
        int over;
    } totals[] = {{"G01", 0, 60, 50, 1}, {"G01", 1, 40, 50, 0}, {"G02", 0, 30, 0, 0}};
    for (const auto &t : totals)
        insertRow(db(), QStringLiteral("ComeGoAssay"),
                  {{QStringLiteral("ComputerName"), here}, {QStringLiteral("UnitCode"), QLatin1String(t.partner)},
                   {QStringLiteral("UnitSign"), t.shop}, {QStringLiteral("AccountRec"), t.receivable},
                   {QStringLiteral("RecUpLim"), t.limit}, {QStringLiteral("RecFull"), t.over}});

    const struct
    {
        const char *name;
        // A function instead of a ready request, so that each case changes only the members it
        // needs on a newly reset one.
        std::function<void(ListPrintRequest &)> request;
        QStringList printed;
        QStringList absent;
        // Optional: the empty default skips the check that a text occurs exactly once.
        const char *once = "";
    } cases[] = {
        {"detail of one partner",
         [](ListPrintRequest &r) {
             r.DetailLevel = QStringLiteral("Detail");
             r.PartnerCode = QStringLiteral("G01");
             r.ReportSubtitle = QStringLiteral("华北制药供应站");
         },
         {QStringLiteral("单位编码：G01"), QStringLiteral("单位名称：华北制药供应站"), QStringLiteral("华北一号"),
          QStringLiteral("华北二号"), QStringLiteral("0000000002")},
         {QStringLiteral("仁和三号"), QStringLiteral("别的机器")}},
        {"detail under a further condition",
         [](ListPrintRequest &r) {
             r.DetailLevel = QStringLiteral("Detail");
             r.PartnerCode = QStringLiteral("G01");
             // Number 2 is 华北二号, so the further condition narrows G01's two lines to one.
             r.ExtraCondition.add(QStringLiteral("ListNo = ?"), {2});
         },
         {QStringLiteral("华北二号")},
         {QStringLiteral("华北一号"), QStringLiteral("仁和三号")}},
        {"summary of every partner",
         [](ListPrintRequest &r) { r.DetailLevel = QStringLiteral("All"); },
         {QStringLiteral("华北制药供应站"), QStringLiteral("仁和大药房"), QStringLiteral("100.00"),
          QStringLiteral("50.00"), QStringLiteral("无限制")},
         {QStringLiteral("60.00")},
         "华北制药供应站"},
        {"summary of a node and a total condition",
         [](ListPrintRequest &r) {
             r.DetailLevel = QStringLiteral("All");
             // The prefix G0 fits both partners, so the total has to decide: 100 reaches 90 and
             // stays, 30 does not. The condition is on a sum and therefore applies to the
             // partner's total, not to single rows.
             r.PartnerFilter = StartsWithCondition(QStringLiteral("UnitCode"), QStringLiteral("G0"));
             r.PartnerTotalsCondition.add(QStringLiteral("SUM(AccountRec) >= ?"), {90});
         },
         {QStringLiteral("华北制药供应站"), QStringLiteral("100.00")},
         {QStringLiteral("仁和大药房")}},
        {"summary of a node that holds none",
         [](ListPrintRequest &r) {
             r.DetailLevel = QStringLiteral("All");
             // In a LIKE pattern an underscore stands for any one character and would match G01
             // and G02. Here it has to count as itself, so no partner is left.
             r.PartnerFilter = StartsWithCondition(QStringLiteral("UnitCode"), QStringLiteral("G0_"));
         },
         {},
         {QStringLiteral("华北制药供应站"), QStringLiteral("仁和大药房")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, otherwise a partner code or condition from the previous one would
        // narrow the next.
        BasePrintRequest = ListPrintRequest();
        c.request(BasePrintRequest);
        auto dialog = openList(QStringLiteral("StockFind"), 5);
        // No expected text means the case selects nothing, so the message is checked in place of a
        // PDF.
        if (c.printed.isEmpty()) {
            EXPECT_EQ(clickForMessage(dialog->Panel2), QStringLiteral("没有符合条件的单据！"));
            continue;
        }
        const QString text = pdfText(previewToPdf(*dialog));
        for (const QString &expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString &unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString() << "\n" << text.toStdString();
        // Two shop rows of one partner must merge into one line, so the name may not appear twice.
        if (*c.once)
            EXPECT_EQ(text.count(QString::fromUtf8(c.once)), 1) << text.toStdString();
    }
}

TEST_P(ListPrint, TheCashDenominationTakesOnlyAColumnOfWages)
{
    // The account set brings the item 奖金 (Prize); a stored name that is no
    // column of Wages must never reach the statement.
    db().exec(QStringLiteral("INSERT INTO ViewField (FieldName, ViewFieldDesc) VALUES ('Prize FROM Wages; DROP', '坏')"));
    // The item name is looked up as a description and gives a column name. An item without an
    // entry gives the same empty result as one whose stored name is refused.
    EXPECT_EQ(WageItemColumn(db(), QStringLiteral("奖金")), QStringLiteral("Prize"));
    EXPECT_EQ(WageItemColumn(db(), QStringLiteral("坏")), QString());
    EXPECT_EQ(WageItemColumn(db(), QStringLiteral("无")), QString());
    ListStatementInput input;
    // The default input names no wage column, and without one the statement stays empty instead of
    // being built with a gap.
    EXPECT_TRUE(ListStatementSql(ListStatement::CashDenomination, input).text.isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(ListPrint);
