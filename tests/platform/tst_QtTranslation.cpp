/*
 * Checks that Qt's own dialogs speak Chinese once the translation is installed, and that a file
 * dialog shows sizes, kinds and dates in the program's form and unclipped. The file dialog tests
 * fill a temporary folder, show Qt's own dialog on it, localize it after it is shown, wait for the
 * folder to be read and then go through the visible texts and the cells of the detail view.
 */
#include "platform/app/FileDialogText.h"
#include "platform/app/QtTranslation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(QtTranslation, QtsOwnButtonsSpeakChinese)
{
    // Installed before the box is built, since the buttons take their texts when they are created.
    ASSERT_TRUE(platform::InstallQtChineseTranslation());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

// Every text of Qt's own file dialog a user reads: its labels, buttons,
// column titles, and the size, kind and date of each entry.
TEST(QtTranslation, TheFileDialogSpeaksChineseAndDatesLikeTheProgram)
{
    ASSERT_TRUE(platform::InstallQtChineseTranslation());
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("报表")));
    QFile file(folder.filePath(QStringLiteral("进货单.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes, which the list has to show as "2.0 KB".
    file.write(QByteArray(2048, 'x'));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("保存"), folder.path());
    // The system's dialog has no Qt widgets to search, so Qt's own one is asked for before
    // anything is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    platform::LocalizeFileDialog(&dialog);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The file system model reads the folder in the background. The cells can be checked only when
    // both entries have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 5000));

    // Two letters in a row count as an English word. A single one passes, such as the letter of a
    // keyboard shortcut.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    QStringList shown;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisible())
            shown << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->isVisible())
            shown << button->text() << button->toolTip();
    for (int column = 0; column < view->model()->columnCount(); ++column)
        shown << view->model()->headerData(column, Qt::Horizontal).toString();
    QStringList kinds;
    for (int row = 0; row < 2; ++row) {
        const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
        const QString size = name.siblingAtColumn(1).data().toString();
        const QString kind = name.siblingAtColumn(2).data().toString();
        const QString date = name.siblingAtColumn(3).data().toString();
        // Name, size and kind are joined into one text per entry and compared separately from the
        // list searched for English, because "xlsx" and "KB" are rightly Latin.
        kinds << name.data().toString() + QLatin1Char('|') + size + QLatin1Char('|') + kind;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$")).match(date).hasMatch())
            << date.toStdString();
    }
    // Sorted so that the order in which the view lists folder and file does not matter. The folder
    // has an empty size.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList { QStringLiteral("报表||文件夹"), QStringLiteral("进货单.xlsx|2.0 KB|XLSX 文件") }));
    for (const QString &text : shown)
        EXPECT_FALSE(english.match(text).hasMatch()) << text.toStdString();
    dialog.reject();
}

// The size, kind and date of every entry are shown whole in their columns,
// the folder's dates included.
TEST(QtTranslation, TheFileDialogShowsSizesKindsAndDatesWhole)
{
    ASSERT_TRUE(platform::InstallQtChineseTranslation());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("销售统计表.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1023 KB, just short of one MB, so the number has four digits when counted in KB and makes a
    // wide text for the size column.
    file.write(QByteArray(1023 * 1024, 'x'));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("保存"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    platform::LocalizeFileDialog(&dialog);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }, 5000));
    // Lets pending layout work finish before the column widths are measured.
    QCoreApplication::processEvents();
    // A cell keeps a few pixels of its width on either side of its text.
    constexpr int CellMargins = 6;
    const QModelIndex name = view->model()->index(0, 0, view->rootIndex());
    // Columns 1 to 3 hold size, kind and date. The name column is left out of the check.
    for (int column = 1; column <= 3; ++column) {
        const QString text = name.siblingAtColumn(column).data().toString();
        EXPECT_GE(view->header()->sectionSize(column), view->fontMetrics().horizontalAdvance(text) + CellMargins)
            << text.toStdString();
    }
    dialog.reject();
}
