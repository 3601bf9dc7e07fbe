#pragma once

// The lists of the registration disposal window: the formal out-of-stock
// registrations of the working shop, or the formal requisitions of one
// branch or of all, one row per bill, and the branches its tree offers.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The disposal window's two modes, as the menu sets FormMode.
enum RegistrationListMode { RegistrationsOutOfStock = 30, BranchRequisitions = 31 };

struct RegistrationListStatement
{
    QString sql;
    QVariantList values;
};

// The list of mode at the working shop; in mode 31 the requisitions of
// branch, or of every branch without one. conditions narrow it ("AND ..."
// with its values); orderClause is one the window built from its own
// column fields (" Order by HappenDate desc").
RegistrationListStatement RegistrationList(
    int mode, int workingShop, std::optional<int> branch, const SqlCondition &conditions, const QString &orderClause);

// The condition of the bills dated from..to, both days included.
SqlCondition DateRangeCondition(const QString &from, const QString &to);

// The order clause after a click on the title of field: ascending, or
// descending when it already sorted that field ascending.
QString NextOrderClause(const QString &current, const QString &field);

// The branches below the head store, in their order: id and trimmed name.
std::vector<std::pair<int, QString>> BranchShops(platform::db::Connection &db);
