#include "core/PrintRequest.h"

QString PrintListType;
QAbstractItemView *PrintGrid = nullptr;
QAbstractItemView *PrintGrid2 = nullptr;
platform::DataSet *PrintDataSet = nullptr;
QString PrintFormat;
QString ReportTitle;
QString ReportItem;
QString ReportKind;
QString ReportCaptions[51];
QString GspPrintSql;
QString GspPrintDetailSql;
QString GspPrintFile;
QString GspPrintPrefix;
QString GspPrintNo;
QString GspPrintShop;
QString GspPrintTitle;

void ClearGspPrintRequest()
{
    for (QString *text : {&GspPrintSql, &GspPrintDetailSql, &GspPrintFile, &GspPrintPrefix, &GspPrintNo,
                          &GspPrintShop, &GspPrintTitle})
        text->clear();
}
