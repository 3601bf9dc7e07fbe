/*
 * Describes five record grids to the base window, which asks for them through kindOf() and
 * rules(). GspKind selects the branch, and each branch names the data set in DM, the columns, the
 * columns concerned with today's date or serial numbers, and the print query. Settings common to
 * all kinds are added after the switch. The window also registers itself in FrmGSPHealthExam for
 * as long as it lives.
 */
#include "gsp/UntGSPHealthExam.h"

#include "core/UntDm.h"

using A = GspCellAction;

namespace {

// Short form for one grid column. Field names are plain ASCII, so Latin-1 is enough; captions are
// Chinese and have to be read as UTF-8 or they would come out garbled.
GspGridColumn col(const char *field, const char *caption, int width = 90, bool readOnly = false, A action = A::None)
{
    return { QString::fromLatin1(field), QString::fromUtf8(caption), width, readOnly, action };
}

// arg() replaces every %1, so one table name fills all three places: sMassQuery gives "From
// WareFile,sMassQuery where sMassQuery.WareCode=WareFile.WareCode ". This is an inner join, so a
// line whose WareCode has no match in WareFile is not printed. The trailing space lets a caller
// append another condition, as the DMA branch does.
QString printSql(const char *table)
{
    return QStringLiteral("Select Distinct %1.*,WareFile.* From WareFile,%1 where %1.WareCode=WareFile.WareCode ")
        .arg(QString::fromLatin1(table));
}

} // namespace

TFrmGSPHealthExam::TFrmGSPHealthExam(QWidget *parent)
    : TGspGridWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPHealthExam"));
    // The most recently created window takes over the pointer.
    FrmGSPHealthExam = this;
}

TFrmGSPHealthExam::~TFrmGSPHealthExam()
{
    closeDown();
    // Cleared only if it still points here; a second window created in the meantime keeps its
    // registration.
    if (FrmGSPHealthExam == this)
        FrmGSPHealthExam = nullptr;
}

GspGridRules TFrmGSPHealthExam::rules() const
{
    GspGridRules rules;
    rules.close = GspGridRules::Close::AskBeforeDropping;
    return rules;
}

// Builds the description afresh on each call from the current GspKind. Values 0 to 3 have their
// own branch, and any other value, negative ones included, ends up as DMA. kind.lines receives the
// address of a member of DM, so DM must exist before this is called and no separate copy of the
// lines is made.
GspGridKind TFrmGSPHealthExam::kindOf() const
{
    const QString listType = QStringLiteral("GSP_GRJKYPYZSQB_DBGRID");
    GspGridKind kind;
    switch (GspKind) {
    case 0:
        kind.code = QStringLiteral("HEC");
        kind.lines = &DM->QryGSPHealthExam;
        kind.helpContext = 60401;
        kind.columns = { col("ArchivesCode", "档案编号"), col("PersonnelCode", "人员编号", 90, false, A::Person),
            col("PersonnelName", "人员姓名", 90, true), col("Sex", "性别", 80, true),
            col("PersonnelAge", "年龄", 90, false, A::Calc), col("PersonnelJobs", "现岗位"),
            col("ExamYear", "检查年度", 80), col("HealthStatus", "健康状况"),
            col("LeaveDate", "调离日期", 90, true, A::Date), col("Remark", "备注") };
        kind.todayColumns = { QStringLiteral("LeaveDate") };
        // This print joins PersonnelFile instead of WareFile, so it cannot use printSql(), and it
        // carries a fixed title where the other branches pass GspTitle.
        kind.print = { QStringLiteral("GSP_JKJCHZB_DBGRID"),
            QStringLiteral("Select Distinct sHealthExam.*,PersonnelFile.* From sHealthExam,PersonnelFile "
                           "where sHealthExam.PersonnelCode=PersonnelFile.PersonnelCode"),
            {}, QStringLiteral("GSPHealthExam_HEC.frf"), QStringLiteral("健康检查汇总表"), kind.code, {}, {} };
        break;
    case 1:
        kind.code = QStringLiteral("MMQ");
        kind.lines = &DM->QryGSPMassQuery;
        kind.helpContext = 60102;
        kind.columns = { col("SerialNumb", "序号", 90, true), col("QueryDate", "查询日期", 90, true, A::Date),
            col("ComeUnit", "来函单位"), col("ComeDate", "来函文号日期", 80, true, A::Date),
            col("WareCode", "货品编码", 90, false, A::Ware), col("WareName", "货品名称", 90, true),
            col("Type", "规格", 80, true), col("WareNumb", "数量", 90, false, A::Calc), col("SumMoney", "金额"),
            col("BatchNumb", "生产批号", 90, false, A::Batch), col("Home", "生产厂家", 90, true),
            col("QueryCause", "查询原因"), col("QueryCondition", "查核情况"), col("AcceptResult", "处理结果") };
        kind.todayColumns = { QStringLiteral("QueryDate"), QStringLiteral("ComeDate") };
        // The serial column is read-only in the grid above, so the user cannot type a number into
        // it.
        kind.serialColumns = { QStringLiteral("SerialNumb") };
        kind.print = { listType, printSql("sMassQuery"), {}, QStringLiteral("GSPHealthExam_MMQ.frf"), GspTitle,
            kind.code, {}, {} };
        break;
    case 2:
        kind.code = QStringLiteral("ICC");
        kind.lines = &DM->QryGSPInjectioCheck;
        kind.helpContext = 60107;
        // The manufacturer is kept in ProductUnit here and in the SCN branch, but in Home in the
        // MMQ and DMA branches; copying a column list between branches needs that name checked.
        kind.columns = { col("WareCode", "货品编码", 90, false, A::Ware), col("WareName", "货品名称", 90, true),
            col("Type", "规格", 90, true), col("ProductUnit", "生产厂家", 80, true),
            col("BatchNumb", "生产批号", 90, false, A::Batch), col("WareNumb", "取样量", 90, false, A::Calc),
            col("WhiteDot", "白点", 80), col("WhiteBlock", "白块"), col("WareGlass", "玻璃"), col("WareFiber", "纤维"),
            col("WareOther", "其他"), col("DisqualiRate", "不合格率%"), col("QueryResult", "检查结果"),
            col("AcceptResult", "处理结果"), col("QueryPerson", "检验人") };
        kind.print = { listType, printSql("sInjectoCheck"), {}, QStringLiteral("GSPHealthExam_ICC.frf"), GspTitle,
            kind.code, {}, {} };
        break;
    case 3:
        kind.code = QStringLiteral("SCN");
        kind.lines = &DM->QryGSPStockCheckNote;
        kind.helpContext = 60111;
        kind.columns = { col("SerialNumb", "序号", 90, true), col("CheckDate", "检查日期", 90, true, A::Date),
            col("WareCode", "药品编码", 90, false, A::Ware), col("WareName", "药品名称", 90, true),
            col("Type", "规格型号", 90, true), col("WareNumb", "数量", 90, false, A::Calc),
            col("ProductUnit", "生产厂家", 90, true), col("BatchNumb", "生产批号", 90, false, A::Batch),
            col("UseFulLife", "有效期"), col("StockAddr", "存放地点"), col("OutMass", "外观质量情况"),
            col("AcceptResult", "处理意见"), col("Remark", "备注") };
        kind.todayColumns = { QStringLiteral("CheckDate") };
        kind.serialColumns = { QStringLiteral("SerialNumb") };
        kind.print = { listType, printSql("sStockCheckNote"), {}, QStringLiteral("GSPHealthExam_SCN.frf"), GspTitle,
            kind.code, {}, {} };
        break;
    default:
        kind.code = QStringLiteral("DMA");
        kind.lines = &DM->QryGspDisquAndOut;
        kind.helpContext = 60119;
        kind.columns = { col("CheckDate", "检查日期", 90, true, A::Date), col("UnitCode", "供货单位"),
            col("WareCode", "药品编码", 90, false, A::Ware), col("WareName", "药品名称", 90, true),
            col("Type", "规格型号", 90, true), col("WareNumb", "数量", 90, false, A::Calc),
            col("Home", "生产厂家", 90, true), col("BatchNumb", "生产批号", 90, false, A::Batch),
            col("WritePerson", "记录人"), col("Remark", "备注") };
        kind.todayColumns = { QStringLiteral("CheckDate") };
        // The only branch that also filters on GspType, so lines of sDisquAndOut with another type
        // stay out of the printout.
        kind.print = { listType, printSql("sDisquAndOut") + QStringLiteral("and sDisquAndOut.GspType='DMA' "), {},
            QStringLiteral("GSPHealthExam_DMA.frf"), GspTitle, kind.code, {}, {} };
        break;
    }
    // Set after the switch because it applies to every kind. The shop below must also come after
    // it, since each branch assigns kind.print as a whole and would overwrite an earlier value.
    kind.pickCaption = QStringLiteral("报告单编号");
    // Only the staff health check hands the shop of the record on screen over.
    if (kind.code == QLatin1String("HEC"))
        kind.print.shop = CurrentShop();
    return kind;
}
