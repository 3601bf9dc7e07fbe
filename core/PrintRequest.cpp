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

QString SumText1;
QString SumText2;
QString BeginDateText;
QString EndDateText;
QString RankingKind;
