/*
 * Serves the bill windows while a bill is opened, browsed or built from another one. The longest
 * path is CopySourceBillLines: it opens the target through OpenBillLines, reads the source rows,
 * appends a line for each and lets the matching window fill it in before the source's own figures
 * go on top. SumBillColumns and LoadBillSign leave results in the shared BillMoneyTotal and
 * BillSign, so callers read those after the call and the next call replaces them. The short
 * overloads run the same work on the data module's account set.
 */
#include "core/BillEngine.h"

#include "core/BillLineDatasets.h"
#include "core/BillWareMethods.h"
#include "core/BillWindow.h"
#include "core/GlobalSettings.h"
#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

using platform::Currency;
using platform::DataSet;
using platform::db::Connection;

namespace {

// Accepts exactly one character from '1' to '4'; an empty text, "5" and "12" all fail, and
// LoadBillSign then falls back to a default.
bool isFormatDigit(const QString &text)
{
    return text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('4');
}

bool isOneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

// The window that completes a copied line of the target kind.
IBillWindow *completingWindow(const QString &targetKind)
{
    // Target kinds in none of these lists end in nullptr, and their copied lines go without the
    // window's completion.
    if (isOneOf(targetKind, {"XSD", "ZYXSD", "XSTHD"}))
        return FrmSellFade;
    if (isOneOf(targetKind, {"JHTHD"}))
        return FrmStockFade;
    if (isOneOf(targetKind, {"STDXTHD", "WTDXTHD"}))
        return FrmTrust;
    if (isOneOf(targetKind, {"JRHCD", "JCHRD", "TJDBD", "YJDBD"}))
        return FrmBorrowLoan;
    return nullptr;
}

// The source kind decides which columns are read and which target fields are written. A source
// kind in none of the three groups writes nothing, so the line keeps what it had before the call.
void copyFromSource(DataSet &target, const platform::db::Row &source, const QString &sourceKind,
                    const QString &targetKind, const LineRounding &r)
{
    const auto sourceValue = [&](const char *name) { return source.value(QString::fromLatin1(name)); };
    if (isOneOf(sourceKind, {"XJD", "BJD", "CGDD", "XSDD", "JHD", "XSD", "JRD", "JCD", "ZYJHD", "WTDXD", "STDXD"})) {
        target.setValue(QStringLiteral("Numb"), RoundQty(sourceValue("Numb").toDouble(), r));
        // For these two target kinds the price is left alone, so the value already on the line
        // stays; quantity, dates and batch are still copied.
        if (!isOneOf(targetKind, {"JRHCD", "JCHRD"})) {
            // JRD and JCD lines supply their price from Price, rounded to the login's money
            // decimals. The other kinds of this group hand over AgioRate and ExTaxPrice as stored,
            // without rounding.
            if (isOneOf(sourceKind, {"JRD", "JCD"})) {
                target.setValue(QStringLiteral("ExTaxPrice"), RoundMoney(Currency::fromVariant(sourceValue("Price")), r));
            } else {
                target.setValue(QStringLiteral("AgioRate"), sourceValue("AgioRate"));
                target.setValue(QStringLiteral("ExTaxPrice"), Currency::fromVariant(sourceValue("ExTaxPrice")));
            }
        }
        target.setValue(QStringLiteral("ValidDate"), sourceValue("ValidDate"));
        target.setValue(QStringLiteral("UsefulLife"), sourceValue("UsefulLife"));
        target.setValue(QStringLiteral("BatchNumb"), sourceValue("BatchNumb"));
        return;
    }
    if (isOneOf(sourceKind, {"CGJHD", "XSJHD"})) {
        // Plans supply their quantity from FactNumber, not from Numb as the other groups do.
        target.setValue(QStringLiteral("Numb"), RoundQty(sourceValue("FactNumber").toDouble(), r));
        target.setValue(QStringLiteral("ExTaxPrice"), RoundMoney(Currency::fromVariant(sourceValue("Price")), r));
        return;
    }
    // These kinds supply a quantity alone; the price on the line is not touched.
    if (isOneOf(sourceKind, {"YHD", "QHDJD"}))
        target.setValue(QStringLiteral("Numb"), RoundQty(sourceValue("Numb").toDouble(), r));
}

} // namespace

double SumBillColumns(DataSet &lines, const QString &quantityField, const QString &moneyField)
{
    const LineRounding r = LoginRounding();
    BillMoneyTotal = Currency();
    double quantity = 0;
    // The walk moves the dataset's own cursor and leaves it past the last line; a caller that
    // needs the current line must restore it.
    for (lines.first(); !lines.eof(); lines.next()) {
        if (!quantityField.isEmpty())
            quantity = RoundQty(quantity + RoundQty(lines.fieldByName(quantityField).asFloat(), r), r);
        if (!moneyField.isEmpty())
            BillMoneyTotal += RoundMoney(lines.fieldByName(moneyField).asCurrency(), r);
    }
    return quantity;
}

void LoadBillSign(Connection &db, const QString &table, const QString &kind, int number)
{
    const auto rows = QuerySelect(db, QStringLiteral("Sign"), table, QStringLiteral("ListNo = ? And ListType = ?"),
                                  {number, kind});
    // No row leaves an empty text, which is no format digit and so ends in the default. Only the
    // first row is looked at.
    QString sign = rows.empty() ? QString() : rows.front().value(0).toString().trimmed();
    // A draft keeps its own format when it is shown again.
    if (sign.startsWith(QLatin1Char('D')))
        sign = sign.mid(1);
    // With the draft mark cut off, "D3" selects format 3, while a bare "D" or "7" takes the
    // default: OrderDefaultSign for Indent, BillDefaultSign for other tables.
    if (isFormatDigit(sign))
        BillSign = sign;
    else
        BillSign = table.compare(QLatin1String("Indent"), Qt::CaseInsensitive) == 0 ? OrderDefaultSign : BillDefaultSign;
}

void LoadBillSign(const QString &table, const QString &kind, int number)
{
    LoadBillSign(DM->accountSet(), table, kind, number);
}

// Mode 1 locks the window and any other mode unlocks it, so one window can be switched both ways.
// The search covers nested child widgets too.
void SetBillReadOnly(QWidget *window, int mode)
{
    if (!window)
        return;
    const bool readOnly = mode == 1;
    // These boxes are skipped in both directions: whatever read-only state they have survives
    // locking and unlocking.
    static const QStringList kept{QStringLiteral("Edit_Piling"), QStringLiteral("Edit_SumMoney"),
                                  QStringLiteral("Edit_Lister"), QStringLiteral("Edit_SumNum"),
                                  QStringLiteral("Edit_ListNo"), QStringLiteral("Edit_Date")};
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        // The line edits of spin boxes and grids are no edit boxes of the window.
        if (edit->objectName().isEmpty() || kept.contains(edit->objectName()))
            continue;
        edit->setReadOnly(readOnly);
    }
    for (QToolButton *button : window->findChildren<QToolButton *>())
        button->setEnabled(!readOnly);
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        grid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed);
    }
}

// Takes the smallest number above the current one for direction 1, and the largest below it for
// any other direction. With 3, 5 and 9 stored and 5 current, that gives 9 or 3. Gaps in the
// numbering therefore do no harm.
int GetAdjacentId(Connection &db, int direction, int currentNumber, const QString &table, const QString &column,
                  const QString &condition, const QVariantList &params)
{
    const bool next = direction == 1;
    // The current number must come first, because its placeholder stands before those in
    // condition.
    QVariantList values{currentNumber};
    values += params;
    // The condition is pasted straight after the placeholder, so it has to be empty or start with
    // its own "And". All five texts are filled in by one arg() call, so a percent sign inside
    // condition is not taken for a place marker.
    const QVariant found = db.scalar(QStringLiteral("SELECT %1(%2) FROM %3 WHERE %2 %4 ? %5")
                                         .arg(next ? QStringLiteral("MIN") : QStringLiteral("MAX"), column, table,
                                              next ? QStringLiteral(">") : QStringLiteral("<"), condition),
                                     values);
    // MIN and MAX over no rows answer NULL, not an empty result. 0 counts as not found as well;
    // the user is told and the caller stays on the current number.
    if (!found.isNull() && found.toInt() != 0)
        return found.toInt();
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"),
               next ? QStringLiteral("已到最后一条记录") : QStringLiteral("已到最前一条记录"), QStringLiteral("退出"));
    return currentNumber;
}

int GetAdjacentId(int direction, int currentNumber, const QString &table, const QString &column,
                  const QString &condition, const QVariantList &params)
{
    return GetAdjacentId(DM->accountSet(), direction, currentNumber, table, column, condition, params);
}

// Loads lines in ANo order. The condition must not be empty, since it follows WHERE directly. A
// dataset that BillLinesOf does not recognise is read from its own table name.
void OpenBillLines(const QString &condition, DataSet &lines, const QVariantList &params)
{
    const auto which = BillLinesOf(lines);
    const QString table = which ? BillLinesTable(*which) : lines.tableName();
    // What was remembered for the previous contents is dropped first, and stays dropped even when
    // the open below fails.
    ForgetReplacedBill(lines);
    ForgetBillWareMethods(lines);
    // A failure in any of these steps ends with the dataset closed and no exception, so isActive()
    // is how a caller learns of it.
    try {
        lines.close();
        lines.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY ANo").arg(table, condition), params);
        if (which && !BillLineDatasets().TblLookup.isActive())
            BillLineDatasets().TblLookup.open();
        lines.open();
    } catch (const std::exception &) {
        // The window shows an empty grid; the error reaches nobody.
        lines.close();
    }
}

void CopySourceBillLines(const QString &fieldList, const QString &sourceTable, DataSet &target,
                         const QString &targetKind, const QString &sourceKind, int currentNumber, int sourceNumber,
                         int openMode, int sourceShop)
{
    // This must come before SetReplacedBill, because OpenBillLines forgets the replaced bill of
    // the dataset.
    OpenBillLines(QStringLiteral("UnitSign = ? And Lsbz = 0 And ListType = ?"), target, {CurrentUnitSign, targetKind});
    // The bill being modified keeps its stored lines until it is saved with
    // the copied ones.
    if (openMode == 2)
        SetReplacedBill(target, {CurrentUnitSign, targetKind, currentNumber});
    if (!target.isActive())
        return;
    // The field list has to contain WareCode, Address and the columns copyFromSource reads for
    // this source kind. Rows are selected by sourceShop, not CurrentUnitSign, so the source may
    // belong to another shop.
    const auto rows = target.connection()->select(
        QStringLiteral("SELECT %1 FROM %2 WHERE UnitSign = ? And ListType = ? And ListNo = ? ORDER BY ANo")
            .arg(fieldList, sourceTable),
        {sourceShop, sourceKind, sourceNumber});
    const LineRounding r = LoginRounding();
    IBillWindow *window = completingWindow(targetKind);
    // The order within a line matters: ware and address are set first, then the window handles
    // leaving the first column as if the user had typed the code, and copyFromSource comes last so
    // that the source's quantity and price win over what the window filled in.
    for (const auto &row : rows) {
        target.append();
        target.setValue(QStringLiteral("WareCode"), row.value(QStringLiteral("WareCode")));
        target.setValue(QStringLiteral("Address"), row.value(QStringLiteral("Address")));
        if (window) {
            window->SelectFirstGridColumn();
            window->DBGrid1ColExit(nullptr);
        }
        copyFromSource(target, row, sourceKind, targetKind, r);
    }
}
