/*
 * Runs the window for purchase and sales plans on top of the shared bill window. The head holds a
 * ware category and a period, and the category is also handed to the ware lookup that fills the
 * grid. Once wares are entered, Panel11Click walks the lines and writes stock, suggested quantity,
 * partner and clerk into each; the user can then change the quantity, partner and clerk by hand.
 * BillListType decides between the buying and the selling side. The head is saved by HeaderColumns
 * and comes back through HeaderReadColumns and ShowStoredHeader, so a new head column has to be
 * added to all three.
 */
#include "bills/UntPlan.h"

#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "bills/PlanGeneration.h"
#include "core/FormHelpers.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntDate.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using platform::DataSet;

namespace {

// PlanKind searches these two rows and KindLayout hands out a copy of the one found. A further
// kind would also need a side in isPurchasePlan(), which takes whatever is not a purchase plan for
// a sales plan.
const BillKindLayout Kinds[] = {
    { PurchasePlanKind, QStringLiteral("采购计划单"), 1, 40101, QStringLiteral("<进货业务>") },
    { SalesPlanKind, QStringLiteral("销售计划单"), 2, 40201, QStringLiteral("<销货业务>") },
};

// The same name serves the registration check in KeepReadOnlyFields and the opening in
// Panel17Click, so the button is enabled only for a window registered under it.
const QString FundsWindow = QStringLiteral("TFrmValidWarn");

// Ware categories: the ware file's rows that are no ware, not stopped.
HeaderCodeRule categoryRule()
{
    // The condition repeats the WHERE clause of lookupCategory, so a typed code and a picked one
    // pass the same test. Change both together.
    return { QStringLiteral("WareFile"), QStringLiteral("WareCode"), QStringLiteral("WareName"),
        QStringLiteral(" And DetailFlag = 0 And StopFlag = 0"), {} };
}

// Gives the default end of a plan, 30 days after its start: 2024-02-01 leads to 2024-03-02. Text
// that is no ISO date gives an empty string, which CheckNullKind refuses on saving.
QString planEndDate(const QString &start)
{
    // Only the first ten characters are parsed, so a time after the date does no harm.
    const QDate date = QDate::fromString(start.left(10), Qt::ISODate);
    return date.isValid() ? date.addDays(30).toString(Qt::ISODate) : QString();
}

// Compares without regard to case, so a grid column spelt "PLANUNIT" still reaches the "PlanUnit"
// branch.
bool isField(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

TFrmPlan::TFrmPlan(QWidget *parent)
    : TFrmBillBase(parent)
{
    setObjectName(QStringLiteral("FrmPlan"));
    setWindowTitle(QStringLiteral("计 划 单"));
    FrmPlan = this;
    KvLookUp8 = NewLookup(
        "KvLookUp8", "货品编码表", "WareCode", "DetailFlag,WareCode,WareName", "明细,类别编码,类别名称", "Ware");
    PartnerLineLookup = NewLookup("KvLookUp3", "单位编码表", "CorpCode", "DetailFlag,CorpCode,CorpName,ExTaxPrice",
        "明细,单位编码,单位名称,价格", "Corp");
    ClerkLineLookup = NewLookup(
        "KvLookUp2", "人员编码表", "PersonnelCode", "PersonnelCode,PersonnelName", "人员编码,人员名称", "Personnel");
    buildPlanHead();
}

// Clears the global pointer only while it still names this window, so closing an older plan window
// does not cut off a newer one. The cast is needed because FrmPlan is compared as an IBillWindow
// pointer.
TFrmPlan::~TFrmPlan()
{
    if (FrmPlan == static_cast<IBillWindow *>(this))
        FrmPlan = nullptr;
}

// Adds the plan's own fields to panels the base constructor has already laid out: the category and
// the start date share grid row 1, the end date sits in row 3. It has to run after the base is
// built, since it takes the layouts of Panel1 and Panel4 as they are.
void TFrmPlan::buildPlanHead()
{
    auto *grid = qobject_cast<QGridLayout *>(Panel1->layout());
    LblWareType = new QLabel(QStringLiteral("货品类别："), Panel1);
    LblWareType->setObjectName(QStringLiteral("LblWareType"));
    WareTypePair = new TCodeNamePair(Panel1, QStringLiteral("WareType"), QStringLiteral("SpeedButton1"));
    Edit_WareType = WareTypePair->code();
    Edit_WareTypeName = WareTypePair->name();
    WareTypePair->onExit = [this] { Edit_WareTypeExit(); };
    WareTypePair->onLookup = [this] { lookupCategory(); };
    // Builds one date line of label, edit and button in columns 3 to 5. The label and edit come in
    // by reference, so the window's own members are filled.
    const auto dateRow = [&](QLabel *&label, QLineEdit *&edit, const char *caption, const char *name,
                             const char *buttonName, int row) {
        label = new QLabel(QString::fromUtf8(caption), Panel1);
        edit = new QLineEdit(Panel1);
        edit->setObjectName(QString::fromLatin1(name));
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setText(QStringLiteral("…"));
        // The click handler keeps its own copy of the pointer, because it runs long after this
        // builder and its references are gone.
        QLineEdit *target = edit;
        connect(button, &QToolButton::clicked, this, [this, target] { RunGuarded([&] { pickDate(target); }); });
        grid->addWidget(label, row, 3);
        grid->addWidget(edit, row, 4);
        grid->addWidget(button, row, 5);
    };
    grid->addWidget(LblWareType, 1, 0);
    grid->addWidget(WareTypePair->cell(), 1, 1);
    grid->addWidget(WareTypePair->button(), 1, 2);
    dateRow(LblStartDate, Edit_StartDate, "起始日期：", "Edit_StartDate", "BtnStartDate", 1);
    dateRow(LblEndDate, Edit_EndDate, "终止日期：", "Edit_EndDate", "BtnEndDate", 3);

    auto *stack = qobject_cast<QVBoxLayout *>(Panel4->layout());
    Panel11 = new TKvPanel(QStringLiteral("生成计划(&E)"), Panel4);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel17 = new TKvPanel(QStringLiteral("资金余额(&M)"), Panel4);
    Panel17->setObjectName(QStringLiteral("Panel17"));
    // Both panels are inserted at the position Panel13 had, the lower one first. With Panel13 at
    // 5, Panel17 takes 5 and is then pushed to 6 by Panel11, giving the order Panel11, Panel17,
    // Panel13.
    const int at = stack->indexOf(Panel13);
    stack->insertWidget(at, Panel17);
    stack->insertWidget(at, Panel11);
    connect(Panel11, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel11Click(); }); });
    connect(Panel17, &TKvPanel::clicked, this, [this] { RunGuarded([this] { Panel17Click(); }); });
}

const BillKindLayout *TFrmPlan::PlanKind(const QString &kind)
{
    return FindKindLayout(Kinds, kind);
}

std::optional<BillKindLayout> TFrmPlan::KindLayout(const QString &kind) const
{
    return KindLayoutCopy(PlanKind(kind));
}

bool TFrmPlan::isPurchasePlan() const
{
    return BillListType == PurchasePlanKind;
}

// Both plan kinds share this layout, so nothing here asks for the kind. The last step gives a new
// plan its default head; viewing and modifying skip it so that the stored category and dates are
// not wiped.
void TFrmPlan::ApplyKindLayout()
{
    // A plan names no partner, room, currency, source or payment.
    Label2->hide();
    UnitPair->setVisible(false);
    Label5->hide();
    MoneyTypePair->setVisible(false);
    Label7->hide();
    Edit_Rate->hide();
    SetStoreRoomRowVisible(false);
    SetSourceBlockVisible(false);
    SetAccountBlockVisible(false);
    Label17->hide();
    Edit_Poundage->hide();
    Label4->setText(QStringLiteral("制 定 人："));
    if (BillOpenMode != BillModeView && BillOpenMode != BillModeModify)
        ClearStoredHeader();
}

std::vector<BillGridColumn> TFrmPlan::FixedGridColumns() const
{
    // Only the headings of the partner and clerk columns depend on the side; the field names stay
    // the same. The columns with the second flag set are WareCode and the four fields
    // GridEditButton answers for, so another flagged column needs a branch there.
    const bool purchase = isPurchasePlan();
    return {
        { QStringLiteral("货品编码"), QStringLiteral("WareCode"), false, true, 80 },
        { QStringLiteral("货品名称"), QStringLiteral("WareName"), true, false, 120 },
        { QStringLiteral("规格"), QStringLiteral("Standard"), true, false, 80 },
        { QStringLiteral("剂型"), QStringLiteral("Type"), true, false, 60 },
        { QStringLiteral("单位"), QStringLiteral("CountUnit"), true, false, 40 },
        { QStringLiteral("生产厂家"), QStringLiteral("Address"), true, false, 100 },
        { QStringLiteral("库存上限"), QStringLiteral("MaxNumber"), true, false, 64 },
        { QStringLiteral("库存下限"), QStringLiteral("MinNumber"), true, false, 64 },
        { QStringLiteral("库存数量"), QStringLiteral("StockNumber"), true, false, 64 },
        { QStringLiteral("拟订计划数量"), QStringLiteral("PlanNumber"), true, false, 84 },
        { QStringLiteral("实际计划数量"), QStringLiteral("FactNumber"), false, true, 84 },
        { QStringLiteral("单价"), QStringLiteral("Price"), false, true, 72 },
        { QStringLiteral("金额"), QStringLiteral("PaymentAndTax"), true, false, 84 },
        { purchase ? QStringLiteral("拟购单位") : QStringLiteral("拟销单位"), QStringLiteral("PlanUnit"), false, true,
            80 },
        { purchase ? QStringLiteral("采购员") : QStringLiteral("销售员"), QStringLiteral("Clerk"), false, true, 64 },
        { QStringLiteral("备注"), QStringLiteral("Remark"), false, false, 100 },
    };
}

// PlanList keeps the head's department and clerk as PlanDept and PlanClerk, while its Clerk column
// belongs to the line. HeaderReadColumns maps the other way with AS, so readers of the head still
// find Dept and Clerk.
QString TFrmPlan::StoredHeadColumn(const QString &column) const
{
    if (column == QLatin1String("Dept"))
        return QStringLiteral("PlanDept");
    if (column == QLatin1String("Clerk"))
        return QStringLiteral("PlanClerk");
    return column;
}

// Saving needs both dates, and an end not before the start; a plan for a single day passes.
bool TFrmPlan::CheckNullKind()
{
    const QString start = Edit_StartDate->text().trimmed();
    const QString end = Edit_EndDate->text().trimmed();
    // Dates are compared as text, which follows date order for padded text such as 2024-03-01 and
    // 2024-03-31. Both must be filled first: an empty end sorts before any date and would bring up
    // the wrong message instead of the one for missing dates.
    if (!start.isEmpty() && !end.isEmpty() && end < start)
        return RefuseSave(QStringLiteral("计划终止日期不能小于计划起始日期！"));
    if (start.isEmpty() || end.isEmpty())
        return RefuseSave(QStringLiteral("计划日期不能为空！"));
    return true;
}

// Composes a summary from the clerk's name and the plan's side, but only into an empty field, so a
// summary typed by the user is kept.
void TFrmPlan::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    Edit_Docket->setText(Edit_ClerkName->text().trimmed()
        + (isPurchasePlan() ? QStringLiteral("制定采购计划") : QStringLiteral("制定销售计划")));
}

// The flag is ignored, as a plan stores the same columns however it is saved. Values are the
// trimmed field texts, with the two plan dates already checked by CheckNullKind.
HeaderAssignments TFrmPlan::HeaderColumns(bool) const
{
    return {
        { QStringLiteral("WareType"), Edit_WareType->text().trimmed() },
        { QStringLiteral("StartDate"), Edit_StartDate->text().trimmed() },
        { QStringLiteral("EndDate"), Edit_EndDate->text().trimmed() },
        { QStringLiteral("HappenDate"), Edit_Date->text().trimmed() },
        { QStringLiteral("PlanDept"), Edit_Dept->text().trimmed() },
        { QStringLiteral("PlanClerk"), Edit_Clerk->text().trimmed() },
        { QStringLiteral("Docket"), Edit_Docket->text().trimmed() },
        { QStringLiteral("AddSay"), Edit_AddSay->text().trimmed() },
    };
}

QString TFrmPlan::HeaderReadColumns() const
{
    return QStringLiteral("WareType,StartDate,EndDate,HappenDate,PlanDept AS Dept,PlanClerk AS Clerk,Docket,AddSay,"
                          "Lister,Checker,Sign,RedNo,ListDocPre");
}

// Puts the stored category and period back into the head. An empty or absent start becomes
// LoginDate, and an empty or absent end becomes LoginDate plus 30 days.
void TFrmPlan::ShowStoredHeader(const platform::db::Row &header)
{
    // Cuts to ten characters to drop a time part. The category below is read without this helper,
    // since a longer code would lose its tail.
    const auto text = [&](const char *column) {
        const int index = header.indexOf(QString::fromLatin1(column));
        return index < 0 ? QString() : header.value(index).toString().trimmed().left(10);
    };
    const QString start = text("StartDate");
    const QString end = text("EndDate");
    Edit_StartDate->setText(start.isEmpty() ? LoginDate : start);
    Edit_EndDate->setText(end.isEmpty() ? planEndDate(LoginDate) : end);
    Edit_WareType->setText(header.value(header.indexOf(QStringLiteral("WareType"))).toString().trimmed());
    // Only the code is stored, so the name has to be looked up again after the code is in place.
    Edit_WareTypeExit();
}

// Resets the head to no category and a period of 30 days from LoginDate. The name is emptied
// together with the code, so no old name stays beside an empty code.
void TFrmPlan::ClearStoredHeader()
{
    Edit_WareType->clear();
    Edit_WareTypeName->clear();
    Edit_StartDate->setText(LoginDate);
    Edit_EndDate->setText(planEndDate(LoginDate));
}

void TFrmPlan::Edit_WareTypeExit()
{
    // A stored category is only named, never emptied, while a plan is viewed.
    const ResolvedCode resolved = ResolveHeaderCode(Db(), categoryRule(), Edit_WareType->text(), !IsViewMode());
    Edit_WareType->setText(resolved.code);
    Edit_WareTypeName->setText(resolved.name);
}

// Fields and buttons open up only for a bill being modified or a new one, and never in view mode.
// The funds button needs its window to be registered as well, because Panel17Click opens it by
// name.
void TFrmPlan::KeepReadOnlyFields()
{
    const bool editable = !IsViewMode() && (BillOpenMode == BillModeModify || IsNewBillSlot());
    SetButtonEnabled(Panel11, editable);
    SetButtonEnabled(Panel17, editable && WindowRegistry::isRegistered(FundsWindow));
    for (QLineEdit *edit : { Edit_WareType, Edit_StartDate, Edit_EndDate })
        edit->setReadOnly(!editable);
}

void TFrmPlan::lookupCategory()
{
    if (IsViewMode())
        return;
    RunCodeLookup(*KvLookUp8, WareTypePair,
        QStringLiteral("SELECT DetailFlag, WareCode, WareName FROM WareFile WHERE DetailFlag = 0 AND StopFlag = 0"),
        OftenUsed(QStringLiteral("WareCode"), QStringLiteral("WareType")), QStringLiteral("TFrmWareInfo"), {},
        OftenParams());
}

// An empty result means no date was chosen, and the field then keeps its text.
void TFrmPlan::pickDate(QLineEdit *edit)
{
    if (IsViewMode())
        return;
    QString picked;
    SelectDate(edit->text().trimmed(), picked);
    if (!picked.isEmpty())
        edit->setText(picked);
}

// Picks a ware for the current line, passing the head's category to the query.
void TFrmPlan::OpenWareLookup()
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    if (!lines.isActive())
        return;
    PlayActionSound(2);
    const LookupQuery query = PlanWareLookup(Edit_WareType->text());
    const QString current = lines.isEmpty() ? QString() : lines.fieldByName(QStringLiteral("WareCode")).asString();
    QString picked;
    KvLookUp6->Execute(current, query.statement, OftenUsed(QStringLiteral("WareCode"), QStringLiteral("WareCode")),
        QStringLiteral("TFrmWareInfo"), picked, query.params, OftenParams());
    // Picking the ware already on the line changes nothing, so the value is not set a second time.
    if (picked.isEmpty() || picked == current)
        return;
    // The first row is appended only after a ware is picked, so a cancelled lookup leaves no blank
    // line behind.
    if (lines.isEmpty())
        lines.append();
    lines.setValue(QStringLiteral("WareCode"), picked);
}

// Offers suppliers with their lowest earlier purchase price, or customers with their highest
// earlier sales price. With earlier prices of 9.20 and 9.50 a purchase plan shows 9.20 and a sales
// plan 9.50. A partner without earlier bills for the ware is still listed, with no price. Only the
// partner's code is written to the line, not the price.
void TFrmPlan::lookupLinePartner()
{
    DataSet &lines = Lines();
    const bool purchase = isPurchasePlan();
    // The partner's best earlier price of the line's ware, without tax.
    const QString statement
        = QStringLiteral("SELECT * FROM (SELECT c.DetailFlag AS DetailFlag, c.CorpCode AS CorpCode, "
                         "c.CorpName AS CorpName, (SELECT %1(s.ExTaxPrice) FROM %2 s WHERE s.UnitSign = ? "
                         "AND s.Unit = c.CorpCode AND s.WareCode = ?) AS ExTaxPrice FROM CorpFile c "
                         "WHERE c.StopFlag = 0 AND %3 = 1) AS P WHERE 1 = 1")
              .arg(purchase ? QStringLiteral("MIN") : QStringLiteral("MAX"),
                  purchase ? QStringLiteral("StockFade") : QStringLiteral("SellFade"),
                  purchase ? QStringLiteral("c.DealerFlag") : QStringLiteral("c.CustomerFlag"));
    // The parameters follow the placeholders in the statement: the unit sign first, then the ware.
    const QString current = lines.fieldByName(QStringLiteral("PlanUnit")).asString();
    QString picked;
    PartnerLineLookup->Execute(current, statement, OftenUsed(QStringLiteral("CorpCode"), QStringLiteral("PlanUnit")),
        QStringLiteral("TFrmCorpInfo"), picked,
        { CurrentUnitSign, lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed() }, OftenParams());
    if (!picked.isEmpty())
        lines.setValue(QStringLiteral("PlanUnit"), picked);
}

// The narrowing clause is written out here because it reads the line's Clerk column in PlanList,
// not the head's PlanClerk. Its two placeholders take the unit sign and then the kind.
void TFrmPlan::lookupLineClerk()
{
    DataSet &lines = Lines();
    QString picked;
    ClerkLineLookup->Execute(lines.fieldByName(QStringLiteral("Clerk")).asString(),
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE StopFlag = 0 AND EnterpriseID = ? "
                       "AND PersonnelCode <> 'guanliyuan'"),
        QStringLiteral(" And PersonnelCode IN (SELECT Clerk FROM PlanList WHERE UnitSign = ? AND ListType = ?)"),
        QStringLiteral("TFrmPersonnelInfo"), picked, { CurrentUnitSign }, OftenParams());
    if (!picked.isEmpty())
        lines.setValue(QStringLiteral("Clerk"), picked);
}

// Returns true for the four fields handled here, even when nothing can be edited: in view mode or
// without a line the press is taken and has no effect. False leaves the field to others.
bool TFrmPlan::GridEditButton(const QString &field)
{
    DataSet &lines = Lines();
    if (IsViewMode() || !lines.isActive() || lines.isEmpty())
        return isField(field, "PlanUnit") || isField(field, "Clerk") || isField(field, "FactNumber")
            || isField(field, "Price");
    if (isField(field, "PlanUnit")) {
        PlayActionSound(2);
        lookupLinePartner();
        return true;
    }
    if (isField(field, "Clerk")) {
        PlayActionSound(2);
        lookupLineClerk();
        return true;
    }
    if (isField(field, "FactNumber") || isField(field, "Price")) {
        // The calculator starts from the line's present value, and its result goes back into the
        // same field.
        lines.setValue(field, ShowCalculator(lines.fieldByName(field).asFloat()));
        return true;
    }
    return false;
}

// Resolves a typed partner or clerk code when the cell is left, against suppliers for a purchase
// plan and customers for a sales plan. An empty cell is left alone, since both are optional on a
// line.
void TFrmPlan::DBGrid1ColExit(QObject *sender)
{
    DataSet &lines = Lines();
    const QString field = SelectedGridField();
    if (!IsViewMode() && lines.isActive() && lines.isEditing()) {
        const bool partner = isField(field, "PlanUnit");
        if (partner || isField(field, "Clerk")) {
            const HeaderCodeRule rule = partner ? (isPurchasePlan() ? SupplierCodeRule() : CustomerCodeRule())
                                                : ClerkCodeRule(CurrentUnitSign);
            const QString typed = lines.fieldByName(field).asString().trimmed();
            if (!typed.isEmpty())
                lines.setValue(field, ResolveHeaderCode(Db(), rule, typed).code);
        }
    }
    // The base runs last and in every case, so it sees the resolved code.
    TFrmBillBase::DBGrid1ColExit(sender);
}

// Recomputes every line on each click, replacing quantities, partners and clerks entered by hand.
// The price is left as it is.
void TFrmPlan::Panel11Click()
{
    PlayActionSound(2);
    DataSet &lines = Lines();
    // A first line still being typed counts as a line, even though the set is otherwise empty.
    if (!lines.isActive() || (lines.isEmpty() && !lines.isEditing())) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("请先输入货品！"), QStringLiteral("退出"));
        return;
    }
    // The open line is posted before the walk starts, so its ware is part of the set the loop goes
    // through.
    if (lines.isEditing())
        lines.post();
    {
        TWaitNotice wait(this, QStringLiteral("正在生成计划，请稍候……"));
        // Each line is posted before the move to the next. PlanNumber keeps the suggestion while
        // FactNumber starts out equal to it: a suggestion of 40 fills both, and a later change to
        // 35 touches FactNumber alone.
        for (lines.first(); !lines.eof(); lines.next()) {
            const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
            const PlanLineFigures figures = GeneratePlanLine(Db(), BillListType, ware, CurrentUnitSign);
            lines.edit();
            lines.setValue(QStringLiteral("StockNumber"), figures.stock);
            lines.setValue(QStringLiteral("PlanNumber"), figures.planned);
            lines.setValue(QStringLiteral("FactNumber"), figures.planned);
            lines.setValue(QStringLiteral("PlanUnit"), figures.partner);
            lines.setValue(QStringLiteral("Clerk"), figures.clerk);
            lines.post();
        }
    }
    // By now the notice is gone, as its block has ended. The grid returns to its first line.
    lines.first();
    DBGrid1Exit();
}

void TFrmPlan::Panel17Click()
{
    PlayActionSound(2);
    Panel17->setFocus();
    // Set before the opening, so the value is in place when the window is created.
    FormKind = QStringLiteral("CashBankWarn");
    WindowRegistry::openWindow(FundsWindow);
}
