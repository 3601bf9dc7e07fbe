/*
 * Holds the global variables through which windows and print dialogs hand over a request, and the
 * two functions that empty them.
 */
#include "core/PrintRequest.h"

QString PrintListType;
QAbstractItemView *PrintGrid = nullptr;
QAbstractItemView *PrintGrid2 = nullptr;
platform::DataSet *PrintDataSet = nullptr;
QString PrintFormat;
QString PrintVoucherNo;
QString PrintCardCode;
QString ReportTitle;
QString ReportItem;
QString ReportKind;
QString ReportCaptions[51];
ListPrintRequest BasePrintRequest;
QString GspPrintSql;
QString GspPrintDetailSql;
QString GspPrintFile;
QString GspPrintPrefix;
QString GspPrintNo;
QString GspPrintShop;
QString GspPrintTitle;

void ListPrintRequest::clearInputs()
{
    // The days panel's answer is set aside while the whole request is replaced by a fresh one, so
    // a field added later is reset without a change here; one that must survive has to be saved
    // too.
    const bool accepted = Accepted;
    const QString expiryDate = ExpiryDate;
    const SqlCondition expiry = ExpiryCondition;
    *this = ListPrintRequest();
    Accepted = accepted;
    ExpiryDate = expiryDate;
    ExpiryCondition = expiry;
}

void ClearGspPrintRequest()
{
    // A further GspPrint text must be added to this list to be cleared.
    for (QString *text : {&GspPrintSql, &GspPrintDetailSql, &GspPrintFile, &GspPrintPrefix, &GspPrintNo,
                          &GspPrintShop, &GspPrintTitle})
        text->clear();
}

QString ReportFields[51];
QString ReportColumnCount;
QString ReportExtraCaptions[51];
QString ReportExtraFields[51];
QString ReportExtraCount;
int CurrentWagesListID = 0;
SqlCondition ReportCondition;
