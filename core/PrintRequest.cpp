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
QString ReportFields[51];
QString ReportColumnCount;
QString ReportExtraCaptions[51];
QString ReportExtraFields[51];
QString ReportExtraCount;
int CurrentWagesListID = 0;
SqlCondition ReportCondition;
