/*
 * Walks through the program's menu as a logged-in operator and tries the searching that each
 * opened window offers. Before each test the account set is filled with master records and
 * register entries, so that the lists have something to find. walk() then logs in, triggers the
 * menu commands one by one and hands each window that appears to a SearchWalker, which gathers
 * faults and notes what it visited. The tests differ in the operator's rights and in what they
 * expect of the walker's notes, and they check those notes so that a walk that reached nothing
 * cannot pass.
 */
#include "tests/app/RoadFixture.h"
#include "tests/app/SearchWalker.h"

#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"
#include "core/RecordDialogMode.h"
#include "core/UntMain.h"
#include "core/WindowRegistry.h"
#include "gsp/GspCardStore.h"
#include "gsp/GspGridStore.h"
#include "masterdata/CodeRules.h"
#include "masterdata/CorpRecord.h"
#include "masterdata/InOutRecord.h"
#include "masterdata/ListRecords.h"
#include "masterdata/PersonnelRecord.h"
#include "masterdata/StoreRoomRecord.h"
#include "masterdata/WareRecord.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;
using road::SearchWalker;

namespace {

using namespace masterdata;

// The account set a shop has after a first day of work: a few records in
// every master file and register, each written by the save its dialog or
// register window calls.
void fillAccountSet(platform::db::Connection &db)
{
    // Gives a record number the width the account set prescribes for a segment directly below
    // AllCategory: with a length of 4, number 2 becomes 0002. The length is read from the
    // database, so the records fit whatever levels are set there.
    const auto segment = [&](CodedFile file, int n) {
        const int length = CodeLevels::read(db, file).childSegmentLength(CodeLevels::AllCategory);
        return QString::number(n).rightJustified(length, QLatin1Char('0'));
    };
    // A check result that holds a value is a refusal, and its message says why; an empty one means
    // the record may be saved.
    const auto noRefusal = [](const CheckResult &check, const char *what) {
        ASSERT_FALSE(check.has_value()) << what << ": " << check->message.toStdString();
    };

    // Checks and saves one record of a simple list. A refused record fails the test and is not
    // saved, because the assertion leaves the lambda first.
    const auto listRecord = [&](const ListRecordRule &rule, const QString &code, const QMap<QString, QString> &texts) {
        const ListRecordValues values { code, texts };
        ASSERT_FALSE(CheckListRecord(db, rule, RecordMode::New, {}, values).has_value()) << rule.kind.toStdString();
        SaveListRecord(db, rule, RecordMode::New, {}, values);
    };
    // Departments come first, because the staff records below refer to 01 and 02.
    listRecord(DeptRecordRule(), QStringLiteral("01"), { { QStringLiteral("DeptName"), QStringLiteral("业务部") } });
    listRecord(DeptRecordRule(), QStringLiteral("02"), { { QStringLiteral("DeptName"), QStringLiteral("质管部") } });
    listRecord(BriefRecordRule(), QStringLiteral("01"),
        { { QStringLiteral("BriefZJF"), QStringLiteral("JH") },
            { QStringLiteral("BriefContent"), QStringLiteral("进货付款") } });

    // Staff come before the store rooms, whose keeper is zhang.
    for (const auto &[code, name, dept] : { std::tuple { "zhang", "张三", "01" }, std::tuple { "li", "李四", "02" } }) {
        PersonnelRecord staff;
        staff.code = QString::fromLatin1(code);
        staff.name = QString::fromUtf8(name);
        staff.deptCode = QString::fromLatin1(dept);
        staff.employDate = QStringLiteral("2026-01-05");
        // The assertion returns from fillAccountSet() itself, which is possible only because the
        // function returns void. Nothing after a refused person is written.
        ASSERT_FALSE(CheckPersonnel(db, RecordMode::New, {}, staff, false).has_value()) << code;
        SavePersonnel(db, RecordMode::New, {}, staff);
    }

    for (int n = 1; n <= 2; ++n) {
        StoreRoomRecord room;
        room.segment = segment(CodedFile::StoreRoom, n);
        room.storeRoomName = n == 1 ? QStringLiteral("中心库") : QStringLiteral("零售库");
        room.keeper = QStringLiteral("zhang");
        noRefusal(checkStoreRoom(db, room, room.segment.size(), SaveMode::New, {}), "store room");
        saveStoreRoom(db, room, SaveMode::New, {});
    }

    const std::tuple<const char *, const char *, const char *> corps[]
        = { { "华东医药供应站", "华东", "王经理" }, { "仁和大药房", "仁和", "赵店长" } };
    // Raised before use, so the first partner gets number 1 and the second number 2; the wares
    // below are counted the same way.
    int corpNumber = 0;
    for (const auto &[name, shortName, linkman] : corps) {
        CorpRecord corp;
        corp.segment = segment(CodedFile::Corp, ++corpNumber);
        corp.corpName = QString::fromUtf8(name);
        corp.corpShortName = QString::fromUtf8(shortName);
        corp.linkman = QString::fromUtf8(linkman);
        noRefusal(checkCorp(db, corp, corp.segment.size(), SaveMode::New, {}), "partner");
        saveCorp(db, corp, SaveMode::New, {});
    }

    const std::tuple<const char *, const char *, const char *, const char *> wares[]
        = { { "阿莫西林胶囊", "0.25g*24粒", "胶囊剂", "盒" }, { "维生素C片", "0.1g*100片", "片剂", "瓶" } };
    int wareNumber = 0;
    for (const auto &[name, standard, type, unit] : wares) {
        WareRecord ware;
        ware.segment = segment(CodedFile::Ware, ++wareNumber);
        ware.wareName = QString::fromUtf8(name);
        // Derived from the name, so the name has to be set first.
        ware.shortName = defaultShortName(ware.wareName);
        ware.standard = QString::fromUtf8(standard);
        ware.type = QString::fromUtf8(type);
        ware.unit = QString::fromUtf8(unit);
        ware.home = QStringLiteral("华北制药");
        // Looping over pointers sets all seven price fields of the record itself; a loop over
        // values would change only copies.
        for (platform::Currency *price : { &ware.buyPrice, &ware.retailPrice, &ware.tradePrice, &ware.price1,
                 &ware.price2, &ware.price3, &ware.price4 })
            *price = platform::Currency::fromString(QStringLiteral("12.5"));
        ware.cess = 0.17;
        ware.usefulLife = 24;
        noRefusal(checkWare(db, ware, ware.segment.size(), SaveMode::New, {}), "ware");
        saveWare(db, ware, SaveMode::New, {});
    }

    // The subject is taken from those the account set already holds, as nothing here creates any.
    // Only a detail subject is picked, the one with the lowest code.
    const QString subject
        = db.scalar(QStringLiteral("SELECT MIN(SubjectCode) FROM SubjectFile WHERE DetailFlag = 1")).toString();
    for (const QString &kind : { QStringLiteral("Cost"), QStringLiteral("Income") }) {
        const InOutListInfo *list = FindInOutList(kind);
        // The list is looked up by kind and may not be found, so the pointer is checked before it
        // is dereferenced below.
        ASSERT_NE(list, nullptr);
        // Both records can use code 01 because each kind is saved through its own list.
        const InOutRecord record { QStringLiteral("01"),
            kind == QLatin1String("Cost") ? QStringLiteral("运杂费") : QStringLiteral("租金收入"), subject, {}, {} };
        ASSERT_FALSE(CheckInOutRecord(db, *list, RecordMode::New, {}, record).has_value()) << kind.toStdString();
        SaveInOutRecord(db, *list, RecordMode::New, {}, record);
    }

    // The GSP registers: a quality file (a card) and a health check and an
    // acceptance record (grid registers saved from their scratch lines).
    const QString ware
        = db.scalar(QStringLiteral("SELECT MIN(WareCode) FROM WareFile WHERE DetailFlag = 1")).toString();
    // Read back instead of written out, because the codes saved above depend on the segment length
    // of this account set.
    const QString corp
        = db.scalar(QStringLiteral("SELECT MIN(CorpCode) FROM CorpFile WHERE DetailFlag = 1")).toString();
    SaveNewGspCard(db, GspRegisterOf(QStringLiteral("MQF")),
        { { QStringLiteral("WareCode"), ware }, { QStringLiteral("UsefulLife"), QStringLiteral("24个月") } }, 0,
        QStringLiteral("guanliyuan"), QStringLiteral("2026-12-01"));
    // Saves one grid register entry the way its window does: create a scratch table, put the line
    // into it, save from there, drop it. CreateGspScratch() fills in the table name, which the
    // later steps need. The columns must be as many as the values and in the same order.
    const auto gridRecord = [&](const char *kind, const QString &columns, const QVariantList &values) {
        const GspRegister &reg = GspRegisterOf(QString::fromLatin1(kind));
        QString scratch;
        CreateGspScratch(db, reg, scratch, QStringLiteral("road"));
        QString marks;
        // Builds one placeholder per value, so three values give "?, ?, ?".
        for (int i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        // Table and column names cannot be bound as parameters, so they are placed in the text,
        // while the values are bound.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(scratch, columns, marks), values);
        // An empty result means that nothing was saved. This is an EXPECT and not an ASSERT, so
        // the scratch table is still dropped after a failure.
        EXPECT_FALSE(
            SaveNewGspRecord(db, reg, scratch, 0, QStringLiteral("guanliyuan"), QStringLiteral("2026-12-01")).isEmpty())
            << kind;
        db.exec(QStringLiteral("DROP TABLE ") + scratch);
    };
    gridRecord("HEC", QStringLiteral("ArchivesCode, PersonnelCode, HealthStatus"),
        { QStringLiteral("A1"), QStringLiteral("zhang"), QStringLiteral("良好") });
    // This entry uses the ware and partner codes read back above, so it points at records that
    // exist.
    gridRecord("QAN", QStringLiteral("GspType, WareCode, CorpCode, BatchNumb, WareNumb"),
        { QStringLiteral("QAN"), ware, corp, QStringLiteral("B2026"), 5 });
}

class SearchRoad : public road::RoadTestBase
{
protected:
    void SetUp() override
    {
        RoadTestBase::SetUp();
        fillAccountSet(program->accountSet());
    }

    // Logs in, opens every command the operator may use and every record
    // dialog a lookup can open, walks what each offers for searching, and
    // leaves the program.
    void walk(SearchWalker &walker, RoadDriver &driver, const QString &code, const QString &password,
        bool recordDialogs = false)
    {
        // Only prepares the login on the driver; the login itself happens once runProgram() is
        // called further down.
        logInAs(driver, code, password);
        driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
            auto *main = static_cast<TFrmMain *>(window);
            driver.leaveOpen(main);
            // Set only when the main window is up and taken away again before it closes, so the
            // walker is given the windows of the walk and not those of the login or the exit.
            driver.onEveryOtherWindow([&](QWidget *shown) { walker.handle(shown); });
            for (const MenuItemEntry &item : MainMenuItems()) {
                // Once the driver has given up, the rest of the menu is skipped, but the main
                // window is still closed below so that runProgram() can return.
                if (driver.gaveUp())
                    break;
                // Headings and separators are no commands, and leaving the program or changing the
                // operator would cut short the session that the walk depends on.
                if (!IsMenuCommand(item) || item.special == MenuSpecial::Exit || item.special == MenuSpecial::Help
                    || item.special == MenuSpecial::ChangeOperator || item.number == 1106)
                    continue;
                QAction *action = main->menuItem(item.number);
                // Triggering a disabled action does nothing, so such items are passed over.
                // visible() is asked as well, because an item can be visible itself while a menu
                // above it is hidden.
                if (!action || !action->isEnabled() || !visible(main, item.number))
                    continue;
                // These commands ask before they open, so the answer has to be waiting before the
                // trigger.
                if (item.special == MenuSpecial::AskFirst)
                    PromptSeam::queueAnswer(1);
                action->trigger();
                // The next command starts only when no other window is left, so that each window
                // is walked on its own.
                road::waitUntil([&] { return shownBesides(main).isEmpty(); });
            }
            // The record dialogs, as a lookup's 新增 opens them.
            const std::pair<const char *, const char *> dialogs[]
                = { { "TFrmSRoomInfo", "StoreRoom" }, { "TFrmPersonnelInfo", "Personnel" }, { "TFrmInOutInfo", "Cost" },
                      { "TFrmWareInfo", "Ware" }, { "TFrmCorpInfo", "Corp" } };
            for (const auto &[dialog, kind] : dialogs) {
                // Without recordDialogs the loop ends at its first entry and none of these dialogs
                // is opened.
                if (!recordDialogs)
                    break;
                // openWindow() takes only the class name. Kind, mode and key travel through these
                // globals, so they are set anew for each dialog before it opens.
                FormKind = QString::fromLatin1(kind);
                EditMode = QStringLiteral("New");
                EditKeyValue.clear();
                WindowRegistry::openWindow(QString::fromLatin1(dialog));
                road::waitUntil([&] { return shownBesides(main).isEmpty(); });
            }
            // An empty handler replaces the walker's before the closing question and the end of
            // the session.
            driver.onEveryOtherWindow({});
            PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
            main->close();
        });
        const qint64 logBefore = program->errorLogSize();
        EXPECT_EQ(runProgram(), 0);
        // A walk that was cut short would leave windows untested without any fault of its own, so
        // giving up counts as a failure.
        EXPECT_FALSE(driver.gaveUp());
        EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    }

    // The walker works with the given driver and reads the error log through this fixture, so both
    // must outlive it. The size and the tail from a given position let it pick out what was logged
    // since an earlier moment.
    SearchWalker walkerFor(RoadDriver &driver)
    {
        return SearchWalker(
            driver, [this] { return program->errorLogSize(); },
            [this](qint64 from) { return program->errorLogTail(from); });
    }

    static bool visible(TFrmMain *main, int number)
    {
        // Climbs from the item through its parents and stops at the first one that is missing or
        // hidden. A negative parent, or an entry that is not found, ends the climb, and the item
        // then counts as visible; number 0 is still looked up like the others.
        for (int n = number; n >= 0;) {
            QAction *action = main->menuItem(n);
            if (!action || !action->isVisible())
                return false;
            const MenuItemEntry *item = FindMenuItem(n);
            n = item ? item->parent : -1;
        }
        return true;
    }

    static QWidgetList shownBesides(QWidget *main)
    {
        QWidgetList shown;
        // Menus are top-level widgets too. Without the QMenu exception an open menu would look
        // like an unfinished window and hold up the waits in walk().
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != main && window->isVisible() && !window->inherits("QMenu"))
                shown << window;
        return shown;
    }

    // Test messages and std::cout take a std::string, not a QStringList.
    static std::string lines(const QStringList &texts) { return texts.join(QLatin1Char('\n')).toStdString(); }
};

} // namespace

// Every pick list, finder and criteria dialog the administrator reaches:
// searched by every search item and run with every criteria field.
TEST_P(SearchRoad, EverySearchAndCriteriaFieldWorksFromTheRealWindows)
{
    // The full walk gets twice the limit of the operator walks below, as it reaches more commands
    // and opens the record dialogs as well.
    RoadDriver driver(480000);
    SearchWalker walker = walkerFor(driver);
    walk(walker, driver, QStringLiteral("guanliyuan"), road::RoadProgram::AdminPassword, true);
    EXPECT_TRUE(walker.faults.isEmpty()) << lines(walker.faults);
    EXPECT_TRUE(driver.faults.isEmpty()) << lines(driver.faults);
    // Refusals do not fail the test; they are printed with the counts so that a reader of the
    // output can judge them and see how much was covered.
    std::cout << "lists walked: " << walker.listsWalked.size() << ", criteria runs: " << walker.criteriaRun.size()
              << ", refusals: " << walker.refusals.size() << "\n"
              << lines(walker.refusals) << std::endl;
    // Having no faults proves little if a list was never opened, so these must be among those
    // walked. Only the end of each entry is compared, since other text may stand before the list's
    // name.
    for (const char *list : { "货品编码表", "单位编码表", "仓库编码表", "人员编码表", "部门编码表", "查询",
             "选择保管员", "支付方式编码表" }) {
        EXPECT_TRUE(std::any_of(walker.listsWalked.begin(), walker.listsWalked.end(), [&](const QString &walked) {
            return walked.endsWith(QString::fromUtf8(list));
        })) << list;
    }
    // The same guard for the criteria dialogs, where the entry begins with the window's name
    // instead.
    for (const char *window : { "客户价格跟踪", "单据查询" }) {
        EXPECT_TRUE(std::any_of(walker.criteriaRun.begin(), walker.criteriaRun.end(), [&](const QString &run) {
            return run.startsWith(QString::fromUtf8(window));
        })) << window;
    }
}

// The same walk as an operator with a single right (the acceptance record):
// no pick list lets him add or change records of a master file he may not
// open.
TEST_P(SearchRoad, AnOperatorWithASingleRightSearchesButAddsNoRecords)
{
    // Rights are given as menu item numbers, as the next test shows by collecting them from
    // MainMenuItems().
    road::AddOperator(program->accountSet(), QStringLiteral("wang"), QStringLiteral("王五"), QStringLiteral("Wang1"),
        { 900, 902, 908 });
    RoadDriver driver(240000);
    SearchWalker walker = walkerFor(driver);
    // Set before the walk, because the walker applies it while it handles the windows.
    walker.expectRecordDialogsDenied(true);
    walk(walker, driver, QStringLiteral("wang"), QStringLiteral("Wang1"));
    EXPECT_TRUE(walker.faults.isEmpty()) << lines(walker.faults);
    EXPECT_TRUE(driver.faults.isEmpty()) << lines(driver.faults);
    // At least two refusals must really have been tried, or the test could pass without meeting a
    // single pick list. The lists walked are printed to show where the walk got to.
    EXPECT_GE(walker.deniedChecked, 2) << lines(walker.listsWalked);
}

// An operator with only the GSP rights: the GSP ware, staff and supplier
// lists keep 新增 disabled and refuse it, and no record dialog opens.
TEST_P(SearchRoad, GspPickListsRefuseRecordDialogsWithoutTheMasterFileRight)
{
    // Takes each menu number from 900 to 999 as a right: 908 is in, 1011 is not. Items added to
    // that range later are included without a change here.
    QList<int> gsp;
    for (const MenuItemEntry &item : MainMenuItems())
        if (item.number >= 900 && item.number < 1000)
            gsp << item.number;
    road::AddOperator(
        program->accountSet(), QStringLiteral("wang"), QStringLiteral("王五"), QStringLiteral("Wang1"), gsp);
    RoadDriver driver(240000);
    SearchWalker walker = walkerFor(driver);
    walker.expectRecordDialogsDenied(true);
    // Narrows the walker to the three lists this test is about; the loop after the walk makes sure
    // that each was really met.
    walker.onlyLists({ QStringLiteral("货品编码表"), QStringLiteral("人员编码表"), QStringLiteral("单位编码表") });
    walk(walker, driver, QStringLiteral("wang"), QStringLiteral("Wang1"));
    EXPECT_TRUE(walker.faults.isEmpty()) << lines(walker.faults);
    for (const char *list : { "货品编码表", "人员编码表", "单位编码表" }) {
        EXPECT_TRUE(std::any_of(walker.listsWalked.begin(), walker.listsWalked.end(), [&](const QString &walked) {
            return walked.endsWith(QString::fromUtf8(list));
        })) << list;
    }
    // Three lists are in question, so at least three refusals must have been checked.
    EXPECT_GE(walker.deniedChecked, 3);
}

// Cases written with TEST_P run only when instantiated; this line runs each of them on both
// database backends.
INSTANTIATE_ON_BOTH_BACKENDS(SearchRoad);
