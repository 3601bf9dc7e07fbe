/*
 * Operates the report designer as a user would, with keys, mouse, property editors and buttons,
 * and checks the template it holds and the file it writes. Each test starts from a fresh template
 * file in a temporary folder, and message boxes are answered from a queue of prepared replies.
 * What counts in the end is mostly the saved file: it is loaded again, compared with the window's
 * definition or laid out by the report engine.
 */
#include "platform/prompt/PromptSeam.h"
#include "platform/report/DesignerWindow.h"
#include "platform/report/Engine.h"
#include "platform/report/TemplateFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Caption stands at (10, 2) within the first band. With margins of 10 mm it prints at (20, 12),
// the position that the moving test starts from.
const char *const Bill = R"(report-template 1
title "进货单"
paper A5 landscape
margins 10 10 10 10
band title 20
  text "Caption"
    at 10 2 60 8
    content "[Title]"
band master-data 6
  source "Lines"
  text "Ware"
    at 0 0 40 6
    content "[Lines.WareName]"
)";

class ReportDesigner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops replies and texts left by an earlier test, then has prompts answered from the
        // queue instead of waiting for a user.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        path = dir.filePath(QStringLiteral("StockFadeJHDB.rpt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Bill);
    }
    void TearDown() override
    {
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
    }

    // The raw bytes, for showing that a file was not touched at all.
    QByteArray fileBytes() const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The position of an object as the next preview lays it out.
    QPointF printedAt(const char *object)
    {
        // One row is enough for the master band to print. The source is a local that lives until
        // prepare() is done with it.
        MemoryDataSource lines({QStringLiteral("WareName")});
        lines.addRow({QStringLiteral("阿莫西林")});
        // Loads the file and not the window's definition, so a change shows up here only after it
        // has been saved.
        Report report(loadTemplate(path));
        report.bind(QStringLiteral("Lines"), &lines);
        const PreparedDocument document = report.prepare();
        const PreparedItem *item = document.findItem(0, QLatin1String(object));
        // A position no object in these tests can have stands for "not printed".
        return item ? item->rect.topLeft() : QPointF(-1, -1);
    }

    // Looks a control up by its object name. A wrong name gives null, which the callers use
    // without a check.
    template<typename T>
    T *child(DesignerWindow &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(ReportDesigner, MovedTextIsSavedInPlaceAndTheNextPreviewShowsItMoved)
{
    EXPECT_EQ(printedAt("Caption"), QPointF(20, 12));
    DesignerWindow window(path);
    window.show();
    ASSERT_TRUE(window.selectObject(QStringLiteral("Caption")));
    // Arrow keys on the canvas move by half a millimetre; Shift widens.
    window.canvas()->setFocus();
    // Six steps of 0.5 mm take X from 10 to 13. One step down makes Y 2.5, and the step with Shift
    // takes the width from 60 to 60.5.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(window.canvas(), Qt::Key_Right);
    QTest::keyClick(window.canvas(), Qt::Key_Down);
    QTest::keyClick(window.canvas(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(window.isModified());
    // The property editor follows the canvas, and edits from it count too.
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(window, "X")->value(), 13);
    // Replaces the 2.5 reached with the arrow key, so the saved Y is 4.
    child<QDoubleSpinBox>(window, "Y")->setValue(4);
    EXPECT_EQ(window.definition().findObject(QStringLiteral("Caption"))->rect, QRectF(13, 4, 60.5, 8));

    QTest::mouseClick(child<QPushButton>(window, "Save"), Qt::LeftButton);
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(loadTemplate(path), window.definition());
    // 13 + 10 and 4 + 10: the new position plus the margins.
    EXPECT_EQ(printedAt("Caption"), QPointF(23, 14));
}

TEST_F(ReportDesigner, DraggingAnObjectWithTheMouseMovesItOnTheGrid)
{
    DesignerWindow window(path);
    window.show();
    QWidget *viewport = window.canvas()->viewport();
    // Five pixels inside the first object of the first band, so that the press takes hold of the
    // object and not of the paper next to it.
    const QPoint start = window.canvas()->objectViewPosition({0, 0}) + QPoint(5, 5);
    // 10.75 mm right lands on the half-millimetre grid at 21; 3 mm down.
    const QPoint end = start + QPoint(43, 12);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Built by hand with the left button held, so that the canvas takes the move as part of a
    // drag.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    EXPECT_EQ(window.selection(), (DesignerSelection{0, 0}));
    // 43 pixels are 10.75 mm at four pixels to the millimetre: 10 + 10.75 = 20.75, which snaps to
    // 21. Downwards, 2 + 3 = 5 is on the grid already.
    EXPECT_EQ(window.definition().findObject(QStringLiteral("Caption"))->rect.topLeft(), QPointF(21, 5));
    EXPECT_TRUE(window.isModified());
}

TEST_F(ReportDesigner, AddsBandsAndObjectsWithPickedFieldsAndVariables)
{
    DesignerWindow window(path);
    // First the data sources with their fields, then the variables of the host. The page number
    // and page count are offered without being named here.
    window.setPickList({{QStringLiteral("Lines"), {QStringLiteral("ListNo"), QStringLiteral("Numb")}}},
                       {QStringLiteral("LISTNO"), QStringLiteral("UPPERMONEY")});
    window.show();
    auto *picks = child<QListWidget>(window, "Picks");
    QStringList offered;
    for (int i = 0; i < picks->count(); ++i)
        offered << picks->item(i)->text();
    for (const char *expected : {"[Page]", "[TotalPages]", "[Lines.ListNo]", "[Lines.Numb]", "[UPPERMONEY]"})
        EXPECT_TRUE(offered.contains(QLatin1String(expected))) << expected;

    // A group around the lines: its header lands before the master band,
    // its footer after.
    window.addBand(BandKind::GroupFooter);
    // Added after the footer on purpose: the place of a band follows from its kind and not from
    // the order of adding. The result is title, group header, master data, group footer.
    window.addBand(BandKind::GroupHeader);
    ASSERT_EQ(window.definition().bands.size(), 4u);
    EXPECT_EQ(window.definition().bands[1].kind, BandKind::GroupHeader);
    EXPECT_EQ(window.definition().bands[3].kind, BandKind::GroupFooter);
    // Band 1 with no object chosen, so the property editor shows the band itself.
    window.select({1, -1});
    auto *key = child<QLineEdit>(window, "GroupKey");
    key->setText(QStringLiteral("Lines.ListNo"));
    // setText() does not send this signal, which a user causes by leaving the field.
    emit key->editingFinished();
    window.addObject(ObjectKind::Text);
    auto *content = child<QPlainTextEdit>(window, "Content");
    content->clear();
    content->insertPlainText(QStringLiteral("单号："));
    // The pick goes in at the cursor, right behind the text just inserted.
    window.insertPick(QStringLiteral("[LISTNO]"));
    window.addObject(ObjectKind::Line);

    // The master band exists once only.
    platform::PromptSeam::queueAnswer(1);
    window.addBand(BandKind::MasterData);
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("报表中已有主数据！"));

    ASSERT_TRUE(window.save());
    const Template saved = loadTemplate(path);
    // The file read back equals the definition in the window, so nothing the designer can set here
    // is lost in writing.
    EXPECT_EQ(saved, window.definition());
    EXPECT_EQ(saved.bands[1].groupKey, QLatin1String("Lines.ListNo"));
    ASSERT_EQ(saved.bands[1].objects.size(), 2u);
    // New objects get a name of their own, made from their kind and a number.
    EXPECT_EQ(saved.bands[1].objects[0].name, QLatin1String("Text1"));
    EXPECT_EQ(saved.bands[1].objects[0].content, QStringLiteral("单号：[LISTNO]"));
    EXPECT_EQ(saved.bands[1].objects[1].kind, ObjectKind::Line);

    // Removing a band asks first.
    window.select({1, -1});
    // Answer 1 agrees to the removal. The band goes together with the two objects in it, leaving
    // three bands.
    platform::PromptSeam::queueAnswer(1);
    window.removeSelected();
    EXPECT_EQ(window.definition().bands.size(), 3u);
}

TEST_F(ReportDesigner, AFaultyTemplateIsNotSavedAndClosingAsksAboutChanges)
{
    DesignerWindow window(path);
    window.show();
    ASSERT_TRUE(window.selectObject(QStringLiteral("Ware")));
    auto *content = child<QPlainTextEdit>(window, "Content");
    // Without the closing bracket the content cannot be read as a template text.
    content->setPlainText(QStringLiteral("[Lines.WareName"));
    platform::PromptSeam::queueAnswer(1);
    EXPECT_FALSE(window.save());
    // The message names the faulty object, so that the user can find it.
    EXPECT_TRUE(platform::PromptSeam::shownTexts().last().contains(QStringLiteral("Ware")));
    EXPECT_EQ(fileBytes(), QByteArray(Bill));

    // Cancel keeps the window open, no closes it without writing.
    platform::PromptSeam::queueAnswer(3);
    QTest::mouseClick(child<QPushButton>(window, "Close"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    platform::PromptSeam::queueAnswer(2);
    // Escape asks the same question as the Close button.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fileBytes(), QByteArray(Bill));
}

TEST_F(ReportDesigner, AMissingTemplateIsAnError)
{
    // The constructor itself throws, so no window is left open on an empty template.
    EXPECT_THROW(DesignerWindow(dir.filePath(QStringLiteral("absent.rpt"))), TemplateError);
}
