#include "tests/app/GridTyping.h"
#include "tests/app/SearchWalker.h"
#include "tests/app/TypingRoad.h"

#include "bills/UntBillBase.h"
#include "core/GridEditing.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/RecordDialogMode.h"
#include "core/UntMain.h"
#include "core/WindowRegistry.h"
#include "masterdata/UntDeptInfo.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

enum class PickBy { Confirm, DoubleClick, Enter };

const char *nameOf(PickBy how)
{
    return how == PickBy::Confirm ? "确定" : how == PickBy::DoubleClick ? "double click" : "Enter";
}

// What a pick list shows: its first record that can be picked, and that
// record's texts (the field shows its code or its name).
struct Picked
{
    QString list;
    QStringList texts;
};

// Picks the first detail record of the list the way asked, with real clicks
// and keys; the list's texts of that record go to picked.
void pickFirst(TFormLookUpDialog *dialog, PickBy how, Picked &picked)
{
    picked.list = dialog->windowTitle();
    int row = 0;
    for (; row < dialog->DsLookUp->rowCount(); ++row) {
        if (dialog->CellColorEntry(row, 1) != 17) // a category row cannot be picked
            break;
    }
    if (row >= dialog->DsLookUp->rowCount()) {
        dialog->reject();
        return;
    }
    for (int column = 0; column < dialog->DsLookUp->columnCount(); ++column)
        picked.texts << dialog->CellText(row, column).trimmed();
    QTableView *grid = dialog->DBGridLookUp;
    const QPoint cell = grid->visualRect(dialog->DsLookUp->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    switch (how) {
    case PickBy::Confirm:
        QTest::mouseClick(dialog->PanConfirm, Qt::LeftButton);
        break;
    case PickBy::DoubleClick:
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        break;
    case PickBy::Enter:
        QTest::keyClick(grid, Qt::Key_Return);
        break;
    }
    if (dialog->isVisible()) {
        picked.texts.clear();
        dialog->reject();
    }
}

QList<QLineEdit *> editsOf(QWidget *window)
{
    QList<QLineEdit *> edits;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (edit->isVisibleTo(window))
            edits << edit;
    return edits;
}

bool isPickButton(QToolButton *button, QWidget *window)
{
    return button->isVisibleTo(window) && button->isEnabled() && button->arrowType() == Qt::NoArrow
        && !qobject_cast<QAbstractItemView *>(button->parentWidget());
}

// Every pick button of a window, used three ways: the record picked must
// show in a field of the window.
class PickWalker
{
public:
    QStringList faults;
    QStringList landed;
    QWidget *keeperWindow = nullptr;

    void walkButtons(QWidget *window)
    {
        m_window = window->windowTitle();
        // The fields of a window closed before are gone; a button of this one
        // may have been made where one of its buttons was.
        m_fieldOf.clear();
        for (QToolButton *button : window->findChildren<QToolButton *>()) {
            if (!isPickButton(button, window))
                continue;
            for (PickBy how : { PickBy::Confirm, PickBy::DoubleClick, PickBy::Enter }) {
                QLineEdit *field = m_fieldOf.value(button);
                if (field && field->isEnabled() && !field->isReadOnly()) {
                    // Emptied with keys, and left, before the next pick.
                    QTest::mouseClick(field, Qt::LeftButton);
                    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(field, Qt::Key_Delete);
                    button->setFocus();
                }
                QHash<QLineEdit *, QString> before;
                for (QLineEdit *edit : editsOf(window))
                    before.insert(edit, edit->text());
                m_how = how;
                m_picked = {};
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                if (m_picked.list.isEmpty() || m_picked.texts.isEmpty())
                    break; // no list, or an empty one
                QLineEdit *shown = nullptr;
                for (QLineEdit *edit : editsOf(window))
                    if ((before.value(edit) != edit->text() || edit == field)
                        && m_picked.texts.contains(edit->text().trimmed()))
                        shown = edit;
                const QString what
                    = QStringLiteral("%1 / %2 (%3) by %4")
                          .arg(m_window, m_picked.list, button->objectName(), QString::fromUtf8(nameOf(how)));
                if (!shown) {
                    faults << what + QStringLiteral(": the picked ") + m_picked.texts.join(QLatin1Char(' '))
                            + QStringLiteral(" is in no field");
                    continue;
                }
                m_fieldOf.insert(button, shown);
                landed << what;
            }
        }
    }

    // Picks into the key column of a fresh line of grid, the list opened
    // by F5 or a double click and the record picked by each of the ways.
    // With movesOn, the cell after the pick must be the next one that takes
    // typing, and what is typed next must land in it.
    void walkGrid(QTableView *grid, const QString &field, bool movesOn = false)
    {
        auto *model = qobject_cast<platform::DataSetModel *>(grid->model());
        if (!model)
            return;
        const int column = model->columnOf(field);
        m_window = grid->window()->windowTitle();
        const std::pair<PickBy, bool> ways[] = { { PickBy::Confirm, false }, { PickBy::DoubleClick, true },
            { PickBy::Enter, false } };
        for (const auto &[how, byDoubleClick] : ways) {
            road::activate(grid->window());
            grid->setFocus();
            // A fresh line for each pick: the one picked into is deleted (F3).
            if (model->rowCount() > 0 && !grid->currentIndex().siblingAtColumn(column).data().toString().isEmpty())
                QTest::keyClick(grid, Qt::Key_F3);
            if (model->rowCount() == 0)
                QTest::keyClick(grid, Qt::Key_F4);
            const int row = qMax(0, grid->currentIndex().row());
            const QModelIndex cell = model->index(row, column);
            m_how = how;
            m_picked = {};
            if (byDoubleClick) {
                road::doubleClickCell(grid, cell);
            } else {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                QTest::keyClick(grid, Qt::Key_F5);
            }
            QApplication::processEvents();
            const QString what = QStringLiteral("%1 / %2 column %3 by %4 %5")
                                     .arg(grid->window()->windowTitle(), m_picked.list, field,
                                         byDoubleClick ? QStringLiteral("double click and") : QStringLiteral("F5 and"),
                                         QString::fromUtf8(nameOf(how)));
            if (m_picked.texts.isEmpty()) {
                faults << what + QStringLiteral(": nothing to pick");
                continue;
            }
            const QString text = model->index(row, column).data().toString().trimmed();
            if (!m_picked.texts.contains(text)) {
                faults << what + QStringLiteral(": the cell holds \"%1\", not ").arg(text)
                        + m_picked.texts.join(QLatin1Char(' '));
                continue;
            }
            if (movesOn && !nextCellTakesTyping(grid, row, nextTypedField(grid, row, column), what))
                continue;
            landed << what;
        }
    }

    // Messages a half-filled head field is answered with; a grid pick is
    // answered with none.
    QStringList expectedMessages { QStringLiteral("仓库为空，请您输入！"), QStringLiteral("人员编码不能为空！"),
        QStringLiteral("货品编码或数量不能为空！") };

    void handle(QWidget *window)
    {
        if (auto *list = qobject_cast<TFormLookUpDialog *>(window)) {
            pickFirst(list, m_how, m_picked);
            return;
        }
        if (window->inherits("TFrmMessage")) {
            // Leaving a line or a head field half filled is answered by a
            // prompt; anything else is a fault.
            const QString text = RoadDriver::messageText(window);
            if (!expectedMessages.contains(text))
                faults << m_window + QStringLiteral(": message ") + text;
            if (auto *first = window->findChild<TKvPanel *>(QStringLiteral("Panel1")))
                first->click();
            return;
        }
        window->close();
    }

private:
    // The cell Tab reaches from the key cell: the next one that takes typing.
    static QString nextTypedField(QTableView *grid, int row, int keyColumn)
    {
        for (int column = keyColumn + 1; column < grid->model()->columnCount(); ++column) {
            if (!grid->isColumnHidden(column) && (grid->model()->flags(grid->model()->index(row, column)) & Qt::ItemIsEditable))
                return road::fieldOfColumn(grid, column);
        }
        return {};
    }

    bool nextCellTakesTyping(QTableView *grid, int row, const QString &nextField, const QString &what)
    {
        const QString current = road::fieldOfColumn(grid, grid->currentIndex().column());
        if (grid->currentIndex().row() != row || current.compare(nextField, Qt::CaseInsensitive) != 0) {
            faults << what + QStringLiteral(": the current cell is %1 of line %2, not %3 of line %4")
                                 .arg(current)
                                 .arg(grid->currentIndex().row())
                                 .arg(nextField)
                                 .arg(row);
            return false;
        }
        // A desktop gives the activation back to the bill once the list closed.
        road::activate(grid->window());
        QWidget *focus = QApplication::focusWidget();
        const QString focusName = focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ')
                + focus->objectName() + QLatin1Char(' ') + focus->window()->windowTitle()
                                        : QStringLiteral("nothing");
        road::typeText(QStringLiteral("7"));
        CommitCellEditor(grid);
        const QString found = road::cellValue(grid, row, nextField).trimmed();
        if (found.toDouble() != 7) {
            faults << what
                    + QStringLiteral(": 7 typed after the pick into %3, %1 holds %2").arg(nextField, found, focusName);
            return false;
        }
        return true;
    }

    QString m_window;
    PickBy m_how = PickBy::Confirm;
    Picked m_picked;
    QHash<QToolButton *, QLineEdit *> m_fieldOf;
};

void screenshot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

void addMasterRecords(platform::db::Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '业务部')"));
    db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID, "
                           "StopFlag) VALUES ('zhang', '张三', '01', 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('S01', '华东医药供应站', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, Keeper, DetailFlag) "
                           "VALUES ('01', '中心库', 'zhang', 1)"));
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, PriceMethod) "
                           "VALUES ('A01', '阿莫西林胶囊', 1, '盒', 10, '0')"));
}

} // namespace

// Every pick list the typing road reaches gives its first record back to its
// field by 确定, by a double click and by Enter alike.
TEST_P(TypingRoad, APickedRecordLandsInItsFieldByConfirmDoubleClickAndEnter)
{
    addMasterRecords(program->accountSet());
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("真的删除吗？"));
    PickWalker walker;
    logInAsAdministrator(driver);
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        driver.onEveryOtherWindow([&](QWidget *shown) { walker.handle(shown); });
        // The record dialogs whose fields have pick buttons.
        const std::pair<const char *, const char *> dialogs[]
            = { { "TFrmSRoomInfo", "StoreRoom" }, { "TFrmPersonnelInfo", "Personnel" }, { "TFrmInOutInfo", "Cost" } };
        for (const auto &[dialog, kind] : dialogs) {
            FormKind = QString::fromLatin1(kind);
            EditMode = QStringLiteral("New");
            EditKeyValue.clear();
            driver.onWindow(QString::fromLatin1(dialog), [&](QWidget *record) {
                walker.walkButtons(record);
                if (record->inherits("TFrmSRoomInfo"))
                    screenshot(record, "keeper-picked-in-new-store-room");
                record->close();
            });
            WindowRegistry::openWindow(QString::fromLatin1(dialog));
        }
        // A bill's head fields and its ware column; a GSP register's staff column.
        driver.onWindow(QStringLiteral("TFrmStockFade"), [&](QWidget *bill) {
            walker.walkButtons(bill);
            if (auto *grid = bill->findChild<QTableView *>(QStringLiteral("DBGrid1")))
                walker.walkGrid(grid, QStringLiteral("WareCode"));
            bill->close();
        });
        main->menuItem(4)->trigger(); // 进货单
        driver.onWindow(QStringLiteral("TFrmGSPHealthExam"), [&](QWidget *gsp) {
            if (auto *grid = gsp->findChild<QTableView *>(QStringLiteral("DBGrid1")))
                walker.walkGrid(grid, QStringLiteral("PersonnelCode"));
            PromptSeam::queueAnswer(1);
            gsp->close();
        });
        main->menuItem(901)->trigger(); // 健康状况汇总表
        driver.onEveryOtherWindow({});
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_TRUE(walker.faults.isEmpty()) << walker.faults.join(QLatin1Char('\n')).toStdString() << "\nlanded:\n"
                                         << walker.landed.join(QLatin1Char('\n')).toStdString();
    for (const char *landed : { "新建仓库 / 选择保管员", "进货单", "健康状况汇总表" }) {
        EXPECT_TRUE(std::any_of(walker.landed.begin(), walker.landed.end(),
            [&](const QString &line) { return line.contains(QString::fromUtf8(landed)); }))
            << landed << "\n"
            << walker.landed.join(QLatin1Char('\n')).toStdString();
    }
}

// A pick list tells the truth: it offers its records when none is used
// often yet, shows a record its 新增 added at once, and its 新增 opens the
// dialog of its own records or is disabled when it has none.
TEST_P(TypingRoad, APickListOffersItsRecordsAndAddsThroughTheDialogOfItsOwnRecords)
{
    addMasterRecords(program->accountSet());
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    logInAsAdministrator(driver);
    QStringList seen;
    QString deptShown;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        // The payment methods of a purchase, before any bill used one; then a
        // department added through the department list's 新增.
        driver.onWindow(QStringLiteral("TFrmStockFade"), [&](QWidget *bill) {
            QTest::mouseClick(bill->findChild<QToolButton *>(QStringLiteral("SpeedButton8")), Qt::LeftButton);
            QTest::mouseClick(bill->findChild<QToolButton *>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
            for (QLineEdit *edit : bill->findChildren<QLineEdit *>())
                if (edit->text() == QStringLiteral("新部门"))
                    deptShown = edit->text();
            bill->close();
        });
        driver.onWindow(QStringLiteral("TFormLookUpDialog"), [&](QWidget *window) {
            auto *list = static_cast<TFormLookUpDialog *>(window);
            seen << list->windowTitle();
            EXPECT_GE(list->DsLookUp->rowCount(), 2) << "现金 and 银行存款 are offered";
            EXPECT_TRUE(list->LabEmpty->isHidden()) << list->LabEmpty->text().toStdString();
            list->reject();
        });
        driver.onWindow(QStringLiteral("TFormLookUpDialog"), [&](QWidget *window) {
            auto *list = static_cast<TFormLookUpDialog *>(window);
            seen << list->windowTitle();
            QTest::mouseClick(list->PanAdd, Qt::LeftButton);
            const QModelIndex current = list->DBGridLookUp->currentIndex();
            EXPECT_EQ(list->CellText(current.row(), 0), QStringLiteral("09")) << "the department added is current";
            QTest::keyClick(list->DBGridLookUp, Qt::Key_Return);
        });
        driver.onWindow(QStringLiteral("TFrmDeptInfo"), [&](QWidget *window) {
            auto *dept = static_cast<TFrmDeptInfo *>(window);
            seen << dept->windowTitle();
            QTest::mouseClick(dept->EditCode, Qt::LeftButton);
            QTest::keyClicks(dept->EditCode, QStringLiteral("09"));
            QLineEdit *name = dept->fieldEdit(QStringLiteral("DeptName"));
            QTest::mouseClick(name, Qt::LeftButton);
            road::TypeText(name, QStringLiteral("新部门"));
            QTest::mouseClick(dept->PanelOk, Qt::LeftButton);
        });
        main->menuItem(4)->trigger(); // 进货单

        // The expense bill's code list adds expense codes, not payment methods.
        driver.onWindow(QStringLiteral("TFrmIncomeCost"), [&](QWidget *bill) {
            auto *grid = bill->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            auto *model = qobject_cast<platform::DataSetModel *>(grid->model());
            grid->setFocus();
            if (model->rowCount() == 0)
                QTest::keyClick(grid, Qt::Key_F4);
            const QModelIndex cell
                = model->index(qMax(0, grid->currentIndex().row()), model->columnOf(QStringLiteral("Subject")));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QTest::keyClick(grid, Qt::Key_F5);
            bill->close();
        });
        driver.onWindow(QStringLiteral("TFormLookUpDialog"), [&](QWidget *window) {
            auto *list = static_cast<TFormLookUpDialog *>(window);
            seen << list->windowTitle();
            QTest::mouseClick(list->PanAdd, Qt::LeftButton);
            list->reject();
        });
        driver.onWindow(QStringLiteral("TFrmInOutInfo"), [&](QWidget *window) {
            seen << window->windowTitle();
            window->close();
        });
        main->menuItem(605)->trigger(); // 一般费用单

        // The fixed-asset catalogue has no dialog of its own records.
        driver.onWindow(QStringLiteral("TFrmNewFixed"), [&](QWidget *card) {
            for (QToolButton *button : card->findChildren<QToolButton *>())
                if (button->isVisibleTo(card) && button->isEnabled()
                    && !seen.contains(QStringLiteral("固定资产编码表")))
                    QTest::mouseClick(button, Qt::LeftButton);
            card->close();
        });
        driver.onEveryOtherWindow([&](QWidget *window) {
            auto *list = qobject_cast<TFormLookUpDialog *>(window);
            if (list && list->windowTitle() == QStringLiteral("固定资产编码表")) {
                seen << list->windowTitle();
                EXPECT_FALSE(list->PanAdd->isEnabled());
                EXPECT_FALSE(list->PanEdit->isEnabled());
            }
            window->close();
        });
        main->menuItem(705)->trigger(); // 固资增加
        driver.onEveryOtherWindow({});
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("支付方式编码表"), QStringLiteral("部门编码表"), QStringLiteral("新增部门"),
            QStringLiteral("费用编码表"), QStringLiteral("新增费用"), QStringLiteral("固定资产编码表") }));
    EXPECT_EQ(deptShown, QStringLiteral("新部门"));
    EXPECT_EQ(
        program->accountSet().scalar(QStringLiteral("SELECT DeptName FROM DeptFile WHERE DeptCode = '09'")).toString(),
        QStringLiteral("新部门"));
}

namespace {

// The nine bill windows and the key column their lookup picks into.
struct PickedGrid
{
    int menu;
    const char *windowClass;
    const char *keyField;
};

const PickedGrid PickedGrids[] = {
    { 4, "TFrmStockFade", "WareCode" },
    { 104, "TFrmSellFade", "WareCode" },
    { 501, "TFrmTrust", "WareCode" },
    { 206, "TFrmBorrowLoan", "WareCode" },
    { 204, "TFrmJoin", "WareCode" },
    { 103, "TFrmIndent", "WareCode" },
    { 1, "TFrmPlan", "WareCode" },
    { 601, "TFrmGetpayment", "InOutMode" },
    { 605, "TFrmIncomeCost", "Subject" },
};

} // namespace

// A pick from the lookup of every bill grid, opened by F5 or a double click
// and taken by 确定, a double click or Enter, lands in its cell without a
// message about the half-filled line, and the next cell to type is current.
TEST_P(TypingRoad, APickInEveryBillGridLandsWithoutAMessageAndMovesOn)
{
    addMasterRecords(program->accountSet());
    program->accountSet().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) "
                                              "VALUES ('Cost', 'F01', '运输费', '5501')"));
    RoadDriver driver(600000);
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    driver.answerQuestion(QStringLiteral("真的删除吗？"));
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    PickWalker walker;
    walker.expectedMessages.clear();
    logInAsAdministrator(driver);
    QStringList walked;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        driver.onEveryOtherWindow([&](QWidget *shown) { walker.handle(shown); });
        // Goods in stock with a batch first, so that the outgoing bills'
        // picks meet the batch choice a clerk meets.
        driver.onWindow(QStringLiteral("TFrmStockFade"), [](QWidget *window) {
            auto *bill = static_cast<TFrmBillBase *>(window);
            road::activate(bill);
            road::typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
            road::clickCell(bill->DBGrid1, 0, QStringLiteral("WareCode"));
            road::typeText(QStringLiteral("A01"));
            road::pressKey(Qt::Key_Tab);
            road::clickCell(bill->DBGrid1, 0, QStringLiteral("Numb"));
            road::typeText(QStringLiteral("500"));
            road::pressKey(Qt::Key_Tab);
            road::clickCell(bill->DBGrid1, 0, QStringLiteral("BatchNumb"));
            road::typeText(QStringLiteral("B01"));
            road::pressKey(Qt::Key_Tab);
            road::typeIntoField(bill->Edit_InoutCode, QStringLiteral("01")); // paid in cash
            road::pressKey(Qt::Key_Tab);
            bill->Pane80->click();
        });
        main->menuItem(4)->trigger();
        for (const PickedGrid &picked : PickedGrids) {
            driver.onWindow(QString::fromLatin1(picked.windowClass), [&, picked](QWidget *window) {
                auto *bill = static_cast<TFrmBillBase *>(window);
                walked << bill->windowTitle();
                road::activate(bill);
                road::typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
                walker.walkGrid(bill->DBGrid1, QString::fromLatin1(picked.keyField), true);
                bill->close();
            });
            main->menuItem(picked.menu)->trigger();
        }
        driver.onEveryOtherWindow({});
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    EXPECT_EQ(walked.size(), int(std::size(PickedGrids))) << walked.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(walker.faults.isEmpty()) << walker.faults.join(QLatin1Char('\n')).toStdString() << "\nlanded:\n"
                                         << walker.landed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(walker.landed.size(), 3 * int(std::size(PickedGrids)))
        << walker.landed.join(QLatin1Char('\n')).toStdString();
}
