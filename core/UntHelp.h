#pragma once

// Help: every window and bill kind has a context number; the help is a
// folder of pages beside the program ("Help/<number>.html", with
// "index.html" as its first page), shown in the program's own help window.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
namespace platform {
class HelpViewer;
}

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

// The help window while it is open, or null.
platform::HelpViewer *HelpWindow();

// F1 in any window clicks the window's shown and enabled help button, as
// Alt+H does; a window without one answers F1 with the context given here.
void SetWindowHelpContext(QWidget *window, int context);
// Installs the F1 key on the application; the program does it at start-up.
void InstallHelpKey();

// The program's one way to show a file in the desktop's own program
// (exported spreadsheets); false when nothing opened.
bool OpenUrlOnDesktop(const QUrl &url);
// Replaces how URLs are opened (tests do). Returns false when nothing opened.
void SetDesktopUrlOpener(std::function<bool(const QUrl &)> opener);
