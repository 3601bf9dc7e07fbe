/*
 * Holds the fixed tables of paper sizes and band names and the lookups over a template's bands and
 * objects. Lookups walk the vectors in order and return the first match as a pointer into them, so
 * adding or removing elements may leave such a pointer dangling. Object names are compared without
 * regard to case, here and when a new name is made; band names must match exactly.
 */
#include "platform/report/Template.h"

#include <QSet>

namespace platform::report {

namespace {

struct PaperEntry
{
    const char *name;
    double width;
    double height;
};

// Portrait sizes in millimetres. Custom is not listed, so paperSize answers false for it.
constexpr PaperEntry Papers[] = {
    {"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"B5", 176, 250}, {"Letter", 215.9, 279.4},
};

struct BandName
{
    BandKind kind;
    const char *name;
};

constexpr BandName BandNames[] = {
    {BandKind::Title, "title"},
    {BandKind::PageHeader, "page-header"},
    {BandKind::GroupHeader, "group-header"},
    {BandKind::MasterData, "master-data"},
    {BandKind::DetailData, "detail-data"},
    {BandKind::GroupFooter, "group-footer"},
    {BandKind::PageFooter, "page-footer"},
    {BandKind::Summary, "summary"},
};

} // namespace

// On false the outputs are left untouched. The match ignores case and canonical gets the table's
// spelling: a4 gives A4.
bool PageSetup::paperSize(const QString &paper, double &width, double &height, QString *canonical)
{
    for (const PaperEntry &entry : Papers) {
        if (paper.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            width = entry.width;
            height = entry.height;
            if (canonical)
                *canonical = QLatin1String(entry.name);
            return true;
        }
    }
    return false;
}

ReportObject *Band::findObject(const QString &name)
{
    for (ReportObject &object : objects) {
        if (object.name.compare(name, Qt::CaseInsensitive) == 0)
            return &object;
    }
    return nullptr;
}

const ReportObject *Band::findObject(const QString &name) const
{
    // The cast only reuses the search, which changes nothing itself.
    return const_cast<Band *>(this)->findObject(name);
}

ReportObject *Template::findObject(const QString &name)
{
    for (Band &band : bands) {
        if (ReportObject *object = band.findObject(name))
            return object;
    }
    return nullptr;
}

const ReportObject *Template::findObject(const QString &name) const
{
    return const_cast<Template *>(this)->findObject(name);
}

const Band *Template::band(BandKind kind) const
{
    for (const Band &band : bands) {
        if (band.kind == kind)
            return &band;
    }
    return nullptr;
}

QString Template::uniqueObjectName(const QString &stem) const
{
    // Lower-case names, because findObject takes Text1 and text1 for the same object. With text1
    // and Text2 present, the stem Text gives Text3; a gap in the numbers is filled first.
    QSet<QString> taken;
    for (const Band &band : bands) {
        for (const ReportObject &object : band.objects)
            taken.insert(object.name.toLower());
    }
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

QString bandKindName(BandKind kind)
{
    // Both directions read the same table, so a new kind needs one entry there to be written and
    // read back; a kind without an entry gives an empty name.
    for (const BandName &entry : BandNames) {
        if (entry.kind == kind)
            return QLatin1String(entry.name);
    }
    return {};
}

bool bandKindFromName(const QString &name, BandKind &kind)
{
    for (const BandName &entry : BandNames) {
        if (name == QLatin1String(entry.name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

QString objectKindName(ObjectKind kind)
{
    // These words are also the keywords that open an object in a template file.
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("text");
    case ObjectKind::Line:
        return QStringLiteral("line");
    case ObjectKind::Frame:
        return QStringLiteral("frame");
    case ObjectKind::Image:
        return QStringLiteral("image");
    }
    return {};
}

bool isDataBand(BandKind kind)
{
    return kind == BandKind::MasterData || kind == BandKind::DetailData;
}

} // namespace platform::report
