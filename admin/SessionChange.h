#pragma once

#include "admin/AdminRefusal.h"
#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// Handing the workstation to another operator and moving the business date,
// without leaving the program. Each changes the login state only when its
// checks pass, and then refreshes the main window.

// The operator must belong to the current shop and the password match his
// stored hash; then he is the current operator with his own rights.
std::optional<AdminRefusal> SwitchOperator(platform::db::Connection &db, const QString &code, const QString &password);

// The date must be a real date, not before the start date and inside an
// accounting period; then the date and its period are the login state's.
std::optional<AdminRefusal> ChangeBusinessDate(platform::db::Connection &db, const QString &date);

// Whether ChangeBusinessDate refused the date only because no period holds it.
bool RefusesForMissingPeriod(const AdminRefusal &refusal);

// Which control a refusal of SwitchOperator concerns.
bool RefusesOperatorName(const AdminRefusal &refusal);
