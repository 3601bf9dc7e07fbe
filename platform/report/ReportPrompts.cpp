/*
 * Asks the user questions through Qt's standard dialogs, unless the prompt seam has an answer.
 * Each function tries PromptSeam::take first and goes on to Qt only when nothing comes back. The
 * answer is looked up by a kind and a text: the caption for file names, the message for questions
 * and notices, and the document name for printing.
 */
#include "platform/report/ReportPrompts.h"

#include "platform/prompt/PromptSeam.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)
{
    if (const auto answer = PromptSeam::take(QStringLiteral("savefile"), caption))
        return answer->toString();
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    if (const auto answer = PromptSeam::take(QStringLiteral("openfile"), caption))
        return answer->toString();
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

bool askYesNo(QWidget *parent, const QString &caption, const QString &text)
{
    // Answers use the numbers of askYesNoCancel, so 1 is yes and anything else counts as no.
    if (const auto answer = PromptSeam::take(QStringLiteral("question"), text))
        return answer->toInt() == 1;
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int askYesNoCancel(QWidget *parent, const QString &caption, const QString &text)
{
    if (const auto answer = PromptSeam::take(QStringLiteral("question"), text))
        return answer->toInt();
    switch (QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return 1;
    case QMessageBox::No:
        return 2;
    default:
        return 3;
    }
}

void tell(QWidget *parent, const QString &caption, const QString &text)
{
    // The answer's value is ignored; its presence alone keeps the box from opening.
    if (PromptSeam::take(QStringLiteral("msgbox"), text))
        return;
    QMessageBox::information(parent, caption, text);
}

bool askPrinter(QWidget *parent, QPrinter &printer, int pageCount)
{
    // The document name is the key, so the caller must set it on the printer before this call. The
    // format is set explicitly and so does not hang on the file name's suffix.
    if (const auto answer = PromptSeam::take(QStringLiteral("print"), printer.docName())) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer->toString());
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    // Pages count from 1, as printDocument expects of the range chosen here.
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

bool takeDefaultPrinter(QPrinter &printer)
{
    if (const auto answer = PromptSeam::take(QStringLiteral("print"), printer.docName())) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer->toString());
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    // A default printer that Qt does not find valid also ends in false.
    return printer.isValid();
}

} // namespace platform::report
