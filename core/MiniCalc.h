#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
class TFrmMiniCalc;

namespace platform {
class DataSet;
}

// Offers the pop-up calculator for a number field: below an edit, or at the
// mouse over a cell of a data grid.
class TMiniCalc : public QObject
{
    Q_OBJECT
public:
    explicit TMiniCalc(QObject *owner = nullptr) : QObject(owner) {}

    // kind "Edit": control is the edit. kind "DBGrid": control is the grid
    // (a QTableView over a DataSetModel); its data set goes into edit state
    // and the current column's field is the target. Any other kind does
    // nothing. The calculator is shown without waiting.
    void Popup(QWidget *control, const QString &kind, platform::DataSet *dataSet = nullptr);

    // The calculator while it is open.
    TFrmMiniCalc *Calculator() const;

private:
    QPointer<QWidget> m_calculator;
};
