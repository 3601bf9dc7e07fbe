/*
 * Takes the asset windows, the price tracking and the personnel transfers through whole tasks,
 * calling their click handlers directly instead of sending mouse events. Globals tell a window
 * what to do as it opens: FormMode its purpose, ReportKind the report, PeriodYear and PeriodNumber
 * the period to calculate. They keep their values between windows, so each is set before the
 * window that needs it is built. Text put in by code does not count as typed, so checkTyped() or a
 * leave signal follows it. Where a prompt is expected, answer() comes before the step that raises
 * it.
 */
#include "FixedWindowFixture.h"

#include "wages/ColumnChooser.h"
#include "wages/FixedGrid.h"
#include "wages/PriceTracking.h"
#include "wages/UntFixedCardL.h"
#include "wages/UntFixedList.h"
#include "wages/UntFixedMethod.h"
#include "wages/UntFixedReport.h"
#include "wages/UntNewFixed.h"
#include "wages/UntPersonnelMove.h"
#include "wages/UntReport.h"

#include "core/CodeField.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "masterdata/OpeningFixed.h"
#include "masterdata/RegisterOpening.h"
#include "masterdata/UntInitFixedInfo.h"

#include <QAction>
#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

// Follows one card through its AlterType values: 2 after the reduction, still 2 after the refused
// restore, 3 after the deletion. The steps build on each other and cannot be reordered.
TEST_P(FixedWindowTest, CardsFromAddingToDepreciationReductionRefusedRestoreAndDeletion)
{
    const QString code = addCardThroughTheWindow();
    // The card is added with today's date, so the number starts with the current year and the
    // expected text is worked out at run time.
    EXPECT_EQ(code, GetTodayText().left(4) + QStringLiteral("000001"));
    // The card started this month: depreciation starts next month.
    const QDate next = QDate::currentDate().addMonths(1);
    // addMonths carries a December over into January of the next year, so year and period are both
    // taken from the shifted date.
    PeriodYear = next.year();
    PeriodNumber = next.month();

    TFrmFixedCardL list;
    list.show();
    ASSERT_EQ(list.Cards->rows().recordCount(), 1);
    EXPECT_EQ(list.Cards->value(QStringLiteral("InitText")).toString(), QString());
    {
        TFrmFixedReport table;
        table.show();
        ASSERT_TRUE(table.PanelCount->isEnabled());
        table.PanelCountClick();
        EXPECT_EQ(platform::Currency::fromVariant(DM->QryFixedDep.value(QStringLiteral("NowDeprection"))), cur("10"));
        snapshot(table, "depreciation-table");
        table.PanelCountClick(); // a second run changes nothing
        table.accept();
    }
    // The calculation ran twice, but the card's running total is 10 and not 20.
    EXPECT_EQ(platform::Currency::fromVariant(
                  db().scalar(QStringLiteral("SELECT AddDeprection FROM FixedCard WHERE FixedCardCode = ?"), { code })),
        cur("10"));
    // A depreciated card is looked at, not changed.
    ReportColumnCount = code;
    // ReportColumnCount carries the card number into the window, despite its name. Mode 6 opens
    // that card for editing, and saving is barred because it has been depreciated.
    FormMode = 6;
    {
        TFrmNewFixed edit;
        edit.show();
        EXPECT_FALSE(edit.PanOk->isEnabled());
    }

    // Mode 3 reduces the card still named in ReportColumnCount, so only the way of reduction is
    // left to choose. The window closes once this is done.
    FormMode = 3;
    {
        TFrmNewFixed reduce;
        reduce.show();
        reduce.ComboBoxDecrease->setCurrentText(QStringLiteral("出售"));
        reduce.PanOkClick();
        EXPECT_FALSE(reduce.isVisible());
    }
    // The list was filled before the card was reduced, so both pages are loaded again before they
    // are compared.
    list.LoadCardList();
    list.LoadReductionList();
    EXPECT_EQ(list.Cards->rows().recordCount(), 0);
    ASSERT_EQ(list.Reductions->rows().recordCount(), 1);

    // A later period calculated since: the card stays reduced.
    const int id = db().scalar(QStringLiteral("SELECT FixedCardID FROM FixedCard")).toInt();
    // Period 12 of next year is later than a reduction made today, whatever month the test runs
    // in.
    db().exec(QStringLiteral("INSERT INTO FixedBalance (FixedYear, FixedPeriod, FixedCardID, NowDeprection) "
                             "VALUES (?, 12, ?, 10)"),
        { QDate::currentDate().year() + 1, id });
    answer({ 1 });
    // Turns to the page of reduced cards, which the restore and the deletion below work on.
    list.Pages->setCurrentIndex(1);
    list.RestoreClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("在本期后进行了计提折旧，本张卡片不再恢复！"));
    EXPECT_EQ(alterType(code), 2);

    answer({ 1 });
    list.DeleteClick();
    // Deleting marks the row with 3 and does not remove it; the card just no longer appears in
    // either list.
    EXPECT_EQ(alterType(code), 3);
    list.LoadCardList();
    EXPECT_EQ(list.Cards->rows().recordCount(), 0);
    EXPECT_EQ(list.Reductions->rows().recordCount(), 0);
    EXPECT_FALSE(list.PanRestore->isEnabled());
}

TEST_P(FixedWindowTest, OpeningCardsShowAsSuchAreNotEditableAndTheReportsListThem)
{
    // Mode 4 adds an opening card with Init 1, mode 0 an ordinary one. The third card uses another
    // catalogue entry.
    addCardThroughTheWindow(4);
    addCardThroughTheWindow(0);
    addCardThroughTheWindow(0, "B1");
    TFrmFixedCardL list;
    list.show();
    ASSERT_EQ(list.Cards->rows().recordCount(), 3);
    // Makes the opening card the current row; refreshEditMenu() then sets the actions for
    // whichever row is current.
    list.Cards->rows().locate(QStringLiteral("Init"), 1);
    EXPECT_EQ(list.Cards->value(QStringLiteral("InitText")).toString(), QStringLiteral("期初"));
    list.refreshEditMenu();
    EXPECT_TRUE(list.ActView->isEnabled());
    // An opening card can be looked at here but neither edited nor reduced.
    EXPECT_FALSE(list.ActEdit->isEnabled());
    EXPECT_FALSE(list.ActReduce->isEnabled());
    list.Cards->rows().locate(QStringLiteral("Init"), 0);
    list.refreshEditMenu();
    EXPECT_TRUE(list.ActEdit->isEnabled());
    snapshot(list, "card-list");

    for (const char *kind : { "4", "7" }) {
        ReportKind = QString::fromLatin1(kind);
        TFrmReport report;
        report.show();
        EXPECT_GE(report.DBGrid->model()->rowCount(), 2) << kind;
    }
    // Report 6 takes its layout from the stored choice of columns, so this has to be written
    // before the window opens. Titles are paired with field names: 原值 with StanMoney and 卡片编号 with
    // FixedCardCode.
    wages::WriteChooserOutput(
        { QStringLiteral("6"), {}, { { QStringLiteral("原值") }, { QStringLiteral("StanMoney") } }, {},
            { { QStringLiteral("卡片编号") }, { QStringLiteral("FixedCardCode") } }, QStringLiteral("1") });
    ReportKind = QStringLiteral("6");
    TFrmReport summary;
    summary.show();
    EXPECT_GE(summary.DBGrid->model()->rowCount(), 2);
}

TEST_P(FixedWindowTest, CardWindowChecksOnItsPageAndAForeignCurrencyRecomputesTheBaseCost)
{
    FormMode = 0;
    TFrmNewFixed card;
    card.show();
    EXPECT_EQ(card.windowTitle(), QStringLiteral("固定资产增加"));
    answer({ 1 });
    // On an empty form the first check to fail is the catalogue code, and the refusal leaves the
    // window open.
    card.PanOkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您选择固资编码！"));
    EXPECT_TRUE(card.isVisible());

    card.EdtMoney->setText(QStringLiteral("USD"));
    // setText does not look up the code; this call does what leaving the field would, bringing the
    // rate and locking the base cost.
    card.moneyField()->checkTyped();
    EXPECT_EQ(card.EdtRate->text(), QStringLiteral("7"));
    EXPECT_FALSE(card.EdtStanMoney->isEnabled());
    card.EdtAmount->setText(QStringLiteral("100"));
    // Stands in for leaving the amount field: 100 x 7 = 700.00.
    card.AmountLeft();
    EXPECT_EQ(card.EdtStanMoney->text(), QStringLiteral("700.00"));
    EXPECT_EQ(card.EdtAmount->text(), QStringLiteral("100.00"));

    fillCard(card);
    // The years left by fillCard() are below the two this method needs. The refusal also turns to
    // the page that holds the field at fault, index 1.
    card.ComboBoxMethod->setCurrentText(QStringLiteral("双倍余额递减法"));
    answer({ 1 });
    card.PanOkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("双倍余额递减法的使用年限不许小于2年！"));
    EXPECT_EQ(card.Pages->currentIndex(), 1);
    card.ComboBoxMethod->setCurrentText(QStringLiteral("工作量法"));
    // isVisibleTo asks whether the widget would show along with the card window. Units of work
    // replaces the years with the total work.
    EXPECT_FALSE(card.SpinYears->isVisibleTo(&card));
    EXPECT_TRUE(card.EdtTotalWork->isVisibleTo(&card));
    card.ComboBoxMethod->setCurrentText(QStringLiteral("平均年限法"));
    card.SpinYears->setValue(5);
    // Back in the home currency, the base cost is again the field to fill in and the amount
    // follows it.
    card.EdtMoney->setText(QStringLiteral("benweibi"));
    card.moneyField()->checkTyped();
    // The cost comes first because the amounts after it depend on it. editingFinished is emitted
    // by hand, since setText does not raise it and the handlers behind it would not run.
    for (const auto &[edit, text] : { std::pair { card.EdtStanMoney, "36000" },
             std::pair { card.EdtDeprection, "6000" }, std::pair { card.EdtNetWorth, "1800" },
             std::pair { card.EdtClearCost, "300" }, std::pair { card.EdtNetWorthRate, "5" } }) {
        edit->setText(QString::fromLatin1(text));
        emit edit->editingFinished();
    }
    EXPECT_EQ(card.EdtAmount->text(), QStringLiteral("36000.00"));
    // 36000 - 6000 = 30000.00.
    EXPECT_EQ(card.EdtNetValue->text(), QStringLiteral("30000.00"));
    snapshot(card, "card-depreciation-page");
    // Read before saving, because PanNewClick() stores the card and puts the next number into the
    // field.
    const QString shown = card.EdtCardCode->text();
    card.PanNewClick();
    // Only the last attempt wrote a card; the refused ones left nothing behind.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedCard")).toInt(), 1);
    // The year stays and the rest goes up by one, so 2024000001 is followed by 2024000002.
    EXPECT_EQ(card.EdtCardCode->text(), shown.left(4) + QString::number(shown.toLongLong() + 1).mid(4));
}

TEST_P(FixedWindowTest, ReducingByPickingTakesOnlyCardsInServiceThatAreNoOpeningCards)
{
    const QString opening = addCardThroughTheWindow(4);
    const QString card = addCardThroughTheWindow(0);
    // In mode 1 the card is picked in the window itself. ReportColumnCount, which names it in mode
    // 3, is not set here.
    FormMode = 1;
    TFrmNewFixed reduce;
    reduce.show();
    EXPECT_EQ(reduce.PanNew->text(), QStringLiteral("减 少(&D)"));
    reduce.EdtCardCode->setText(opening);
    reduce.cardField()->checkTyped();
    // The number exists, but the field does not accept an opening card. Its text alone does not
    // count, so the reduction then asks for a card number.
    EXPECT_TRUE(reduce.cardField()->chosenCode().isEmpty());
    answer({ 1 });
    reduce.PanNewClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您选择卡片编号！"));
    reduce.EdtCardCode->setText(card);
    reduce.cardField()->checkTyped();
    // The name comes from the catalogue entry that the card was added with.
    EXPECT_EQ(reduce.LabFixedName->text(), QStringLiteral("货车"));
    answer({ 1 });
    reduce.PanNewClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您选择减少方式！"));
    reduce.ComboBoxDecrease->setCurrentText(QStringLiteral("报废"));
    // No answer is prepared, as nothing should be asked this time.
    reduce.PanNewClick();
    EXPECT_EQ(alterType(card), 2);
    EXPECT_EQ(alterType(opening), 1);
    // The window stays open with an empty field, ready for the next card, whereas mode 3 closes
    // after its one card.
    EXPECT_TRUE(reduce.EdtCardCode->text().isEmpty());
    EXPECT_TRUE(reduce.isVisible());
}

TEST_P(FixedWindowTest, CatalogueAddsChecksAndKeepsTheCodeOfAnEntryInUse)
{
    TFrmFixedList catalogue;
    catalogue.show();
    EXPECT_EQ(catalogue.List->rows().recordCount(), 2);
    answer({ 1 });
    // From the list this opens a blank form. Called again with the form filled in, further down,
    // the same handler saves the entry.
    catalogue.PanNewClick();
    catalogue.EdtCode->setText(QStringLiteral("C1"));
    catalogue.PanOkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您输入资产名称！"));
    catalogue.EdtName->setText(QStringLiteral("电脑"));
    catalogue.EdtFixedAccount->setText(QStringLiteral("1501"));
    catalogue.EdtClearAccount->setText(QStringLiteral("1701"));
    // Resolves the two subject codes before saving, as leaving the fields would.
    catalogue.fixedAccountField()->checkTyped();
    catalogue.clearAccountField()->checkTyped();
    catalogue.PanNewClick();
    // The spelling is derived from the name on saving: dian nao gives DN.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ToSpell FROM FixedList WHERE FixedCode = 'C1'")).toString(),
        QStringLiteral("DN"));

    // This card uses A1. It is added before the entry is opened, so the form finds the entry in
    // use.
    addCardThroughTheWindow();
    catalogue.ShowListPage();
    catalogue.List->rows().locate(QStringLiteral("FixedCode"), QStringLiteral("A1"));
    catalogue.ListOpen();
    EXPECT_TRUE(catalogue.EdtCode->isReadOnly());
    EXPECT_FALSE(catalogue.PanDelete->isEnabled());
}

TEST_P(FixedWindowTest, MethodsSwitchOffAndTheCardWindowNoLongerOffersThem)
{
    FormMode = 11;
    {
        TFrmFixedMethod methods;
        methods.show();
        methods.Methods->rows().locate(QStringLiteral("FixedMethodName"), QStringLiteral("捐赠"));
        // Three calls switch the method off, on and off again, so the test covers the way back
        // too.
        methods.ToggleActive();
        methods.ToggleActive();
        methods.ToggleActive();
        // The tick stands for switched off, whatever the field's name suggests: the card window
        // below no longer offers 捐赠.
        EXPECT_EQ(methods.Methods->value(QStringLiteral("ActiveMark")).toString(), QStringLiteral("✔"));
        methods.accept();
    }
    // FormMode still holds 11 from the window before, so it is set anew for adding a card.
    FormMode = 0;
    TFrmNewFixed card;
    // findText gives -1 for a text that is not in the box. The box is filled by the constructor,
    // so the window need not be shown.
    EXPECT_LT(card.ComboBoxIncrease->findText(QStringLiteral("捐赠")), 0);
    EXPECT_GE(card.ComboBoxIncrease->findText(QStringLiteral("购入")), 0);
}

// Purchases come from StockFade and sales from SellFade. OutPay and ComePay hold the latest price
// by date, the Min and Max columns the extremes.
TEST_P(FixedWindowTest, PriceTrackingShowsTheSmallestLowestAndTheLatestPrice)
{
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, FullName, DeleteFlag) VALUES (1, '分店', 0)"));
    // Inserts one priced line. The shop comes early among the parameters but is bound last, to
    // UnitSign. A sign or a red number sets apart the lines that must not count.
    const auto line = [this](const char *kind, const char *table, int shop, const char *price, const char *date,
                          const char *sign = "", int redNo = 0) {
        db().exec(
            QStringLiteral("INSERT INTO %1 (ListType, ListNo, WareCode, Unit, IncTaxPrice, HappenDate, Sign, Lsbz, "
                           "RedNo, UnitSign) VALUES (?, 1, 'W1', 'C1', ?, ?, ?, 1, ?, ?)")
                .arg(QLatin1String(table)),
            { QString::fromLatin1(kind), QString::fromLatin1(price), QString::fromLatin1(date),
                QString::fromLatin1(sign), redNo, shop });
    };
    line("JHD", "StockFade", 0, "5", "2024-01-01");
    line("JHD", "StockFade", 1, "3", "2024-02-01");
    line("JHD", "StockFade", 0, "8", "2024-03-01");
    // This line and the next are cheaper and later than the purchases above. Were they counted,
    // the lowest price would be 1 and the latest 1 or 2, instead of 3 and 8.
    line("JHD", "StockFade", 1, "1", "2024-04-01", "D");
    line("JHD", "StockFade", 1, "2", "2024-04-01", "", 9);
    line("XSD", "SellFade", 1, "12", "2024-01-05");
    line("XSD", "SellFade", 0, "10", "2024-02-05");
    wages::CorpCostFollow(db(), QStringLiteral("ws1"));
    // Gathering again for the same workstation replaces its rows; otherwise the query below would
    // find the ware twice.
    wages::CorpCostFollow(db(), QStringLiteral("ws1"));
    // A shop of -1 takes the lines of both shops together.
    const auto all = db().select(
        wages::PriceTrackingSql(-1, {}, QString()), wages::PriceTrackingValues(QStringLiteral("ws1"), -1, {}));
    ASSERT_EQ(all.size(), 1u);
    const auto at
        = [&](const auto &row, const char *f) { return platform::Currency::fromVariant(row.value(QLatin1String(f))); };
    EXPECT_EQ(at(all.at(0), "MaxOutPay"), cur("8"));
    EXPECT_EQ(at(all.at(0), "MinOutPay"), cur("3"));
    EXPECT_EQ(at(all.at(0), "OutPay"), cur("8"));
    // Sales were 12 in January and 10 in February, so 10 is both the lowest and the latest.
    EXPECT_EQ(at(all.at(0), "MinComePay"), cur("10"));
    EXPECT_EQ(at(all.at(0), "ComePay"), cur("10"));
    const auto branch = db().select(
        wages::PriceTrackingSql(1, {}, QString()), wages::PriceTrackingValues(QStringLiteral("ws1"), 1, {}));
    ASSERT_EQ(branch.size(), 1u);
    // Shop 1 alone bought at 3 and sold at 12. The later purchase at 8 and sale at 10 belong to
    // shop 0.
    EXPECT_EQ(at(branch.at(0), "OutPay"), cur("3"));
    EXPECT_EQ(at(branch.at(0), "ComePay"), cur("12"));

    FormMode = 12;
    TFrmFixedMethod tracking;
    tracking.show();
    EXPECT_FALSE(tracking.PanQuery->isEnabled());
    EXPECT_EQ(tracking.ComboBoxShop->count(), 3);
}

TEST_P(FixedWindowTest, ATickedTransferStopsThePersonAndLocksTheRecord)
{
    db().exec(QStringLiteral("UPDATE PersonnelFile SET EnterpriseID = 0 WHERE PersonnelCode = 'p1'"));
    {
        TFrmPersonnelMove moves;
        moves.show();
        moves.PanNewClick();
        moves.EdtToDept->setText(QStringLiteral("02"));
        moves.toDeptField()->checkTyped();
        // Only the department is filled in, so the missing person is reported first. The missing
        // shop is reported once a person has been chosen.
        answer({ 1 });
        moves.PanNewClick();
        EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您选择需调动的人员！"));
        moves.EdtPerson->setText(QStringLiteral("p1"));
        moves.personField()->checkTyped();
        // Filled in from the person chosen, not typed.
        EXPECT_EQ(moves.EdtFromDept->text(), QStringLiteral("财务部"));
        moves.EdtToDept->setText(QStringLiteral("02"));
        moves.toDeptField()->checkTyped();
        answer({ 1 });
        moves.PanNewClick();
        EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请您选择需调入的店名！"));
        moves.EdtToUnit->setText(QStringLiteral("0"));
        moves.toUnitField()->checkTyped();
        // The tick makes this more than a saved record: on saving, the person is also marked as
        // moved and stopped.
        moves.CheckMoved->setChecked(true);
        moves.PanOkClick();
        EXPECT_FALSE(moves.isVisible());
    }
    const auto person
        = db().select(QStringLiteral("SELECT MoveFlag, StopFlag FROM PersonnelFile WHERE PersonnelCode = 'p1'")).at(0);
    EXPECT_EQ(person.value(0).toInt(), 1);
    EXPECT_EQ(person.value(1).toInt(), 1);
    TFrmPersonnelMove moves;
    moves.show();
    ASSERT_EQ(moves.List->rows().recordCount(), 1);
    // The code 02 that was typed comes back as the department's name.
    EXPECT_EQ(moves.List->value(QStringLiteral("DeptName")).toString(), QStringLiteral("业务部"));
    moves.ListOpen();
    EXPECT_FALSE(moves.Form->isEnabled());
    EXPECT_FALSE(moves.PanDelete->isEnabled());
    // Called directly, the handler runs although its button is disabled. It has to refuse by
    // itself, and the record is still there afterwards.
    moves.PanDeleteClick();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM MoveFile")).toInt(), 1);
}

TEST_P(FixedWindowTest, OpeningAssetsWriteTheSubjectTotalOnClosing)
{
    // Opens the dialog for a subject and closes it through its exit handler, which is what writes
    // the total. Returns the EntryCode the dialog ends with.
    const auto closeOn = [](const char *mode, const char *subject) {
        TFrmInitFixedInfo dialog;
        dialog.DialogMode = QString::fromLatin1(mode);
        dialog.EntryCode = QString::fromLatin1(subject);
        dialog.show();
        // A new entry gets its subject through the field; in Edit mode EntryCode alone names it.
        if (dialog.DialogMode == QLatin1String("New")) {
            dialog.EdtSubject->setText(QString::fromLatin1(subject));
            dialog.subjectField()->checkTyped();
        }
        dialog.PanExitClick();
        return dialog.EntryCode;
    };
    // Without cards the entry holds 0.
    EXPECT_EQ(closeOn("New", "1501"), QStringLiteral("1501"));
    // Checked apart from the total, since a total of 0 does not by itself show that an entry was
    // written.
    EXPECT_TRUE(hasOpeningEntry("1501"));
    EXPECT_EQ(openingTotal("1501"), cur("0"));

    addCardThroughTheWindow(4);
    addCardThroughTheWindow(4);
    closeOn("Edit", "1501");
    // The two opening cards added above make up this sum. It is worked out from the cards at each
    // closing, which is why the deleted entry comes back with the same 240.
    EXPECT_EQ(openingTotal("1501"), cur("240"));

    // The hub's entry deleted: the cards stay and the next closing restores it.
    db().exec(QStringLiteral("DELETE FROM Initializtion WHERE Type = 'FixedAssets'"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedCard WHERE Init = 1")).toInt(), 2);
    closeOn("Edit", "1501");
    EXPECT_EQ(openingTotal("1501"), cur("240"));

    // Another subject: its own total, the former entry as it was.
    {
        TFrmInitFixedInfo dialog;
        dialog.DialogMode = QStringLiteral("Edit");
        dialog.EntryCode = QStringLiteral("1501");
        dialog.show();
        dialog.EdtSubject->setText(QStringLiteral("1502"));
        // Picks 1502 in place of 1501. The cards count towards 1501, so the new entry gets 0 and
        // the old one keeps its 240.
        dialog.subjectField()->checkTyped();
        dialog.PanExitClick();
        EXPECT_EQ(dialog.EntryCode, QStringLiteral("1502"));
    }
    EXPECT_EQ(openingTotal("1502"), cur("0"));
    EXPECT_EQ(openingTotal("1501"), cur("240"));
}

INSTANTIATE_ON_BOTH_BACKENDS(FixedWindowTest);
