#pragma once

#include "masterdata/CodeRules.h"
#include "tests/fixtures/TestDatabase.h"

#include <initializer_list>

// An account set with code levels of the test's choosing and a few helpers
// that put master rows and bill lines in place.
class MasterdataTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The list tests start from empty lists, without the payment ways
        // and the chart of accounts that a new account set brings.
        db().exec(QStringLiteral("DELETE FROM InOutFile"));
        db().exec(QStringLiteral("DELETE FROM SubjectFile"));
    }

    void setLevels(masterdata::CodedFile file, std::initializer_list<int> lengths)
    {
        QVariantList values;
        for (const int length : lengths)
            values << length;
        while (values.size() < 6)
            values << 0;
        values << int(file);
        db().exec(QStringLiteral("UPDATE Len SET Len1 = ?, Len2 = ?, Len3 = ?, Len4 = ?, Len5 = ?, Len6 = ? "
                                 "WHERE TypeName = ?"),
                  values);
    }

    void addRow(const QString &table, const QString &codeColumn, const QString &nameColumn, const QString &code,
                const QString &name, int detailFlag)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (%2, %3, DetailFlag) VALUES (?, ?, ?)")
                      .arg(table, codeColumn, nameColumn),
                  {code, name, detailFlag});
    }
    void addWare(const QString &code, const QString &name, int detailFlag = 1)
    {
        addRow(QStringLiteral("WareFile"), QStringLiteral("WareCode"), QStringLiteral("WareName"), code, name,
               detailFlag);
    }

    // A purchase line naming the ware and store room, as a saved bill leaves it.
    void addBillLine(const QString &wareCode, const QString &storeRoomCode = QStringLiteral("01"))
    {
        db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, WareCode, StorageCode, Numb, Lsbz) "
                                 "VALUES ('JHD', 1, ?, ?, 1, 1)"),
                  {wareCode, storeRoomCode});
    }

    QString text(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toString();
    }
    int number(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    QStringList codes(const QString &table, const QString &codeColumn)
    {
        QStringList list;
        for (const auto &row : db().select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(codeColumn, table)))
            list << row.value(0).toString();
        return list;
    }
};
