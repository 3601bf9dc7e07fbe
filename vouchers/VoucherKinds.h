#pragma once

#include "vouchers/PostingRules.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The bill kinds vouchers are made from, in the order the wizard lists them:
// the bill table, the tag the voucher rows carry for the source bill, and
// the kind's posting rule.
struct VoucherKind
{
    QString code;
    QString name;
    QString table;
    QString tag; // ATableName: chooses the source bill's window
    const PostingRule *rule;

    // Assembly and split bills keep their rows under the code + "A" and "B".
    bool isJoined() const;
    // The stored kind codes of the bill's rows.
    QStringList storedCodes() const;
    // "ListType = ?" (or "ListType IN (?, ?)") for the bill's rows; the codes
    // are appended to values.
    QString kindCondition(QVariantList &values) const;
};

const QList<VoucherKind> &VoucherKinds();
const VoucherKind *FindVoucherKind(const QString &code);
// The kind's name for a voucher's ListType; empty for any other code.
QString VoucherKindName(const QString &code);
// The bill window class that shows the source bill of a voucher with the
// tag; empty for a tag no window answers to. Tags are compared exactly.
QString SourceBillWindowOf(const QString &tag);
