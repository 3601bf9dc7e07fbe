#pragma once

// Events of the GSP register datasets of the data module: they fill the
// dependent values of a line and refuse incomplete lines, so each register
// window only shows a grid bound to the dataset.

#include <QString>

class TDM;

namespace platform {
class DataSet;
}

// What an open GSP grid window shares with the line events: the scratch
// table holding the lines of the record on screen, and the grid's first
// column, which a refused line without a ware goes back to.
class IGspGridWindow
{
public:
    virtual ~IGspGridWindow() = default;
    QString TempTableName;
    virtual void SelectFirstGridColumn() { }
};
// Set by the health-check and acceptance windows while they are open.
extern IGspGridWindow *FrmGSPHealthExam;
extern IGspGridWindow *FrmGSPMassAcceptNote;

// Binds the events below to dm's GSP datasets and declares the fields the
// events and the grids read; run once by the data module.
void InstallGspEvents(TDM &dm);

// Refusal texts of a rejection rate outside 0 to 100; empty when it is fine.
QString DisqualiRateRefusal(double rate);
