/*
 * Prepares the master data for wage tests and gives short helpers to create a run, add wage rows
 * and read amounts back. The set-up must come first, since rows refer to its staff and
 * departments. A test then passes the id from makeRun to addRow, and the row id from addRow to
 * money.
 */
#pragma once

#include "wages/WagesRuns.h"

#include "platform/money/Currency.h"
#include "tests/fixtures/TestDatabase.h"

#include <QStringList>

// An account set with two departments, three staff (two taxed) and helpers
// to make runs and rows.
class WagesTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(
            QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '财务部'), ('02', '业务部')"));
        db().exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName, TaxBegining) VALUES ('本地', 1600)"));
        // The key is assigned by the database, so it is read back here and bound to all three
        // staff rows.
        const int basic = db().scalar(QStringLiteral("SELECT MAX(TaxBasicCode) FROM TaxBasicFile")).toInt();
        db().exec(
            QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, Tax, TaxBasicCode) "
                           "VALUES ('p1', '张三', '01', 1, ?), ('p2', '李四', '01', 1, ?), ('p3', '王五', '02', 0, ?)"),
            { basic, basic, basic });
    }

    // The expectation does not stop the test: after a refusal the caller still gets an id, which
    // starts at 0.
    int makeRun(const QString &name, const QStringList &items, const QList<wages::SavedFormula> &formulas = {})
    {
        int id = 0;
        const auto refusal = wages::CreateRun(
            db(), { name, QStringLiteral("2026-12-01"), QStringLiteral("guanliyuan"), items, formulas }, id);
        EXPECT_FALSE(refusal.has_value());
        return id;
    }

    // Columns and values pair up by position and must be equal in number. With "BasicWages, Prize"
    // the statement gets five placeholders: three fixed ones and two for the values.
    int addRow(int run, const QString &person, const QString &dept, const QString &columns = {},
        const QVariantList &values = {})
    {
        QString sql = QStringLiteral("INSERT INTO Wages (WagesListID, PersonnelCode, DeptCode");
        QString marks = QStringLiteral("?, ?, ?");
        for (const QString &column : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            sql += QStringLiteral(", ") + column.trimmed();
            marks += QStringLiteral(", ?");
        }
        QVariantList all { run, person, dept };
        all += values;
        // RETURNING hands back the new key in the same statement, so no second query has to look
        // for the row.
        return db()
            .scalar(sql + QStringLiteral(") VALUES (") + marks + QStringLiteral(") RETURNING WagesID"), all)
            .toInt();
    }

    platform::Currency money(int row, const QString &column)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the row id is
        // bound.
        return platform::Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT %1 FROM Wages WHERE WagesID = ?").arg(column), { row }));
    }

    static platform::Currency cur(const char *text)
    {
        return platform::Currency::fromString(QString::fromLatin1(text));
    }
};
