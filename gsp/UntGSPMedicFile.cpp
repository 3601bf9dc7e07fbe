/*
 * Describes four single-record cards about a drug to the base window, chosen by GspKind. The
 * quality file (MQF) lives in its own table sMassArchives; the other three share sStopAndRefuse
 * and are separated by GspType. kindOf() supplies the fields, the search and the print query of
 * the chosen card. FormShow() and wareChosen() then adjust the base behaviour for one kind each:
 * the date line of MRR and the proposed shelf life of MQF.
 */
#include "gsp/UntGSPMedicFile.h"

#include "core/KvPanel.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"

#include <QLabel>
#include <QLineEdit>

using K = GspFieldKind;

namespace {

// Indexed by the clamped GspKind, in the same order as helps in kindOf().
const char *const Codes[] = { "MQF", "MRR", "MSO", "MQN" };

// Search query for the three kinds kept in sStopAndRefuse. dateColumns lands directly between two
// select items, so each name in it needs its own trailing comma: "AcceptDate,HappenDate," gives
// "as WareName,AcceptDate,HappenDate,(Select FullName ...". The question mark is a parameter for
// the GspType and has to be bound when the query is run.
QString findSql(const QString &dateColumns)
{
    return QStringLiteral(
        "Select GspNo,WareCode,(Select WareName From WareFile where WareCode=sStopAndRefuse.WareCode) "
        "as WareName,%1(Select FullName From EnterpriseShop Where EnterpriseID=sStopAndRefuse.UnitSign) "
        "as UnitName,UnitSign From sStopAndRefuse Where GspType = ? ")
        .arg(dateColumns);
}

} // namespace

TFrmGSPMedicFile::TFrmGSPMedicFile(QWidget *parent)
    : TGspCardWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPMedicFile"));
    setHelpCaption(QStringLiteral("帮 助(&H)"));
}

TFrmGSPMedicFile::~TFrmGSPMedicFile()
{
    closeDown();
}

void TFrmGSPMedicFile::FormShow()
{
    TGspCardWindow::FormShow();
    // The refusal report's own 填单日期 stands for the date line.
    LblDate->setVisible(GspKind != 1);
}

GspCardKind TFrmGSPMedicFile::kindOf() const
{
    GspCardKind kind;
    // Values outside 0 to 3 fall to the nearest end, for example 7 becomes 3 (MQN), so the array
    // lookups stay in range and the default branch of the switch means exactly index 3.
    const int index = std::clamp(GspKind, 0, 3);
    kind.code = QString::fromLatin1(Codes[index]);
    // Each of the four kinds lists WareCode among its fields, so the requirement and its message
    // can be set once for all.
    kind.requiredColumn = QStringLiteral("WareCode");
    kind.requiredMessage = QStringLiteral("请您输入药品编码！");
    const int helps[] = { 60103, 60105, 60113, 60112 };
    kind.helpContext = helps[index];
    // Built for every kind but used only by the MQN branch. The join is an inner one, so a record
    // whose WareCode has no match in WareFile yields no row to print.
    const QString wareInfo = QStringLiteral("Select Distinct sStopAndRefuse.*,WareFile.* From WareFile,sStopAndRefuse "
                                            "where sStopAndRefuse.WareCode=WareFile.WareCode and GSPType='%1'")
                                 .arg(kind.code);
    switch (index) {
    case 0:
        // Here WareCode is captioned as the code and the name has an Info field of its own. The
        // other three kinds caption WareCode as 药品名称 and have no separate name field.
        kind.wareShowsCode = true;
        kind.fields = { { QStringLiteral("WareCode"), QStringLiteral("药品编码"), K::Ware, 24 },
            { QStringLiteral("WareName"), QStringLiteral("药品名称"), K::Info },
            { QStringLiteral("Standard"), QStringLiteral("药品规格"), K::Info },
            { QStringLiteral("Home"), QStringLiteral("生产厂家"), K::Info },
            { QStringLiteral("AuthorizeCode"), QStringLiteral("批准文号"), K::Info },
            { QStringLiteral("BuildDate"), QStringLiteral("建档日期"), K::Date, 10 },
            { QStringLiteral("UsefulLife"), QStringLiteral("有 效 期"), K::Text, 20 },
            { QStringLiteral("FactoryConsci"), QStringLiteral("工厂负责期"), K::Text, 20 },
            { QStringLiteral("ForeignName"), QStringLiteral("外文名称"), K::Text, 100 },
            { QStringLiteral("AcceptStan"), QStringLiteral("检验标准"), K::Memo, 200 },
            { QStringLiteral("ExplBook"), QStringLiteral("说 明 书"), K::Memo, 250 },
            { QStringLiteral("OutMass"), QStringLiteral("外观质量检验情况"), K::Memo, 200 },
            { QStringLiteral("PackMass"), QStringLiteral("包装情况、标签说明书"), K::Memo, 200 },
            { QStringLiteral("CurativeEffect"), QStringLiteral("临床疗效反映"), K::Memo, 200 },
            { QStringLiteral("MassQueCond"), QStringLiteral("质量查询情况"), K::Memo, 200 },
            { QStringLiteral("UserVisited"), QStringLiteral("用户访问情况"), K::Memo, 200 },
            { QStringLiteral("MassStan"), QStringLiteral("质量标准变更情况"), K::Memo, 200 },
            { QStringLiteral("TestCond"), QStringLiteral("抽检化验情况"), K::Memo, 200 },
            { QStringLiteral("StockMassCond"), QStringLiteral("库存质量考察情况"), K::Memo, 200 } };
        kind.findCaption = QStringLiteral("药品质量档案查询");
        // sMassArchives is searched without a GspType, so findSql() with its type parameter does
        // not fit. Where 1=1 is true for every row and lets further conditions follow with And.
        kind.findSql = QStringLiteral(
            "Select GspNo,WareCode,(Select WareName From WareFile where WareCode=sMassArchives.WareCode) as WareName,"
            "ForeignName,BuildDate,(Select FullName From EnterpriseShop Where EnterpriseID=sMassArchives.UnitSign) as "
            "UnitName,UnitSign From sMassArchives Where 1=1 ");
        kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
            QStringLiteral("ForeignName"), QStringLiteral("BuildDate"), QStringLiteral("UnitName") };
        // Captions match findFields by position in every branch, six here. UnitSign is selected by
        // the query too but has no caption, since it is not a displayed field.
        kind.findCaptions = { QStringLiteral("档案编号"), QStringLiteral("药品编码"), QStringLiteral("药品名称"),
            QStringLiteral("外文名称"), QStringLiteral("建档日期"), QStringLiteral("总分店名称") };
        // No GspType condition here, unlike the prints from sStopAndRefuse: every row of
        // sMassArchives with a matching drug qualifies.
        kind.print = { QStringLiteral("GSP_YPZLDA_DBGRID"),
            QStringLiteral("Select Distinct sMassArchives.*,WareFile.* From WareFile,sMassArchives where "
                           "sMassArchives.WareCode=WareFile.WareCode "),
            {}, QStringLiteral("GSPMedicFile_MQF.frf"), GspTitle, kind.code, {}, {} };
        break;
    case 1:
        // The next three field lists reuse the same columns of sStopAndRefuse for different
        // things. CorpCode is the supplier here, the handling person in MSO and the upkeep worker
        // in MRN's place, MQN. AccGroupIdea is an opinion here, a notice number in MSO and a date
        // in MQN. A query over this table therefore has to know the GspType before it can
        // interpret those columns.
        kind.fields = { { QStringLiteral("WareCode"), QStringLiteral("药品名称"), K::Ware, 24 },
            { QStringLiteral("Standard"), QStringLiteral("药品规格"), K::Info },
            { QStringLiteral("Home"), QStringLiteral("生产厂家"), K::Info },
            { QStringLiteral("CorpCode"), QStringLiteral("供货单位"), K::Corp, 24 },
            { QStringLiteral("WareNumb"), QStringLiteral("数    量"), K::Quantity },
            { QStringLiteral("BatchNumb"), QStringLiteral("生产日期或批号"), K::Text, 20 },
            { QStringLiteral("SumMoney"), QStringLiteral("金    额"), K::Money },
            { QStringLiteral("StockVoucher"), QStringLiteral("进货凭证"), K::Text, 100 },
            { QStringLiteral("PieceNumb"), QStringLiteral("抽检数量"), K::Quantity },
            { QStringLiteral("AcceptDate"), QStringLiteral("检验日期"), K::Date, 10 },
            { QStringLiteral("AcceptStan"), QStringLiteral("检验标准"), K::Text, 100, true },
            { QStringLiteral("AcceptResult"), QStringLiteral("检验情况与存在问题（包括内在，外观质量及包装等）"),
                K::Memo, 200 },
            { QStringLiteral("AcceptManIdea"), QStringLiteral("检验员意见"), K::Memo, 100 },
            { QStringLiteral("AccGroupIdea"), QStringLiteral("检验组意见"), K::Memo, 100 },
            { QStringLiteral("MassIdea"), QStringLiteral("质管部门意见"), K::Memo, 100 },
            { QStringLiteral("MassManage"), QStringLiteral("检  验  员"), K::Person, 12 },
            { QStringLiteral("HappenDate"), QStringLiteral("填单日期"), K::Date, 10 } };
        // Both dates are wanted in the result list, the inspection date and the date the form was
        // filled in, so both are passed with their commas.
        kind.findSql = findSql(QStringLiteral("AcceptDate,HappenDate,"));
        kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
            QStringLiteral("AcceptDate"), QStringLiteral("HappenDate"), QStringLiteral("UnitName") };
        kind.findCaptions = { QStringLiteral("报告单编号"), QStringLiteral("药品编码"), QStringLiteral("药品名称"),
            QStringLiteral("检验日期"), QStringLiteral("填单日期"), QStringLiteral("总分店名称") };
        // A report saved without a supplier still prints.
        kind.print = { QStringLiteral("GSP_YPJS_DBGRID"),
            QStringLiteral("Select Distinct sStopAndRefuse.*,WareFile.*,CorpFile.*,(Select PersonnelName from "
                           "PersonnelFile where PersonnelFile.PersonnelCode=sStopAndRefuse.MassManage) as "
                           "MassManageName From sStopAndRefuse Left Join WareFile On "
                           "WareFile.WareCode=sStopAndRefuse.WareCode Left Join CorpFile On "
                           "CorpFile.CorpCode=sStopAndRefuse.CorpCode where sStopAndRefuse.GspType='MRR'"),
            {}, QStringLiteral("GSPMedicFile_MRR.frf"), GspTitle, kind.code, {}, {} };
        break;
    case 2:
        // MassManage and CorpCode are both Person fields with room for 20 characters, whereas MRR
        // allows 12 for MassManage; a change to the width of the shared column affects both kinds.
        kind.fields = { { QStringLiteral("WareCode"), QStringLiteral("药品名称"), K::Ware, 24 },
            { QStringLiteral("Standard"), QStringLiteral("药品规格"), K::Info },
            { QStringLiteral("Home"), QStringLiteral("生产厂家"), K::Info },
            { QStringLiteral("Unit"), QStringLiteral("药品单位"), K::Info },
            { QStringLiteral("WareNumb"), QStringLiteral("数    量"), K::Quantity },
            { QStringLiteral("BatchNumb"), QStringLiteral("生产批号"), K::Text, 20 },
            { QStringLiteral("AcceptDate"), QStringLiteral("通知日期"), K::Date, 10 },
            { QStringLiteral("SaveAddr"), QStringLiteral("存放地点"), K::Text, 100 },
            { QStringLiteral("AcceptResult"), QStringLiteral("检验情况"), K::Memo, 200 },
            { QStringLiteral("AcceptManIdea"), QStringLiteral("处理意见"), K::Memo, 100 },
            { QStringLiteral("AccGroupIdea"), QStringLiteral("养护检查通知单号"), K::Text, 100, true },
            { QStringLiteral("MassIdea"), QStringLiteral("有关单据日期号码"), K::Text, 100, true },
            { QStringLiteral("MassManage"), QStringLiteral("质管部门负责人"), K::Person, 20 },
            { QStringLiteral("CorpCode"), QStringLiteral("经 手 人"), K::Person, 20 } };
        kind.findSql = findSql(QStringLiteral("AcceptDate,"));
        kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
            QStringLiteral("AcceptDate"), QStringLiteral("UnitName") };
        kind.findCaptions = { QStringLiteral("停售单编号"), QStringLiteral("药品编码"), QStringLiteral("药品名称"),
            QStringLiteral("通知日期"), QStringLiteral("总分店名称") };
        // PersonnelFile is needed twice, for the lister and for the head of quality control. Two
        // sub-selects look the names up independently, and an unknown code leaves its name null
        // instead of dropping the record from the printout, as a plain join would.
        kind.print = { QStringLiteral("GSP_SPTSTZD_DBGRID"),
            QStringLiteral("Select Distinct sStopAndRefuse.*,WareFile.*,(Select PersonnelName from "
                           "PersonnelFile where PersonnelFile.PersonnelCode=sStopAndRefuse.GspLister) as "
                           "GspListerName,(Select PersonnelName from PersonnelFile where "
                           "PersonnelFile.PersonnelCode=sStopAndRefuse.MassManage) as MassManageName From "
                           "WareFile,sStopAndRefuse where sStopAndRefuse.WareCode=WareFile.WareCode and "
                           "GSPType='MSO'"),
            {}, QStringLiteral("GSPMedicFile_MSO.frf"), GspTitle, kind.code, {}, {} };
        break;
    default:
        // MassManage and CorpCode are free text in this kind, not Person fields, so the print
        // query does not look up names for them.
        kind.fields = { { QStringLiteral("WareCode"), QStringLiteral("药品名称"), K::Ware, 24 },
            { QStringLiteral("Standard"), QStringLiteral("药品规格"), K::Info },
            { QStringLiteral("Home"), QStringLiteral("生产厂家"), K::Info },
            { QStringLiteral("WareNumb"), QStringLiteral("数    量"), K::Quantity },
            { QStringLiteral("BatchNumb"), QStringLiteral("生产批号"), K::Text, 20 },
            { QStringLiteral("SaveAddr"), QStringLiteral("存放地点"), K::Text, 100 },
            { QStringLiteral("CorpCode"), QStringLiteral("养 护 员"), K::Text, 20 },
            { QStringLiteral("AcceptDate"), QStringLiteral("养护日期"), K::Date, 10 },
            { QStringLiteral("AcceptResult"), QStringLiteral("质量问题"), K::Memo, 200 },
            { QStringLiteral("MassIdea"), QStringLiteral("复检结果"), K::Memo, 200 },
            { QStringLiteral("MassManage"), QStringLiteral("质管部门"), K::Text, 20 },
            { QStringLiteral("AccGroupIdea"), QStringLiteral("质管日期"), K::Date, 10 } };
        // HappenDate is not among the fields listed above; the date entered there is AcceptDate,
        // the upkeep date. The search therefore captions its column 填单日期.
        kind.findSql = findSql(QStringLiteral("HappenDate,"));
        kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
            QStringLiteral("HappenDate"), QStringLiteral("UnitName") };
        kind.findCaptions = { QStringLiteral("复检单编号"), QStringLiteral("药品编码"), QStringLiteral("药品名称"),
            QStringLiteral("填单日期"), QStringLiteral("总分店名称") };
        // Uses the general query prepared at the top, with MQN already filled in as its type.
        kind.print = { QStringLiteral("GSP_YPJS_DBGRID"), wareInfo, {}, QStringLiteral("GSPMedicFile_MQN.frf"),
            GspTitle, kind.code, {}, {} };
        break;
    }
    return kind;
}

// Runs after a drug has been set on the card. The base class handles the choice for every kind
// first, then a new quality file gets a shelf life from WareFile. The State() test matters because
// stored records must not have their text replaced, and an empty code leaves the field untouched.
void TFrmGSPMedicFile::wareChosen(const QString &code, bool picked)
{
    TGspCardWindow::wareChosen(code, picked);
    // A new quality file proposes the drug's shelf life; a stored one keeps its text.
    if (GspKind != 0 || State() != GspState::New || code.isEmpty())
        return;
    // Starts empty, so with no value to read the field below is cleared and a proposal from a
    // previously chosen drug does not linger.
    QString months;
    // The drug code is passed as a parameter for the question mark rather than pasted into the
    // condition, so quotes in it cannot break the SQL.
    QueryFieldValue(DM->accountSet(), QStringLiteral("UsefulLife"), QStringLiteral("WareFile"),
        QStringLiteral("WareCode = ? And DetailFlag = 1"), months, { code });
    Edit(QStringLiteral("UsefulLife"))
        ->setText(months.isEmpty() ? QString() : GeneralNumberText(months.toDouble()) + QStringLiteral("个月"));
}
