#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>

// The four rankings of sales: what is ranked, the titles of its code and
// name columns, and the routine stem that fills it.
struct SalesRanking
{
    QString item;      // "货品排行榜", ...
    QString codeTitle;
    QString nameTitle;
    QString stem;      // "SellSortWare", ...
};
const QList<SalesRanking> &RankingKinds();
// The kind of a stem; the ware ranking for an unknown stem.
const SalesRanking &RankingKindOf(const QString &stem);

// Replaces the key's SellSort rows with one row per code of the stem's kind
// over the lines matching the key's stored criteria: signed sums, Gain =
// amount without tax minus cost, and both shares = 100 x row / key total
// (0 where the total is 0).
void SellSortExec(platform::db::Connection &db, const QString &key, const QString &stem);

// Adds to CorpQuery under the key the sales lines of one ranked code (the
// stem's kind) dated first..last, under the key's other stored criteria:
// each line as stored, with its shop, its kind's name and its ware's name.
// The caller removes the key's earlier rows.
void CorpQuerySellExec(platform::db::Connection &db, const QString &key, const QString &stem, const QString &code,
                       const QString &first, const QString &last);
