#include "tests/retail/CounterFixture.h"

#include "core/EllipsisDelegate.h"
#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "platform/app/Application.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace retailtests {
namespace {

// The counter driven by keys and clicks as the cashier gives them. A scan is
// a burst of keys without pauses ended by Enter; a hand types with pauses.
class CounterKeys : public RetailWindows
{
public:
    static constexpr int HandDelayMs = 60;

    // The window active, as on the cashier's screen, so keys go where the
    // focus is.
    TFrmRetail &open(const char *kind = "Retail")
    {
        TFrmRetail &shown = RetailWindows::open(kind);
        s_counter = &shown;
        QApplication::setActiveWindow(&shown);
        (void)QTest::qWaitForWindowActive(&shown, 1000);
        return shown;
    }

    // What has the focus; after a dialog the counter is made active again,
    // as the window manager does.
    static QWidget *focused()
    {
        if (!QApplication::focusWidget() && s_counter) {
            QApplication::setActiveWindow(s_counter);
            (void)QTest::qWaitForWindowActive(s_counter, 1000);
        }
        return QApplication::focusWidget();
    }
    static inline QWidget *s_counter = nullptr;

    // Each key to whatever has the focus then, as the keyboard sends it.
    static void typeByHand(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(focused(), c.toLatin1(), Qt::NoModifier, HandDelayMs);
    }

    // A scan starts after a pause, as nobody scans in mid-word.
    static void scanCode(const char *ware)
    {
        QTest::qWait(HandDelayMs);
        for (const QChar c : QStringLiteral("69000") + QString::fromLatin1(ware))
            QTest::keyClick(focused(), c.toLatin1());
        QTest::keyClick(focused(), Qt::Key_Return);
    }

    QRect cellRect(int row, const char *field) const
    {
        platform::DataSetModel *model = window->GridModel();
        return window->DBGridItem->visualRect(model->index(row, model->columnOf(QString::fromLatin1(field))));
    }

    // A click on a cell, and the pause after it in which a click on the
    // current cell opens its editor.
    void clickCell(int row, const char *field)
    {
        QTest::mouseClick(window->DBGridItem->viewport(), Qt::LeftButton, {}, cellRect(row, field).center());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }

    QString cell(int row, const char *field) const
    {
        platform::DataSetModel *model = window->GridModel();
        return model->index(row, model->columnOf(QString::fromLatin1(field))).data().toString();
    }

    int rows() const { return window->GridModel()->rowCount(); }

    QStringList workCodes()
    {
        QStringList codes;
        for (const auto &row :
            db().select(QStringLiteral("SELECT Cargoid FROM %1 ORDER BY OrderItemNo").arg(window->WorkTables().items)))
            codes << row.value(0).toString();
        return codes;
    }

    // Lookups answer by picking code (empty: cancel); the captions shown
    // are written down.
    void answerLookups(const QString &code)
    {
        SetKvModalRunner([this, code](QDialog &dialog) {
            auto &lookup = dynamic_cast<TFormLookUpDialog &>(dialog);
            lookup.show();
            lookupsShown << lookup.windowTitle();
            const int result = pick(lookup, code);
            // The counter is the active window again, as after any dialog.
            lookup.hide();
            QApplication::setActiveWindow(window.get());
            return result;
        });
    }

    static int pick(TFormLookUpDialog &lookup, const QString &code)
    {
        {
            if (code.isEmpty())
                return int(QDialog::Rejected);
            lookup.PanAllClick();
            for (int row = 0; row < lookup.QryLookUp->recordCount(); ++row) {
                lookup.QryLookUp->moveTo(row);
                if (lookup.CellText(row, 0) == code || lookup.CellText(row, 1) == code) {
                    lookup.PanConfirmClick();
                    return lookup.result();
                }
            }
            ADD_FAILURE() << code.toStdString() << " is not offered by " << lookup.windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
    }

    QStringList lookupsShown;
    using RetailWindows::window;
};

TEST_P(CounterKeys, AScanOutsideScanModeMakesALineAndLeavesTheFieldItCameTo)
{
    struct Case
    {
        const char *name;
        std::function<void(TFrmRetail &)> focus;
        std::function<QString(TFrmRetail &)> fieldText;
        QString expected;
    };
    const Case cases[] = {
        { "the cashier", [](TFrmRetail &w) { QTest::mouseClick(w.EdtPSName, Qt::LeftButton); },
            [](TFrmRetail &w) { return w.EdtPSName->text() + QLatin1Char('/') + w.RetailCashierCode; },
            QStringLiteral("张三/zhang") },
        { "the remark after typing",
            [](TFrmRetail &w) {
                QTest::mouseClick(w.EdtAddSay, Qt::LeftButton);
                typeByHand(QStringLiteral("ab"));
            },
            [](TFrmRetail &w) { return w.EdtAddSay->text(); }, QStringLiteral("ab") },
        { "the ware cell", [this](TFrmRetail &) { clickCell(0, "Cargoid"); },
            [this](TFrmRetail &) { return workCodes().value(1); }, QString() },
    };
    for (const Case &c : cases) {
        TFrmRetail &w = open();
        const qsizetype shownBefore = PromptSeam::shownTexts().size();
        c.focus(w);
        scanCode("W1");
        EXPECT_EQ(workCodes().value(0), QStringLiteral("W1")) << c.name;
        EXPECT_EQ(rows(), 2) << c.name << ": the scanned line and the next empty one";
        EXPECT_EQ(c.fieldText(w), c.expected) << c.name;
        EXPECT_EQ(focused(), w.EdtBarCode) << c.name << ": the next scan goes to the scan field";
        EXPECT_EQ(PromptSeam::shownTexts().size(), shownBefore)
            << c.name << PromptSeam::shownTexts().join(u'|').toStdString();
        PromptSeam::queueAnswer(1);
        window.reset();
    }
}

TEST_P(CounterKeys, CodesTypedByHandStayWhereTheyAreTyped)
{
    TFrmRetail &w = open();
    QTest::mouseClick(w.EdtPSName, Qt::LeftButton);
    ASSERT_EQ(focused(), w.EdtPSCode);
    w.EdtPSCode->clear();
    typeByHand(QStringLiteral("li"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(w.EdtPSName->text(), QStringLiteral("李四"));
    EXPECT_EQ(workCodes(), QStringList({ QString() }));
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, ANewScanReplacesTheLastCodeAndPlusCountsTheLastWare)
{
    TFrmRetail &w = open();
    QTest::keyClick(focused(), Qt::Key_F6);
    ASSERT_EQ(focused(), w.EdtBarCode);
    scanCode("W1");
    scanCode("W2");
    EXPECT_EQ(workCodes(), QStringList({ QStringLiteral("W1"), QStringLiteral("W2"), QString() }));
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty()) << PromptSeam::shownTexts().join(u'|').toStdString();
    QTest::keyClick(focused(), Qt::Key_Plus);
    QTest::keyClick(focused(), Qt::Key_Plus);
    QTest::keyClick(focused(), Qt::Key_Minus);
    EXPECT_EQ(number(QStringLiteral("SELECT Quantity FROM %1 WHERE Cargoid = 'W2'").arg(w.WorkTables().items)), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT Quantity FROM %1 WHERE Cargoid = 'W1'").arg(w.WorkTables().items)), 1);
    // 10 + 2 x 5 x 0.9
    EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("19.00"));
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, TheBarCodeFieldIsDisabledWhenLeft)
{
    TFrmRetail &w = open();
    EXPECT_FALSE(w.EdtBarCode->isEnabled());
    QTest::keyClick(focused(), Qt::Key_F6);
    EXPECT_TRUE(w.EdtBarCode->isEnabled());
    QTest::mouseClick(w.EdtAddSay, Qt::LeftButton);
    EXPECT_FALSE(w.EdtBarCode->isEnabled());
    QTest::keyClick(focused(), Qt::Key_F6);
    QTest::keyClick(focused(), Qt::Key_F6);
    EXPECT_EQ(focused(), w.DBGridItem);
    EXPECT_FALSE(w.EdtBarCode->isEnabled());
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, AClearedCashierIsPickedAgainByTheButtonAndByADoubleClick)
{
    TFrmRetail &w = open();
    QTest::mouseClick(w.EdtPSName, Qt::LeftButton);
    w.EdtPSCode->clear();
    typeByHand(QStringLiteral("xx"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(w.EdtPSName->text(), QString()) << "a code no cashier has is cleared";

    answerLookups(QStringLiteral("li"));
    QTest::mouseClick(w.SBtPS, Qt::LeftButton);
    EXPECT_EQ(w.EdtPSName->text(), QStringLiteral("李四"));
    EXPECT_EQ(w.RetailCashierCode, QStringLiteral("li"));

    answerLookups(QStringLiteral("zhang"));
    QTest::mouseDClick(w.EdtPSName, Qt::LeftButton);
    EXPECT_EQ(w.RetailCashierCode, QStringLiteral("zhang"));

    // A mistyped code and a cancelled lookup keep the cashier.
    QTest::mouseClick(w.EdtPSName, Qt::LeftButton);
    w.EdtPSCode->clear();
    typeByHand(QStringLiteral("xx"));
    answerLookups({});
    QTest::keyClick(focused(), Qt::Key_F5);
    EXPECT_EQ(w.EdtPSName->text(), QStringLiteral("张三"));
    EXPECT_EQ(lookupsShown,
        QStringList({ QStringLiteral("人员编码表"), QStringLiteral("人员编码表"), QStringLiteral("人员编码表") }));
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, TheWareLookupOpensByEveryWayAndPutsThePickedWareOnTheLine)
{
    struct Case
    {
        const char *way;
        std::function<void(CounterKeys &)> open;
    };
    const Case cases[] = {
        { "F5",
            [](CounterKeys &t) {
                t.window->DBGridItem->setFocus();
                QTest::keyClick(t.focused(), Qt::Key_F5);
            } },
        { "the ellipsis button",
            [](CounterKeys &t) {
                QTest::mouseClick(t.window->DBGridItem->viewport(), Qt::LeftButton, {},
                    TEllipsisDelegate::buttonRect(t.cellRect(0, "Cargoid")).center());
            } },
        { "a double click",
            [](CounterKeys &t) {
                QTest::mouseDClick(
                    t.window->DBGridItem->viewport(), Qt::LeftButton, {}, t.cellRect(0, "Cargoid").center());
            } },
        { "a code no ware has",
            [](CounterKeys &t) {
                t.clickCell(0, "Cargoid");
                typeByHand(QStringLiteral("ZZ9"));
                QTest::keyClick(focused(), Qt::Key_Tab);
                QTest::qWait(20);
            } },
    };
    for (const Case &c : cases) {
        lookupsShown.clear();
        TFrmRetail &w = open();
        answerLookups(QStringLiteral("W3"));
        c.open(*this);
        EXPECT_EQ(lookupsShown, QStringList({ QStringLiteral("商品编码表") })) << c.way;
        EXPECT_EQ(cell(0, "Cargoid"), QStringLiteral("W3")) << c.way;
        EXPECT_EQ(w.EdtAmountSum->text(), QStringLiteral("12.50")) << c.way;
        PromptSeam::queueAnswer(1);
        window.reset();
    }
}

TEST_P(CounterKeys, HomeAndEndLeaveTheGridForTheButtonsAndTheReceivedAmount)
{
    TFrmRetail &w = open();
    clickCell(0, "Quantity");
    QTest::keyClick(focused(), Qt::Key_Home);
    EXPECT_EQ(focused(), w.PnlNew);
    // Another cell, as a click on the current one would open its editor.
    clickCell(0, "Discount");
    QTest::keyClick(focused(), Qt::Key_End);
    EXPECT_EQ(focused(), w.EdtSSubTotal);
    PromptSeam::queueAnswer(1);
    window.reset();

    // A return order has no received amount: End stays in the grid.
    TFrmRetail &returns = open("DisRetail");
    clickCell(0, "Quantity");
    QTest::keyClick(focused(), Qt::Key_End);
    EXPECT_EQ(focused(), returns.DBGridItem);
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, AZeroAmountIsTypedOverAndALeftEmptyOneShowsZero)
{
    TFrmRetail &w = open();
    for (QLineEdit *edit : { w.EdtSSubTotal, w.EdtDelSubTotal }) {
        EXPECT_EQ(edit->text(), QStringLiteral("0.00")) << edit->objectName().toStdString();
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
        QTest::mouseClick(w.EdtAddSay, Qt::LeftButton);
        EXPECT_EQ(edit->text(), QStringLiteral("0.00")) << edit->objectName().toStdString();
    }
    QTest::mouseClick(w.EdtSSubTotal, Qt::LeftButton);
    typeByHand(QStringLiteral("50"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(w.EdtSSubTotal->text(), QStringLiteral("50.00"));
    QTest::mouseClick(w.EdtSSubTotal, Qt::LeftButton);
    EXPECT_EQ(w.EdtSSubTotal->text(), QStringLiteral("50.00")) << "an amount other than 0 stays to be edited";
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, NothingIsPastedIntoTheOrderDiscount)
{
    TFrmRetail &w = open();
    QApplication::clipboard()->setText(QStringLiteral("85"));
    QTest::mouseClick(w.EdtOrderDiscount, Qt::LeftButton);
    w.EdtOrderDiscount->selectAll();
    for (const QKeySequence &paste :
        { QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::Key_Insert) })
        QTest::keySequence(focused(), paste);
    EXPECT_EQ(w.EdtOrderDiscount->text(), QStringLiteral("100"));
    EXPECT_EQ(w.EdtOrderDiscount->contextMenuPolicy(), Qt::NoContextMenu);
    typeByHand(QStringLiteral("90"));
    EXPECT_EQ(w.EdtOrderDiscount->text(), QStringLiteral("90"));
    PromptSeam::queueAnswer(1);
}

TEST_P(CounterKeys, AFailedCommitKeepsTheLinesOnScreenAndTheNextSaveStoresThem)
{
    QStringList errors;
    platform::Application::setErrorHandler(
        [&errors](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    TFrmRetail &w = open();
    w.ReceiptPrintOn = false;
    clickCell(0, "Cargoid");
    typeByHand(QStringLiteral("W1"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::mouseClick(w.EdtSSubTotal, Qt::LeftButton);
    typeByHand(QStringLiteral("20"));
    // The stored lines' table is out of reach for the moment.
    db().exec(QStringLiteral("ALTER TABLE PosOrderItems RENAME TO PosOrderItemsAway"));
    QTest::mouseClick(w.PnlPost, Qt::LeftButton);
    db().exec(QStringLiteral("ALTER TABLE PosOrderItemsAway RENAME TO PosOrderItems"));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(cell(0, "Cargoid"), QStringLiteral("W1")) << "the line is still on screen";
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(workCodes(), QStringList({ QStringLiteral("W1") }));

    QTest::mouseClick(w.PnlPost, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems WHERE Cargoid = 'W1'")), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ZSubTotal FROM PosOrder")), 10);
    platform::Application::setErrorHandler({});
}

// One press of F12 is one switch, wherever the focus stands.
TEST_P(CounterKeys, OnePressOfFTwelveSwitchesTheReceiptOnce)
{
    struct Case
    {
        const char *place;
        std::function<void(CounterKeys &)> focus;
    };
    const Case cases[] = {
        { "where the window put it", [](CounterKeys &) {} },
        { "the cashier", [](CounterKeys &t) { QTest::mouseClick(t.window->EdtPSName, Qt::LeftButton); } },
        { "the payment way", [](CounterKeys &t) { t.window->ComboBox1->setFocus(); } },
        { "the order discount", [](CounterKeys &t) { QTest::mouseClick(t.window->EdtOrderDiscount, Qt::LeftButton); } },
        { "the grid", [](CounterKeys &t) { t.clickCell(0, "Quantity"); } },
        { "a cell editor",
            [](CounterKeys &t) {
                t.clickCell(0, "Cargoid");
                QTest::keyClick(focused(), Qt::Key_F2);
            } },
        { "the remark", [](CounterKeys &t) { QTest::mouseClick(t.window->EdtAddSay, Qt::LeftButton); } },
        { "the received amount", [](CounterKeys &t) { QTest::mouseClick(t.window->EdtSSubTotal, Qt::LeftButton); } },
        { "a button", [](CounterKeys &t) { t.window->PnlNew->setFocus(); } },
    };
    for (const Case &c : cases) {
        TFrmRetail &w = open();
        c.focus(*this);
        QTest::keyClick(focused(), Qt::Key_F12);
        EXPECT_EQ(w.Label3->text(), QStringLiteral("小票打印状态：不打印")) << c.place;
        EXPECT_FALSE(w.ReceiptPrintOn) << c.place;
        QTest::keyClick(focused(), Qt::Key_F12);
        EXPECT_EQ(w.Label3->text(), QStringLiteral("小票打印状态：打印")) << c.place;
        PromptSeam::queueAnswer(1);
        window.reset();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(CounterKeys);

} // namespace
} // namespace retailtests
