/*
 * Drives a bill window from its first show to its close. The first showEvent runs FormShow, which
 * applies the kind's layout, fills the head, opens the lines of each grid and shows number and
 * totals; a failure there closes the window through abandonHalfBuilt. Stored bills are found by
 * shop, kind and number, while a new bill takes up the working shop's unsaved lines. Line access
 * goes through m_activeGrid, which ActiveGridScope switches temporarily. BillOpenMode,
 * BillListType and, for a stored bill, BillListNo have to be set before the window is shown.
 */
#include "bills/UntBillBase.h"

#include "bills/BillEdits.h"
#include "bills/BillGridDelegate.h"
#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KeysDate.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/app/AppError.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using platform::DataSet;

namespace {

constexpr int WindowColor = 1;
constexpr int ButtonColumnColor = 28;
constexpr int HeadColor = 19;
constexpr int TopBandColor = 21;
constexpr int CaptionColor = 29;
constexpr int DisabledButtonFont = 32;

// Does nothing for an invalid palette entry. autoFillBackground is needed because a child widget
// does not paint its own Window colour by default.
void fillBackground(QWidget *widget, int paletteIndex)
{
    if (!ColorPalette[paletteIndex].isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorPalette[paletteIndex]);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// The widgets must exist before their handlers are connected. No bill data is read here; that
// waits for the first show.
TFrmBillBase::TFrmBillBase(QWidget *parent)
    : QDialog(parent)
{
    buildUi();
    connectHandlers();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

TFrmBillBase::~TFrmBillBase()
{
    disconnect(qApp, nullptr, this, nullptr);
    // Hiding the window moves the focus out of its edits: no exit handler
    // may run on a window that is half gone.
    for (TCodeNamePair *pair : { UnitPair, DeptPair, ClerkPair, MoneyTypePair, StoragePair, InoutPair })
        delete pair;
    // The edit still exists after this body, and its events must no longer reach the window's
    // filter.
    Edit_SourceNo->removeEventFilter(this);
}

platform::db::Connection &TFrmBillBase::Db() const
{
    return DM->accountSet();
}

// The answer depends on m_activeGrid: the same call inside an ActiveGridScope returns another
// grid's dataset.
DataSet &TFrmBillBase::Lines() const
{
    return gridLines(m_activeGrid);
}

// A grid without a line kind of its own falls back on the window's LineKind(). An index beyond
// m_grids throws.
DataSet &TFrmBillBase::gridLines(int grid) const
{
    const GridSlot &slot = m_grids.at(std::size_t(grid));
    return BillLineDatasets().lines(slot.lines ? *slot.lines : LineKind());
}

// Unlike gridLines, an index past the last grid gives null, so asking a one-grid window for grid 1
// is allowed.
platform::DataSetModel *TFrmBillBase::GridModel(int grid) const
{
    return grid < GridCount() ? m_grids.at(std::size_t(grid)).model : nullptr;
}

QTableView *TFrmBillBase::GridView(int grid) const
{
    return grid < GridCount() ? m_grids.at(std::size_t(grid)).view : nullptr;
}

// Each scope remembers the grid it replaced, so scopes can be nested.
TFrmBillBase::ActiveGridScope::ActiveGridScope(const TFrmBillBase &window, int grid)
    : m_window(window)
    , m_previous(window.m_activeGrid)
{
    window.m_activeGrid = grid;
}

// Also runs when an exception leaves the block, so a failed read cannot leave the window pointing
// at the wrong grid.
TFrmBillBase::ActiveGridScope::~ActiveGridScope()
{
    m_window.m_activeGrid = m_previous;
}

// Grids and stored kinds are matched by position. With two grids but one stored kind, grid 1 gets
// BillListType.
QString TFrmBillBase::GridKind() const
{
    const QStringList kinds = StoredKinds();
    return m_activeGrid < kinds.size() ? kinds.at(m_activeGrid) : BillListType;
}

// Goes together with KindParams: both are built from the same list, and the parameters must be
// bound at the place where this condition stands in the statement.
QString TFrmBillBase::KindCondition() const
{
    return KindsCondition(StoredKinds());
}

QVariantList TFrmBillBase::KindParams() const
{
    return KindsParams(StoredKinds());
}

// Where lines name their own room, this is the room of the dataset's current row, so the result
// changes as the cursor moves. It is empty when there is no row.
QString TFrmBillBase::LineStoreRoom() const
{
    const QString field = LineRoomField();
    if (field.isEmpty())
        return Edit_Storage->text().trimmed();
    const DataSet &lines = Lines();
    return lines.isActive() && !lines.isEmpty() ? lines.fieldByName(field).asString().trimmed() : QString();
}

// Only the head's room has its name on screen; the name of a line's room is looked up in the
// database on each call.
QString TFrmBillBase::LineStoreRoomName() const
{
    if (LineRoomField().isEmpty())
        return Edit_StorageName->text();
    return ResolveHeaderCode(Db(), StoreRoomCodeRule(), LineStoreRoom(), false).name;
}

void TFrmBillBase::FocusLineStoreRoom()
{
    StoragePair->showCode();
    Edit_Storage->setFocus();
}

QString TFrmBillBase::storeRoomText() const
{
    return Edit_Storage->text();
}

QString TFrmBillBase::sourceNoText() const
{
    return Edit_SourceNo->text();
}

QString TFrmBillBase::sourceKindCaption() const
{
    return PnlSType->text();
}

void TFrmBillBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so that a further show event, even one during a message box, does
    // not build the window twice.
    m_shown = true;
    // Exceptions must not travel through Qt's event dispatch, so they are caught here and passed
    // on as a pointer.
    try {
        // A refusal has said why already: the window it left half built
        // closes as a failure does.
        if (!RunGuarded([this] { FormShow(); }))
            abandonHalfBuilt(nullptr);
    } catch (const std::exception &) {
        abandonHalfBuilt(std::current_exception());
    }
}

void TFrmBillBase::abandonHalfBuilt(std::exception_ptr error)
{
    // A window that could not be built leaves the screen first; then the
    // handler says why, over the main window.
    if (BillLogId != 0)
        EndOperationLog(BillLogId);
    // Cleared so that the log entry is not ended a second time.
    BillLogId = 0;
    // Without this the closing would ask about unsaved data in a window that never finished
    // loading.
    m_closeApproved = true;
    // Queued because the show event comes before exec() has started its event loop; a done() at
    // this point would find no loop to end. A null error means the user has already been told, so
    // nothing more is reported.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            QDialog::done(QDialog::Rejected);
            if (!error)
                return;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                platform::Application::reportError(e);
            }
        },
        Qt::QueuedConnection);
}

// Goes by the mode the window was opened in, since BillOpenMode may have changed since.
int TFrmBillBase::ShownBillShop() const
{
    return m_openedInMode == BillModeView ? BillUnitSign : CurrentUnitSign;
}

// m_openedInMode has to be set before this call. A window opened to view or modify counts in the
// bill's shop unless MaxNoAtWorkingShop() says otherwise; the rest count in the working shop.
void TFrmBillBase::readMaxNo()
{
    const bool shownShop
        = !MaxNoAtWorkingShop() && (m_openedInMode == BillModeView || m_openedInMode == BillModeModify);
    const int shop = shownShop ? BillUnitSign : CurrentUnitSign;
    BillMaxNo = ReadBillMaxNo(Db(), BillLinesTable(LineKind()), shop, StoredKinds());
}

bool TFrmBillBase::IsNewBillSlot()
{
    // Decided by what the window was opened or moved to, not by the largest
    // stored number: another workstation may store a bill at any moment,
    // and the new bill shown here stays new. Its number is only a preview;
    // the save takes the definitive one from the counter.
    return BillOpenMode == BillModeNew || BillOpenMode == BillModeFromRegistration;
}

// Empty in the other modes: the number of a new bill is only a preview and must not be taken for
// that of a stored one.
std::optional<OwnBill> TFrmBillBase::ShownStoredBill() const
{
    if (BillOpenMode != BillModeModify && BillPostDraft != 1)
        return std::nullopt;
    return OwnBill { CurrentUnitSign, BillListType, BillListNo };
}

// BillDocPre has to be settled first. FormShow sets it from the kind and EditGetData replaces it
// with the stored bill's own prefix, which is why the number is shown after both.
void TFrmBillBase::showNumber()
{
    QString padded;
    PadNumber10(QString::number(BillListNo), padded);
    Edit_ListNo->setText(BillDocPre + padded);
}

void TFrmBillBase::FormShow()
{
    m_openedInMode = BillOpenMode;
    readMaxNo();
    applyColors();
    Edit_SumNum->setText(QStringLiteral("0"));
    Edit_SumMoney->setText(QStringLiteral("0"));
    reopenLookupTable();

    // An unknown kind stops here: abortSilently leaves FormShow after the message, and showEvent
    // then closes the window.
    const auto kind = KindLayout(BillListType);
    if (!kind) {
        ShowMsgBox(
            QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("单据类型不正确！"), QStringLiteral("退出"));
        platform::abortSilently();
    }
    m_kind = *kind;
    Label1->setText(m_kind.caption);
    setWindowTitle(m_kind.caption);
    BillDocPre = DocPre[m_kind.docSetId];
    BillDocSetId = m_kind.docSetId;
    ApplyKindLayout();
    // BillSourceNo already names the source of such a bill, so the block for choosing one is
    // hidden.
    if (BillOpenMode == BillModeFromRegistration) {
        SetSourceBlockVisible(false);
        SetButtonEnabled(Panel8, false);
        SetButtonEnabled(Panel7, false);
        SetButtonEnabled(Panel10, false);
    }
    const QString modeWord = BillOpenMode == BillModeView ? QStringLiteral("查询")
        : BillOpenMode == BillModeModify                  ? QStringLiteral("修改")
                                                          : QStringLiteral("输入");
    // LogContent is filled first because BeginOperationLog takes no arguments and works from
    // shared state.
    LogContent = m_kind.logGroup + m_kind.caption + modeWord;
    BillLogId = BeginOperationLog();

    PnlSType->setText(OrderCaption);
    if (SourceKindToggle() && ShowsSourceKind())
        SetSourceKind(false);
    // Opens each grid's dataset with its columns but no bill's rows, so it is active while the
    // head is being filled.
    for (int grid = 0; grid < GridCount(); ++grid)
        OpenBillLines(QStringLiteral("ListNo = -1"), gridLines(grid));
    DataSet &lines = Lines();
    CheckBox_Sign->setVisible(SysOption[1]);
    SetButtonEnabled(Panel13, WindowRegistry::isRegistered(QStringLiteral("TFrmPrint")));

    if (BillOpenMode == BillModeView || BillOpenMode == BillModeModify) {
        // The codes come first, since EditNameUpdate works from what EditGetData put into the
        // edits.
        EditGetData();
        EditNameUpdate();
        SetButtonEnabled(Panel8, false);
        SetButtonEnabled(Panel7, false);
        SetButtonEnabled(Panel10, false);
        if (BillOpenMode == BillModeView) {
            setWindowTitle(QStringLiteral("查询") + windowTitle());
            SetButtonEnabled(Pane80, false);
        } else {
            setWindowTitle(QStringLiteral("修改") + windowTitle());
        }
        SignEnable();
        const int shop = BillOpenMode == BillModeView ? BillUnitSign : CurrentUnitSign;
        for (int grid = 0; grid < GridCount(); ++grid) {
            // Within the scope Lines() and GridKind() speak of the same grid. Without it each pass
            // would reload the active grid alone.
            const ActiveGridScope scope(*this, grid);
            OpenBillLines(QStringLiteral("UnitSign = ? And ListType = ? And ListNo = ?"), Lines(),
                { shop, GridKind(), BillListNo });
        }
    } else {
        // With a largest stored number of 41 the window previews 42.
        BillListNo = BillMaxNo + 1;
        Edit_Date->setText(LoginDate);
        Edit_Lister->setText(CurrentUserName);
        ReopenUnsavedLines();
        SignEnable();
    }
    showNumber();
    ShowTotals();
    loadGridFormat();
    DbgridShow();
    // The copy waits until the line datasets are open for the new bill. The reference taken above
    // is still the right one, because each scope has restored the active grid.
    if (BillOpenMode == BillModeFromRegistration) {
        CopyRegistrationLines();
        lines.first();
        DBGrid1Exit();
    }
}

// Ware, address and quantity are the only columns carried over from the registration; batch and
// price are not.
void TFrmBillBase::CopyRegistrationLines()
{
    CopySourceBillLines(QStringLiteral("WareCode,Address,Numb"), QStringLiteral("BorrowLoan"), Lines(), BillListType,
        QStringLiteral("QHDJD"), BillListNo, BillSourceNo, BillOpenMode, CurrentUnitSign);
}

// The condition names no bill number, so matching lines come back whatever number they were
// entered under.
void TFrmBillBase::ReopenUnsavedLines()
{
    for (int grid = 0; grid < GridCount(); ++grid) {
        const ActiveGridScope scope(*this, grid);
        OpenBillLines(
            QStringLiteral("UnitSign = ? And Lsbz = 0 And ListType = ?"), Lines(), { CurrentUnitSign, GridKind() });
    }
}

void TFrmBillBase::reopenLookupTable()
{
    ReopenNameLists();
}

// The table is closed and opened to read it afresh, so names added since the last read are found.
void TFrmBillBase::ReopenNameLists()
{
    DataSet &lookup = BillLineDatasets().TblLookup;
    lookup.close();
    lookup.open();
}

// EditGetData looks these columns up by name. One that is left out shows as an empty field and
// raises no error, so a name has to be changed in both places.
QString TFrmBillBase::HeaderReadColumns() const
{
    return QStringLiteral("Poundage,InOutCode,MoneySum,SourceNo,StorageCode,HappenDate,Unit,Dept,Clerk,MoneyType,"
                          "Rate,Docket,AddSay,Lister,Checker,Sign,PLSign,RedNo,ListDocPre");
}

// Sets codes and plain values only; the names beside the codes are filled by EditNameUpdate. A
// bill that is not found leaves an emptied head with the login date.
void TFrmBillBase::EditGetData()
{
    const int shop = ShownBillShop();
    const auto header
        = ReadBillHeader(Db(), BillLinesTable(LineKind()), HeaderReadColumns(), shop, StoredKinds(), BillListNo);
    QPalette palette = this->palette();
    if (!header) {
        for (QLineEdit *edit :
            { Edit_Unit, Edit_UnitName, Edit_Dept, Edit_DeptName, Edit_Clerk, Edit_ClerkName, Edit_MoneyType,
                Edit_MoneyTypeName, Edit_Rate, Edit_Docket, Edit_AddSay, Edit_Storage, Edit_StorageName, Edit_InoutCode,
                Edit_InoutName, Edit_MoneySum, Edit_Poundage, Edit_SourceNo, Edit_Checker })
            edit->clear();
        Edit_Date->setText(LoginDate);
        CheckBox_Sign->setChecked(false);
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
        ClearStoredHeader();
        return;
    }
    const auto text = [&](const char *column) {
        const int index = header->indexOf(QString::fromLatin1(column));
        return index < 0 ? QString() : header->value(index).toString().trimmed();
    };
    // A null becomes an empty field, not 0, so a missing value can be told from a stored zero.
    const auto number = [&](const char *column) {
        const int index = header->indexOf(QString::fromLatin1(column));
        return index < 0 || header->value(index).isNull() ? QString()
                                                          : GeneralNumberText(header->value(index).toDouble());
    };
    // Goes through Currency and not double, so amounts keep their exact decimals; MoneyLen sets
    // how many are shown.
    const auto money = [&](const char *column) {
        const int index = header->indexOf(QString::fromLatin1(column));
        if (index < 0 || header->value(index).isNull())
            return QString();
        return platform::Currency::fromVariant(header->value(index)).toString(MoneyLen);
    };
    // Any RedNo other than 0 turns the window's text red. Empty text converts to 0 and stays
    // black.
    palette.setColor(QPalette::WindowText, text("RedNo").toInt() != 0 ? Qt::red : Qt::black);
    setPalette(palette);
    BillDocPre = text("ListDocPre");
    const QString date = text("HappenDate");
    // Keeps the date part only: "2024-03-05T00:00:00" becomes "2024-03-05".
    Edit_Date->setText(date.isEmpty() ? LoginDate : date.left(10));
    Edit_Unit->setText(text("Unit"));
    Edit_Dept->setText(text("Dept"));
    Edit_Clerk->setText(text("Clerk"));
    Edit_MoneyType->setText(text("MoneyType"));
    Edit_Rate->setText(number("Rate"));
    Edit_Docket->setText(text("Docket"));
    Edit_AddSay->setText(text("AddSay"));
    Edit_Storage->setText(text("StorageCode"));
    Edit_Lister->setText(text("Lister"));
    Edit_Checker->setText(text("Checker"));
    Edit_InoutCode->setText(text("InOutCode"));
    Edit_MoneySum->setText(money("MoneySum"));
    Edit_Poundage->setText(money("Poundage"));
    const QString sign = text("Sign");
    if (HasGridFormat())
        PrintFormat = SignFormat(sign);
    // Empty text and 0 both mean no source, and the field then stays blank instead of showing
    // padded zeros.
    const int sourceNo = text("SourceNo").toInt();
    QString padded;
    if (sourceNo != 0)
        PadNumber10(QString::number(sourceNo), padded);
    Edit_SourceNo->setText(padded);
    LastSourceNo = padded;
    // The sign text is a set of letters; a "D" anywhere in it ticks the box.
    CheckBox_Sign->setChecked(sign.contains(QLatin1Char('D')));
    ShowStoredHeader(*header);
}

// Puts each pair through the same exit step as leaving its field by hand, then switches it to the
// name. The codes must already be in place.
void TFrmBillBase::EditNameUpdate()
{
    for (TCodeNamePair *pair : { UnitPair, ClerkPair, DeptPair, MoneyTypePair, StoragePair, InoutPair }) {
        pair->exit();
        pair->showName();
    }
}

// A new bill is fully open, a bill being modified is open except for the sign box, and a viewed
// one is locked.
void TFrmBillBase::SignEnable()
{
    const bool slot = IsNewBillSlot();
    CheckBox_Sign->setEnabled(slot);
    const bool editable = slot || BillOpenMode == BillModeModify;
    SetBillReadOnly(this, editable ? 2 : 1);
    // Has to follow SetBillReadOnly, which goes over the whole window, so that fields meant to
    // stay locked have the last word.
    KeepReadOnlyFields();
    for (const GridSlot &grid : m_grids) {
        grid.view->setContextMenuPolicy(editable ? Qt::CustomContextMenu : Qt::NoContextMenu);
        // A double click opens the cell's picker or calculator; an editor
        // opened after it on the cell would take the keys meant for the cell
        // the pick moved on to, and write its text over the pick.
        grid.view->setEditTriggers(grid.view->editTriggers() & ~QAbstractItemView::DoubleClicked);
    }
}

// Windows whose rows are already stored take the total from the database; the others add up the
// lines on screen.
void TFrmBillBase::ShowTotals()
{
    if (TotalsFromStoredRows())
        SumUpdate();
    else
        showLineTotals();
}

void TFrmBillBase::showLineTotals()
{
    DataSet &lines = Lines();
    if (!lines.isActive()) {
        Edit_SumNum->setText(QStringLiteral("0"));
        Edit_SumMoney->setText(QStringLiteral("0"));
        return;
    }
    // The cursor position is noted because summing can move it, and the user's current line has to
    // be current again afterwards.
    const int row = lines.recNo();
    // One pass yields both sums: the quantity is returned and the amount is left in the shared
    // BillMoneyTotal, which is therefore read before anything else can sum.
    const double quantity = SumBillColumns(lines, QuantityField(), QStringLiteral("PaymentAndTax"));
    // With no valid row before, such as in an empty dataset, there is nothing to go back to.
    if (row >= 0 && row < lines.recordCount())
        lines.moveTo(row);
    Edit_SumNum->setText(GeneralNumberText(quantity));
    Edit_SumMoney->setText(BillMoneyTotal.toString(MoneyLen));
}

// Only the amount is summed here and the quantity shows 0. COALESCE turns the null of a bill
// without rows into 0, and the parameters follow the order of the placeholders: shop, kinds,
// number.
void TFrmBillBase::SumUpdate()
{
    const int shop = ShownBillShop();
    const platform::Currency total = platform::Currency::fromVariant(Db().scalar(
        QStringLiteral("SELECT COALESCE(SUM(PaymentAndTax), 0) FROM %1 WHERE UnitSign = ? AND %2 AND ListNo = ?")
            .arg(BillLinesTable(LineKind()), KindCondition()),
        QVariantList { shop } + KindParams() + QVariantList { BillListNo }));
    Edit_SumNum->setText(QStringLiteral("0"));
    Edit_SumMoney->setText(total.isZero() ? QStringLiteral("0") : total.toString(MoneyLen));
}

void TFrmBillBase::loadGridFormat()
{
    if (HasGridFormat())
        LoadBillSign(Db(), BillLinesTable(LineKind()), BillListType, BillListNo);
}

// Only the disabled colour group is changed, so nothing has to be put back when the button is
// enabled again.
void TFrmBillBase::SetButtonEnabled(TKvPanel *button, bool enabled)
{
    button->setEnabled(enabled);
    QPalette palette = button->palette();
    if (!enabled && ColorPalette[DisabledButtonFont].isValid())
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, ColorPalette[DisabledButtonFont]);
    button->setPalette(palette);
}

void TFrmBillBase::SetSourceBlockVisible(bool visible)
{
    for (QWidget *widget :
        std::initializer_list<QWidget *> { PnlSource, PnlSType, LblSNo, Edit_SourceNo, SpeedButton2 })
        widget->setVisible(visible);
}

void TFrmBillBase::SetStoreRoomRowVisible(bool visible)
{
    Label14->setVisible(visible);
    StoragePair->setVisible(visible);
}

void TFrmBillBase::SetAccountBlockVisible(bool visible)
{
    Label15->setVisible(visible);
    InoutPair->setVisible(visible);
    Label16->setVisible(visible);
    Edit_MoneySum->setVisible(visible);
}

// Adds up the ware's quantity on all lines but the current one; parcel 0 takes any batch. With the
// ware on three lines of 5, 3 and 2 and the cursor on the second, the result is 5 + 2 = 7.
double TFrmBillBase::otherLinesQuantity(const QString &wareCode, int parcel) const
{
    // Lines that name their own room draw on that room's stock alone.
    const QString roomField = LineRoomField();
    // A separate model reads the rows by index, so the cursor of Lines() stays on the line being
    // edited. It is made once per grid and belongs to the window.
    platform::DataSetModel *&tally = const_cast<GridSlot &>(activeSlot()).tally;
    if (!tally) {
        tally = new platform::DataSetModel(&Lines(), const_cast<TFrmBillBase *>(this));
        tally->addColumn(QStringLiteral("WareCode"), QString(), 0, true);
        tally->addColumn(QStringLiteral("Numb"), QString(), 0, true);
        tally->addColumn(QStringLiteral("BatchNo"), QString(), 0, true);
        // The room becomes column 3 and exists only if lines name their room, so cell(3) may be
        // read only under the same condition.
        if (!roomField.isEmpty())
            tally->addColumn(roomField, QString(), 0, true);
    }
    const QString room = roomField.isEmpty() ? QString() : LineStoreRoom();
    const LineRounding rounding = LoginRounding();
    const int current = Lines().recNo();
    double total = 0;
    for (int row = 0; row < tally->rowCount(); ++row) {
        if (row == current)
            continue;
        const auto cell = [&](int column) { return tally->data(tally->index(row, column), Qt::EditRole); };
        if (cell(0).toString().trimmed() != wareCode)
            continue;
        if (parcel != 0 && cell(2).toInt() != parcel)
            continue;
        if (!roomField.isEmpty() && cell(3).toString().trimmed() != room)
            continue;
        // Each quantity is rounded before it is added and the sum once more, so that binary
        // fractions do not build up into a false difference.
        total += RoundQty(cell(1).toDouble(), rounding);
    }
    return RoundQty(total, rounding);
}

// Does not return to its caller: after the message it sets the quantity to 0, so that the refused
// value does not stay in the line, and aborts.
void TFrmBillBase::refuseLine(const QString &message, const QString &button)
{
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), message, button);
    DataSet &lines = Lines();
    // The dataset takes a value only while editing, and the refusal may come after the line has
    // left that state.
    if (!lines.isEditing())
        lines.edit();
    lines.setValue(QStringLiteral("Numb"), 0.0);
    platform::abortSilently();
}

// The general window colours come first, since the bands and head fields override parts of them.
void TFrmBillBase::applyColors()
{
    ApplyWindowColors(this, WindowFamily::Large);
    fillBackground(this, WindowColor);
    fillBackground(Panel16, WindowColor);
    fillBackground(Panel15, WindowColor);
    fillBackground(Panel4, ButtonColumnColor);
    fillBackground(Panel1, TopBandColor);
    fillBackground(Panel5, CaptionColor);
    fillBackground(Panel6, CaptionColor);
    fillBackground(PnlSource, CaptionColor);
    if (ColorPalette[HeadColor].isValid()) {
        for (QLineEdit *edit : Panel1->findChildren<QLineEdit *>()) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, ColorPalette[HeadColor]);
            edit->setPalette(palette);
        }
    }
    for (TKvPanel *button : findChildren<TKvPanel *>())
        button->refreshColors();
}

void TFrmBillBase::Panel9Click()
{
    close();
}

void TFrmBillBase::Panel12Click()
{
    HelpContext(m_kind.helpContext);
}

void TFrmBillBase::Panel13Click()
{
    // The print window is opened by name alone and learns what to print from these shared
    // variables, so they are set first. PrintGrid2 is set to null for one grid so that no pointer
    // from an earlier window remains.
    PrintListType = BillListType;
    PrintGrid = DBGrid1;
    PrintGrid2 = GridCount() > 1 ? GridView(1) : nullptr;
    WindowRegistry::openWindow(QStringLiteral("TFrmPrint"));
}

// False keeps the window open. The question is skipped after a save, in view mode and when the
// quantity total is blank; any answer but the first button means stay.
bool TFrmBillBase::FormClose()
{
    if (!m_savedClose && BillOpenMode != BillModeView && !Edit_SumNum->text().isEmpty()) {
        PlayActionSound(5);
        if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("数据未存盘，是否退出！"),
                QStringLiteral("确定"), QStringLiteral("返回"))
            != 1)
            return false;
        BillSaveResult = 2;
    }
    if (BillLogId != 0)
        EndOperationLog(BillLogId);
    BillLogId = 0;
    // Reached only once leaving is settled, because closing the datasets empties the grids.
    DM->QryGlobal.close();
    for (int grid = 0; grid < GridCount(); ++grid)
        gridLines(grid).close();
    return true;
}

// Approval is asked for once. If FormClose fails or is aborted, approved stays false and the
// window remains open.
void TFrmBillBase::closeEvent(QCloseEvent *event)
{
    if (!m_closeApproved) {
        bool approved = false;
        RunGuarded([&] { approved = FormClose(); });
        if (!approved) {
            event->ignore();
            return;
        }
        m_closeApproved = true;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here and is sent through close(), so it asks the same question.
// QDialog::closeEvent calls reject() in turn; m_closeApproved then leads to the base class,
// without which the two would call each other endlessly.
void TFrmBillBase::reject()
{
    if (m_closeApproved) {
        QDialog::reject();
        return;
    }
    close();
}

bool TFrmBillBase::FormKeyDown(QKeyEvent *event)
{
    if (SwallowsIllegalChar(this, event))
        return true;
    // Alt has to be the only modifier apart from the keypad flag, so Ctrl+Alt combinations pass
    // through.
    if (event->modifiers() != Qt::AltModifier && event->modifiers() != (Qt::AltModifier | Qt::KeypadModifier))
        return false;
    // Minus and plus count only from the keypad; on the main keys they are left alone.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_PageUp || (keypad && key == Qt::Key_Minus)) && Panel7->isEnabled()) {
        Panel7->click();
        return true;
    }
    if ((key == Qt::Key_PageDown || (keypad && key == Qt::Key_Plus)) && Panel7->isEnabled()) {
        Panel10->click();
        return true;
    }
    return false;
}

int ShowBillWindow(TFrmBillBase &window)
{
    return window.exec();
}
