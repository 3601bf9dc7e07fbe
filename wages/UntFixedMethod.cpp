/*
 * One dialog with two uses, chosen by the global FormMode when it is built: 12 gives customer
 * price tracking, any other value the list of asset change methods. Only the widgets and the grid
 * of the chosen mode are created, so shared handlers must test m_mode before touching them. The
 * methods page writes each switch of Active straight to the database. The price page gathers its
 * figures once at opening; afterwards shop and criteria only change the query that reads them.
 */
#include "wages/UntFixedMethod.h"

#include "wages/FixedGrid.h"
#include "wages/PriceTracking.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PartnerCriteria.h"
#include "core/PrintRequest.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString captionOf(int mode)
{
    return mode == 12 ? QStringLiteral("客户价格跟踪") : QStringLiteral("固定资产变动");
}

QString logOf(int mode)
{
    return mode == 12 ? QStringLiteral("<查询>客户价格跟踪") : QStringLiteral("<工固>固定资产变动方式");
}

} // namespace

// FormMode is copied into m_mode because the global can change while the window is open;
// QueryClick() itself sets it. Values other than 12 become 11, so later tests need to know only
// two modes.
TFrmFixedMethod::TFrmFixedMethod(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmFixedMethod"), captionOf(FormMode), logOf(FormMode), parent)
    , m_mode(FormMode == 12 ? 12 : 11)
{
    if (m_mode == 12)
        buildPrices();
    else
        buildMethods();
}

void TFrmFixedMethod::buildMethods()
{
    auto *layout = new QVBoxLayout(this);
    Methods = new wages::FixedGrid(this, QStringLiteral("TblFixedMeth"),
        { { QStringLiteral("ActiveMark"), QStringLiteral("停用"), QStringLiteral("Active"), 50 },
            { QStringLiteral("FixedMethodCode"), QStringLiteral("固资变动方式编码"), {}, 130 },
            { QStringLiteral("FixedMethodName"), QStringLiteral("固资变动方式名称"), {}, 150 },
            { QStringLiteral("TypeText"), QStringLiteral("变动类型"), QStringLiteral("FixedMethodType"), 80 } },
        [](const QString &order) {
            return std::pair { QStringLiteral(
                                   "SELECT FixedMethodID, FixedMethodCode, FixedMethodName, FixedMethodType, "
                                   "Active, CASE WHEN Active <> 0 THEN '✔' ELSE '' END AS ActiveMark, "
                                   "CASE FixedMethodType WHEN '1' THEN '增加' WHEN '0' THEN '减少' "
                                   "ELSE '' END AS TypeText FROM FixedMethod")
                    + order,
                QVariantList {} };
        });
    // Column 1 is the method code. This call stands where the price page has its first load; there
    // is no separate reload in this method.
    Methods->titleClicked(1);
    GridMethods = Methods->view();
    layout->addWidget(GridMethods);
    connect(GridMethods, &QTableView::doubleClicked, this, [this](const QModelIndex &at) {
        // Only the mark column switches the method, so a double click elsewhere in the row changes
        // nothing.
        if (at.column() == 0)
            ToggleActive();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(40805); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);
    resize(480, 360);
}

// The new value is worked out in SQL from the stored one, not from the grid: 1 becomes 0, while 0
// or NULL becomes 1. The id is read first and then used to find the same row after the reload.
void TFrmFixedMethod::ToggleActive()
{
    if (!Methods->hasRows())
        return;
    // A switch is written when it is made.
    const int id = Methods->value(QStringLiteral("FixedMethodID")).toInt();
    DM->accountSet().exec(
        QStringLiteral(
            "UPDATE FixedMethod SET Active = CASE WHEN Active <> 0 THEN 0 ELSE 1 END WHERE FixedMethodID = ?"),
        { id });
    Methods->reload(QStringLiteral("FixedMethodID"), id);
}

void TFrmFixedMethod::buildPrices()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("按店查询："), this));
    ComboBoxShop = new QComboBox(this);
    ComboBoxShop->addItem(QStringLiteral("所有店"));
    // m_shopIds runs parallel to the combo box, with -1 for all shops. With shops 3 and 7 it holds
    // -1, 3, 7, so box index 2 means shop 7. Box and list must always be extended together.
    m_shopIds.append(-1);
    top->addWidget(ComboBoxShop);
    top->addStretch();
    layout->addLayout(top);
    // The same name goes to the gathering and to each price query, so it has to be known before
    // either runs.
    m_computer = GetLocalComputerName();
    {
        // Gathering the prices reads every purchase and sale.
        TWaitNotice wait(this, QStringLiteral("正在查询，请稍等..."));
        // The notice lives until the enclosing block ends and so also spans the reading of the
        // shops.
        wages::CorpCostFollow(DM->accountSet(), m_computer);
        for (const auto &row : DM->accountSet().select(QStringLiteral(
                 "SELECT EnterpriseID, FullName FROM EnterpriseShop WHERE DeleteFlag = 0 ORDER BY EnterpriseID"))) {
            ComboBoxShop->addItem(row.value(1).toString().trimmed());
            m_shopIds.append(row.value(0).toInt());
        }
    }
    const auto money = [](const char *field, const char *title) {
        return wages::GridColumn { QLatin1String(field), QString::fromUtf8(title), {}, 90 };
    };
    Prices = new wages::FixedGrid(this, &DM->QryFixedList,
        { { QStringLiteral("WareName"), QStringLiteral("货品名称"), QStringLiteral("c.WareCode"), 150 },
            { QStringLiteral("CorpName"), QStringLiteral("单位名称"), QStringLiteral("2"), 150 },
            money("MaxOutPay", "最高进价"), money("MinOutPay", "最低进价"), money("OutPay", "最近进价"),
            money("MaxComePay", "最高销价"), money("MinComePay", "最低销价"), money("ComePay", "最近销价") },
        [this](const QString &order) {
            // An index outside the list falls back to -1, all shops.
            const int shop = m_shopIds.value(ComboBoxShop->currentIndex(), -1);
            // Statement and values are built from the same shop and criteria, so that placeholders
            // and values match.
            return std::pair { wages::PriceTrackingSql(shop, Criteria, order),
                wages::PriceTrackingValues(m_computer, shop, Criteria) };
        });
    layout->addWidget(Prices->view());
    auto *buttons = new QHBoxLayout;
    PanQuery = wages::AddButton(this, buttons, QStringLiteral("模糊查询(&O)"), [this] { QueryClick(); });
    PanRestore = wages::AddButton(this, buttons, QStringLiteral("恢复(&F)"), [this] { RestoreClick(); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(512); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);
    // The criteria dialog belongs to the queries; until it is there the button waits.
    PanQuery->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmStockQue")));
    // Connected only now, because adding the first item to the empty box already changes its
    // index, and the handler needs Prices.
    connect(ComboBoxShop, &QComboBox::currentIndexChanged, this, [this](int index) { ShopChosen(index); });
    LoadPriceTracking();
    resize(900, 460);
}

void TFrmFixedMethod::LoadPriceTracking()
{
    Prices->reload();
}

// The index is not needed: the grid's query reads the box itself when it reloads.
void TFrmFixedMethod::ShopChosen(int)
{
    LoadPriceTracking();
}

// The request is cleared before the dialog opens, so criteria left by another window cannot come
// back as this answer. Without Accepted the current criteria and list stay as they are.
void TFrmFixedMethod::QueryClick()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmStockQue")))
        return;
    FormMode = 12;
    ClearPartnerCriteriaRequest();
    WindowRegistry::openWindow(QStringLiteral("TFrmStockQue"));
    if (MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    Criteria = PartnerCriteriaRequest.WhereText;
    LoadPriceTracking();
}

// Drops the criteria but keeps the chosen shop. With no criteria set, the list is already complete
// for that shop, so no query runs.
void TFrmFixedMethod::RestoreClick()
{
    if (Criteria.isEmpty())
        return;
    Criteria = {};
    LoadPriceTracking();
}

void TFrmFixedMethod::PrintClick()
{
    FormKind = QStringLiteral("CorpList");
    PrintGrid = Prices->view();
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    // Cleared once the print window call returns, so the global does not keep a pointer to a view
    // of this dialog.
    PrintGrid = nullptr;
}

// The mode test must come first, as GridMethods is created only in mode 11. Space and both Enter
// keys switch the current method when its mark column is current; anything else is left to the
// caller.
bool TFrmFixedMethod::formKeyDown(QKeyEvent *event)
{
    if (m_mode != 11 || !GridMethods->hasFocus() || GridMethods->currentIndex().column() != 0)
        return false;
    if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    ToggleActive();
    return true;
}

void TFrmFixedMethod::closing()
{
    (m_mode == 11 ? Methods : Prices)->rows().close();
}
