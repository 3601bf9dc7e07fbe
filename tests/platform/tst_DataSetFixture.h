#pragma once

#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "tests/fixtures/TestDatabase.h"

#include <memory>

// Two small tables in the account set: wares (text key) and lines (identity
// key, money, a quantity and a column default), with two wares and two lines.
class DataSetFixture : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execScript(QStringLiteral(
            "CREATE TABLE ProbeWare (WareCode VARCHAR(24) NOT NULL PRIMARY KEY, WareName VARCHAR(40), Unit VARCHAR(12));\n"
            "CREATE TABLE ProbeLine (Id @IDENTITY@, WareCode VARCHAR(24), Numb DOUBLE PRECISION, "
            "Price NUMERIC(19,4), Lsbz SMALLINT DEFAULT 0, Memo VARCHAR(40));\n"
            "INSERT INTO ProbeWare (WareCode, WareName, Unit) VALUES ('W01', 'Aspirin', 'box');\n"
            "INSERT INTO ProbeWare (WareCode, WareName, Unit) VALUES ('W02', 'Vitamin C', 'bottle');\n"
            "INSERT INTO ProbeLine (WareCode, Numb, Price, Lsbz) VALUES ('W01', 1, 2.5, 1);\n"
            "INSERT INTO ProbeLine (WareCode, Numb, Price, Lsbz) VALUES ('W02', 3, 4.25, 1);\n"));
    }

    std::unique_ptr<platform::DataSet> makeDataSet(const QString &sql, bool batch = false)
    {
        auto dataSet = std::make_unique<platform::DataSet>(QStringLiteral("Probe"));
        dataSet->setConnection(&db());
        dataSet->setSql(sql);
        dataSet->setBatchMode(batch);
        return dataSet;
    }

    std::unique_ptr<platform::DataSet> lines(bool batch = false)
    {
        return makeDataSet(QStringLiteral("SELECT * FROM ProbeLine ORDER BY Id"), batch);
    }

    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
};

// The refusal every check uses after showing its message.
inline void refuse()
{
    platform::abortSilently();
}
