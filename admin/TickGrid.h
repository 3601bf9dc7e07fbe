#pragma once

#include <QStringList>

#include <functional>

class QColor;
class QTableWidget;
class QWidget;

// The switch lists of the administration windows: a read-only grid whose
// tick column is turned over by a double click or Space on it.
QTableWidget *CreateTickGrid(QWidget *parent, const QString &objectName, const QStringList &headers);
void SetTickCell(QTableWidget *grid, int row, int column, bool on);
bool TickCellOn(const QTableWidget *grid, int row, int column);
void SetTextCell(QTableWidget *grid, int row, int column, const QString &text);
// A function-tree name indented by its level (codes of 2, 4 or 6 digits).
QString TreeItemText(const QString &itemCode, const QString &name);
void PaintGridRow(QTableWidget *grid, int row, const QColor &color);
// toggle(row) runs for a double click or Space while the tick column is selected.
void OnTickToggle(QTableWidget *grid, int tickColumn, std::function<void(int row)> toggle);
