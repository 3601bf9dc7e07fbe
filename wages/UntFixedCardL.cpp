/*
 * Shows asset cards and reduction records on two tabs and starts the work that can be done on
 * them. Both grids build their SQL from listSql(), separated by AlterType 1 and 2, and are reread
 * after an action that may have changed them. The card, filter and report windows take their input
 * from globals such as FormMode, ReportKind and ReportCondition, so these must be set before
 * openWindow(). The card list follows the filter in ReportCondition, which is reset when this
 * window is built and when it closes.
 */
#include "wages/UntFixedCardL.h"

#include "wages/FixedCards.h"
#include "wages/FixedGrid.h"
#include "wages/WageReportMenu.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/WindowRegistry.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shown as a column and also used as the key that finds the current row again after a reload.
const QString CardCode = QStringLiteral("FixedCardCode");

// The statement ends inside its WHERE clause, so a filter appended to it must continue that clause
// before any ordering follows. For example, type 2 with CUTDate selects c.CUTDate and keeps rows
// with AlterType = 2. The inner joins drop cards whose asset code or user has no match.
QString listSql(int alterType, const QString &dateColumn)
{
    return QStringLiteral("SELECT c.FixedCardCode, c.FixedCode, f.FixedName, c.%1, p.PersonnelName, c.Init, "
                          "CASE WHEN c.Init = 1 THEN '期初' ELSE '' END AS InitText FROM FixedList f "
                          "INNER JOIN FixedCard c ON c.FixedCode = f.FixedCode INNER JOIN PersonnelFile p "
                          "ON c.UserID = p.PersonnelCode WHERE c.AlterType = %2")
        .arg(dateColumn)
        .arg(alterType);
}

} // namespace

TFrmFixedCardL::TFrmFixedCardL(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmFixedCardL"), QStringLiteral("固定资产列表"), QStringLiteral("<工固>固定资产列表"), parent)
{
    // The condition is shared with other windows, and one left behind could name columns this
    // query lacks. It must be cleared before the first load below.
    ReportCondition = {};
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Cards = new wages::FixedGrid(this, QStringLiteral("QryFixedCards"),
        { { CardCode, QStringLiteral("卡片编号"), QStringLiteral("c.FixedCardCode") },
            { QStringLiteral("FixedCode"), QStringLiteral("固资编码"), QStringLiteral("c.FixedCode") },
            { QStringLiteral("FixedName"), QStringLiteral("固资名称"), QStringLiteral("f.FixedName"), 160 },
            { QStringLiteral("FDate"), QStringLiteral("增加日期"), QStringLiteral("c.FDate") },
            { QStringLiteral("PersonnelName"), QStringLiteral("建卡人"), QStringLiteral("p.PersonnelName") },
            { QStringLiteral("InitText"), QStringLiteral("期初"), QStringLiteral("c.Init"), 50 } },
        [](const QString &order) {
            // Reads ReportCondition each time the statement is built, so a new filter takes effect
            // at the next reload. Text and values must stay together, as the values belong to the
            // text's placeholders.
            return std::pair { listSql(1, QStringLiteral("FDate")) + ReportCondition.text + order,
                ReportCondition.values };
        });
    Reductions = new wages::FixedGrid(this, QStringLiteral("QryFixedReductions"),
        { { CardCode, QStringLiteral("卡片编号"), QStringLiteral("c.FixedCardCode") },
            { QStringLiteral("FixedCode"), QStringLiteral("固资编码"), QStringLiteral("c.FixedCode") },
            { QStringLiteral("FixedName"), QStringLiteral("固资名称"), QStringLiteral("f.FixedName"), 160 },
            { QStringLiteral("CUTDate"), QStringLiteral("减少日期"), QStringLiteral("c.CUTDate") },
            { QStringLiteral("PersonnelName"), QStringLiteral("建卡人"), QStringLiteral("p.PersonnelName") } },
        [](const QString &order) {
            // Reductions ignore the filter and therefore pass no values.
            return std::pair { listSql(2, QStringLiteral("CUTDate")) + order, QVariantList {} };
        });
    Pages->addTab(Cards->view(), QStringLiteral("固资列表(&L)"));
    Pages->addTab(Reductions->view(), QStringLiteral("减少记录(&I)"));
    layout->addWidget(Pages);

    auto *buttons = new QHBoxLayout;
    PanEdit = wages::AddButton(this, buttons, QStringLiteral(" 编 辑(&C)"), [this] {
        // The current row may have changed since the last load, so the entries are brought up to
        // date before the menu opens.
        refreshEditMenu();
        wages::PopUpBelow(PopupEdit, PanEdit);
    });
    PanReport = wages::AddButton(
        this, buttons, QStringLiteral(" 报 表(&F)"), [this] { wages::PopUpBelow(PopupReport, PanReport); });
    PanRestore = wages::AddButton(this, buttons, QStringLiteral("恢 复(&R)"), [this] { RestoreClick(); });
    PanDelete = wages::AddButton(this, buttons, QStringLiteral("删 除(&D)"), [this] { DeleteClick(); });
    wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(40804); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);

    PopupEdit = new QMenu(this);
    ActView = PopupEdit->addAction(QStringLiteral("查阅卡片"), this, [this] { ViewClick(); });
    ActEdit = PopupEdit->addAction(QStringLiteral("修改"), this, [this] { EditClick(); });
    ActReduce = PopupEdit->addAction(QStringLiteral("减少"), this, [this] { ReduceClick(); });
    PopupEdit->addAction(QStringLiteral("筛选"), this, [this] { FilterClick(); });
    PopupEdit->addAction(QStringLiteral("刷新"), this, [this] { LoadCardList(); });
    Cards->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Cards->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        refreshEditMenu();
        PopupEdit->popup(Cards->view()->viewport()->mapToGlobal(at));
    });
    PopupReport = new QMenu(this);
    PopupReport->addAction(QStringLiteral("固定资产清单"), this,
        [this] { openReport(QStringLiteral("固定资产清单"), QStringLiteral("4"), false); });
    PopupReport->addAction(QStringLiteral("固定资产汇总表"), this,
        [this] { openReport(QStringLiteral("固定资产汇总表"), QStringLiteral("6"), true); });
    PopupReport->addAction(QStringLiteral("固定资产折旧计算表"), this, [this] {
        // Unlike the other reports, this window is followed by a reload of the cards.
        WindowRegistry::openWindow(QStringLiteral("TFrmFixedReport"));
        LoadCardList();
    });
    PopupReport->addAction(QStringLiteral("固定资产变动情况余额表"), this,
        [this] { openReport(QStringLiteral("固定资产变动情况余额表"), QStringLiteral("7"), false); });
    // Offered, but there is no such ledger yet.
    PopupReport->addAction(QStringLiteral("固定资产及累计折旧明细帐"))->setEnabled(false);

    connect(Cards->view(), &QTableView::doubleClicked, this, [this] { ViewClick(); });
    // Page 0 holds the cards. Each tab shows only its own buttons, and entering the reductions
    // rereads them.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        const bool cards = page == 0;
        PanEdit->setVisible(cards);
        PanReport->setVisible(cards);
        PanRestore->setVisible(!cards);
        PanDelete->setVisible(!cards);
        if (!cards)
            LoadReductionList();
    });
    // The signal was connected after the tabs were added, so nothing has set the buttons for the
    // first page yet.
    PanRestore->setVisible(false);
    PanDelete->setVisible(false);
    LoadCardList();
    LoadReductionList();
    resize(760, 440);
}

// The current card code is read before the reload starts, so the same card can be selected again
// afterwards.
void TFrmFixedCardL::LoadCardList()
{
    Cards->reload(CardCode, Cards->value(CardCode));
    refreshEditMenu();
}

// Restore and delete need a record, so both follow whether the reloaded list has rows.
void TFrmFixedCardL::LoadReductionList()
{
    Reductions->reload(CardCode, Reductions->value(CardCode));
    PanRestore->setEnabled(Reductions->hasRows());
    PanDelete->setEnabled(Reductions->hasRows());
}

// Viewing needs only a row; editing and reducing also need a card whose Init is not 1. EditClick()
// and ReduceClick() rely on the states set here, so this is a rule and not just a matter of
// display.
void TFrmFixedCardL::refreshEditMenu()
{
    const bool rows = Cards->hasRows();
    // Opening cards change only through the opening balances.
    const bool opening = rows && Cards->value(QStringLiteral("Init")).toInt() == 1;
    ActView->setEnabled(rows);
    ActEdit->setEnabled(rows && !opening);
    ActReduce->setEnabled(rows && !opening);
}

// Hands the card code over in ReportColumnCount and the mode in FormMode, both set before the card
// window opens. Mode 3, the reduction, can move a card from one list to the other, so it rereads
// both.
void TFrmFixedCardL::openCard(int mode)
{
    const QString card = Cards->value(CardCode).toString().trimmed();
    ReportColumnCount = card;
    FormMode = mode;
    WindowRegistry::openWindow(QStringLiteral("TFrmNewFixed"));
    LoadCardList();
    if (mode == 3)
        LoadReductionList();
}

// With no rows there is no card to open, so the filter comes up instead. This also gives a way out
// of a filter that matched nothing.
void TFrmFixedCardL::ViewClick()
{
    if (!Cards->hasRows()) {
        FilterClick();
        return;
    }
    openCard(2);
}

void TFrmFixedCardL::EditClick()
{
    // The handler is public and can be called without the menu, so it refreshes and tests the
    // state itself.
    refreshEditMenu();
    if (ActEdit->isEnabled())
        openCard(6);
}

void TFrmFixedCardL::ReduceClick()
{
    refreshEditMenu();
    if (ActReduce->isEnabled())
        openCard(3);
}

void TFrmFixedCardL::FilterClick()
{
    ReportTitle = QStringLiteral("固资列表筛选");
    FormMode = 5;
    ReportKind = QStringLiteral("A");
    const QStringList captions { QStringLiteral("卡片编号"), QStringLiteral("固资编码"), QStringLiteral("固资名称"),
        QStringLiteral("增加日期"), QStringLiteral("建卡人") };
    const QStringList fields { QStringLiteral("c.FixedCardCode"), QStringLiteral("c.FixedCode"),
        QStringLiteral("f.FixedName"), QStringLiteral("c.FDate"), QStringLiteral("p.PersonnelName") };
    // The shared arrays are filled from slot 1: the card number at list index 0 goes to slot 1,
    // the creator at index 4 to slot 5. Captions and fields must keep the same order, since only
    // the position pairs them.
    for (int i = 0; i < captions.size(); ++i) {
        ReportCaptions[i + 1] = captions.at(i);
        ReportFields[i + 1] = fields.at(i);
    }
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesFilter"));
    LoadCardList();
}

// A false result means the card was not restored, and the user is told that depreciation was
// booked later. On success both lists are reread, because the card leaves one and can return to
// the other.
void TFrmFixedCardL::RestoreClick()
{
    if (!Reductions->hasRows())
        return;
    if (!wages::RestoreReduction(DM->accountSet(), Reductions->value(CardCode).toString())) {
        wages::Warn(QStringLiteral("在本期后进行了计提折旧，本张卡片不再恢复！"), QStringLiteral("退 出"));
        return;
    }
    LoadCardList();
    LoadReductionList();
}

void TFrmFixedCardL::DeleteClick()
{
    if (!Reductions->hasRows() || !wages::Confirm(QStringLiteral("您真的决定删除这条记录？")))
        return;
    wages::DeleteReduction(DM->accountSet(), Reductions->value(CardCode).toString());
    LoadReductionList();
}

// The column chooser answers through ReportExtraCount. It is cleared first so that an old "Ok"
// cannot count as this answer, and again before the report opens. Any other answer cancels the
// report.
void TFrmFixedCardL::openReport(const QString &title, const QString &kind, bool chooseColumns)
{
    ReportTitle = title;
    ReportKind = kind;
    ReportExtraCount.clear();
    if (chooseColumns) {
        WindowRegistry::openWindow(QStringLiteral("TFrmWagesCustom"));
        if (ReportExtraCount != QLatin1String("Ok"))
            return;
        ReportExtraCount.clear();
    }
    WindowRegistry::openWindow(QStringLiteral("TFrmReport"));
}

void TFrmFixedCardL::PrintClick()
{
    const bool cards = Pages->currentIndex() == 0;
    FormKind = QStringLiteral("WageList");
    ReportTitle = QStringLiteral("固定资产列表");
    PrintGrid = cards ? Cards->view() : Reductions->view();
    // The kind uses the same numbers as AlterType in the lists: 1 for cards, 2 for reductions.
    BasePrintRequest.AssetListKind = cards ? 1 : 2;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmFixedCardL::closing()
{
    // Clears the shared filter so that it does not reach the next window that reads it.
    ReportCondition = {};
    Cards->rows().close();
    Reductions->rows().close();
}
