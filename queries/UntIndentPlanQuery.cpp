/*
 * Shows how far orders and plans have been carried out, in a summary window and a detail window
 * opened from one of its rows. FormKind picks an entry of Kinds, and the spelling of that kind
 * then decides titles, dataset and columns. FormShow() has IndentPlanExec() fill the
 * IndentPlanQuery table under this computer's key, and the grid reads it back with an optional
 * name filter. The detail window takes shop, bill number and ware code from the summary row,
 * builds its statement from them, and can open the bill behind each line.
 */
#include "queries/UntIndentPlanQuery.h"

#include "core/BillKinds.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/SqlCondition.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "platform/dataset/DataSet.h"
#include "queries/BillView.h"
#include "queries/IndentPlan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// One kind of query: the FormKind value that selects it, the captions of the summary and detail
// windows as UTF-16 text, and the help topic number.
struct KindInfo
{
    const char *kind;
    const char16_t *caption;
    const char16_t *detailCaption;
    int help;
};

const KindInfo Kinds[] = {
    { "SellIndentQuery", u"销售订单执行状况", u"销售订单执行明细", 51402 },
    { "SellPlanQuery", u"销售计划执行状况", u"销售计划执行明细", 51502 },
    { "SellIndentPlanQuery", u"销售订单完成计划状况", u"销售订单完成计划明细", 51302 },
    { "StockIndentQuery", u"采购订单执行状况", u"采购订单执行明细", 51401 },
    // The purchase plan's detail has no caption of its own.
    { "StockPlanQuery", u"采购计划执行状况", u"采购订单执行明细", 51501 },
    { "StockIndentPlanQuery", u"采购订单完成计划状况", u"采购订单完成计划明细", 51301 },
};

// An unknown kind falls back to the first entry, SellIndentQuery. The summary's constructor stores
// the kind of the entry found and not FormKind itself, so m_kind there is one of the table's
// kinds. The reference stays valid because the table is static.
const KindInfo &infoOf(const QString &kind)
{
    for (const KindInfo &info : Kinds)
        if (kind == QLatin1String(info.kind))
            return info;
    return Kinds[0];
}

// The ending also fits the two IndentPlanQuery kinds, so four of the six kinds count as plans;
// only SellIndentQuery and StockIndentQuery do not.
bool isPlanKind(const QString &kind)
{
    return kind.endsWith(QLatin1String("PlanQuery"));
}

} // namespace

TFrmIndentPlanQuery::TFrmIndentPlanQuery(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
    , m_kind(QString::fromLatin1(infoOf(FormKind).kind))
{
    setObjectName(QStringLiteral("FrmIndentPlanQuery"));
    const KindInfo &info = infoOf(m_kind);
    ShowCaption(QString::fromUtf16(info.caption));
    // Three tests on the name give the titles: base is what was asked for, done is what fulfils
    // it. StockIndentPlanQuery yields 计划 against 订单, SellIndentQuery yields 订单 against 销售.
    const bool plan = isPlanKind(m_kind);
    const bool sell = m_kind.startsWith(QLatin1String("Sell"));
    const bool indentPlan = m_kind.endsWith(QLatin1String("IndentPlanQuery"));
    const QString done = indentPlan ? QStringLiteral("订单") : sell ? QStringLiteral("销售") : QStringLiteral("采购");
    const QString base = plan ? QStringLiteral("计划") : QStringLiteral("订单");
    // The twelve titles stand for the first twelve columns of GridSql(), in order; the three
    // columns after them have no title and supply keys.
    SetColumnLayout({ QStringLiteral("店别"), base + QStringLiteral("单号"), QStringLiteral("日期"),
                        sell ? QStringLiteral("客户") : QStringLiteral("供货商"), QStringLiteral("经手人"),
                        QStringLiteral("货品名称"), base + QStringLiteral("数量"), done + QStringLiteral("数量"),
                        QStringLiteral("数量完成状况(%)"), base + QStringLiteral("金额"), done + QStringLiteral("金额"),
                        QStringLiteral("金额完成状况(%)") },
        { 100, 65, 65, 100, 100, 100, 80, 90, 100, 100, 100, 100 });
    SetInitialOrder(QStringLiteral("ListNo"));
    SetSortKeys({ QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("WareCode") });
    SetResultTables({ QStringLiteral("IndentPlanQuery") });
    if (DM)
        SetGridDataSet(plan ? &DM->QryPlanQuery : &DM->QryIndentQuery);
    LblDate->hide();

    auto *filter = new QHBoxLayout;
    ComboBoxType = new QComboBox(this);
    ComboBoxType->addItems({ sell ? QStringLiteral("客户名") : QStringLiteral("供货商名"), QStringLiteral("经手人名"),
        QStringLiteral("查找全部") });
    EditCode = new QLineEdit(this);
    EditCode->setMaxLength(24);
    filter->addWidget(ComboBoxType);
    filter->addWidget(EditCode, 1);
    // Looking up LblSum's position puts the filter row directly above it.
    MainLayout->insertLayout(MainLayout->indexOf(LblSum), filter);
    // Choosing another filter type drops the typed text, so a customer fragment is not applied to
    // clerks. The items are added before this connection is made.
    connect(ComboBoxType, &QComboBox::currentIndexChanged, EditCode, &QLineEdit::clear);

    PanelFind = AddButton(QStringLiteral("筛选(&F)"), [this] { PanelFindClick(); });
    PanelShow = AddButton(QStringLiteral("查看明细(&S)"), [this] { PanelShowClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    const int help = info.help;
    AddButton(QStringLiteral("帮助(&H)"), [help] { HelpContext(help); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { PanelShowClick(); });
}

bool TFrmIndentPlanQuery::FormShow()
{
    StartOperationLog(QStringLiteral("<查询> ") + windowTitle());
    // The key must be set before the work below, because IndentPlanExec() writes rows under it and
    // GridParams() selects by it.
    SetResultKey(GetLocalComputerName());
    return RunWithWait([this] {
        IndentPlanExec(DM->accountSet(), m_kind, ResultKey());
        OpenGrid();
    });
}

// The quantity and amount columns differ by kind but keep their places: the quantity asked for is
// seventh, the quantity done eighth. FactNumber is therefore the asked quantity for plans and the
// done quantity for orders.
QString TFrmIndentPlanQuery::GridSql() const
{
    const QString columns = isPlanKind(m_kind) ? QStringLiteral("FactNumber, FactNum, NumberPercent, PaymentAndTax")
                                               : QStringLiteral("Numb, FactNumber, NumberPercent, WantMoney");
    QString sql = QStringLiteral("SELECT FullName, ListNo, HappenDate, CorpName, PersonnelName, WareName, ") + columns
        + QStringLiteral(", FactMoney, MoneyPercent, ListType, WareCode, EnterpriseID FROM IndentPlanQuery "
                         "WHERE ComputerName = ?");
    // No column means no filter. A column with empty text finds the rows where that name is
    // missing, and any other text is searched for as a part of the name. arg() replaces both %1
    // marks.
    if (!FilterColumn.isEmpty())
        sql += FilterText.isEmpty() ? QStringLiteral(" AND (%1 IS NULL OR %1 = '')").arg(FilterColumn)
                                    : QStringLiteral(" AND ") + ContainsFragment(FilterColumn);
    return sql;
}

QVariantList TFrmIndentPlanQuery::GridParams() const
{
    QVariantList values { ResultKey() };
    // Repeats the conditions of GridSql(): the pattern may be added only when the statement has a
    // place for it, and it must come after the key.
    if (!FilterColumn.isEmpty() && !FilterText.isEmpty())
        values << ContainsPattern(FilterText);
    return values;
}

void TFrmIndentPlanQuery::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    // Fields are addressed by position, since the names in these places depend on the kind. 6 and
    // 7 are quantities, 9 and 10 amounts, 8 and 11 percentages.
    for (int column : { 6, 7 })
        rows->field(column).displayFormat = QtyFormat;
    for (int column : { 9, 10 })
        rows->field(column).displayFormat = MoneyFormat;
    for (int column : { 8, 11 })
        rows->field(column).displayFormat = QStringLiteral("0.00");
    rows->fieldByName(QStringLiteral("ListNo")).getText
        = [](const QVariant &number) { return QryBillFindListNoGetText(number, true); };
}

void TFrmIndentPlanQuery::PanelFindClick()
{
    // Only the two name columns can be filtered; they are never typed text.
    const int item = ComboBoxType->currentIndex();
    // The third item gives an empty column and so shows all rows.
    FilterColumn = item == 0 ? QStringLiteral("CorpName") : item == 1 ? QStringLiteral("PersonnelName") : QString();
    FilterText = EditCode->text();
    // Only the grid is opened again; the stored rows are filtered without running IndentPlanExec()
    // a second time.
    RunWithWait([this] { OpenGrid(); });
}

void TFrmIndentPlanQuery::PanelShowClick()
{
    platform::DataSet *rows = GridDataSet();
    // A double-click or the button can come while the grid is closed or empty, and then there is
    // no row to take keys from.
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    TFrmQueryDetail detail(m_kind, this);
    // The three keys identify the summary row and must be set before FormShow(), since the detail
    // statement is built from them there.
    detail.DetailListNo = rows->value(QStringLiteral("ListNo")).toInt();
    detail.DetailWareCode = rows->value(QStringLiteral("WareCode")).toString();
    detail.DetailShop = rows->value(QStringLiteral("EnterpriseID")).toInt();
    detail.FormShow();
    detail.exec();
}

void TFrmIndentPlanQuery::PanelPrintClick()
{
    BasePrintRequest.ReportSubtitle = LblCaption->text();
    // The two windows pass the same kind to the print list, so this level is what tells the
    // summary from the detail, which sends Detail.
    BasePrintRequest.DetailLevel = QStringLiteral("All");
    OpenListPrint(m_kind);
}

TFrmQueryDetail::TFrmQueryDetail(const QString &kind, QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("FrmQueryDetail"));
    ShowCaption(QString::fromUtf16(infoOf(kind).detailCaption));
    SetColumnLayout(
        { QStringLiteral("店别"), QStringLiteral("日期"), QStringLiteral("单据名称"), QStringLiteral("单据编号"),
            QStringLiteral("客户名称"), QStringLiteral("说明"), QStringLiteral("经手人"), QStringLiteral("制单人") },
        { 100, 65, 80, 70, 140, 130, 75, 70 });
    SetInitialOrder(QStringLiteral("HappenDate"));
    SetSortKeys({ QStringLiteral("EnterpriseID"), QStringLiteral("ListType"), QStringLiteral("ListNo") });
    if (DM)
        SetGridDataSet(&DM->QryQueryDetail);
    LblDate->hide();
    AddButton(QStringLiteral("查看单据(&S)"), [this] { PanelShowClick(); });
    auto *print = AddButton(QStringLiteral("打印预览(&P)"), [this] {
        BasePrintRequest.ReportSubtitle = windowTitle();
        BasePrintRequest.DetailLevel = QStringLiteral("Detail");
        OpenListPrint(m_kind);
    });
    print->setEnabled(PrintAvailable());
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { PanelShowClick(); });
    if (auto *zebra = dynamic_cast<TZebraDelegate *>(DBGrid->itemDelegate())) {
        // Reads m_reversedRows whenever a row's colour is asked for, so the set GridOpened()
        // builds takes effect without setting this function again.
        zebra->rowTextColor = [this](int row) { return m_reversedRows.contains(row) ? ColorPalette[33] : QColor(); };
        zebra->plainWhenSelected = true;
    }
}

// No result table is filled first, unlike in the summary: the statement itself gathers the bills.
void TFrmQueryDetail::FormShow()
{
    RunWithWait([this] { OpenGrid(); });
}

QString TFrmQueryDetail::GridSql() const
{
    // ExecutionDetailSql() gives the text and its values together. The values are dropped here,
    // and GridParams() makes the same call to get them, so both calls must keep the same arguments
    // or marks and values no longer match. The outer SELECT lets the whole be treated as one
    // table.
    QVariantList values;
    return QStringLiteral("SELECT * FROM (")
        + ExecutionDetailSql(m_kind, values, DetailShop, DetailListNo, DetailWareCode) + QStringLiteral(") D");
}

QVariantList TFrmQueryDetail::GridParams() const
{
    QVariantList values;
    ExecutionDetailSql(m_kind, values, DetailShop, DetailListNo, DetailWareCode);
    return values;
}

// Sets the display texts for bill type and number, then walks through all rows to note the
// positions of those with a nonzero RedNo. The old set is cleared first because a new order
// changes the positions.
void TFrmQueryDetail::GridOpened()
{
    m_reversedRows.clear();
    platform::DataSet *rows = GridDataSet();
    rows->fieldByName(QStringLiteral("ListType")).getText
        = [](const QVariant &kind) { return QryBillFindListTypeGetText(kind.toString(), true); };
    rows->fieldByName(QStringLiteral("ListNo")).getText
        = [](const QVariant &number) { return QryBillFindListNoGetText(number, true); };
    // The walk moves the dataset's cursor to the end, so the place is remembered and restored. A
    // negative number means there was no current row and becomes the first row; an empty result is
    // not moved at all.
    const int current = rows->recNo();
    int row = 0;
    for (rows->first(); !rows->eof(); rows->next(), ++row) {
        if (rows->value(QStringLiteral("RedNo")).toInt() != 0)
            m_reversedRows.insert(row);
    }
    if (rows->recordCount() > 0)
        rows->moveTo(current < 0 ? 0 : current);
}

void TFrmQueryDetail::PanelShowClick()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // Bill type, number and shop together name the bill to open.
    OpenBillView(rows->value(QStringLiteral("ListType")).toString(), rows->value(QStringLiteral("ListNo")).toInt(),
        rows->value(QStringLiteral("EnterpriseID")).toInt());
}
