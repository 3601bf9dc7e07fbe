#pragma once

#include "admin/AdminRefusal.h"
#include "core/LoginState.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>

#include <optional>

// Operators are staff members of a shop with UserFlag 1, a password kept
// only as a hash, and their own copy of the function tree in UserRange.

// Staff of the shop who may become operators: not operators yet, not stopped.
QList<OperatorEntry> ReadOperatorCandidates(platform::db::Connection &db, int unitSign);

struct NewOperator
{
    QString code;
    QString password;
    QString confirmation;
};

// Makes the candidate an operator with the hash of his password and the
// function tree: the functions switched on system-wide, and of those only
// the ones the grantor holds unless he is the administrator. One transaction.
std::optional<AdminRefusal> AddOperator(
    platform::db::Connection &db, const NewOperator &input, int unitSign, const QString &grantor);

std::optional<AdminRefusal> DeleteOperatorRefusal(const QString &code, const QString &currentUser);
// The staff record stays; the operator flag and his rights go, together.
void DeleteOperator(platform::db::Connection &db, const QString &code);
std::optional<AdminRefusal> GrantRefusal(const QString &code);

struct PasswordChange
{
    QString operatorCode;
    QString oldPassword;
    QString newPassword;
    QString confirmation;
};
// Checks the old password against the stored hash and stores the hash of the
// new one; an empty new password is allowed.
std::optional<AdminRefusal> ChangePassword(platform::db::Connection &db, const PasswordChange &change);
