/*
 * Drives the TFrmBillDispose window through its public widgets and checks the lists it shows, the
 * bills it starts and the print request it hands on. A test inserts BorrowLoan rows, opens the
 * window in one of two modes and triggers a menu command, while the RunBillWindow hook receives
 * the follow-up bill and plays the user inside it. Mode, current shop, criteria and print request
 * travel through globals, and dialogs are found through WindowRegistry or answered by a modal
 * runner, so these must be set before the click that uses them. A separate plain test covers the
 * sort clause helper.
 */
#include "tests/bills/tst_BillWindowFixture.h"

#include "bills/RegistrationList.h"
#include "bills/UntBillDispose.h"
#include "bills/UntBorrowLoan.h"
#include "core/AccountSetPeriods.h"
#include "core/BillCriteria.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"
#include "queries/UntBlurQue.h"
#include "tests/fixtures/ModalPlayer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

using namespace billwindows;

namespace {

// Must equal the EnterpriseID written as a literal 1 in SetUp's SQL, because tests store it in
// BorrowLoan.UnitSign and compare it with SelectedBranch().
constexpr int Branch = 1;

// Adds one branch with its rooms and a clerk to the bill fixture, and clears the process-wide
// hooks after each test so that one test's dialogs cannot answer for the next.
class BillDisposeTest : public BillWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below already write through db().
        BillWindowTest::SetUp();
        // The tests expect a default range of 2024-05-01 to 2024-05-31, so rows dated 2024-05-03
        // by borrowLoanRow fall inside it.
        CreateYearPeriods(db(), QStringLiteral("2024"));
        db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, JoinFlag, FullName, EasyName, "
                                 "DeleteFlag) VALUES (1, 0, 0, '一分店', '一分店', 0)"));
        db().exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                                 "VALUES ('11', '一分店库房', 1)"));
        // The branch gets two rooms, of which only 11 was added to StoreRoomFile above; the
        // transfer test relies on the lookup offering 11 and leaving out 1_Shop.
        db().exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (1, '11'), "
                                 "(1, '1_Shop')"));
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID) "
                                 "VALUES ('wang', '王五', 'D01', 1)"));
    }

    void TearDown() override
    {
        // Fails a test whose scripted dialog action was still waiting at the end, since the
        // expectations inside such an action would otherwise be skipped in silence.
        EXPECT_EQ(testing_support::takeUnusedModalActions(), 0) << "the criteria dialog never opened";
        // The runner set by answerLookUps captures this fixture, so it has to go before the
        // fixture is destroyed.
        SetKvModalRunner({});
        // The registry outlives a test, and the first test expects the criteria button to be
        // disabled because nothing is registered under this name.
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmBlurQue"));
        BillWindowTest::TearDown();
    }

    // Passes the mode through the global FormMode, which is why it is assigned before the window
    // is constructed and shown. The caller owns the window and can keep it open while a follow-up
    // bill runs.
    std::unique_ptr<TFrmBillDispose> openDispose(int mode)
    {
        FormMode = mode;
        auto window = std::make_unique<TFrmBillDispose>();
        window->show();
        return window;
    }

    // Writes one BorrowLoan line per call, so calls with the same kind and number build one
    // document of several wares. The shop goes to UnitSign and the room to ComeStorageCode; clerk,
    // summary and date are fixed, and tests that need other values update the rows afterwards.
    void borrowLoanRow(const char *kind, int number, int shop, const char *ware, double quantity, const char *room,
        const char *sign = "")
    {
        // The bound values follow the column list and not the parameter list: shop comes after
        // quantity, and sign comes before room.
        db().exec(QStringLiteral("INSERT INTO BorrowLoan (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz, "
                                 "Sign, ComeStorageCode, OutStorageCode, Clerk, Docket, HappenDate, ListDocPre) "
                                 "VALUES (?, ?, 0, ?, ?, ?, 1, ?, ?, '', 'wang', '王五要货', '2024-05-03', '')"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(ware), quantity, shop, QString::fromLatin1(sign),
                QString::fromLatin1(room) });
    }

    // The lookup dialogs the test answers, in order.
    void answerLookUps(std::vector<std::function<int(TFormLookUpDialog &)>> steps)
    {
        // Replaces whatever steps were left, so a test can script one command, run it and then
        // script the next.
        m_steps = std::move(steps);
        SetKvModalRunner([this](QDialog &dialog) {
            // A dialog nobody scripted is reported and rejected at once, so the test fails with
            // the dialog's title instead of waiting for input.
            if (m_steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            dialog.show();
            // The step is copied out before the erase, which destroys the stored one, and is off
            // the list by the time it runs.
            auto step = m_steps.front();
            m_steps.erase(m_steps.begin());
            // The reference cast throws std::bad_cast if the dialog that opened is not a lookup,
            // so a step cannot run against the wrong kind of dialog.
            return step(dynamic_cast<TFormLookUpDialog &>(dialog));
        });
    }

    // Collects one field from each row of the lookup. It calls PanAllClick first so that the
    // result does not depend on a shorter starting list, and trims the values so that padding in a
    // code column does not matter. The dialog's cursor is left on the last row read, so a step
    // that goes on to confirm must position it again.
    static QStringList listed(TFormLookUpDialog &dialog, const char *field)
    {
        dialog.PanAllClick();
        QStringList values;
        for (int row = 0; row < dialog.QryLookUp->recordCount(); ++row) {
            dialog.QryLookUp->moveTo(row);
            values << dialog.QryLookUp->fieldByName(QString::fromLatin1(field)).asString().trimmed();
        }
        return values;
    }

    // Confirms the row with the given StoreRoomCode, so it suits store room lookups only. The
    // cursor has to be moved first because confirming takes the current row; the dialog's result
    // is returned as the modal result the caller of the lookup sees.
    static int pickCode(TFormLookUpDialog &dialog, const char *code)
    {
        dialog.PanAllClick();
        EXPECT_TRUE(dialog.QryLookUp->locate(QStringLiteral("StoreRoomCode"), QString::fromLatin1(code)));
        dialog.PanConfirmClick();
        return dialog.result();
    }

    // Steps not yet used; the installed runner reads them through the fixture and takes one from
    // the front per dialog.
    std::vector<std::function<int(TFormLookUpDialog &)>> m_steps;
};

} // namespace

// Follows a registration (QHDJD) from the branch's list to a saved requisition (YHD). Four rows go
// in, but one entry is listed: the two wares of number 1 share it, number 2 is a draft and number
// 3 belongs to shop 0.
TEST_P(BillDisposeTest, ABranchsRegistrationBecomesARequisitionOfItsWares)
{
    // Makes the session act for the branch; both the filter on UnitSign and the visibility of Pmu4
    // checked below depend on it.
    CurrentUnitSign = Branch;
    borrowLoanRow("QHDJD", 1, Branch, "A01", 5, "");
    borrowLoanRow("QHDJD", 1, Branch, "A02", 3, "");
    borrowLoanRow("QHDJD", 2, Branch, "A02", 1, "", "D"); // a draft is not listed
    borrowLoanRow("QHDJD", 3, 0, "A02", 1, ""); // nor another shop's
    auto window = openDispose(RegistrationsOutOfStock);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("缺货单处理"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("日期：2024-05-01 至 2024-05-31"));
    EXPECT_FALSE(window->TreeView->isVisible());
    ASSERT_EQ(window->List().recordCount(), 1);
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("当前单号： 0000000001"));
    // Sets which commands are visible without opening the popup, so it must run before Pmu4's
    // visibility is read.
    window->PrepareProcessMenu();
    EXPECT_TRUE(window->Pmu4->isVisible()) << "a branch asks the head store for goods";
    EXPECT_FALSE(window->PanelOrd->isEnabled()) << "no criteria dialog is registered";

    bool opened = false;
    // Stands in for running the bill modally. The bill is driven completely inside the callback,
    // and the flag proves that it ran, because its expectations would otherwise go unnoticed.
    window->RunBillWindow = [&](TFrmBillBase &bill) {
        opened = true;
        bill.show();
        auto &requisition = dynamic_cast<TFrmBorrowLoan &>(bill);
        EXPECT_EQ(requisition.LabelCameStorage->text(), QStringLiteral("要货仓库："));
        EXPECT_EQ(lineCount(requisition), 2);
        EXPECT_FALSE(requisition.Panel8->isEnabled());
        // Scripted before the edit button is clicked, since that click opens the lookup. Rejecting
        // it leaves the copied line as it was, so the two lines can still be saved.
        answerLookUps({ [](TFormLookUpDialog &dialog) {
            EXPECT_EQ(listed(dialog, "WareCode"), (QStringList { QStringLiteral("A01"), QStringLiteral("A02") }))
                << "the registration's wares";
            return int(QDialog::Rejected);
        } });
        goToCell(requisition, 0, "WareCode");
        requisition.DBGrid1EditButtonClick();
        typeCode(requisition.CameStoragePair, QStringLiteral("11"));
        typeCode(requisition.ClerkPair, QStringLiteral("wang"));
        // Saves and closes. A refused save would leave the window visible, and the failure text
        // then shows the messages that explain it.
        requisition.Pane80->click();
        EXPECT_FALSE(requisition.isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
        return 1;
    };
    window->Pmu4->trigger();
    EXPECT_TRUE(opened);
    // Two rows are expected, one per ware, each carrying the receiving room 11 typed in the bill
    // and the branch as its unit.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType = 'YHD' AND UnitSign = 1 "
                                         "AND ComeStorageCode = '11'"))
                  .toInt(),
        2);
    // The summary was not typed in the requisition, so it must have been carried over from the
    // registration's rows.
    EXPECT_EQ(columnIn("BorrowLoan", "YHD", 1, "Docket"), QStringLiteral("王五要货"));
    window->LoadList();
    EXPECT_EQ(window->List().recordCount(), 1) << "the registration stays listed";
}

// Turns a branch's request for 4 of A01 into a transfer and checks the posting: 20 bought at 10
// leave 16 in room 01, while room 11 holds 4 at a cost of 40.
TEST_P(BillDisposeTest, AtTheHeadStoreARequisitionBecomesATransferIntoItsRoom)
{
    {
        // Provides the stock the transfer draws on. The inner scope destroys the purchase window
        // before the list window is opened.
        auto purchase = openWindow(QStringLiteral("JHD"));
        fillHead(*purchase);
        typeLine(*purchase, "A01", 20, "10");
        purchase->Pane80->click();
        ASSERT_FALSE(purchase->isVisible());
    }
    borrowLoanRow("YHD", 4, Branch, "A01", 4, "11");
    auto window = openDispose(BranchRequisitions);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("分店配货"));
    ASSERT_EQ(window->TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem *root = window->TreeView->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("ALL:所有分店"));
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("一分店"));
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("当前分店： ALL 所有分店"));
    ASSERT_EQ(window->List().recordCount(), 1);
    window->TreeView->setCurrentItem(root->child(0));
    EXPECT_EQ(window->SelectedBranch(), std::optional<int>(Branch));
    // Goes back to the root, so the commands below start from the view of all branches in which
    // the requisition was counted.
    window->TreeView->setCurrentItem(root);

    // Refusing the choice of an outgoing room must stop the command with a message; answer(1) is
    // queued beforehand for that message.
    answerLookUps({ [](TFormLookUpDialog &dialog) { return int(QDialog::Rejected); } });
    answer(1);
    window->PmuCh1->trigger();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("由于您未选择调出仓库，所以处理中断！"));

    bool opened = false;
    window->RunBillWindow = [&](TFrmBillBase &bill) {
        opened = true;
        bill.show();
        auto &transfer = dynamic_cast<TFrmBorrowLoan &>(bill);
        EXPECT_EQ(transfer.Edit_Storage->text(), QStringLiteral("01"));
        EXPECT_EQ(transfer.Edit_CameStorage->text(), QStringLiteral("11")) << "the room that asked";
        EXPECT_EQ(transfer.Edit_CameStorageName->text(), QStringLiteral("一分店库房"));
        EXPECT_FALSE(transfer.Panel8->isEnabled());
        EXPECT_FALSE(transfer.Panel7->isEnabled());
        EXPECT_FALSE(transfer.Panel10->isEnabled());
        EXPECT_EQ(lineCount(transfer), 1);
        const DataSet &lines = transfer.Lines();
        EXPECT_EQ(lines.fieldByName(QStringLiteral("WareCode")).asString(), QStringLiteral("A01"));
        // Quantity comes from the requisition and the cost price below from the purchase, which is
        // why the ledger cost of room 11 later comes to 4 x 10 = 40.
        EXPECT_EQ(lines.fieldByName(QStringLiteral("Numb")).asFloat(), 4);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("CostPrice")).asCurrency(), platform::Currency::fromInt(10));
        typeCode(transfer.ClerkPair, QStringLiteral("zhang"));
        transfer.Pane80->click();
        EXPECT_FALSE(transfer.isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
        return 1;
    };
    // This lookup picks the room the goods leave. Both calls to listed leave the cursor at the
    // end, so pickCode locates 01 anew before confirming.
    answerLookUps({ [](TFormLookUpDialog &dialog) {
        EXPECT_TRUE(listed(dialog, "StoreRoomCode").contains(QStringLiteral("11"))) << "a branch's own room";
        EXPECT_FALSE(listed(dialog, "StoreRoomCode").contains(QStringLiteral("1_Shop")));
        return pickCode(dialog, "01");
    } });
    window->PmuCh1->trigger();
    // Fatal on purpose: without the transfer the ledger figures below would mean nothing.
    ASSERT_TRUE(opened);
    EXPECT_EQ(ledgerQuantity("A01", "01"), 16);
    EXPECT_EQ(ledgerQuantity("A01", "11"), 4);
    EXPECT_EQ(ledgerCost("A01", "11"), platform::Currency::fromInt(40));
    EXPECT_EQ(ledgerQuantity("A01", ""), 0) << "nothing posts into no room";
    window->LoadList();
    EXPECT_EQ(window->List().recordCount(), 1) << "the requisition stays listed";

    FormMode = RegistrationsOutOfStock;
    auto registrations = openDispose(RegistrationsOutOfStock);
    registrations->PrepareProcessMenu();
    EXPECT_FALSE(registrations->Pmu4->isVisible()) << "the head store offers three commands";
    EXPECT_TRUE(registrations->Pmu1->isVisible());
}

TEST_P(BillDisposeTest, CriteriaNarrowTheListAndRestoreGoesBackToThePeriod)
{
    borrowLoanRow("YHD", 4, Branch, "A01", 4, "11");
    borrowLoanRow("YHD", 5, Branch, "A02", 2, "11");
    // Moves requisition 5 a day after 4, so that the default order by latest date has a definite
    // first row.
    db().exec(QStringLiteral("UPDATE BorrowLoan SET HappenDate = '2024-05-04' WHERE ListNo = 5"));
    // The callback plays the dialog: it reads the starting date, adds a condition with a bound
    // value, sets the dates for the caption and reports acceptance in MenuHandOver. It is
    // registered before the window opens because the criteria button depends on the registration.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBlurQue"), [] {
        EXPECT_EQ(BillCriteriaRequest.DateFrom, QStringLiteral("2024-05-01"));
        BillCriteriaRequest.Condition.add(QStringLiteral("ListNo = ?"), { 5 });
        BillCriteriaRequest.ShownDateFrom = QStringLiteral("2024-05-02");
        BillCriteriaRequest.ShownDateTo = QStringLiteral("2024-05-09");
        MenuHandOver.ModalResult = QDialog::Accepted;
    });
    auto window = openDispose(BranchRequisitions);
    ASSERT_EQ(window->List().recordCount(), 2);
    EXPECT_EQ(window->List().fieldByName(QStringLiteral("ListNo")).asInteger(), 5) << "latest first";
    // The first click on this title brings 4 to the front and the second brings 5. The cursor is
    // moved to the first row after each click, so the check does not depend on where sorting
    // leaves it.
    window->DBGrid1TitleClick(2);
    window->List().first();
    EXPECT_EQ(window->List().fieldByName(QStringLiteral("ListNo")).asInteger(), 4);
    window->DBGrid1TitleClick(2);
    window->List().first();
    EXPECT_EQ(window->List().fieldByName(QStringLiteral("ListNo")).asInteger(), 5) << "the second click descends";

    ASSERT_TRUE(window->PanelOrd->isEnabled());
    window->PanelOrdClick();
    EXPECT_EQ(window->List().recordCount(), 1);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("日期：2024-05-02 至 2024-05-09"));
    // Restoring must drop both the added condition and the caption dates: the count goes from 1
    // back to 2 and the caption returns to the whole month.
    window->PanelFurClick();
    EXPECT_EQ(window->List().recordCount(), 2);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("日期：2024-05-01 至 2024-05-31"));

    bool viewed = false;
    // Checks the bill opened for viewing. Both requisitions have one line and room 11, so the
    // expectations hold whichever row is current.
    window->RunBillWindow = [&](TFrmBillBase &bill) {
        viewed = true;
        bill.show();
        EXPECT_EQ(bill.BillOpenMode, BillModeView);
        EXPECT_EQ(bill.windowTitle(), QStringLiteral("查询要货单"));
        EXPECT_EQ(static_cast<TFrmBorrowLoan &>(bill).Edit_CameStorage->text(), QStringLiteral("11"));
        EXPECT_EQ(lineCount(bill), 1);
        return 0;
    };
    window->DBGrid1DblClick();
    EXPECT_TRUE(viewed) << "a double click shows the requisition";
}

// Runs the real dialog against summaries chosen so that quotes and pattern characters would give
// wrong results if they were not taken as plain text.
TEST_P(BillDisposeTest, TheRealCriteriaDialogNarrowsTheListWithWhatWasTypedTakenLiterally)
{
    borrowLoanRow("YHD", 4, Branch, "A01", 4, "11");
    borrowLoanRow("YHD", 5, Branch, "A02", 2, "11");
    borrowLoanRow("YHD", 6, Branch, "A02", 1, "11");
    // Leaves 4 and 5 on 2024-05-03 and puts 6 on 2024-05-20. If the typed percent acted as a
    // wildcard, 100% would match the summaries of both 4 and 5.
    db().exec(QStringLiteral("UPDATE BorrowLoan SET Docket = CASE ListNo WHEN 4 THEN 'it''s 100%' WHEN 5 THEN "
                             "'it''s 1000' ELSE '其它要货' END, HappenDate = CASE ListNo WHEN 6 THEN '2024-05-20' "
                             "ELSE HappenDate END"));
    RegisterBlurQue();
    auto window = openDispose(BranchRequisitions);
    ASSERT_TRUE(window->PanelOrd->isEnabled());
    // Sorts the numbers it reads, so the comparisons test which rows are listed and not their
    // order. It leaves the list's cursor past the last row.
    const auto numbers = [&window] {
        QList<int> listed;
        DataSet &rows = window->List();
        for (rows.first(); !rows.eof(); rows.next())
            listed << rows.fieldByName(QStringLiteral("ListNo")).asInteger();
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    ASSERT_EQ(numbers(), (QList<int>{ 4, 5, 6 }));

    // Cancelling the dialog keeps the list and its caption.
    QStringList preset;
    // The action is queued first and runs once the click below opens the dialog. Text is typed
    // before cancelling to show that abandoned input does not reach the list.
    testing_support::whenModal<TFrmBlurQue>([&preset](TFrmBlurQue *dialog) {
        preset << dialog->Edit1->text() << dialog->Edit2->text();
        dialog->Edit6->setText(QStringLiteral("it's"));
        dialog->PanCancel->click();
    });
    window->PanelOrdClick();
    EXPECT_EQ(preset, (QStringList{ "2024-05-01", "2024-05-31" })) << "the dialog starts at the period";
    EXPECT_EQ(numbers(), (QList<int>{ 4, 5, 6 }));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("日期：2024-05-01 至 2024-05-31"));

    // Dates and numbers are inclusive at both ends: the range ending on 2024-05-20 still finds 6,
    // and 4 to 5 finds both. An underscore acting as a pattern would match all three summaries, so
    // an empty result shows that it is taken literally.
    const struct
    {
        const char *name;
        const char *from, *to, *numberFrom, *numberTo, *docket;
        QList<int> listed;
    } cases[] = {
        { "summary with quote and percent", "2024-05-01", "2024-05-31", "", "", "it's 100%", { 4 } },
        { "a percent matches itself only", "2024-05-01", "2024-05-31", "", "", "100%", { 4 } },
        { "dates", "2024-05-04", "2024-05-20", "", "", "", { 6 } },
        { "numbers", "2024-05-01", "2024-05-31", "4", "5", "", { 4, 5 } },
        { "a wildcard typed is no wildcard", "2024-05-01", "2024-05-31", "", "", "_", {} },
    };
    // Each search replaces the one before. The dates case lists 6 although the previous case had
    // narrowed the list to 4. All five fields are set each time, so nothing carries over from the
    // dialog.
    for (const auto &c : cases) {
        testing_support::whenModal<TFrmBlurQue>([&c](TFrmBlurQue *dialog) {
            dialog->Edit1->setText(QString::fromLatin1(c.from));
            dialog->Edit2->setText(QString::fromLatin1(c.to));
            dialog->Edit3->setText(QString::fromLatin1(c.numberFrom));
            dialog->Edit4->setText(QString::fromLatin1(c.numberTo));
            dialog->Edit6->setText(QString::fromLatin1(c.docket));
            dialog->PanOk->click();
        });
        window->PanelOrdClick();
        EXPECT_EQ(numbers(), c.listed) << c.name;
        EXPECT_EQ(window->Label2->text(), QStringLiteral("日期：%1 至 %2").arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to)))
            << c.name;
    }
    window->PanelFurClick();
    EXPECT_EQ(numbers(), (QList<int>{ 4, 5, 6 }));
}

// Checks that the two modes hand different keys to the print dialog, together with the statement
// values, subtitle and date text of the list shown.
TEST_P(BillDisposeTest, EachModePrintsItsListUnderItsOwnKey)
{
    borrowLoanRow("QHDJD", 1, 0, "A01", 5, "");
    QString key;
    QVariantList values;
    // The callback copies the globals at the moment of the click. It captures locals by reference,
    // so it is unregistered at the end of the test body.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), [&] {
        key = FormKind;
        values = BasePrintRequest.StatementValues;
    });
    {
        auto window = openDispose(RegistrationsOutOfStock);
        ASSERT_TRUE(window->PanelPrint->isEnabled());
        window->PanelPrintClick();
        EXPECT_EQ(key, QStringLiteral("BillDispose"));
        EXPECT_TRUE(values.contains(QStringLiteral("QHDJD"))) << "the list's own statement";
    }
    {
        // No YHD row was inserted, so this mode prints without any requisition; the key and
        // captions do not depend on rows.
        auto window = openDispose(BranchRequisitions);
        window->PanelPrintClick();
        EXPECT_EQ(key, QStringLiteral("StockFind"));
        EXPECT_EQ(BasePrintRequest.ReportSubtitle, QStringLiteral("所有分店"));
        EXPECT_EQ(BasePrintRequest.SelectDateText, QStringLiteral("日期：2024-05-01 至 2024-05-31"));
    }
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmBasePrint"));
}

// Needs no database, since the next clause is worked out from the current clause and the clicked
// field alone. A different field starts ascending whatever the old direction was, and clicking the
// same field again adds desc.
TEST(RegistrationListTest, ATitleSortsAscendingThenDescending)
{
    const QString byNumber = NextOrderClause(QStringLiteral(" Order by HappenDate desc"), QStringLiteral("ListNo"));
    EXPECT_EQ(byNumber, QStringLiteral(" order by ListNo"));
    EXPECT_EQ(NextOrderClause(byNumber, QStringLiteral("ListNo")), QStringLiteral(" order by ListNo desc"));
    EXPECT_EQ(NextOrderClause(QStringLiteral(" order by ListNo desc"), QStringLiteral("Docket")),
        QStringLiteral(" order by Docket"));
}

// Runs each TEST_P of this suite once per database backend; the plain TEST above is not part of
// it.
INSTANTIATE_ON_BOTH_BACKENDS(BillDisposeTest);
