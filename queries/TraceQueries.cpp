/*
 * Runs the chart window's own sums over IncomeCost and turns an open dataset into chart points.
 * OpenTracePeriods and OpenTraceCodes each set and open one statement that yields PeriodNumber and
 * Payment, whether the key is a period or a code. TracePointsOf then reads an open dataset by the
 * field names it is given. In both statements the bound values have to follow the order of the
 * question marks.
 */
#include "queries/TraceQueries.h"

#include "platform/dataset/DataSet.h"

#include <QStringList>

namespace {

// Any other kind, TracePrepared included, counts as expenses in the helpers below.
bool isIncome(int kind)
{
    return kind == TraceOtherIncome || kind == TraceIncomeByCode;
}

QString BillKinds(int kind)
{
    return isIncome(kind) ? QStringLiteral("'QTSRD', 'YSZKZJD', 'YFZKJSD', 'ZJZJD'")
                          : QStringLiteral("'YBFYD', 'XJFYD', 'DTFYTXD', 'YSZKJSD', 'YFZKZJD', 'ZJJSD'");
}

QString OpeningKind(int kind)
{
    return isIncome(kind) ? QStringLiteral("SRZQCD") : QStringLiteral("FYZQCD");
}

// Stored rows only: an open bill window's unsaved rows carry Lsbz 0.
const QString StoredRows = QStringLiteral("Lsbz = 1");

} // namespace

// The opening row comes out even when nothing is stored, with 0, and its sum is not limited to the
// year. Period 3 gives rows 0 to 3 where those periods exist and end late enough.
void OpenTracePeriods(platform::DataSet &rows, int kind, int year, int period, const QString &systemStart)
{
    // The first marker is used both bare and behind the alias C, so StoredRows must stay a single
    // condition that begins with a column name.
    const QString sql = QStringLiteral(
        "SELECT PeriodNumber, Payment FROM ("
        "SELECT 0 AS PeriodNumber, COALESCE((SELECT SUM(PaymentAndTax) FROM IncomeCost "
        "WHERE %1 AND ListType = ?), 0) AS Payment "
        "UNION ALL "
        "SELECT P.PeriodNumber, COALESCE((SELECT SUM(C.PaymentAndTax) FROM IncomeCost C WHERE C.%1 "
        "AND C.ListType IN (%2) AND C.HappenDate >= P.FirstDate AND C.HappenDate <= P.EndDate), 0) "
        "FROM PeriodSet P WHERE P.PeriodYear = ? AND P.PeriodNumber <= ? AND P.EndDate >= ?"
        ") T ORDER BY PeriodNumber")
                            .arg(StoredRows, BillKinds(kind));
    rows.close();
    rows.setSql(sql, {OpeningKind(kind), year, period, systemStart});
    rows.open();
}

void OpenTraceCodes(platform::DataSet &rows, int kind, const TraceFilters &filters)
{
    const bool billsOnly = !filters.billAmount.isEmpty() && filters.openingAmount.isEmpty();
    const bool openingOnly = filters.billAmount.isEmpty() && !filters.openingAmount.isEmpty();
    // The filters name IncomeCost's columns unqualified, so the sums read
    // IncomeCost without an alias; the code comes from the outer row.
    const QString bills = QStringLiteral("COALESCE((SELECT SUM(PaymentAndTax) FROM IncomeCost WHERE %1 "
                                         "AND Subject = F.InOutCode AND ListType IN (%2)")
                              .arg(StoredRows, BillKinds(kind))
        + filters.rows.text + filters.billAmount.text + QStringLiteral("), 0)");
    // The filter text is joined on after arg(), so a percent sign in it is left alone; it has to
    // bring its own leading AND.
    const QString opening = QStringLiteral("COALESCE((SELECT SUM(PaymentAndTax) FROM IncomeCost WHERE %1 "
                                           "AND Subject = F.InOutCode AND ListType = ?")
                                .arg(StoredRows)
        + filters.rows.text + filters.openingAmount.text + QStringLiteral("), 0)");
    // The row filter stands in both sums, so its values are bound twice when both are used. Bills
    // of 500 and openings of 120 give 380; the opening side alone gives -120.
    QString payment;
    QVariantList values;
    if (billsOnly) {
        payment = bills;
        values << filters.rows.values << filters.billAmount.values;
    } else if (openingOnly) {
        payment = QStringLiteral("0 - ") + opening;
        values << OpeningKind(kind) << filters.rows.values << filters.openingAmount.values;
    } else {
        payment = bills + QStringLiteral(" - ") + opening;
        values << filters.rows.values << filters.billAmount.values << OpeningKind(kind) << filters.rows.values
               << filters.openingAmount.values;
    }
    values << (isIncome(kind) ? QStringLiteral("Income") : QStringLiteral("Cost"));
    rows.close();
    rows.setSql(QStringLiteral("SELECT F.InOutCode AS PeriodNumber, ") + payment
                    + QStringLiteral(" AS Payment FROM InOutFile F WHERE F.InOutType = ? ORDER BY F.InOutCode"),
                values);
    rows.open();
}

QList<TracePoint> TracePointsOf(platform::DataSet &rows, const QString &labelField, const QString &positionField,
                                const QString &valueField)
{
    QList<TracePoint> points;
    if (!rows.isActive())
        return points;
    const platform::Field *label = rows.findField(labelField);
    const platform::Field *position = rows.findField(positionField);
    const platform::Field *value = rows.findField(valueField);
    bool rising = position != nullptr;
    // The walk moves the dataset's current row, so the caller's place is kept and put back
    // afterwards.
    const int kept = rows.recNo();
    for (rows.first(); !rows.eof(); rows.next()) {
        TracePoint point;
        point.label = label ? label->displayText() : QString();
        bool number = false;
        point.position = position ? position->value().toString().toDouble(&number) : 0;
        // One bad row renumbers them all: 0, 1, 2, 3 is kept, while 11, 12, 1 becomes 1, 2, 3, and
        // an equal neighbour counts as not rising.
        if (!number || (!points.isEmpty() && point.position <= points.last().position))
            rising = false;
        point.value = value ? value->asFloat() : 0;
        points.append(point);
    }
    if (kept >= 0)
        rows.moveTo(kept);
    if (!rising)
        for (int i = 0; i < points.size(); ++i)
            points[i].position = i + 1;
    return points;
}
