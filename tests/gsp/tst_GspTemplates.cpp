/*
 * Checks that the report templates fit the statements that feed them. Each window is shown once
 * per kind, its print order is taken, and the template named there is parsed and searched for
 * field references. Those are compared with the column names the database reports for the head and
 * detail statements, so a renamed or missing column fails here instead of at printing.
 */
#include "gsp/UntGSPBackAccount.h"
#include "gsp/UntGSPExamApprove.h"
#include "gsp/UntGSPGaugeCheckFile.h"
#include "gsp/UntGSPHealthExam.h"
#include "gsp/UntGSPMassAcceptNote.h"
#include "gsp/UntGSPMedicFile.h"
#include "gsp/UntGSPUpkeepFile.h"
#include "gsp/UntGSPVerifyTest.h"
#include "gsp/UntGspStoreManage.h"
#include "tests/gsp/GspFixture.h"

#include "platform/report/TemplateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

class GspTemplates : public GspTest
{
protected:
    // Every field a template reads from the print statement is a column of it.
    void check(const GspPrintOrder &order)
    {
        // Just the last suffix is replaced, and any directory in the order is dropped.
        const QString name = QFileInfo(order.file).completeBaseName() + QStringLiteral(".rpt");
        const QString path
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Report/GSPreport/") + name);
        QFile file(path);
        // A missing template ends this check alone; checkKinds() goes on with the next kind.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_NO_THROW(platform::report::readTemplate(text)) << name.toStdString();
        QSet<QString> columns;
        // The false condition returns no rows but still describes the columns. It is added with
        // AND, so the head statement must already have a WHERE clause, while the detail statement
        // below must not have one.
        const QSqlRecord record = db().exec(order.sql + QStringLiteral(" AND 1 = 0")).record();
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i).toLower());
        if (!order.detailSql.isEmpty()) {
            const QSqlRecord items = db().exec(order.detailSql + QStringLiteral(" WHERE 1 = 0")).record();
            for (int i = 0; i < items.count(); ++i)
                columns.insert(QStringLiteral("items.") + items.fieldName(i).toLower());
        }
        static const QRegularExpression field(QStringLiteral("\\[(Gsp|Items)\\.(\\w+)\\]"));
        for (auto match = field.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            // Names are compared in lower case, since PostgreSQL folds unquoted names.
            // [Items.Name] is looked up as items.name, which cannot be found when the order has no
            // detail statement.
            const QString column = m.captured(1) == QLatin1String("Items")
                ? QStringLiteral("items.") + m.captured(2).toLower()
                : m.captured(2).toLower();
            EXPECT_TRUE(columns.contains(column)) << name.toStdString() << ": " << m.captured(0).toStdString();
        }
    }
    // Covers kinds 0 to count - 1, so a kind added to a window is not tested until its count is
    // raised.
    template <typename Window> void checkKinds(int count, const char *type = "")
    {
        for (int kind = 0; kind < count; ++kind) {
            Window window;
            window.GspKind = kind;
            window.GspType = QString::fromLatin1(type);
            // Decided at compile time: windows without a NotebookPage member skip the assignment
            // and still compile.
            if constexpr (requires { window.NotebookPage; })
                window.NotebookPage = kind;
            window.show();
            check(window.Kind().print);
            window.close();
        }
    }
};

TEST_P(GspTemplates, EveryKindPrintsThroughAFormThatReadsItsOwnColumns)
{
    checkKinds<TFrmGSPHealthExam>(5);
    checkKinds<TFrmGSPMassAcceptNote>(5);
    checkKinds<TFrmGspStoreManage>(2);
    checkKinds<TFrmGSPMedicFile>(4);
    checkKinds<TFrmGSPGaugeCheckFile>(1, "GCF");
    checkKinds<TFrmGSPUpkeepFile>(1, "UKF");
    checkKinds<TFrmGSPExamApprove>(4);
    checkKinds<TFrmGSPVerifyTest>(3);
    // This window hands out its order through PrintOrder() and not Kind().print, so it needs its
    // own loop.
    for (int kind = 0; kind < 2; ++kind) {
        TFrmGSPBackAccount window;
        window.GspKind = kind;
        window.show();
        check(window.PrintOrder());
        window.close();
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(GspTemplates);

} // namespace
