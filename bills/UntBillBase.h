#pragma once

#include <cstddef>
#include <exception>

// The frame every bill window is built on: a head of code and name pairs, a
// line grid bound to the data module's line dataset of the member's bill
// table, a footer with totals, and a column of buttons. The frame drives the
// bill engine in a fixed order and writes the head onto the stored lines;
// each member window gives its kinds, its checks and what its head copies.

#include "bills/BillGridColumns.h"
#include "bills/BillHeaderStore.h"
#include "bills/BillSources.h"
#include "bills/HeaderCodes.h"
#include "bills/LineWholeness.h"
#include "core/BillKinds.h"
#include "core/BillWindow.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TCodeNamePair;
class TKvLookUp;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
namespace db {
class Connection;
}
} // namespace platform

// What the frame knows of one kind of a member.
struct BillKindLayout
{
    QString code;
    QString caption; // title and window caption
    int docSetId = 0; // counter row and prefix
    int helpContext = 0;
    QString logGroup; // "<进货业务>"
};

// The layout of kind among a member's kinds; none for a kind it does not hold.
template <std::size_t N> const BillKindLayout *FindKindLayout(const BillKindLayout (&kinds)[N], const QString &kind)
{
    for (const BillKindLayout &rule : kinds) {
        if (rule.code == kind)
            return &rule;
    }
    return nullptr;
}
inline std::optional<BillKindLayout> KindLayoutCopy(const BillKindLayout *rule)
{
    return rule ? std::optional<BillKindLayout>(*rule) : std::nullopt;
}

// The open modes an opener sets in BillOpenMode.
enum BillOpenModes { BillModeNew = 0, BillModeView = 1, BillModeModify = 2, BillModeFromRegistration = 5 };

class TFrmBillBase : public QDialog, public IBillWindow
{
    Q_OBJECT
public:
    explicit TFrmBillBase(QWidget *parent = nullptr);
    ~TFrmBillBase() override;

    // Public fields besides those of IBillWindow.
    int BillUnitSign = 0; // shop of the shown bill in modes 1 and 2
    int BillSourceNo = 0; // the registration a mode-5 bill copies

    // Head.
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr; // title
    QLabel *Label2 = nullptr; // partner
    TCodeNamePair *UnitPair = nullptr;
    QLineEdit *Edit_Unit = nullptr;
    QLineEdit *Edit_UnitName = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *PnlSource = nullptr; // "来源单据"
    QLabel *PnlSType = nullptr; // kind of the source bill
    QLabel *LblSNo = nullptr;
    QLineEdit *Edit_SourceNo = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLabel *Label3 = nullptr; // department
    TCodeNamePair *DeptPair = nullptr;
    QLineEdit *Edit_Dept = nullptr;
    QLineEdit *Edit_DeptName = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLabel *Label4 = nullptr; // clerk
    TCodeNamePair *ClerkPair = nullptr;
    QLineEdit *Edit_Clerk = nullptr;
    QLineEdit *Edit_ClerkName = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLabel *Label5 = nullptr; // currency
    TCodeNamePair *MoneyTypePair = nullptr;
    QLineEdit *Edit_MoneyType = nullptr;
    QLineEdit *Edit_MoneyTypeName = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QLabel *Label6 = nullptr; // summary
    QLineEdit *Edit_Docket = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QLabel *Label14 = nullptr; // store room
    TCodeNamePair *StoragePair = nullptr;
    QLineEdit *Edit_Storage = nullptr;
    QLineEdit *Edit_StorageName = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QLabel *Label7 = nullptr; // exchange rate
    QLineEdit *Edit_Rate = nullptr;
    QLabel *Label8 = nullptr; // remarks
    QLineEdit *Edit_AddSay = nullptr;
    QLabel *Panel5 = nullptr; // "日  期"
    QLineEdit *Edit_Date = nullptr;
    QLabel *Panel6 = nullptr; // "单  号"
    QLineEdit *Edit_ListNo = nullptr;

    // Lines.
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *F41 = nullptr; // "新增(F4)"
    QAction *F31 = nullptr; // "删除(F3)"

    // Footer.
    QFrame *Panel16 = nullptr;
    QLabel *Label9 = nullptr; // "数量合计："
    QLineEdit *Edit_SumNum = nullptr;
    QLineEdit *Edit_SumMoney = nullptr;
    QLabel *Label15 = nullptr; // account
    TCodeNamePair *InoutPair = nullptr;
    QLineEdit *Edit_InoutCode = nullptr;
    QLineEdit *Edit_InoutName = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QLabel *Label16 = nullptr; // amount paid
    QLineEdit *Edit_MoneySum = nullptr;
    QLabel *Label17 = nullptr; // fee
    QLineEdit *Edit_Poundage = nullptr;
    QFrame *Panel15 = nullptr;
    QLineEdit *Edit_Lister = nullptr;
    QLineEdit *Edit_Checker = nullptr;

    // Buttons.
    QFrame *Panel4 = nullptr;
    TKvPanel *Panel7 = nullptr; // "<<上 页(&-)"
    TKvPanel *Panel10 = nullptr; // ">>下 页(&+)"
    TKvPanel *Panel8 = nullptr; // "新 增(&A)"
    TKvPanel *Pane80 = nullptr; // "保 存(&S)"
    TKvPanel *Panel9 = nullptr; // "退 出(&Q)"
    TKvPanel *Panel13 = nullptr; // "打印预览(&P)"
    TKvPanel *Panel12 = nullptr; // "帮助(&H)"
    QCheckBox *CheckBox_Sign = nullptr;

    // What the engine and the line events read of the window.
    QString storeRoomText() const override;
    QString sourceNoText() const override;
    QString sourceKindCaption() const override;
    void SelectFirstGridColumn() override;
    void DBGrid1ColExit(QObject *sender) override;

    // The shared operations.
    void FormShow();
    bool FormClose(); // false keeps the window open
    bool CheckNull();
    void CheckSign(HeaderAssignments &columns) const;
    void EditGetData();
    void EditNameUpdate();
    void SignEnable();
    void DbgridShow();
    // The totals of the shown bill: of its lines, or of its stored rows for
    // the members whose totals come from there.
    void ShowTotals();
    // The money total of the bill's stored rows ("0" without any).
    virtual void SumUpdate();
    void Pane80Click();
    void Panel8Click();
    void Panel7Click();
    void Panel10Click();
    void Panel9Click();
    void Panel12Click();
    void Panel13Click();
    void F31Click();
    void F41Click();
    void DBGrid1Enter();
    void DBGrid1Exit();
    void DBGrid1EditButtonClick();
    void Edit_UnitExit();
    void Edit_DeptExit();
    void Edit_ClerkExit();
    void Edit_MoneyTypeExit();
    void Edit_StorageExit();
    void Edit_InoutCodeExit();
    // The source bill: its lookup, and its exit, which checks the number,
    // copies the head and, for a number not copied yet, the lines.
    virtual void OpenSourceLookup();
    virtual void Edit_SourceNoExit();
    void SpeedButton2Click() { OpenSourceLookup(); }
    // Toggles the source kind between orders and the kind's alternative.
    void PnlSTypeDblClick();

    // The field of the grid column that is selected, or being left.
    QString SelectedGridField() const;
    // The window's line dataset.
    platform::DataSet &Lines() const;
    // The model of a line grid: DBGrid1's, or the second grid's.
    platform::DataSetModel *GridModel(int grid = 0) const;
    bool IsViewMode() const { return BillOpenMode == BillModeView; }
    // The shown number is the next new bill of the kind at the shop.
    bool IsNewBillSlot();
    // The stored bill whose rows the shown lines stand for (modes 2 and a
    // draft being posted); none for a new bill.
    std::optional<OwnBill> ShownStoredBill() const;

protected:
    // What a member gives.
    virtual BillLines LineKind() const = 0;
    virtual std::optional<BillKindLayout> KindLayout(const QString &kind) const = 0;
    // Hides and re-captions the controls its kind does not use.
    virtual void ApplyKindLayout() { }
    // "A" for the order window, "B" for the others.
    virtual QString GridMark() const { return QStringLiteral("B"); }
    // The columns of a grid the window fixes itself (the money bills); empty
    // for the grids that FormSet lays out by grid format. A fixed grid has
    // no format: Sign carries no format digit and no layout is loaded.
    virtual std::vector<BillGridColumn> FixedGridColumns() const { return {}; }
    bool HasGridFormat() const { return FixedGridColumns().empty(); }
    // The member's own rules over the columns of its grid format.
    virtual void AdjustGridColumns(std::vector<BillGridColumn> &) const { }
    // The grid format that lays out the columns: the shown bill's own.
    virtual QString GridLayoutSign() const { return BillSign; }
    // Whether leaving the partner edit checks the code while a stored bill
    // is only viewed.
    virtual bool ChecksPartnerWhenViewing() const { return false; }
    // The line field that says what a line is about: the ware, or the
    // account or item of a money bill. Leaving it completes the line.
    virtual QString LineKeyField() const { return QStringLiteral("WareCode"); }
    // The quantity summed into the quantity total; empty for money lines.
    virtual QString QuantityField() const { return QStringLiteral("Numb"); }
    // The shown bill's totals are read from its stored rows.
    virtual bool TotalsFromStoredRows() const { return false; }
    // A second line grid (the lower half of a two-part bill): the frame's
    // grid behaviour (entering, column exit, edit button, keys, pop-up menu,
    // colours) serves it as it serves DBGrid1. Called by the constructor.
    struct LineGridWidgets
    {
        QTableView *view;
        QMenu *menu;
        QAction *append; // "新增(F4)"
        QAction *remove; // "删除(F3)"
    };
    LineGridWidgets AddLineGrid(const QString &viewName, const QString &menuName, const QString &appendName,
        const QString &removeName, BillLines lines);
    // The shop of the shown bill: the bill's own when it was opened to be
    // viewed, else the working shop.
    int ShownBillShop() const override;
    int GridCount() const { return int(m_grids.size()); }
    QTableView *GridView(int grid) const;
    // The grid whose lines the line operations act on (Lines()): the grid
    // in use, or the half the engine checks.
    int ActiveGrid() const { return m_activeGrid; }
    class ActiveGridScope
    {
    public:
        ActiveGridScope(const TFrmBillBase &window, int grid);
        ~ActiveGridScope();
        ActiveGridScope(const ActiveGridScope &) = delete;
        ActiveGridScope &operator=(const ActiveGridScope &) = delete;

    private:
        const TFrmBillBase &m_window;
        int m_previous;
    };
    // The ListType of each grid's stored rows, in grid order; a bill is the
    // rows of all of them.
    virtual QStringList StoredKinds() const { return { BillListType }; }
    // The ListType of the active grid's rows.
    QString GridKind() const;
    // "ListType IN (...)" over StoredKinds(), and its values.
    QString KindCondition() const;
    QVariantList KindParams() const;
    // Leaving this grid shows the totals of its lines.
    virtual bool TotalsOfGrid(int grid) const { return grid == 0; }
    // The line column that names the store room the line's goods leave or
    // enter, for the members whose lines name their own; empty when the
    // head's store room serves every line.
    virtual QString LineRoomField() const { return {}; }
    QString LineStoreRoom() const;
    QString LineStoreRoomName() const;
    // Moves the focus to where the line's store room is typed.
    virtual void FocusLineStoreRoom();
    // Reads again the list the lines' names are looked up in (the ware file;
    // the codes of a money bill), so records added meanwhile are named.
    virtual void ReopenNameLists();
    // Entering the grid is refused while the head lacks what the lines need;
    // the member says why and moves the focus. True when refused.
    virtual bool RefuseGridEntry() { return false; }
    // The totals of the lines in the grid.
    void showLineTotals();
    // After the frame made the window editable or read-only: the fields the
    // member never lets the user type in.
    virtual void KeepReadOnlyFields() { }
    // Before the grid's pop-up menu shows.
    virtual void PopupMenu1Popup() { }
    // The member's own picker of a grid column; true when it handled it.
    virtual bool GridEditButton(const QString &field)
    {
        (void)field;
        return false;
    }
    // The kinds whose lines name a batch of the room: its picker on the
    // batch column, and the batch's quantity and date when it is typed.
    virtual bool PicksBatches() const { return false; }
    // A typed batch the room does not hold is emptied (goods leave from it).
    virtual bool KeepsOnlyStockedBatches() const { return false; }
    void CompleteBatchData();
    void SelectLineBatch();
    // The member's own head checks, after date, partner and clerk.
    virtual bool CheckNullKind() { return true; }
    // The partner must be named before the save.
    virtual bool NeedsPartner() const { return true; }
    // The clerk switch asks for a clerk on this kind.
    virtual bool NeedsClerk() const { return true; }
    // Right before the engine posts: what the lines must still take from
    // the head.
    virtual void PrepareLinesForSave() { }
    // Every line takes the rooms the head writes (columns), before anything
    // is posted; a line whose goods now leave another room is recosted.
    void FollowHeadRooms(const HeaderAssignments &columns);
    // The line column of the room the goods of the active grid's lines leave.
    virtual QString OutgoingRoomField() const;
    // The current line now leaves room: it takes that room's cost.
    virtual void RecostMovedLine(const QString &room);
    // Mode 5: the lines of the registration the bill is made from.
    virtual void CopyRegistrationLines();
    // Where the next new bill starts after 新增.
    virtual void FocusFirstHeadField();
    // The highest number is read at the working shop even for a bill of
    // another shop being shown.
    virtual bool MaxNoAtWorkingShop() const { return false; }
    // What the save says of an empty date or clerk.
    virtual QString DateMissingMessage() const { return QStringLiteral("日期不能为空！"); }
    virtual QString ClerkMissingMessage() const { return QStringLiteral("业务员不能为空！"); }
    // Said when a batch is to be picked before the line's room is given.
    virtual QString RoomMissingMessage() const { return QStringLiteral("请您输入仓库编码！"); }
    // The stored column of a head field ("Dept", "Clerk") the often-used
    // filters read; a member whose table names it otherwise maps it.
    virtual QString StoredHeadColumn(const QString &column) const { return column; }
    // Says why the save is refused; false, for the check to return.
    static bool RefuseSave(const QString &message);
    virtual void DocketSubmit() { }
    // The head columns the save writes; saveAndNew is the save of 新增.
    virtual HeaderAssignments HeaderColumns(bool saveAndNew) const;
    // Date, partner, department, clerk, currency, summary, remarks and rate:
    // what every head writes.
    HeaderAssignments CommonHeaderColumns() const;
    // PLSign and the like, added after the draft mark.
    virtual void Piling(HeaderAssignments &) const { }
    // The columns EditGetData reads, and what a member takes from them.
    virtual QString HeaderReadColumns() const;
    virtual void ShowStoredHeader(const platform::db::Row &) { }
    virtual void ClearStoredHeader() { }
    virtual HeaderCodeRule PartnerRule() const { return SupplierCodeRule(); }
    // The grid needs a store room before lines are typed.
    virtual bool NeedsStoreRoom() const { return false; }
    // The lookup of the line's key column (LineKeyField): of goods bills the
    // wares, of the source bill or registration when there is one.
    virtual void OpenWareLookup();
    // Which registration and which stock the ware lookup shows.
    virtual WareLookupOptions WareLookupScope() const { return {}; }
    // The line's ware stays when it may be on the line (a ware not stopped,
    // of the source bill when there is one); else it is emptied and the
    // lookup opens. Returns the ware the line then has.
    QString AcceptLineWare();
    // Completes the current line when its key column is left.
    virtual void CompleteWareLine() { }
    // The source-kind panel of the kinds made from an order or its
    // alternative (an inquiry, a quotation).
    struct SourceToggle
    {
        QString orderKind; // "CGDD", "XSDD"
        QString alternateKind; // "XJD", "BJD"
        QString alternateCaption; // "询价单", "报价单"
        QString primaryCaption = OrderCaption; // the panel's default: "订货单", "计划单"
    };
    virtual std::optional<SourceToggle> SourceKindToggle() const { return std::nullopt; }
    // The shown kind offers the toggle.
    virtual bool ShowsSourceKind() const { return false; }
    std::optional<BillSource> Source() const;
    int SourceNumber() const;
    void SetSourceKind(bool alternate);
    // PLSign: the source kind the panel shows; empty without a toggle.
    QString SourceKindSign() const;
    void showStoredSourceKind(const QString &plSign);
    // The lookup of the shown kind's source bills.
    virtual TKvLookUp *SourceLookup() const { return nullptr; }
    // Source bills are offered of the head's partner only.
    virtual bool SourceByPartner() const { return true; }
    // The source's lines take their cost from the store room: it comes first.
    virtual bool SourceNeedsStoreRoom() const { return false; }
    // The member's lookups of the head; the frame runs them.
    virtual QString PartnerOftenCondition() const;
    virtual bool HasMoneyFields() const { return true; }
    // The lookup of the footer's account.
    virtual TKvLookUp *AccountLookup() const { return KvLookUp12; }

    platform::db::Connection &Db() const;
    // A lookup of a master file, and one of source bills (number, partner,
    // clerk), owned by the window.
    TKvLookUp *NewLookup(const char *name, const char *caption, const char *assign, const char *fields,
        const char *captions, const char *formName);
    TKvLookUp *NewSourceLookup(const char *name, const char *caption, const char *captions);
    // Runs a lookup into a code edit and then the edit's exit.
    void RunCodeLookup(TKvLookUp &lookup, TCodeNamePair *pair, const QString &baseStatement,
        const QString &oftenCondition, const QString &recordDialog, const QVariantList &baseParams = {},
        const QVariantList &oftenParams = {});
    // The often-used filter: values of column already used on bills of the
    // kind at the shop ("And codeColumn in (...)"), with its values.
    QString OftenUsed(const QString &codeColumn, const QString &billColumn) const;
    QVariantList OftenParams() const;
    // The same over the given kinds only (the rows of one half).
    QString OftenUsedOf(const QString &codeColumn, const QString &billColumn, const QStringList &kinds) const;
    QVariantList OftenParamsOf(const QStringList &kinds) const;
    // The unsaved lines of the kind at the shop, typed lines dropped.
    void ReopenUnsavedLines();
    // After a room edit's exit: a new bill whose lines were typed under
    // lastRoom starts them afresh under room, which lastRoom then holds.
    void RoomTyped(const QString &room, QString &lastRoom);
    // The lines of the source bill whose number the edit now shows, copied
    // once per number; the grid is then entered.
    void CopyTypedSourceLines(const BillSource &source);
    void SetButtonEnabled(TKvPanel *button, bool enabled);
    // The source-bill block, hidden in mode 5.
    void SetSourceBlockVisible(bool visible);
    void SetStoreRoomRowVisible(bool visible);
    // The footer's account, its amount and the fee.
    void SetAccountBlockVisible(bool visible);
    // The quantity of ware on the grid's lines other than the current one;
    // of one parcel when parcel is not 0.
    double otherLinesQuantity(const QString &wareCode, int parcel) const;
    // The lines' goods leave the store room: they take their cost when the
    // ware is chosen (the active grid's lines, of a bill of two halves).
    virtual bool LinesLeaveStock() const { return false; }
    // The line's key code may stand on a line of this bill.
    virtual bool LineKeyKnown(const QString &code) const;
    // What every line of the active grid must hold before the save.
    LineWholeRule LineRule() const;
    // The title the grid shows for field, else fallback.
    QString GridTitleOf(const QString &field, const QString &fallback) const;
    // Every line of every grid is whole, or the save is refused naming the
    // first line that is not and what it lacks.
    bool CheckLinesWhole();
    // Refuses the current line: sound, message, quantity 0, silent abort.
    [[noreturn]] void refuseLine(const QString &message, const QString &button);
    // The current line when its quantity is checked now (its quantity column
    // left, or the save checking every line) and it names a ware.
    struct CheckedLine
    {
        QString ware;
        double quantity = 0;
    };
    std::optional<CheckedLine> LineToCheck() const;
    // Refuses the line when it and the grid's other lines of its ware take
    // more than the source bill of the kind still allows.
    void CheckSourceBalance(const CheckedLine &line, int sourceNo);
    // Refuses the line when it and the grid's other lines of its ware (of its
    // parcel, for parcel-priced wares) take more than the room or the parcel
    // holds, as far as the ware's cost method limits it.
    void CheckStockBalance(const CheckedLine &line, const QString &room);
    const BillKindLayout &Kind() const { return m_kind; }

    int BillMaxNo = 0;
    int BillLogId = 0;
    QString LastStorageCode;
    QString LastSourceNo;
    QString SourceStorageCode;

    TKvLookUp *KvLookUp1 = nullptr; // department
    TKvLookUp *KvLookUp2 = nullptr; // partner
    TKvLookUp *KvLookUp3 = nullptr; // currency
    TKvLookUp *KvLookUp4 = nullptr; // clerk
    TKvLookUp *KvLookUp5 = nullptr; // summary
    TKvLookUp *KvLookUp6 = nullptr; // ware
    TKvLookUp *KvLookUp7 = nullptr; // store room
    TKvLookUp *KvLookUp12 = nullptr; // account

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildHead(QVBoxLayout *column);
    void buildFooter(QVBoxLayout *column);
    void buildButtons();
    void buildLookups();
    LineGridWidgets newLineGrid(
        const QString &viewName, const QString &menuName, const QString &appendName, const QString &removeName);
    void connectHandlers();
    void applyColors();
    bool FormKeyDown(QKeyEvent *event);
    bool DBGrid1KeyDown(QKeyEvent *event);
    void gridCurrentChanged(int grid, int previousRow, int previousColumn, int row, int column);
    // The column exit of a cell of the current line that is left; false when
    // it refused (its message shown).
    bool leaveGridCell(const QString &field);
    // The same for the cell the grid stands on, what its editor holds first.
    bool leaveCurrentCell();
    bool checkGridLinesWhole();
    void focusChanged(QWidget *old, QWidget *now);
    void showGridMenu(int grid, const QPoint &position);
    void connectGrid(int grid);
    void showGridColumns();
    void readMaxNo();
    void showNumber();
    void resetForNewBill();
    bool refuseSourceWithoutStoreRoom();
    void copySourceHead(const BillSource &source, const std::optional<platform::db::Row> &head);
    void loadGridFormat();
    void showStoredBill();
    void pageTo(int number);
    // The save of both buttons; true when the bill was stored or had no line.
    enum class SaveOutcome { Stored, NoLines, Refused };
    SaveOutcome saveBill(bool saveAndNew);
    void moveToNextNewBill();
    void reopenLookupTable();
    void lookupSummary();
    void lookupDept();
    void lookupClerk();
    void lookupMoney();
    void lookupStorage();
    void lookupPartner();
    void lookupAccount();
    void openCalculator(QLineEdit *edit);
    void editDate();
    // Closes a window whose show handler failed and reports the error (none
    // for a refusal that has shown its message).
    void abandonHalfBuilt(std::exception_ptr error);
    bool batchColumnLeft() const;
    bool batchButtonClicked(const QString &field);

    struct GridSlot
    {
        QTableView *view = nullptr;
        QMenu *menu = nullptr;
        QAction *append = nullptr;
        QAction *remove = nullptr;
        std::optional<BillLines> lines; // none: the member's LineKind()
        platform::DataSetModel *model = nullptr;
        platform::DataSetModel *tally = nullptr; // reads every line, the one typed included
        bool inside = false;
    };
    const GridSlot &activeSlot() const { return m_grids.at(std::size_t(m_activeGrid)); }
    GridSlot &activeSlot() { return m_grids.at(std::size_t(m_activeGrid)); }
    platform::DataSet &gridLines(int grid) const;

    BillKindLayout m_kind;
    std::vector<GridSlot> m_grids;
    mutable int m_activeGrid = 0;
    QString m_exitingField; // the column being left while its exit runs
    bool m_shown = false;
    bool m_closeApproved = false;
    bool m_savedClose = false;
    bool m_pagedView = false; // a stored bill reached by paging
    int m_openedInMode = 0;
};

// Shows a bill window modally as its openers do.
int ShowBillWindow(TFrmBillBase &window);
