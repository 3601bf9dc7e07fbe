/*
 * Shows the calculator and the card file with real content, renders each to an image and checks
 * what needs a live window: the rounded mask, the line widths in the tape's font, and the rows and
 * icons that follow a selection. The calculator gets its input as key events and clicks. The card
 * file gets its cards through the store first and shows them once a box is selected.
 */
#include "admin/CardStore.h"
#include "admin/UntCalc.h"
#include "admin/UntCardCase.h"
#include "core/UntColor.h"

#include "DeskWindowFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
QImage grab(QWidget &window, const char *name)
{
    // Pending show and layout events must be handled first, or the picture could miss them.
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    return image;
}

// The keys give 1280 × 3 = 3840, then 3840 + 116 = 3956, and the last click adds a tax block. The
// tape so holds operand, result and tax lines together.
TEST(DeskScreens, CalculatorWithATapeLinesUpItsCells)
{
    ApplyColorScheme(0, 0);
    TFrmCalc calc;
    calc.show();
    QTest::keyClicks(&calc, QStringLiteral("1280*3"));
    QTest::keyClick(&calc, Qt::Key_Return);
    QTest::keyClicks(&calc, QStringLiteral("+116"));
    QTest::keyClick(&calc, Qt::Key_Return);
    calc.keyButton(QStringLiteral("价税合计"))->click();
    const QImage image = grab(calc, "desk-calculator");
    ASSERT_FALSE(image.isNull());
    // the corners are cut round
    EXPECT_FALSE(calc.mask().contains(QPoint(0, 0)));
    // every full line of 25 cells is equally wide in the tape's font
    const QFontMetrics metrics(calc.tapeList()->font());
    // The first operand line sets the reference width. Tax lines and the separator are left out of
    // the comparison by their first characters.
    const int width = metrics.horizontalAdvance(calc.engine().tape().first());
    for (const QString &line : calc.engine().tape())
        if (line.startsWith(QStringLiteral("结果")) || line.startsWith(QStringLiteral("＋")))
            EXPECT_EQ(metrics.horizontalAdvance(line), width) << line.toStdString();
    EXPECT_EQ(calc.engine().tape().last(), DeskCalcEngine::separatorLine());
}

class DeskScreenTest : public DeskWindowTest
{
};

TEST_P(DeskScreenTest, CardFileWithAnOpenBox)
{
    ApplyColorScheme(0, 0);
    // AddBox fills this with the id of the new box, which every card below carries as its boxId.
    int box = 0;
    AddBox(db(), QStringLiteral("供应商"), &box);
    const QStringList people[] = { { "王建国", "经理", "13901010001", "010-6601001", "wang@huabei.cn", "医药", "华北",
                                       "华北医药有限公司" },
        { "李秀英", "采购主管", "13901010002", "010-6601002", "li@huabei.cn", "医药", "华北", "华北医药有限公司" },
        { "陈志强", "业务员", "13800020003", "020-8802003", "chen@nanfang.cn", "器械", "华南", "南方器械贸易行" } };
    for (const QStringList &person : people) {
        Card card;
        card.boxId = box;
        // The position in the list is the field index, so the people above must be written in the
        // order of the card's fields.
        for (int i = 0; i < person.size(); ++i)
            card.fields[i] = person.at(i);
        SaveCard(db(), card);
    }
    TFrmCardCase cards;
    cards.resize(900, 420);
    cards.show();
    // Selecting the box fills the grid with its cards, one row for each of the three people.
    cards.tree()->setCurrentItem(cards.boxNode(QStringLiteral("供应商")));
    EXPECT_EQ(cards.grid()->rowCount(), 3);
    const QImage image = grab(cards, "card-file");
    ASSERT_FALSE(image.isNull());
    // The first top-level node shows boxes as icons. Two are expected: the one added above and one
    // that was already there.
    cards.tree()->setCurrentItem(cards.tree()->topLevelItem(0));
    EXPECT_EQ(cards.boxIcons()->count(), 2);
}

INSTANTIATE_ON_BOTH_BACKENDS(DeskScreenTest);

} // namespace
