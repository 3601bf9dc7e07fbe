#pragma once

#include <QString>

// What an opener hands to a multi-purpose window before it shows it.

// Mode globals, read by the window when it is created or shown.
extern int FormMode;
extern QString FormKind;
// -1, except while the bill query is opened from its shortcut picture (0).
extern int BusinessHistoryFlag;

// Public fields of the window a menu command opens. The command fills them
// just before it runs the window's opener (WindowRegistry); the opener copies
// the ones its window has into the new window's fields right after creating
// it, and leaves the window's result in ModalResult.
struct WindowHandOver
{
    QString BillListType; // bill windows: the bill-kind code
    int BillOpenMode = 0; // bill windows: 0 new, 1 view, 2 modify
    int BillListNo = 0; // the shown bill's number and shop
    int BillUnitSign = 0;
    int BillPostDraft = 0; // 1 when a draft is opened in order to post it
    QString RetailOrderKind; // retail counter
    int RetailViewMode = 0;
    int GspKind = 0; // GSP record windows
    QString GspTitle;
    QString GspType;
    int NotebookPage = 0; // the page a window opens on
    QString CaptionLabel; // the heading of TFrmChangeInfo
    int HelpContext = 0;
    QString PassUserCode; // the password window's operator
    QString OpeningSubject; // the asset-card window's subject of opening cards
    QString SavedCardCode; // the asset-card window's last saved card, set by the opener
    int PeriodSetupYear = 0; // the basic settings: only the periods of this year
    int ModalResult = 0; // QDialog::Accepted or Rejected, set by the opener
};
extern WindowHandOver MenuHandOver;

// Parses "Name=value;Name=value" into FormMode, FormKind and a fresh
// MenuHandOver. Returns the names it does not know (none in a correct table).
QStringList ApplyMenuParameters(const QString &parameters);
