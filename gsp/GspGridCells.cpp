/*
 * Works from the column table in m_kind: the grid column index picks the entry, whose field name
 * and action decide what happens. Values are read with cellText and written with setCell, both on
 * the current line of Lines(). In the Viewing state the three cell handlers change nothing.
 */
#include "gsp/GspGridWindow.h"

#include "core/LoginState.h"
#include "core/MiniCalc.h"
#include "core/QueryHelpers.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "gsp/GspLookups.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QDate>
#include <QTableView>

// The cells of a grid register: defaults on entering a column, checks on
// leaving it, and the ellipsis actions (lookups, date picker, calculator).

const GspGridColumn *TGspGridWindow::currentColumn() const
{
    // The view's column index is used directly as index into m_kind.columns, so both must keep the
    // same order. The pointer returned points into that list.
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || current.column() >= m_kind.columns.size())
        return nullptr;
    return &m_kind.columns[current.column()];
}

// On an empty grid the first value written creates the line. Errors are shown by attempt and do
// not reach the caller, so code after a setCell runs even when the value was refused.
void TGspGridWindow::setCell(const QString &field, const QVariant &value)
{
    attempt([&] {
        if (Lines().isEmpty() && !Lines().isEditing())
            Lines().append();
        Lines().fieldByName(field).setValue(value);
    });
}

// Blanks count as empty because of the trim. A closed or empty line set also gives an empty text,
// so callers need no test of their own.
QString TGspGridWindow::cellText(const QString &field) const
{
    if (!Lines().isActive() || (Lines().isEmpty() && !Lines().isEditing()))
        return {};
    return Lines().fieldByName(field).asString().trimmed();
}

// Gives one more than the largest serial in the scratch table, not the number of lines plus one:
// serials 1, 7 and "A3" give 8. Gaps left by deleted lines are therefore not filled, and no
// existing whole-number serial is handed out twice.
QString TGspGridWindow::NextLineSerial() const
{
    if (TempTableName.isEmpty())
        return QStringLiteral("1");
    qlonglong largest = 0;
    for (const char *column : { "SerialNumb" }) {
        if (!Lines().findField(QString::fromLatin1(column)))
            return QStringLiteral("1");
        const platform::db::Rows rows = db().select(
            QStringLiteral("SELECT SerialNumb FROM %1").arg(platform::db::Dialect::quoteIdentifier(TempTableName)));
        // Serials typed by hand that are no whole number are passed over.
        for (const auto &row : rows) {
            bool ok = false;
            const qlonglong serial = row.value(0).toString().trimmed().toLongLong(&ok);
            // Compared as numbers, since as text "9" would rank above "10".
            if (ok)
                largest = std::max(largest, serial);
        }
    }
    return QString::number(largest + 1);
}

// The column is remembered even while Viewing. An empty grid gets no defaults, as setCell would
// otherwise append a line merely because the cursor passed through.
void TGspGridWindow::columnEntered(int column)
{
    m_lastColumn = column;
    if (State() == GspState::Viewing || column >= m_kind.columns.size())
        return;
    if (Lines().isEmpty() && !Lines().isEditing())
        return;
    const QString field = m_kind.columns[column].field;
    // The login date is filled on entering whichever column comes first, not just its own.
    if (!m_kind.loginDateColumn.isEmpty() && cellText(m_kind.loginDateColumn).isEmpty())
        setCell(m_kind.loginDateColumn, LoginDate);
    if (m_kind.todayColumns.contains(field) && cellText(field).isEmpty())
        setCell(field, QDate::currentDate().toString(Qt::ISODate));
    if (m_kind.serialColumns.contains(field) && cellText(field).isEmpty())
        setCell(field, NextLineSerial());
}

// Acts only on a line being edited, so walking through stored lines neither looks up nor changes
// anything.
void TGspGridWindow::columnLeft(int column)
{
    if (State() == GspState::Viewing || column >= m_kind.columns.size() || !Lines().isEditing())
        return;
    const GspGridColumn &left = m_kind.columns[column];
    // Puts a serial back when the user has emptied the cell.
    if (m_kind.serialColumns.contains(left.field) && cellText(left.field).isEmpty())
        setCell(left.field, NextLineSerial());
    if (left.action == GspCellAction::Ware) {
        const QString code = cellText(left.field);
        if (code.isEmpty())
            return;
        QString found;
        attempt([&] {
            LookupCode(db(), QStringLiteral("WareFile"), QStringLiteral("WareCode"), code,
                QStringLiteral(" and DetailFlag = 1 and StopFlag = 0"), found);
        });
        // No match empties the cell. A lookup that throws before filling found ends the same way,
        // after its message.
        if (found.isEmpty())
            setCell(left.field, QString());
    }
    if (left.action == GspCellAction::Corp) {
        const QString code = cellText(left.field);
        if (code.isEmpty())
            return;
        QString found;
        attempt([&] {
            // The extra condition narrows the match to rows with DealerFlag 1; a code found only
            // with another flag value is cleared like an unknown one.
            LookupCode(db(), QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), code,
                QStringLiteral(" and DetailFlag = 1 and StopFlag = 0 And DealerFlag = 1"), found);
        });
        if (found.isEmpty())
            setCell(left.field, QString());
    }
}

void TGspGridWindow::CellAction()
{
    const GspGridColumn *column = currentColumn();
    if (!column || State() == GspState::Viewing)
        return;
    // cellAction has the first say; when it returns true the standard action below is skipped.
    if (cellAction(*column))
        return;
    const QString value = cellText(column->field);
    switch (column->action) {
    case GspCellAction::None:
    case GspCellAction::Operator:
        break;
    case GspCellAction::Person: {
        const QString picked = PickFromList(StaffPickList(), value);
        // An empty pick or the value already there writes nothing, so the line is not changed
        // needlessly. Ware and Corp follow the same rule.
        if (!picked.isEmpty() && picked != value)
            setCell(column->field, picked);
        break;
    }
    case GspCellAction::Ware: {
        const QString picked = PickFromList(WarePickList(), value);
        if (!picked.isEmpty() && picked != value)
            setCell(column->field, picked);
        break;
    }
    case GspCellAction::Corp: {
        const QString picked = PickFromList(SupplierPickList(), value);
        if (!picked.isEmpty() && picked != value)
            setCell(column->field, picked);
        break;
    }
    case GspCellAction::Batch: {
        const QString ware = cellText(QStringLiteral("WareCode"));
        if (ware.isEmpty()) {
            // The message appears only for kinds with a three-character code whose line set is
            // QryMassAcc; elsewhere a missing ware ends the action silently.
            if (m_kind.code.size() == 3 && Lines().name() == QLatin1String("QryMassAcc")) {
                ShowMsgBox(
                    QString(), QStringLiteral("I"), QStringLiteral("请您选择药品编码！"), QStringLiteral("确 定"));
                SelectFirstGridColumn();
            }
            break;
        }
        const QString picked = PickFromList(BatchPickList(ware), value);
        if (picked.isEmpty() || picked == value)
            break;
        // The pick comes as batch and quantity split at the first comma: "A12,35" gives batch
        // "A12" and quantity 35.
        const QString batch = picked.section(QLatin1Char(','), 0, 0);
        const QString numb = picked.section(QLatin1Char(','), 1);
        setCell(column->field, batch);
        // The acceptance records keep a quantity already typed; the checks take the stock.
        if (Lines().name() != QLatin1String("QryMassAcc") || cellText(QStringLiteral("WareNumb")).isEmpty())
            setCell(QStringLiteral("WareNumb"), numb.toDouble());
        break;
    }
    case GspCellAction::Date: {
        QString picked;
        SelectDate(value, picked);
        if (picked != value)
            setCell(column->field, picked);
        break;
    }
    case GspCellAction::Calc:
        // No cell is written here; the calculator is handed the grid and the line set to work on.
        attempt([this] { m_calc->Popup(DBGrid1, QStringLiteral("Grid"), &Lines()); });
        break;
    }
}
