#pragma once

#include <QString>

#include <optional>

// A refused administration step: the message box it shows.
struct AdminRefusal
{
    QString caption;
    QString icon;
    QString text;
};

inline AdminRefusal Warning(const QString &text)
{
    return { QStringLiteral("警告"), QStringLiteral("W"), text };
}

// Plays the message sound and shows the refusal with the button "确定".
void ShowRefusal(const AdminRefusal &refusal);
