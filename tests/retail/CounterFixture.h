#pragma once

// The counter window on the retail account set, with the receipt going to a
// capture file, and helpers that type into it.

#include "tests/retail/RetailFixture.h"

#include "core/GlobalSettings.h"
#include "core/KvQuery.h"
#include "core/MainMenuParameters.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/UntRetail.h"
#include "tests/fixtures/TestDataModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace retailtests {

class RetailWindows : public RetailTest
{
protected:
    void SetUp() override
    {
        RetailTest::SetUp();
        SetKvModalRunner([](QDialog &dialog) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        });
        insertWare("W4", "感冒灵颗粒", "12.50", "0.1");
        insertWare("W5", "小儿止咳糖浆", "12.7", "0");
        insertWare("W6", "复方甘草片", "12.3", "0");
        // The counter room holds plenty of every ware, unless a test says.
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                 "SELECT WareCode, '0_Shop', 1000, 1, 1000 FROM WareFile"));
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserName = QStringLiteral("张三");
        AccountSetName = testDb().accountSetName();
        CurrentUnitSign = 0;
        ShopFullName = QStringLiteral("ABC");
        CurrencySymbol = QStringLiteral("￥");
        SysOption.fill(false);
        SetDecimalFormats(2, 2);
        QFile capture(dir.filePath(QStringLiteral("receipt")));
        ASSERT_TRUE(capture.open(QIODevice::WriteOnly));
        capture.close();
        IniFileName = dir.filePath(QStringLiteral("Marlex.ini"));
        QFile ini(IniFileName);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SetReceipt]\nPort=" + QFile::encodeName(capture.fileName()) + "\n");
    }

    void TearDown() override
    {
        window.reset();
        delete DM;
        DM = nullptr;
        SetKvModalRunner({});
        RetailTest::TearDown();
    }

    TFrmRetail &open(const char *kind = "Retail")
    {
        FormKind = QString::fromLatin1(kind);
        window = std::make_unique<TFrmRetail>();
        window->RetailOrderKind = FormKind;
        window->show();
        return *window;
    }

    void typeCell(const char *field, const QVariant &value)
    {
        platform::DataSetModel *model = window->GridModel();
        const int row = DM->QryPosOrderItems.recNo();
        const QModelIndex index = model->index(row, model->columnOf(QString::fromLatin1(field)));
        window->DBGridItem->setCurrentIndex(index);
        model->setData(index, value);
    }

    // A ware typed into the last line, its quantity, and the code cell left.
    void typeLine(const char *ware, double quantity)
    {
        typeCell("Cargoid", QString::fromLatin1(ware));
        typeCell("Quantity", quantity);
    }

    void scan(const char *ware)
    {
        QTest::keyClick(window.get(), Qt::Key_F6);
        window->EdtBarCode->setText(QStringLiteral("69000") + QString::fromLatin1(ware));
        QTest::keyClick(window->EdtBarCode, Qt::Key_Return);
    }

    QByteArray printed() const
    {
        QFile capture(dir.filePath(QStringLiteral("receipt")));
        capture.open(QIODevice::ReadOnly);
        return capture.readAll();
    }

    // Written as a picture when RUVA_SCREENSHOT_DIR names a folder.
    static void grab(QWidget &shown, const char *name)
    {
        const QImage image = shown.grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    QTemporaryDir dir;
    std::unique_ptr<TFrmRetail> window;
};

} // namespace retailtests
