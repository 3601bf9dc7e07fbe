#pragma once

// Help: every window and bill kind has a context number; the help is a
// folder of pages beside the program ("Help/<number>.html", with
// "index.html" as its first page), shown in the desktop's viewer.

#include <QString>
#include <QUrl>

#include <functional>

// The help folder, set at start-up; ends with a separator.
extern QString HelpFile;

// The help requests a window can make.
enum HelpCommand { HelpContextCommand = 1, HelpQuit = 2, HelpContextPopup = 8, HelpKey = 257 };

// The program's help handler; it always reports the request as handled.
class TUseHTMLHelp
{
public:
    // data is the context number, or the keyword for HelpKey.
    bool ApplicationHelp(int command, const QString &data);
};

// Opens the help at topic context (what a window's help button does).
void HelpContext(int context);

// The page a request shows; empty when no help is installed.
QUrl HelpPageUrl(int command, const QString &data);

// The program's one way to show a page or a file in the desktop's own
// program (help pages, exported spreadsheets); false when nothing opened.
bool OpenUrlOnDesktop(const QUrl &url);
// Replaces how URLs are opened (tests do). Returns false when nothing opened.
void SetHelpUrlOpener(std::function<bool(const QUrl &)> opener);
