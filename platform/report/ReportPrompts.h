#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace platform::report {

// The few questions the preview and the designer ask, through the prompt
// seam so that tests answer them in advance.

// A file to write; empty when the user cancels.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter);
// A file to read; empty when the user cancels.
QString askOpenFileName(QWidget *parent, const QString &caption, const QString &filter);
// Yes (true) or no.
bool askYesNo(QWidget *parent, const QString &caption, const QString &text);
// Three ways: 1 yes, 2 no, 3 cancel.
int askYesNoCancel(QWidget *parent, const QString &caption, const QString &text);
void tell(QWidget *parent, const QString &caption, const QString &text);
// The printer dialog; false when the user cancels. A test's answer is the
// PDF file the printer writes instead.
bool askPrinter(QWidget *parent, QPrinter &printer, int pageCount);
// Sets printer to the system's default printer without asking; false when
// none is installed. A test's answer is the PDF file to write instead.
bool takeDefaultPrinter(QPrinter &printer);

} // namespace platform::report
