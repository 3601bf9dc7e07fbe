#pragma once

#include "platform/report/Template.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::report {

// One placed object of a prepared page: where it lies on the page (mm from
// the paper's top left corner) and, for a text, the text to print. Its look
// comes from the template object, which the document keeps alive.
struct PreparedItem
{
    const ReportObject *object = nullptr;
    QRectF rect;
    QString text;
};

struct PreparedPage
{
    double width = 210;
    double height = 297;
    std::vector<PreparedItem> items;
};

// The pages the engine laid out, ready to be painted on any device.
class PreparedDocument
{
public:
    QString title;
    std::vector<PreparedPage> pages;
    std::vector<std::shared_ptr<const Template>> templates;

    int pageCount() const { return int(pages.size()); }
    // The texts of a page in the order they were placed.
    QStringList pageTexts(int page) const;
    // The item of the named template object on a page, or null.
    const PreparedItem *findItem(int page, const QString &objectName) const;
};

} // namespace platform::report
