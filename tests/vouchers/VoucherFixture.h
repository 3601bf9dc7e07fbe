#pragma once

// An account set with the sample chart, slots and payment ways, plus the
// expense and income items the money bills name, and helpers that store
// bills of any kind as posted, ticked rows.

#include "platform/money/Currency.h"
#include "tests/fixtures/TestDatabase.h"
#include "vouchers/VoucherBuilder.h"

#include <QMap>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace voucher_tests {

using platform::Currency;
using Columns = QMap<QString, QVariant>;

inline const VoucherRunContext Period { 2024, 3, QStringLiteral("zhang") };

// One written voucher row, as the tests compare them.
struct Entry
{
    int voucher; // offset from the bill's first voucher number
    char side; // 'D' or 'C'
    QString subject;
    QString amount; // four decimals
    bool operator==(const Entry &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{N+" << e.voucher << ' ' << e.side << ' ' << e.subject.toStdString() << ' ' << e.amount.toStdString()
              << '}';
}

class VoucherTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES "
                                 "('Cost', 'C1', '运费', '5501'), ('Cost', 'C2', '办公费', '5502'), "
                                 "('Income', 'I1', '租金收入', '5102'), ('Income', 'I2', '利息收入', '5503'), "
                                 "('InOutMode', '03', '支票', '')"));
    }

    // Stores one row of a bill: the kind's table, posted and ticked unless
    // the columns say otherwise.
    void addRow(const QString &kind, int listNo, Columns columns)
    {
        const VoucherKind *found = FindVoucherKind(
            kind.left(kind.size() - (kind.startsWith(QLatin1String("SP")) && kind.size() == 6 ? 1 : 0)));
        ASSERT_NE(found, nullptr) << kind.toStdString();
        Columns row { { QStringLiteral("ListType"), kind }, { QStringLiteral("ListNo"), listNo },
            { QStringLiteral("HappenDate"), QStringLiteral("2024-02-15") },
            { QStringLiteral("Docket"), QStringLiteral("摘要") + QString::number(listNo) },
            { QStringLiteral("Dept"), QStringLiteral("D1") }, { QStringLiteral("Clerk"), QStringLiteral("zhang") },
            { QStringLiteral("Unit"), QStringLiteral("C01") },
            { QStringLiteral("MoneyType"), QStringLiteral("benweibi") }, { QStringLiteral("Rate"), 1.0 },
            { QStringLiteral("Sign"), QStringLiteral("1") }, { QStringLiteral("Lsbz"), 1 },
            { QStringLiteral("State"), 1 } };
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row.insert(it.key(), it.value());
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db().exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(found->table, names.join(u','), marks.join(u',')),
            values);
    }

    VoucherRunOutcome convert(const QString &kind) { return ConvertTickedBills(db(), *FindVoucherKind(kind), Period); }

    // The rows of the bill's vouchers in the order written.
    std::vector<Entry> entries(const QString &kind, int listNo)
    {
        std::vector<Entry> all;
        const auto rows
            = db().select(QStringLiteral("SELECT VoucherNo, DebitMoney, CreditMoney, SubjectCode FROM Voucher "
                                         "WHERE ListType = ? AND ListNo = ? ORDER BY Id"),
                { kind, listNo });
        if (rows.empty())
            return all;
        const int first = rows.front().value(0).toInt();
        for (const auto &row : rows) {
            const bool debit = !row.value(1).isNull();
            all.push_back({ row.value(0).toInt() - first, debit ? 'D' : 'C', row.value(3).toString(),
                Currency::fromVariant(row.value(debit ? 1 : 2)).toString() });
        }
        return all;
    }

    int number(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toInt(); }
};

inline QString M(const char *amount)
{
    return Currency::fromString(QString::fromLatin1(amount)).toString();
}

} // namespace voucher_tests
