/*
 * Fills in the steps of the bill window base for lines that name a code of InOutFile instead of a
 * ware. The derived window supplies the code type, the titles and the picker, and ItemType()
 * narrows the name list, the picker and the check of a typed code alike. A typed code goes through
 * CompleteWareLine, which falls back to the picker of OpenWareLookup when the code is not found.
 */
#include "bills/MoneyBillBase.h"

#include "bills/BillHeadRules.h"
#include "bills/CodeNamePair.h"
#include "core/BillLineDatasets.h"
#include "core/KvLookUp.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "platform/dataset/DataSet.h"

#include <QLineEdit>

using platform::DataSet;

std::vector<BillGridColumn> TFrmMoneyBillBase::FixedGridColumns() const
{
    const auto [codeTitle, nameTitle] = ItemTitles();
    return {
        { codeTitle, LineKeyField(), false, true, 90 },
        { nameTitle, QStringLiteral("InOutName"), true, false, 108 },
        { QStringLiteral("金额"), QStringLiteral("PaymentAndTax"), false, true, 151 },
        { QStringLiteral("备注"), QStringLiteral("Remark"), false, false, 146 },
    };
}

void TFrmMoneyBillBase::ReopenNameLists()
{
    DataSet &codes = BillLineDatasets().QryLookupIncome;
    codes.close();
    // There is no StopFlag condition here, unlike in the picker, so a line with a code stopped
    // since then still finds its name.
    codes.setSql(QStringLiteral("SELECT InOutType, InOutCode, InOutName, SubjectCode, UsedFlag, StopFlag, ReMark "
                                "FROM InOutFile WHERE InOutType = ?"),
        { ItemType() });
    codes.open();
}

void TFrmMoneyBillBase::OpenWareLookup()
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    if (!lines.isActive())
        return;
    PlayActionSound(2);
    const QString field = LineKeyField();
    // An empty grid has no current row to read, so the picker then starts without a code.
    const QString current = lines.isEmpty() ? QString() : lines.fieldByName(field).asString();
    QString picked;
    ItemLookup()->Execute(current,
        QStringLiteral("SELECT InOutCode, InOutName FROM InOutFile WHERE InOutType = ? AND StopFlag = 0"),
        OftenUsed(QStringLiteral("InOutCode"), field), QStringLiteral("TFrmInOutInfo"), picked, { ItemType() },
        OftenParams());
    if (picked.isEmpty() || picked == current)
        return;
    // The row is appended only after a real pick, so leaving the picker without one adds no empty
    // line.
    if (lines.isEmpty())
        lines.append();
    lines.setValue(field, picked);
}

bool TFrmMoneyBillBase::LineKeyKnown(const QString &code) const
{
    const HeaderCodeRule rule = InOutCodeRule(ItemType());
    QString found;
    // found stays empty unless the code meets the rule's condition for this type, which makes it
    // the answer.
    LookupCode(Db(), rule.table, rule.codeColumn, code, rule.condition, found, rule.params);
    return !found.isEmpty();
}

void TFrmMoneyBillBase::CompleteWareLine()
{
    // Codes added in the meantime are named too.
    ReopenNameLists();
    DataSet &lines = Lines();
    const QString field = LineKeyField();
    const QString typed = lines.fieldByName(field).asString().trimmed();
    const HeaderCodeRule rule = InOutCodeRule(ItemType());
    QString found;
    if (!typed.isEmpty())
        LookupCode(Db(), rule.table, rule.codeColumn, typed, rule.condition, found, rule.params);
    // Compared with the untrimmed cell: " 101" is rewritten as "101", and an unknown code is
    // cleared before the picker opens.
    if (found != lines.fieldByName(field).asString())
        lines.setValue(field, found);
    if (found.isEmpty())
        OpenWareLookup();
}

void TFrmMoneyBillBase::DocketSubmit()
{
    if (!Edit_Docket->text().trimmed().isEmpty())
        return;
    const DataSet &lines = Lines();
    // The checks come first because a closed or empty grid has no row to take the name from.
    const QString item = lines.isActive() && !lines.isEmpty()
        ? lines.fieldByName(QStringLiteral("InOutName")).asString().trimmed()
        : QString();
    Edit_Docket->setText(BillDocket(BillListType, Edit_ClerkName->text().trimmed(), item));
}
