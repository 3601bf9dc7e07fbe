/*
 * Describes four GSP cards as data and adds the few behaviours that data cannot express. kindOf
 * turns GspKind into a card description: its fields, the column that must be filled, the search
 * list and the print query. FormShow lets the base class run first, then adjusts the department
 * lookups and, for the loss card, ties the amount to quantity and price. wareChosen and
 * recordShown keep the dependent fields in step afterwards. Fields are reached by column name
 * through Edit and CodeField, so a column renamed in kindOf must be renamed in those methods too.
 */
#include "gsp/UntGSPExamApprove.h"

#include "core/CodeField.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "gsp/GspFormRules.h"

#include <QLineEdit>

using K = GspFieldKind;

namespace {

// Indexed by GspKind, in step with helps, firstFields and the switch in kindOf. MEA and NMA share
// the table sExamApprove and are told apart by GspType; IFB and TFB each have a table of their
// own.
const char *const Codes[] = { "MEA", "NMA", "IFB", "TFB" };

// A note shows fixed text and takes no input; its column is just a name for it. The text is read
// as UTF-8 because the captions are Chinese.
GspCardField note(const char *column, const char *text)
{
    return { QString::fromLatin1(column), QString::fromUtf8(text), K::Note };
}

// A correlated subselect: table must be the one named in the From of the query it is put into. A
// record whose shop is not found stays in the result with an empty UnitName.
QString shopName(const QString &table)
{
    return QStringLiteral("(Select FullName From EnterpriseShop Where EnterpriseID=%1.UnitSign) as UnitName")
        .arg(table);
}

QString wareName(const QString &table)
{
    return QStringLiteral("(Select WareName From WareFile Where WareCode=%1.WareCode) as WareName").arg(table);
}

// Tied to sTransferFeedback. The alias is a parameter because one print query looks up two
// persons, who would otherwise share a column name.
QString personName(const char *column, const char *alias)
{
    return QStringLiteral("(Select PersonnelName From PersonnelFile Where PersonnelCode=sTransferFeedback.%1) as %2")
        .arg(QString::fromLatin1(column), QString::fromLatin1(alias));
}

// Used three times in one select, so each call needs its own alias.
QString deptName(const char *column, const char *alias)
{
    return QStringLiteral("(Select DeptName From DeptFile Where DeptCode=sTransferFeedback.%1) as %2")
        .arg(QString::fromLatin1(column), QString::fromLatin1(alias));
}

// Fills in what the two sExamApprove cards have in common; loss changes only the captions of the
// search list. The fields and the print query still have to be set by the caller.
void approvalKind(GspCardKind &kind, bool loss)
{
    kind.requiredColumn = QStringLiteral("WareCode");
    kind.requiredMessage = QStringLiteral("请您输入货品编码！");
    // GspType stays a bound parameter, so both cards use one text. The trailing space leaves room
    // for a further condition. UnitSign is selected without being listed in findFields, which
    // shows the shop's name instead.
    kind.findSql = QStringLiteral("Select GspNo,WareCode,%1,CorpName,WriteDate,%2,UnitSign From sExamApprove Where "
                                  "GspType = ? ")
                       .arg(wareName(QStringLiteral("sExamApprove")), shopName(QStringLiteral("sExamApprove")));
    kind.findFields = GspTexts({ "GspNo", "WareCode", "WareName", "CorpName", "WriteDate", "UnitName" });
    kind.findCaptions = loss
        ? GspTexts({ "审批表编号", "货品编码", "货品名称", "报告单位", "报告日期", "总分店名称" })
        : GspTexts({ "审批表编号", "货品编码", "货品名称", "上级主管单位", "填表日期", "总分店名称" });
}

} // namespace

TFrmGSPExamApprove::TFrmGSPExamApprove(QWidget *parent)
    : TGspCardWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPExamApprove"));
    setWindowTitle(QStringLiteral("商品经营审批表"));
    setHelpCaption(QStringLiteral("帮 助(&H)"));
}

TFrmGSPExamApprove::~TFrmGSPExamApprove()
{
    closeDown();
}

GspCardKind TFrmGSPExamApprove::kindOf() const
{
    GspCardKind kind;
    // Keeps the index inside the four-entry arrays: -1 becomes 0 and 7 becomes 3.
    const int index = std::clamp(GspKind, 0, 3);
    kind.code = QString::fromLatin1(Codes[index]);
    const int helps[] = { 60101, 60104, 60115, 60116 };
    kind.helpContext = helps[index];
    kind.oftenUsed = true;
    // Names the first column that takes input, which need not be the first field: the last card
    // begins with the note GroupOut, so its entry is SendDate.
    const char *firstFields[] = { "DeptCode", "CorpName", "DeptCode", "SendDate" };
    kind.firstColumn = QString::fromLatin1(firstFields[index]);
    // Set for all cards, though only cases 1 and 2 contain a Batch field.
    kind.batchNeedsWare = true;
    switch (index) {
    case 0:
        approvalKind(kind, false);
        // Here the ware field is captioned as the code and the name has an Info field of its own.
        // In cases 1 and 2 the same WareCode column is captioned as the ware's name.
        kind.wareShowsCode = true;
        kind.fields = { GspField("DeptCode", "填报部门", K::Dept, 12),
            GspField("CorpName", "上级主管单位", K::Text, 30), GspField("WriteDate", "填表日期", K::Date, 10),
            GspField("WareCode", "货品编码", K::Ware, 24), GspField("WareName", "货品名称", K::Info),
            GspField("Unit", "货品单位", K::Info), GspField("Home", "生产厂家", K::Info),
            GspField("Standard", "货品规格", K::Info), GspField("AuthorizeCode", "批准文号", K::Info),
            GspField("ValidDate", "有 效 期", K::Text, 20),
            GspField("WareCondition", "商品性能、质量、 用途、疗效等情况", K::Memo, 200),
            GspField("MassStan", "质量标准", K::Text, 200, true), GspField("FactoryConsci", "工厂负责期", K::Text, 20),
            GspField("StoreCondit", "存储条件", K::Text, 100), GspField("NormalOutPay", "正常出厂价", K::Money),
            GspField("StockPay", "收购实价", K::Money), GspField("TradePrice", "批发价", K::Money),
            GspField("ApplyCause", "申请原因", K::Memo, 200),
            GspField("OperationIdea", "业务部门主管意见", K::Memo, 200),
            GspField("MassIdea", "质量管理部门意见", K::Memo, 200),
            GspField("FinanceIdea", "物价部门意见", K::Memo, 200), GspField("ManageIdea", "经理审批意见", K::Memo, 200),
            GspField("StockIdea", "采购员意见", K::Memo, 200) };
        // The members are filled by position, so the empty braces have to stay. The type is a
        // literal here, unlike in findSql. Left joins keep a card printable when its ware or
        // department is not found.
        kind.print = { QStringLiteral("GSP_SPJYSP_DBGRID"),
            QStringLiteral("Select sExamApprove.*,WareFile.*,DeptFile.* From sExamApprove Left Join WareFile On "
                           "WareFile.WareCode=sExamApprove.WareCode Left Join DeptFile On "
                           "DeptFile.DeptCode=sExamApprove.DeptCode Where sExamApprove.GspType='MEA'"),
            {}, QStringLiteral("GSPExamApprove_MEA.frf"), GspTitle, kind.code, {}, {} };
        break;
    case 1:
        // This card reuses two price columns of case 0 with another meaning: NormalOutPay holds
        // the total amount and StockPay the unit price. Code that reads sExamApprove must look at
        // GspType before it interprets them.
        approvalKind(kind, true);
        // The original label wraps its caption onto a second line.
        kind.fields = { GspField("CorpName", "报告单位", K::Text, 30), GspField("WriteDate", "报告日期", K::Date, 10),
            GspField("WareCode", "货品名称", K::Ware, 24), GspField("Standard", "货品规格", K::Info),
            GspField("Unit", "货品单位", K::Info), GspField("Home", "生产厂家", K::Info),
            GspField("WareNumb", "数    量", K::Quantity), GspField("BatchNumb", "批    号", K::Batch, 20),
            GspField("LossType", "财产损失类型", K::Text, 50), GspField("ValidDate", "有 效 期", K::Text, 20),
            GspField("NormalOutPay", "金    额", K::Money), GspField("StockPay", "单    价", K::Money),
            GspField("ApplyCause", "不合格原因（附检验报告）", K::Memo, 200),
            GspField("StorageManSign", "仓库主任签字", K::Text, 20),
            GspField("GroupManSign", "股组负责人签字", K::Text, 20), GspField("PersonSign", "保管员签字", K::Text, 20),
            GspField("OperationIdea", "业务部门意见", K::Memo, 200),
            GspField("MassIdea", "质量管理部门\n意见", K::Memo, 200),
            GspField("FinanceIdea", "财会部门意见", K::Memo, 200),
            GspField("ManageIdea", "经理签署意见", K::Memo, 200) };
        // DeptFile is not joined because this card has no department field.
        kind.print = { QStringLiteral("GSP_BHGSPBSSPB_DBGRID"),
            QStringLiteral("Select sExamApprove.*,WareFile.* From sExamApprove Left Join WareFile On "
                           "WareFile.WareCode=sExamApprove.WareCode Where sExamApprove.GspType='NMA'"),
            {}, QStringLiteral("GSPExamApprove_NMA.frf"), GspTitle, kind.code, {}, {} };
        break;
    case 2:
        // The required ware is repeated here because approvalKind would also set a search on
        // sExamApprove, and this card is stored in sInforFeedback.
        kind.requiredColumn = QStringLiteral("WareCode");
        kind.requiredMessage = QStringLiteral("请您输入货品编码！");
        // Several captions occur more than once, such as the handler and date after each opinion,
        // so only the column name tells these fields apart.
        kind.fields = { GspField("DeptCode", "反馈部门", K::Dept, 12), GspField("InforLevel", "信息级别", K::Text, 10),
            GspField("WareCode", "货品名称", K::Ware, 24), GspField("Unit", "货品单位", K::Info),
            GspField("Home", "生产厂家", K::Info), GspField("WareNumb", "数    量", K::Quantity),
            GspField("BatchNumb", "批    号", K::Batch, 20), GspField("UnitCode", "供货单位", K::Corp, 24),
            GspField("MassCond", "质量情况及班级意见", K::Memo, 200), GspField("BackPerson", "反馈人", K::Text, 20),
            GspField("BackDate", "日  期", K::Date, 10), GspField("DeptIdea", "所在部门意见", K::Memo, 200),
            GspField("DeptPerson", "经办人", K::Text, 20), GspField("DeptDate", "日  期", K::Date, 10),
            GspField("MassIdea", "质管科意见", K::Memo, 200), GspField("MassPerson", "经办人", K::Text, 20),
            GspField("MassDate", "日  期", K::Date, 10), GspField("RelateIdea", "有关部门意见", K::Memo, 200),
            GspField("RelatePerson", "经办人", K::Text, 20), GspField("RelateDate", "日  期", K::Date, 10),
            GspField("AcceptResult", "处理结果", K::Memo, 200), GspField("AcceptPerson", "经办人", K::Text, 20),
            GspField("AcceptDate", "日  期", K::Date, 10),
            note("CopyTo", "抄送部门：全质办、质管科、储运科；业务科、批发部、零售科"),
            note("Explain",
                "说明：1.信息类别按企业信息制度规定分为三级，一级为重要信息报经理室及有关部门；"
                "二级为较重要信息报质管科及有关部门；三级为一般信息报本部门领导；"
                "2.本信息单根据需要一式数份，主要处理部门报二份，处理后一份返回反馈部门。") };
        // No GspType condition is needed, since the table is not shared with another card. Where
        // 1=1 gives further conditions something to follow.
        kind.findSql = QStringLiteral("Select GspNo,WareCode,%1,InforLevel,HappenDate,%2,UnitSign From "
                                      "sInforFeedback Where 1=1 ")
                           .arg(wareName(QStringLiteral("sInforFeedback")), shopName(QStringLiteral("sInforFeedback")));
        kind.findFields = GspTexts({ "GspNo", "WareCode", "WareName", "InforLevel", "HappenDate", "UnitName" });
        kind.findCaptions = GspTexts({ "反馈表编号", "货品编码", "货品名称", "信息级别", "填单日期", "总分店名称" });
        // UnitName means the supplier found through UnitCode here, but the shop in the search
        // query above; the two must not be swapped.
        kind.print = { QStringLiteral("GSP_SPZLXXFKD_DBGRID"),
            QStringLiteral("Select sInforFeedback.*,WareFile.*,DeptFile.*,(Select CorpName From CorpFile Where "
                           "CorpFile.CorpCode=sInforFeedback.UnitCode) as UnitName From sInforFeedback Left Join "
                           "WareFile On WareFile.WareCode=sInforFeedback.WareCode Left Join DeptFile On "
                           "DeptFile.DeptCode=sInforFeedback.DeptCode Where 1=1"),
            {}, QStringLiteral("GSPExamApprove_IFB.frf"), GspTitle, kind.code, {}, {} };
        break;
    default:
        // This card has no ware field, so the information text is what must be filled.
        kind.requiredColumn = QStringLiteral("InforContent");
        kind.requiredMessage = QStringLiteral("请您输入信息内容及要求！");
        // The notes GroupOut, GroupPass and GroupIn head the sending, passing and receiving parts,
        // so a field belongs to the part it is listed under. InforLevel is written out as a brace
        // list because it also carries its choices A, B and C.
        kind.fields = { note("GroupOut", "信息输出"), GspField("SendDate", "信息发出日期", K::Date, 10),
            GspField("DeptCode", "信息发出部门", K::Dept, 12), GspField("PersonnelCode", "信息发出人", K::Person, 20),
            { QStringLiteral("InforLevel"), QStringLiteral("信 息 级 别"), K::Choice, 0, false,
                { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } },
            GspField("InforContent", "信息内容及要求", K::Memo, 200), note("GroupPass", "信息传递"),
            GspField("IntroductDate", "传入日期", K::Date, 10), GspField("ComeoutDate", "传出日期", K::Date, 10),
            GspField("TransferDept", "传递部门", K::Dept, 12), GspField("InforTrans", "备    注", K::Memo, 200),
            note("GroupIn", "信息接收"), GspField("InceptDept", "接收部门", K::Dept, 12),
            GspField("AcceptPerson", "处 理 人", K::Person, 20), GspField("InforCond", "信息处理情况", K::Memo, 200),
            GspField("AcceptDate", "处理日期", K::Date, 10), GspField("AssessGoods", "评估奖励", K::Memo, 200),
            GspField("AssessDate", "评估日期", K::Date, 10) };
        kind.findSql
            = QStringLiteral("Select GspNo,InforLevel,HappenDate,%1,UnitSign From sTransferFeedback Where 1=1 ")
                  .arg(shopName(QStringLiteral("sTransferFeedback")));
        kind.findFields = GspTexts({ "GspNo", "InforLevel", "HappenDate", "UnitName" });
        kind.findCaptions = GspTexts({ "反馈表编号", "信息级别", "填单日期", "总分店名称" });
        // Three departments and two persons of one record come from the same two tables, hence a
        // subselect with its own alias for each. All five texts are put in by one arg call, so
        // none is searched for markers left for another.
        kind.print = { QStringLiteral("GSP_XXCDFKD_DBGRID"),
            QStringLiteral("Select sTransferFeedback.*,%1,%2,%3,%4,%5 From sTransferFeedback Where 1=1")
                .arg(deptName("DeptCode", "DeptName"), personName("PersonnelCode", "PersonnelName"),
                    deptName("TransferDept", "TransferDeptName"), deptName("InceptDept", "InceptDeptName"),
                    personName("AcceptPerson", "AcceptPersonName")),
            {}, QStringLiteral("GSPExamApprove_TFB.frf"), GspTitle, kind.code, {}, {} };
        break;
    }
    return kind;
}

void TFrmGSPExamApprove::FormShow()
{
    // Must run first, because the code below already fetches this card's input fields by column
    // name.
    TGspCardWindow::FormShow();
    for (const GspCardField &field : Kind().fields) {
        if (field.kind != K::Dept)
            continue;
        // The lookup is changed in a local copy, so it has to be set again for the new caption to
        // take effect.
        CodeLookup departments = CodeField(field.column)->lookup();
        departments.caption = QStringLiteral("部门编码表");
        CodeField(field.column)->setLookup(departments);
    }
    if (GspKind != 1)
        return;
    // The amount is always quantity × unit price, never typed.
    QLineEdit *amount = Edit(QStringLiteral("NormalOutPay"));
    amount->setReadOnly(true);
    amount->setEnabled(false);
    // editingFinished comes on Enter or when the field loses focus, so a half-typed number is not
    // multiplied. It does not come from setText, which is why recordShown and wareChosen call
    // recomputeAmount themselves.
    for (const char *factor : { "WareNumb", "StockPay" })
        connect(
            Edit(QString::fromLatin1(factor)), &QLineEdit::editingFinished, this, &TFrmGSPExamApprove::recomputeAmount);
}

void TFrmGSPExamApprove::recomputeAmount()
{
    // Starts empty and is written back even when the calculation fails, so the field goes blank
    // instead of keeping an amount that no longer fits quantity and price.
    QString amount;
    attempt([&] {
        amount = GspAmountText(Edit(QStringLiteral("WareNumb"))->text(), Edit(QStringLiteral("StockPay"))->text());
    });
    Edit(QStringLiteral("NormalOutPay"))->setText(amount);
}

void TFrmGSPExamApprove::recordShown()
{
    // Shows the product of the loaded quantity and price instead of the amount stored with the
    // record.
    if (GspKind == 1)
        recomputeAmount();
}

void TFrmGSPExamApprove::wareChosen(const QString &code, bool picked)
{
    TGspCardWindow::wareChosen(code, picked);
    // A new approval proposes the ware's shelf life and (loss) retail price;
    // a stored one keeps what it holds.
    if (GspKind > 1 || State() != GspState::New)
        return;
    const platform::db::Rows rows = DM->accountSet().select(
        QStringLiteral("SELECT UsefulLife, RetailPrice FROM WareFile WHERE WareCode = ? AND DetailFlag = 1"), { code });
    // An empty code counts as not found whatever the query returned. Testing the rows here also
    // guards the front() calls below.
    const bool found = !code.isEmpty() && !rows.empty();
    // An unknown or cleared ware empties the field, so the shelf life of the ware chosen before
    // does not stay behind.
    Edit(QStringLiteral("ValidDate"))->setText(found ? ShelfLifeText(rows.front().value(0).toString()) : QString());
    if (GspKind != 1)
        return;
    // Stays empty when the ware is not found or its retail price is null, which clears the price
    // of an earlier choice.
    QString price;
    if (found && !rows.front().value(1).isNull())
        attempt([&] { FormatDecimalText(rows.front().value(1).toString(), 2, price); });
    Edit(QStringLiteral("StockPay"))->setText(price);
    // Has to follow the new StockPay text, since the amount is calculated from what the two fields
    // show.
    recomputeAmount();
}
