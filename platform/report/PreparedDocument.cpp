/*
 * Looks up the placed items of one page; a page number out of range gives an empty list or null.
 */
#include "platform/report/PreparedDocument.h"

namespace platform::report {

QStringList PreparedDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    for (const PreparedItem &item : pages.at(page).items) {
        if (item.object && item.object->kind == ObjectKind::Text)
            texts << item.text;
    }
    return texts;
}

const PreparedItem *PreparedDocument::findItem(int page, const QString &objectName) const
{
    if (page < 0 || page >= pageCount())
        return nullptr;
    for (const PreparedItem &item : pages.at(page).items) {
        // Names match without regard to case, and the first match in placing order wins.
        if (item.object && item.object->name.compare(objectName, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

} // namespace platform::report
