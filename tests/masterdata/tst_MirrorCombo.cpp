#include "masterdata/FormParts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The category box of a record dialog: its list drops down wide enough for
// the row it sits in and for its longest entry, whichever way it is opened.
TEST(MirrorCombo, TheListDropsDownAsWideAsItsRowAndItsLongestEntry)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    const masterdata::MirrorCombo box = masterdata::MakeMirrorCombo(&form, QStringLiteral("ParentCode"));
    layout->addWidget(box.container);
    const QString longest = QStringLiteral("    010203 : 头孢菌素类抗生素（注射剂及口服制剂）");
    box.combo->addItems({ QStringLiteral(" 00 : 无类别"), longest });
    form.resize(180, 60);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const int entryWidth = box.combo->view()->fontMetrics().horizontalAdvance(longest);
    const auto openedWidth = [&] { return box.combo->view()->isVisible() ? box.combo->view()->width() : 0; };

    QTest::mouseClick(box.button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openedWidth() > 0; }, 2000));
    EXPECT_GE(openedWidth(), entryWidth);
    EXPECT_GE(openedWidth(), box.container->width() - 2 * box.combo->view()->frameWidth());
    box.combo->hidePopup();

    QTest::keyClick(box.mirror, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openedWidth() > 0; }, 2000));
    EXPECT_GE(openedWidth(), entryWidth);
    box.combo->hidePopup();
}
