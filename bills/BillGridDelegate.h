#pragma once

#include "core/UntColor.h"

#include <QHash>
#include <QSet>

// The cells of a bill grid: zebra rows, the columns the user does not type
// in drawn in their own colour, and prices and amounts shown as money: the
// currency symbol and the money decimals, nothing for zero (the editor
// shows the plain value).
class TBillGridDelegate : public TZebraDelegate
{
public:
    using TZebraDelegate::TZebraDelegate;
    void setReadOnlyColumns(const QSet<int> &columns) { m_readOnly = columns; }
    void setMoneyColumns(const QSet<int> &columns) { m_money = columns; }
    // A code column shown by the names its codes stand for (the editor
    // keeps the code); a code without a name shows itself.
    void setCodeNames(int column, const QHash<QString, QString> &names) { m_names.insert(column, names); }
    static bool isMoneyField(const QString &fieldName);
    static QString moneyText(const QString &plainValue);

    static QColor readOnlyColor() { return QColor(170, 196, 194); }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QSet<int> m_readOnly;
    QSet<int> m_money;
    QHash<int, QHash<QString, QString>> m_names;
};
