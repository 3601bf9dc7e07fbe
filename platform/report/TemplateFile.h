#pragma once

#include "platform/app/AppError.h"
#include "platform/report/Template.h"

namespace platform::report {

// A template that cannot be read, written or prepared. The message names
// the line or the object at fault.
class TemplateError : public AppError
{
public:
    explicit TemplateError(const QString &message) : AppError(QStringLiteral("ETemplateError"), message) {}
};

// The template file: plain UTF-8 text, one statement per line, so a person
// can read it and a diff shows what changed. Example:
//
//   report-template 1
//   title "进货单"
//   paper A4 portrait
//   margins 10 10 10 10
//   band group-header 24
//     group "Bill" key "Lines.ListNo" new-page
//     text "BillNo"
//       at 120 2 70 6
//       content "单号：[LISTNO]"
//
// Indentation is only for the reader: a "band" line opens a band, an object
// line ("text", "line", "frame", "image") opens an object of that band, and
// the lines after it set its properties. Values equal to the defaults are
// left out.
QString writeTemplate(const Template &report);
Template readTemplate(const QString &text);

Template loadTemplate(const QString &path);
// Writes the whole file or nothing (the old file stays on failure).
void saveTemplate(const Template &report, const QString &path);

} // namespace platform::report
