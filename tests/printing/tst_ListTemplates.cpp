#include "tests/printing/PrintFixture.h"

#include "printing/ListPrintKeys.h"
#include "printing/ListReportVariables.h"
#include "printing/ReportTemplates.h"
#include "printing/UntBasePrint.h"

#include "masterdata/FlatLists.h"
#include "masterdata/MasterLists.h"
#include "masterdata/OpeningEntries.h"

#include "platform/report/DataSetSource.h"
#include "platform/report/TemplateFile.h"

using namespace printtest;

namespace {

class ListTemplates : public PrintTest
{
};

// The statement each browser lists its key with, into the key's dataset.
void openAsTheBrowserDoes(const QString &key, platform::DataSet &rows, platform::db::Connection &db)
{
    QVariantList params;
    QString sql;
    if (const masterdata::FlatListInfo *list = masterdata::FindFlatList(key)) {
        sql = masterdata::FlatListSql(*list, 0, masterdata::DefaultListOrder(*list), params);
    } else if (const masterdata::OpeningCategory *category = masterdata::openingCategory(key)) {
        sql = masterdata::openingListSql(*category, QStringLiteral(" ORDER BY 1"));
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
            if (key == QLatin1String(c.key))
                sql = masterdata::ListBaseSql(c.file, false);
        }
    }
    ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
    rows.close();
    rows.setConnection(&db);
    rows.setSql(sql, params);
    rows.open();
}

} // namespace

TEST_P(ListTemplates, EveryMasterFileAndOpeningListPreparesThroughItsTemplate)
{
    for (const char *key : {"Dept", "Personnel", "Money", "Brief", "Cost", "Income", "InOutMode", "VoucherType",
                            "StoreRoom", "Ware", "Corp", "Subject", "StorageWare", "BorrowWare", "LoanWare",
                            "OughtInOut", "FixedAssets", "CostWait", "CashBank"}) {
        ListPrintChoice choice;
        choice.key = QLatin1String(key);
        const std::optional<ListPrintRow> row = FindListPrintRow(choice);
        ASSERT_TRUE(row) << key;
        platform::DataSet *rows = FindDataModuleDataSet(row->dataSet);
        ASSERT_NE(rows, nullptr) << key;
        openAsTheBrowserDoes(choice.key, *rows, db());
        const QString file = ProgramDir + ReportTemplateFile(row->templateName);
        try {
            platform::report::Report report(platform::report::loadTemplate(file));
            platform::report::DataSetSource source(*rows);
            ListPrintContext context;
            context.key = choice.key;
            TListReportVariables texts(context, rows);
            report.bind(QStringLiteral("List"), &source);
            report.setEvents(&texts);
            EXPECT_GE(report.prepare().pageCount(), 1) << key;
        } catch (const platform::AppError &error) {
            ADD_FAILURE() << key << ": " << error.message().toStdString();
        }
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(ListTemplates);
