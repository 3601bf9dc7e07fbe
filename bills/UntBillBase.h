#pragma once

#include <exception>

// The frame every bill window is built on: a head of code and name pairs, a
// line grid bound to the data module's line dataset of the member's bill
// table, a footer with totals, and a column of buttons. The frame drives the
// bill engine in a fixed order and writes the head onto the stored lines;
// each member window gives its kinds, its checks and what its head copies.

#include "bills/BillGridColumns.h"
#include "bills/BillHeaderStore.h"
#include "bills/HeaderCodes.h"
#include "core/BillKinds.h"
#include "core/BillWindow.h"

#include <QDialog>
#include <QString>

#include <optional>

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
    void ShowTotals();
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

    // The field of the grid column that is selected, or being left.
    QString SelectedGridField() const;
    // The window's line dataset.
    platform::DataSet &Lines() const;
    platform::DataSetModel *GridModel() const { return m_gridModel; }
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
    // The member's own head checks, after date, partner and clerk.
    virtual bool CheckNullKind() { return true; }
    // Says why the save is refused; false, for the check to return.
    static bool RefuseSave(const QString &message);
    virtual void DocketSubmit() { }
    // The head columns the save writes; saveAndNew is the save of 新增.
    virtual HeaderAssignments HeaderColumns(bool saveAndNew) const;
    // PLSign and the like, added after the draft mark.
    virtual void Piling(HeaderAssignments &) const { }
    // The columns EditGetData reads, and what a member takes from them.
    virtual QString HeaderReadColumns() const;
    virtual void ShowStoredHeader(const platform::db::Row &) { }
    virtual void ClearStoredHeader() { }
    virtual HeaderCodeRule PartnerRule() const { return SupplierCodeRule(); }
    // The grid needs a store room before lines are typed.
    virtual bool NeedsStoreRoom() const { return false; }
    virtual void OpenWareLookup() { }
    // Completes the current line from its ware when the ware column is left.
    virtual void CompleteWareLine() { }
    virtual void OpenSourceLookup() { }
    virtual void Edit_SourceNoExit() { }
    // The member's lookups of the head; the frame runs them.
    virtual QString PartnerOftenCondition() const;
    virtual bool HasMoneyFields() const { return true; }
    // The lookup of the footer's account.
    virtual TKvLookUp *AccountLookup() const { return KvLookUp12; }

    platform::db::Connection &Db() const;
    // Runs a lookup into a code edit and then the edit's exit.
    void RunCodeLookup(TKvLookUp &lookup, TCodeNamePair *pair, const QString &baseStatement,
        const QString &oftenCondition, const QString &recordDialog, const QVariantList &baseParams = {},
        const QVariantList &oftenParams = {});
    // The often-used filter: values of column already used on bills of the
    // kind at the shop ("And codeColumn in (...)"), with its values.
    QString OftenUsed(const QString &codeColumn, const QString &billColumn) const;
    QVariantList OftenParams() const;
    // The unsaved lines of the kind at the shop, typed lines dropped.
    void ReopenUnsavedLines();
    void SetButtonEnabled(TKvPanel *button, bool enabled);
    // The source-bill block, hidden in mode 5.
    void SetSourceBlockVisible(bool visible);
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
    void connectHandlers();
    void applyColors();
    bool FormKeyDown(QKeyEvent *event);
    bool DBGrid1KeyDown(QKeyEvent *event);
    void gridCurrentChanged(int previousRow, int previousColumn, int row, int column);
    void focusChanged(QWidget *old, QWidget *now);
    void showGridMenu(const QPoint &position);
    void readMaxNo();
    void showNumber();
    void resetForNewBill();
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
    // Closes a window whose show handler failed and reports the error.
    void abandonHalfBuilt(std::exception_ptr error);

    BillKindLayout m_kind;
    platform::DataSetModel *m_gridModel = nullptr;
    QString m_exitingField; // the column being left while its exit runs
    bool m_shown = false;
    bool m_closeApproved = false;
    bool m_savedClose = false;
    bool m_insideGrid = false;
    bool m_pagedView = false; // a stored bill reached by paging
    int m_openedInMode = 0;
};

// Shows a bill window modally as its openers do.
int ShowBillWindow(TFrmBillBase &window);
