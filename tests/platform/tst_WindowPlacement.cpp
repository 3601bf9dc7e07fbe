#include "platform/app/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// A window placed partly below or beside the screen comes back inside it; one
// taller than the screen is made as short as the screen, down to what its
// layout needs, and keeps its title on screen.
TEST(WindowPlacement, WindowsOpenInsideTheFreeAreaOfTheScreen)
{
    const QRect area = freeArea();
    struct Case
    {
        QPoint at;
        QSize size;
    };
    const Case cases[] = {
        { { area.left() + 100, area.bottom() - 100 }, { 300, 200 } }, // below
        { { area.right() - 50, area.top() + 10 }, { 300, 200 } }, // beside
        { { area.left() - 80, area.top() - 40 }, { 300, 200 } }, // above and left
        { { area.left() + 20, area.top() + 100 }, { 400, area.height() + 203 } }, // taller than the screen
    };
    for (const Case &c : cases) {
        QDialog window;
        window.resize(c.size);
        window.move(c.at);
        window.show();
        platform::FitWindowIntoScreen(&window);
        EXPECT_TRUE(area.contains(window.frameGeometry())) << c.at.x() << "," << c.at.y();
        window.hide();
    }
}

TEST(WindowPlacement, AWindowThatCannotShrinkKeepsItsTopLeftOnScreen)
{
    const QRect area = freeArea();
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *tall = new QLabel(QStringLiteral("药品质量档案"), &window);
    tall->setMinimumHeight(area.height() + 100);
    layout->addWidget(tall);
    window.move(area.left() + 30, area.top() + 200);
    window.show();
    platform::FitWindowIntoScreen(&window);
    EXPECT_EQ(window.frameGeometry().topLeft().y(), area.top());
    EXPECT_TRUE(area.contains(window.frameGeometry().topLeft()));
    EXPECT_GE(window.height(), area.height() + 100) << "what the layout needs stays";
}
