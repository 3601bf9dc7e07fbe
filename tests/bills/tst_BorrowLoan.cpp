/*
 * Drives TFrmBorrowLoan, the window behind several kinds of stock moves, by typing into it as a
 * user would. It then checks what reached the BorrowLoan rows, the stock ledger and the number
 * counter, and which messages were shown. The kind code given on opening decides which fields are
 * visible, which rooms are stored and whether stock moves at all. Most tests receive goods first,
 * because later quantities are counted from that stock. Rows that stand for other bills are
 * inserted by SQL, past the window. The last tests leave the window aside and check the lookup
 * queries and the room rules directly.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/StockMoveRules.h"
#include "bills/UntBorrowLoan.h"
#include "core/KvPanel.h"

#include <QLabel>

using namespace billwindows;

namespace {

// Given to docSetMaxNo to read the last number taken by TJDBD bills. It reaches 1 when the first
// draft is stored and must still be 1 after that draft is posted.
constexpr int SamePriceTransferCounter = 11;

class BorrowLoanTest : public BillWindowTest
{
protected:
    // The defaults open a new bill. A stored one needs BillModeModify and its number, and
    // postDraft set to 1 when saving is to post a draft.
    std::unique_ptr<TFrmBorrowLoan> openMove(
        const char *kind, int mode = BillModeNew, int number = 0, int postDraft = 0)
    {
        return openBill<TFrmBorrowLoan>(QString::fromLatin1(kind), mode, number, postDraft);
    }

    // A successful Pane80 save closes the window and a refusal leaves it open, so visibility is
    // the test of success and the shown messages explain a failure. ASSERT_FALSE needs a void
    // function and leaves only this helper: the calling test runs on after a failure.
    void save(TFrmBillBase &window)
    {
        window.Pane80->click();
        ASSERT_FALSE(window.isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }

    // Posting is a save of the draft reopened with the last argument 1. The bill keeps its number,
    // and its Sign goes from 'D' to empty.
    void postDraft(const char *kind, int number)
    {
        auto window = openMove(kind, BillModeModify, number, 1);
        save(*window);
    }

    // Values come back as text, so a numeric column is compared with a string, such as "0" for a
    // SourceNo that was not given.
    QString moveColumn(const char *kind, int number, const char *column)
    {
        return columnIn("BorrowLoan", kind, number, column);
    }

    // Writes a one-line, non-draft bill straight into the table, so none of the window's checks or
    // ledger posting runs. The table name goes in through arg because an SQL placeholder cannot
    // stand for an identifier; the table named must have all of these columns.
    void insertRow(const char *table, const char *kind, int number, int sourceNo, const char *ware, double quantity)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz, Sign, "
                                 "Unit, Clerk, ListDocPre) VALUES (?, ?, ?, ?, ?, 0, 1, '', 'S01', 'zhang', '')")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, sourceNo, QString::fromLatin1(ware), quantity });
    }

    // A give-back or come-back as the user types it, against its source.
    std::unique_ptr<TFrmBorrowLoan> againstSource(const char *kind, int sourceNo)
    {
        auto window = openMove(kind);
        window->Edit_SourceNo->setText(QString::number(sourceNo));
        // QLineEdit::setText does not signal the end of editing, so the handler that looks up the
        // source and copies its head and lines is called by hand.
        window->Edit_SourceNoExit();
        return window;
    }
};

} // namespace

// Room 01 starts with 20 of A01 at cost 10, worth 200. The draft leaves that as it is; posting
// moves 5, so room 01 keeps 15 worth 150, room 02 gets 5 worth 50, and the total is still 200.
TEST_P(BorrowLoanTest, ATransferDraftPostsOutOfOneRoomIntoTheOtherAtCost)
{
    receiveGoods();
    {
        auto window = openMove("TJDBD");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("同价调拨单"));
        EXPECT_EQ(window->Label14->text(), QStringLiteral("调出仓库："));
        EXPECT_FALSE(window->Edit_Unit->isVisible());
        EXPECT_FALSE(window->Edit_SourceNo->isVisible());
        EXPECT_TRUE(window->Edit_SumMoney->isVisible());
        typeCode(window->StoragePair, QStringLiteral("01"));
        // The issuing room must already be typed here, since the refusal comes from the two codes
        // being equal.
        typeCode(window->CameStoragePair, QStringLiteral("01"));
        EXPECT_EQ(window->Edit_CameStorage->text(), QString()) << "no room moves goods into itself";
        typeCode(window->CameStoragePair, QStringLiteral("02"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeMoveLine(*window, "A01", 5);
        const DataSet &lines = window->Lines();
        EXPECT_EQ(lines.fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        EXPECT_EQ(lines.fieldByName(QStringLiteral("Price")).asCurrency(), platform::Currency::fromInt(10));
        const int price = columnOf(*window, "Price");
        EXPECT_FALSE(window->GridModel()->flags(window->GridModel()->index(0, price)) & Qt::ItemIsEditable)
            << "a same-price transfer moves the cost price";
        // With the box checked the save stores a draft, seen below as Sign 'D' and an unchanged
        // ledger.
        window->CheckBox_Sign->setChecked(true);
        save(*window);
    }
    EXPECT_EQ(docSetMaxNo(SamePriceTransferCounter), 1);
    EXPECT_EQ(moveColumn("TJDBD", 1, "Sign"), QStringLiteral("D"));
    EXPECT_EQ(moveColumn("TJDBD", 1, "Docket"), QStringLiteral("张三同价调拨货品阿莫西林胶囊等"));
    EXPECT_EQ(ledgerQuantity("A01", "01"), 20) << "a draft moves no stock";
    postDraft("TJDBD", 1);
    // The number was taken when the draft was stored, and posting must not take a second one.
    EXPECT_EQ(docSetMaxNo(SamePriceTransferCounter), 1);
    EXPECT_EQ(moveColumn("TJDBD", 1, "Sign"), QString());
    EXPECT_EQ(moveColumn("TJDBD", 1, "OutStorageCode"), QStringLiteral("01"));
    EXPECT_EQ(moveColumn("TJDBD", 1, "ComeStorageCode"), QStringLiteral("02"));
    EXPECT_EQ(ledgerQuantity("A01", "01"), 15);
    EXPECT_EQ(ledgerCost("A01", "01"), platform::Currency::fromInt(150));
    EXPECT_EQ(ledgerQuantity("A01", "02"), 5);
    EXPECT_EQ(ledgerCost("A01", "02"), platform::Currency::fromInt(50)) << "the value moves unchanged";
}

// The working shop's counter is stocked by a same-price transfer and no
// other way: it may be the room such a transfer's goods enter, never the
// room they leave, nor another shop's counter, nor a requisition transfer's.
TEST_P(BorrowLoanTest, ATransferStocksTheWorkingShopsCounterRoom)
{
    // Makes 1_Shop the store room of enterprise 1, which gives the cases a counter belonging to a
    // shop other than the working one.
    db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '1_Shop')"));
    receiveGoods();
    // incoming picks the field that is typed into, and kept is the text left there afterwards; an
    // empty kept means the code was refused and cleared. Only the first case is accepted.
    const struct
    {
        const char *kind;
        bool incoming;
        const char *typed;
        const char *kept;
    } cases[] = {
        { "TJDBD", true, "0_Shop", "0_Shop" },
        { "TJDBD", true, "1_Shop", "" },
        { "TJDBD", false, "0_Shop", "" },
        { "YJDBD", true, "0_Shop", "" },
    };
    for (const auto &c : cases) {
        auto window = openMove(c.kind);
        typeCode(c.incoming ? window->CameStoragePair : window->StoragePair, QString::fromLatin1(c.typed));
        EXPECT_EQ((c.incoming ? window->Edit_CameStorage : window->Edit_Storage)->text(), QString::fromLatin1(c.kept))
            << c.kind << (c.incoming ? " into " : " out of ") << c.typed;
    }
    auto window = openMove("TJDBD");
    typeCode(window->StoragePair, QStringLiteral("01"));
    typeCode(window->CameStoragePair, QStringLiteral("0_Shop"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    typeMoveLine(*window, "A01", 5);
    save(*window);
    EXPECT_EQ(ledgerQuantity("A01", "0_Shop"), 5);
    EXPECT_EQ(ledgerCost("A01", "0_Shop"), platform::Currency::fromInt(50));
}

// The blocks share one stock and run in order, so a changed quantity in one shifts what the next
// can take out. After each save the columns show which rooms that kind fills from the head.
TEST_P(BorrowLoanTest, EachKindStoresTheRoomsItNames)
{
    receiveGoods();
    SysOption[9] = true;
    {
        auto window = openMove("BSD");
        EXPECT_FALSE(window->Edit_Unit->isVisible());
        EXPECT_FALSE(window->Edit_SourceNo->isVisible());
        EXPECT_FALSE(window->Edit_SumMoney->isVisible());
        // columnOf gives -1 for a column the grid does not have.
        EXPECT_EQ(columnOf(*window, "Price"), -1) << "a loss shows no values";
        typeCode(window->StoragePair, QStringLiteral("1_Shop"));
        EXPECT_EQ(window->Edit_Storage->text(), QString()) << "a shop's counter is no loss room";
        typeCode(window->StoragePair, QStringLiteral("01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeMoveLine(*window, "A01", 2);
        save(*window);
    }
    EXPECT_EQ(moveColumn("BSD", 1, "Unit"), QString());
    EXPECT_EQ(moveColumn("BSD", 1, "SourceNo"), QStringLiteral("0"));
    EXPECT_EQ(moveColumn("BSD", 1, "OutStorageCode"), QStringLiteral("01"));
    EXPECT_EQ(moveColumn("BSD", 1, "ComeStorageCode"), QString());
    EXPECT_EQ(ledgerQuantity("A01", "01"), 18);
    {
        auto window = openMove("SPTJD");
        typeCode(window->StoragePair, QStringLiteral("01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        // This is all the loss above left in room 01: 20 - 2 = 18.
        typeMoveLine(*window, "A01", 18);
        save(*window);
    }
    EXPECT_EQ(moveColumn("SPTJD", 1, "OutStorageCode"), QStringLiteral("01"));
    // The single room typed in the head is stored on both sides for this kind.
    EXPECT_EQ(moveColumn("SPTJD", 1, "ComeStorageCode"), QStringLiteral("01"));
    {
        auto window = openMove("QHDJD");
        EXPECT_FALSE(window->Edit_Storage->isVisible());
        EXPECT_FALSE(window->Edit_CameStorage->isVisible());
        EXPECT_EQ(columnOf(*window, "BatchNumb"), -1);
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        // The ledger has no A02 in room 01, yet 30 can be saved, because a registration is not
        // bound by stock.
        typeMoveLine(*window, "A02", 30);
        save(*window);
    }
    EXPECT_EQ(moveColumn("QHDJD", 1, "Docket"), QStringLiteral("张三登记缺货"));
    EXPECT_EQ(moveColumn("QHDJD", 1, "Sign"), QString());
    EXPECT_EQ(ledgerQuantity("A02", "01"), 0) << "a registration moves no stock";
    {
        auto window = openMove("JZD");
        EXPECT_FALSE(window->Edit_Clerk->isVisible()) << "a donation needs no clerk";
        typeCode(window->UnitPair, QStringLiteral("C01"));
        typeCode(window->StoragePair, QStringLiteral("01"));
        typeMoveLine(*window, "A01", 1);
        save(*window);
    }
    // With no clerk on the bill, the generated text starts at the action instead of a name such as
    // 张三.
    EXPECT_EQ(moveColumn("JZD", 1, "Docket"), QStringLiteral("捐赠货品阿莫西林胶囊等"));
}

TEST_P(BorrowLoanTest, SaveAndNextStoresTheHeadAndStartsAtTheRoom)
{
    receiveGoods();
    auto window = openMove("ZYD");
    typeCode(window->StoragePair, QStringLiteral("01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    typeMoveLine(*window, "A01", 2);
    // Panel8 saves and keeps the window open for the next bill, where Pane80 would close it. The
    // number shown then ends in 2.
    window->Panel8->click();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(moveColumn("ZYD", 1, "OutStorageCode"), QStringLiteral("01"));
    EXPECT_EQ(moveColumn("ZYD", 1, "Docket"), QStringLiteral("张三自用货品阿莫西林胶囊等"));
    EXPECT_EQ(ledgerQuantity("A01", "01"), 18);
    EXPECT_EQ(window->Edit_ListNo->text().right(1), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), window->Edit_Storage) << "a bill without a partner starts at its room";
}

// Each case leaves out one thing its kind requires: the partner for JRD, the incoming room for
// TJDBD, the requesting room for YHD. No lines are typed either, yet the message shown is about
// the head.
TEST_P(BorrowLoanTest, HeadChecksRefuseAndKeepWhatWasTyped)
{
    struct Case
    {
        const char *kind;
        const char *room;
        const char *expected;
    };
    const Case cases[] = {
        { "JRD", "01", "单位不能为空！" },
        { "TJDBD", "01", "仓库不能为空！" },
        { "YHD", "", "要货仓库不能为空！" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        auto window = openMove(c.kind);
        typeCode(window->StoragePair, QString::fromLatin1(c.room));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        // The answer is queued before the click because the refusal message comes up during it.
        answer(1);
        window->Pane80->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shownMessages().last(), QString::fromUtf8(c.expected));
        EXPECT_EQ(window->Edit_Clerk->text(), QStringLiteral("zhang"));
    }
}

// The batch picker of a transfer names the room it needs.
class BatchPickingMove : public TFrmBorrowLoan
{
public:
    using TFrmBillBase::SelectLineBatch;
};

// StoragePair is left untyped, so the picker has no room to take batches from and must ask for it.
// BatchPickingMove makes SelectLineBatch public so that the test can call it directly.
TEST_P(BorrowLoanTest, ABatchPickedBeforeTheIssuingRoomAsksForThatRoom)
{
    auto window = openBill<BatchPickingMove>(QStringLiteral("TJDBD"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    window->F41Click();
    typeCell(*window, window->Lines().recNo(), "WareCode", QStringLiteral("A01"));
    answer(1);
    window->SelectLineBatch();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("请您输入调出仓库编码！"));
}

// What may still be returned is the source's quantity less everything already settled against it.
// For the borrowing that is 10 - 4 = 6, so 7 is refused and 6 is saved. For the loan it is 10 - 3
// sold - 2 returned = 5, so 6 is refused.
TEST_P(BorrowLoanTest, GiveBacksAndComeBacksAreBoundByWhatTheirSourceStillHolds)
{
    receiveGoods();
    {
        auto window = openMove("JRD");
        EXPECT_EQ(window->Label2->text(), QStringLiteral("借出单位："));
        typeCode(window->UnitPair, QStringLiteral("S01"));
        typeCode(window->StoragePair, QStringLiteral("02"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeMoveLine(*window, "A01", 10);
        save(*window);
    }
    EXPECT_EQ(ledgerQuantity("A01", "02"), 10);
    // Settles 4 of borrowing 1 without touching the ledger. Room 02 therefore still holds 10, and
    // giving back 6 leaves 4.
    insertRow("StockFade", "JRZJHD", 1, 1, "A01", 4);
    {
        auto window = againstSource("JRHCD", 1);
        EXPECT_EQ(window->Edit_Unit->text(), QStringLiteral("S01"));
        EXPECT_EQ(window->Edit_Storage->text(), QStringLiteral("02"))
            << "the goods go back out of the room they came into";
        ASSERT_EQ(window->Lines().recordCount(), 1);
        EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 10) << "the whole quantity is copied";
        answer(1);
        setQuantity(*window, 0, 7);
        EXPECT_EQ(shownMessages().last(), QStringLiteral("可还出数量：6"));
        setQuantity(*window, 0, 6);
        save(*window);
    }
    EXPECT_EQ(moveColumn("JRHCD", 1, "SourceNo"), QStringLiteral("1"));
    EXPECT_EQ(ledgerQuantity("A01", "02"), 4);
    {
        // No borrowing has number 9, so the source number is cleared and nothing is copied into
        // the head.
        auto window = againstSource("JRHCD", 9);
        EXPECT_EQ(window->Edit_SourceNo->text(), QString()) << "no such borrowing";
        EXPECT_EQ(window->Edit_Unit->text(), QString());
        EXPECT_EQ(window->Edit_Storage->text(), QString());
    }

    {
        auto window = openMove("JCD");
        typeCode(window->UnitPair, QStringLiteral("C01"));
        typeCode(window->StoragePair, QStringLiteral("01"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeMoveLine(*window, "A01", 10);
        save(*window);
    }
    // The loan is settled from two tables, a sale in SellFade and an earlier return in BorrowLoan,
    // and both must count against it.
    insertRow("SellFade", "JCZXSD", 1, 1, "A01", 3);
    insertRow("BorrowLoan", "JCHRD", 7, 1, "A01", 2);
    auto window = againstSource("JCHRD", 1);
    EXPECT_EQ(window->Edit_Storage->text(), QStringLiteral("01")) << "lent goods come back into the room they left";
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10))
        << "at the cost they left with";
    answer(1);
    setQuantity(*window, 0, 6);
    EXPECT_EQ(shownMessages().last(), QStringLiteral("可还入数量：5"));
}

// With 3 in stock a line of 5 is refused and its quantity falls back to 0. Once the first line
// holds 2, a second line of 2 is refused with 3 - 2 = 1 left.
TEST_P(BorrowLoanTest, OutgoingLinesTogetherAreBoundByTheRoomsStock)
{
    receiveGoods("A01", 3);
    const QString refusal = QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：");
    SysOption[6] = false;
    auto window = openMove("BSD");
    typeCode(window->StoragePair, QStringLiteral("01"));
    typeCode(window->ClerkPair, QStringLiteral("zhang"));
    answer(1);
    typeMoveLine(*window, "A01", 5);
    EXPECT_EQ(shownMessages().last(), refusal + QStringLiteral("3"));
    EXPECT_EQ(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat(), 0);
    setQuantity(*window, 0, 2);
    answer(1);
    typeMoveLine(*window, "A01", 2);
    EXPECT_EQ(shownMessages().last(), refusal + QStringLiteral("1")) << "the bill's other line counts";
    // The option is read while the window is open, so switching it here lets the same bill go
    // below zero: 2 + 5 = 7 out of 3 leaves -4.
    SysOption[6] = true;
    setQuantity(*window, 1, 5);
    save(*window);
    EXPECT_EQ(ledgerQuantity("A01", "01"), -4);
}

// The stored draft line already names room 02, but the added line can get it only from the head.
// Saving posts both lines, so the ledger shows the draft's 4 of A02 as well as the new 2 of A01.
TEST_P(BorrowLoanTest, ALineAddedToADistributionDraftEntersTheHeadsIncomingRoom)
{
    db().exec(
        QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, SourceNo, WareCode, Numb, Price, PaymentAndTax, "
                       "UnitSign, Lsbz, Sign, ComeStorageCode, OutStorageCode, Clerk, HappenDate, ListDocPre) "
                       "VALUES ('PHDRD', 1, 0, 'A02', 4, 5, 20, 0, 1, 'D', '02', '01', 'zhang', '2024-05-06', '')"));
    auto window = openMove("PHDRD", BillModeModify, 1, 1);
    EXPECT_EQ(window->Edit_CameStorage->text(), QStringLiteral("02"));
    EXPECT_FALSE(window->Edit_Storage->isVisible());
    typeMoveLine(*window, "A01", 2);
    save(*window);
    // COALESCE makes a NULL room count as wrong; a bare comparison with NULL is never true and
    // would skip that row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType = 'PHDRD' "
                                         "AND COALESCE(ComeStorageCode, '') <> '02'"))
                  .toInt(),
        0);
    EXPECT_EQ(ledgerQuantity("A01", "02"), 2);
    EXPECT_EQ(ledgerQuantity("A02", "02"), 4);
    EXPECT_EQ(ledgerQuantity("A01", ""), 0) << "nothing posts into no room";
}

// Room 1_Shop is registered as a shop's store room, so its 5 are left out and the lookup shows 3 +
// 4 = 7.
TEST_P(BorrowLoanTest, ARegistrationsWareLookupShowsTheStockOutsideTheShops)
{
    db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '1_Shop')"));
    db().exec(
        QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                       "VALUES ('A01', '01', 3, 10, 30), ('A01', '02', 4, 10, 40), ('A01', '1_Shop', 5, 10, 50)"));
    WareLookupOptions options;
    options.stockOutsideShops = true;
    const LookupQuery query = BillWareLookup(QString(), 0, std::nullopt, std::nullopt, 0, options);
    // The condition is appended to the statement's text, so the statement must end inside its
    // WHERE clause; a trailing ORDER BY would break this query.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Numb FROM (") + query.statement
                          + QStringLiteral(" AND WareCode = 'A01') AS L"),
                      query.params)
                  .toDouble(),
        7);
}

// Requisition 3 is stored and 4 is a draft, so only 3 is offered. Its room and clerk codes come
// back as names, after the bill number.
TEST_P(BorrowLoanTest, ADistributionIntakeOffersRequisitionsByTheirRoom)
{
    db().exec(
        QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, WareCode, Numb, UnitSign, Lsbz, Sign, "
                       "ComeStorageCode, Clerk, ListDocPre) VALUES ('YHD', 3, 'A01', 2, 0, 1, '', '02', 'zhang', ''), "
                       "('YHD', 4, 'A01', 2, 0, 1, 'D', '02', 'zhang', '')"));
    const auto source = BillSourceOf(QStringLiteral("PHDRD"), QString());
    ASSERT_TRUE(source);
    const LookupQuery query = SourceBillLookup(*source, 0, QString());
    const auto rows = db().select(query.statement, query.params);
    ASSERT_EQ(rows.size(), 1u) << "a draft is offered to no one";
    EXPECT_EQ(rows.front().value(0).toInt(), 3);
    EXPECT_EQ(rows.front().value(1).toString(), QStringLiteral("二号库"));
    EXPECT_EQ(rows.front().value(2).toString(), QStringLiteral("张三"));
}

// "S" stands for the head's own room and "C" for its incoming room. A borrowing brings goods into
// its own room, so JRD puts S on the come side, while a loss takes them out of it.
TEST(StockMoveRulesTest, TheHeadsRoomsFeedTheKindsColumns)
{
    struct Case
    {
        const char *kind;
        const char *come;
        const char *out;
    };
    const Case cases[] = {
        { "JRD", "S", "" },
        { "BSD", "", "S" },
        { "SPTJD", "S", "S" },
        { "TJDBD", "C", "S" },
        { "YHD", "C", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const auto rooms = StoredRoomsOfKind(QString::fromLatin1(c.kind), { QStringLiteral("S"), QStringLiteral("C") });
        ASSERT_TRUE(rooms);
        EXPECT_EQ(rooms->comeStorageCode, QString::fromLatin1(c.come));
        EXPECT_EQ(rooms->outStorageCode, QString::fromLatin1(c.out));
    }
    // A kind that moves no stock yields no rooms at all, which callers must tell apart from a pair
    // of empty codes.
    EXPECT_FALSE(StoredRoomsOfKind(QStringLiteral("QHDJD"), {}));
}

// Runs the TEST_P cases above once per backend; the plain StockMoveRulesTest is not part of it.
INSTANTIATE_ON_BOTH_BACKENDS(BorrowLoanTest);
