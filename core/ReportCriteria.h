#pragma once

#include <QString>

// The criteria of the sales and purchase analyses: empty when the program
// starts, set when the user accepts the criteria dialog, and kept until the
// program ends so that the next analysis opens with them.
extern QString ReportDateFrom; // "YYYY-MM-DD"
extern QString ReportDateTo;
extern QString SearchBillKind; // "Z" formal bills, "Q" all, "C" drafts
extern QString SearchShop; // EnterpriseShop.EnterpriseID as text; empty for every shop
extern QString SearchWare;
extern QString SearchCorp;
extern QString SearchSRoom;
extern QString SearchInOutCode;
extern QString SearchDept;
extern QString SearchMoney;
extern QString SearchClerk;
extern QString SearchLister;
extern QString SearchDocket;
extern QString SearchAddSay;

// Back to how the program starts: every criterion empty.
void ClearReportCriteria();
