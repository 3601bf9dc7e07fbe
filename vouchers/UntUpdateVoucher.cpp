/*
 * Lists vouchers, lets the user tick them and assigns the chosen type to the ticked ones. Ticks
 * are kept through the database under this computer's name, not in the grid, so each tick action
 * changes them there and then calls Reload to requery DM->QryUpdateVoucher. ListMode and
 * VoucherFilter together decide which vouchers are listed, and both must be set before a reload.
 * Changing the mode goes through LoadVoucherList, which also drops the ticks.
 */
#include "vouchers/UntUpdateVoucher.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSetModel.h"
#include "vouchers/UntQueryVoucher.h"
#include "vouchers/UntSetVoucherType.h"
#include "vouchers/VoucherGridDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

TFrmUpdateVoucher *FrmUpdateVoucher = nullptr;

namespace {

void Warn(const QString &text)
{
    ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), text, QStringLiteral("确定"));
}

} // namespace

TFrmUpdateVoucher::TFrmUpdateVoucher(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUpdateVoucher"));
    setWindowTitle(QStringLiteral("修改凭证类别"));
    // Needed before the first LoadVoucherList below, since the ticks and the list query are keyed
    // by it.
    Computer = GetLocalComputerName();
    buildUi();
    InstallFormKeyDown(this);
    if (DM) {
        for (const auto &row : DM->accountSet().select(
                 QStringLiteral("SELECT VTypeCode, VTypeName FROM VoucherTypeFile ORDER BY VTypeCode")))
            VoucherTypeList.append({ row.value(0).toString(), row.value(1).toString() });
    }
    // Items go in by list order, so a combo index is also an index into VoucherTypeList.
    for (const auto &[code, name] : VoucherTypeList)
        ComboBoxVoucherType->addItem(name);
    // The change signal is connected only further down, so the code of the first type has to be
    // set by hand here.
    if (!VoucherTypeList.isEmpty()) {
        ComboBoxVoucherType->setCurrentIndex(0);
        SelectedTypeCode = VoucherTypeList.front().first;
    }
    connect(ComboBoxVoucherType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, which the combo reports when nothing is selected, yields an empty code
        // instead of reading outside the list.
        SelectedTypeCode = index >= 0 && index < VoucherTypeList.size() ? VoucherTypeList.at(index).first : QString();
    });
    FrmUpdateVoucher = this;
    if (DM)
        LoadVoucherList(VoucherListMode::Untyped);
}

TFrmUpdateVoucher::~TFrmUpdateVoucher()
{
    if (DM)
        DM->QryUpdateVoucher.close();
    if (FrmUpdateVoucher == this)
        FrmUpdateVoucher = nullptr;
}

void TFrmUpdateVoucher::buildUi()
{
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *typeRow = new QHBoxLayout;
    ComboBoxVoucherType = new QComboBox(this);
    ComboBoxVoucherType->setMinimumWidth(160);
    typeRow->addWidget(new QLabel(QStringLiteral("选择凭证类别"), this));
    typeRow->addWidget(ComboBoxVoucherType);
    typeRow->addStretch();
    layout->addLayout(typeRow);

    DBGridVoucher = new QTableView(this);
    DBGridVoucher->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVoucher->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridVoucher->verticalHeader()->hide();
    DBGridVoucher->horizontalHeader()->setStretchLastSection(true);
    // The grid is passed as parent because a view does not take ownership of its delegate.
    DBGridVoucher->setItemDelegate(new TVoucherGridDelegate(0, 1, {}, DBGridVoucher));
    DBGridVoucher->installEventFilter(this);
    connect(DBGridVoucher, &QAbstractItemView::doubleClicked, this, [this] { ToggleCurrent(); });
    layout->addWidget(DBGridVoucher, 1);

    auto *buttons = new QHBoxLayout;
    PanAll = new TKvPanel(QStringLiteral("全部选中(&A)"), this);
    PanCancel = new TKvPanel(QStringLiteral("全部取消(&C)"), this);
    PanUpdate = new TKvPanel(QStringLiteral("修改(&U)"), this);
    PanShow = new TKvPanel(QStringLiteral("查看凭证(&S)"), this);
    PanOption = new TKvPanel(QStringLiteral("选项(&O)"), this);
    PanHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    PanQuit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    for (TKvPanel *button : { PanAll, PanCancel, PanUpdate, PanShow, PanOption, PanHelp, PanQuit })
        buttons->addWidget(button);
    layout->addLayout(buttons);

    OptionMenu = new QMenu(this);
    OptionMenu->addAction(
        QStringLiteral("显示无类别凭证"), this, [this] { LoadVoucherList(VoucherListMode::Untyped); });
    OptionMenu->addAction(QStringLiteral("显示所有凭证"), this, [this] { LoadVoucherList(VoucherListMode::All); });
    OptionMenu->addAction(QStringLiteral("模糊显示凭证"), this, [this] { FilterVouchers(); });

    connect(PanAll, &QPushButton::clicked, this, [this] { TickVouchers(true); });
    connect(PanCancel, &QPushButton::clicked, this, [this] { TickVouchers(false); });
    connect(PanUpdate, &QPushButton::clicked, this, [this] { PanUpdateClick(); });
    connect(PanShow, &QPushButton::clicked, this, [this] { PanShowClick(); });
    // popup expects screen coordinates, so the point 5 pixels below the button's lower left corner
    // is mapped from the button first.
    connect(PanOption, &QPushButton::clicked, this,
        [this] { OptionMenu->popup(PanOption->mapToGlobal(QPoint(0, PanOption->height() + 5))); });
    connect(PanHelp, &QPushButton::clicked, this, [] { HelpContext(40906); });
    connect(PanQuit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmUpdateVoucher::Reload()
{
    platform::DataSet &list = DM->QryUpdateVoucher;
    // Remembers the position, not the voucher, because closing the dataset loses the current
    // record; -1 means there was no open list.
    const int row = list.isActive() ? list.recNo() : -1;
    list.close();
    const SqlCondition query = VoucherListQuery(Computer, VoucherModeCondition(ListMode, VoucherFilter));
    list.setSql(query.text, query.values);
    list.open();
    // The model is made on the first load only and stays bound to the same dataset, which later
    // reloads just reopen.
    if (!m_model) {
        m_model = new platform::DataSetModel(&list, this);
        m_model->setColumns({ { QStringLiteral("State"), QStringLiteral("状态"), 40, true },
            { QStringLiteral("VoucherNo"), QStringLiteral("凭证号"), 90, true },
            { QStringLiteral("VoucherTypeCode"), QStringLiteral("凭证类别"), 90, true },
            { QStringLiteral("ADate"), QStringLiteral("日期"), 85, true },
            { QStringLiteral("Summary"), QStringLiteral("摘要"), 180, true },
            { QStringLiteral("Lister"), QStringLiteral("制单人"), 80, true } });
        m_model->bindView(DBGridVoucher);
    }
    // The list may have become shorter: with row 7 remembered and 5 records left, no move is made.
    if (row >= 0 && row < list.recordCount())
        list.moveTo(row);
}

void TFrmUpdateVoucher::LoadVoucherList(VoucherListMode mode)
{
    // Set first because Reload builds its condition from ListMode. The ticks are cleared before
    // the query runs, so the new list opens without ticks left from the previous one.
    ListMode = mode;
    ClearVoucherTicks(DM->accountSet(), Computer);
    Reload();
}

// Uses the same mode condition as Reload, so ticking or unticking all covers the vouchers that the
// current list selects. The leading colons below reach the free function that this method hides.
void TFrmUpdateVoucher::TickVouchers(bool tick)
{
    ::TickVouchers(DM->accountSet(), Computer, VoucherModeCondition(ListMode, VoucherFilter), tick);
    Reload();
}

void TFrmUpdateVoucher::ToggleCurrent()
{
    platform::DataSet &list = DM->QryUpdateVoucher;
    // Only column 0, the State column, toggles; a double click or the space bar elsewhere in the
    // row changes nothing.
    if (!list.isActive() || list.isEmpty() || DBGridVoucher->currentIndex().column() != 0)
        return;
    ToggleVoucherTick(DM->accountSet(), Computer, list.value(QStringLiteral("VoucherNo")).toInt());
    Reload();
}

void TFrmUpdateVoucher::PanUpdateClick()
{
    platform::DataSet &list = DM->QryUpdateVoucher;
    if (!list.isActive() || list.isEmpty())
        return Warn(QStringLiteral("没有凭证可修改！"));
    AssignVoucherType(DM->accountSet(), Computer, SelectedTypeCode);
    // Loading the same mode again clears the ticks just used, so a second press does not reassign
    // the same vouchers, and it shows the list with the new types.
    LoadVoucherList(ListMode);
}

void TFrmUpdateVoucher::PanShowClick()
{
    platform::DataSet &list = DM->QryUpdateVoucher;
    if (!list.isActive() || list.isEmpty())
        return Warn(QStringLiteral("没有凭证可查询！"));
    // Opens modally at the current row's voucher, whether or not it is ticked.
    TFrmQueryVoucher::OpenAt(list.value(QStringLiteral("VoucherNo")).toInt());
}

void TFrmUpdateVoucher::FilterVouchers()
{
    TFrmSetVoucherType dialog(this);
    // Accepting the dialog with all boxes empty gives an empty condition, which leaves the present
    // list and its ticks alone. The dialog is built anew each time, so its boxes start empty.
    if (dialog.exec() == QDialog::Accepted && !dialog.VoucherFilter.isEmpty())
        ApplyFilter(dialog.VoucherFilter);
}

void TFrmUpdateVoucher::ApplyFilter(const SqlCondition &filter)
{
    // Must be stored before the load, which reads it to build the condition for the filtered mode.
    VoucherFilter = filter;
    LoadVoucherList(VoucherListMode::Filtered);
}

bool TFrmUpdateVoucher::eventFilter(QObject *watched, QEvent *event)
{
    // The space bar is consumed even when ToggleCurrent declines, so the view never gets to apply
    // its own handling of that key.
    if (watched == DBGridVoucher && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleCurrent();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmUpdateVoucher::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    QDialog::showEvent(event);
}
