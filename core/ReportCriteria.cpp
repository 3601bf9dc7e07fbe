/*
 * Holds the analysis criteria as program-wide strings, with one function that empties them
 * together.
 */
#include "core/ReportCriteria.h"

QString ReportDateFrom;
QString ReportDateTo;
QString SearchBillKind;
QString SearchShop;
QString SearchWare;
QString SearchCorp;
QString SearchSRoom;
QString SearchInOutCode;
QString SearchDept;
QString SearchMoney;
QString SearchClerk;
QString SearchLister;
QString SearchDocket;
QString SearchAddSay;

void ClearReportCriteria()
{
    // A criterion added above must join this list too, or it keeps its old value after a reset.
    for (QString *criterion :
        { &ReportDateFrom, &ReportDateTo, &SearchBillKind, &SearchShop, &SearchWare, &SearchCorp, &SearchSRoom,
            &SearchInOutCode, &SearchDept, &SearchMoney, &SearchClerk, &SearchLister, &SearchDocket, &SearchAddSay })
        criterion->clear();
}
