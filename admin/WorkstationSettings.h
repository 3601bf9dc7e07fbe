#pragma once

#include <QList>
#include <QPair>
#include <QString>

// This workstation's own choices in the settings file beside the program.
void WriteWorkstationSettings(const QString &section, const QList<QPair<QString, QString>> &values);
