#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::report {

// Lengths are millimetres, font sizes points. A template is data only: its
// texts hold [expressions] of field and variable references, arithmetic and
// aggregates, evaluated by the engine; nothing in it runs code.

enum class Orientation { Portrait, Landscape };

struct PageSetup
{
    QString paper = QStringLiteral("A4"); // A4, A5, B5, Letter or Custom
    double width = 210;                    // paper width and height in portrait
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // Paper size as laid out (orientation applied).
    double pageWidth() const { return orientation == Orientation::Portrait ? width : height; }
    double pageHeight() const { return orientation == Orientation::Portrait ? height : width; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    // The width and height of a named paper and its name as written; false
    // for an unknown name.
    static bool paperSize(const QString &paper, double &width, double &height, QString *canonical = nullptr);

    bool operator==(const PageSetup &) const = default;
};

struct FontSpec
{
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// How the value of each [expression] of a text is written.
struct ValueFormat
{
    enum class Kind { None, Number, Date, Custom };
    Kind kind = Kind::None;
    QString pattern; // "#,##0.00", "yyyy-MM-dd", or a custom format's name
    bool hideZero = false;

    bool operator==(const ValueFormat &) const = default;
};

struct Borders
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const Borders &) const = default;
};

enum class ObjectKind { Text, Line, Frame, Image };

// One object of a band. Positions are relative to the band's top left
// corner, which lies at the page's left margin.
struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // for a line: from topLeft to bottomRight (either may be the larger)

    // Text.
    QString content;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = false;
    bool shrinkToFit = false; // a text too wide for its box gets a smaller font
    ValueFormat format;
    Borders borders;

    // Line and frame.
    double lineWidth = 0.2;
    bool dashed = false;

    // Image: PNG bytes kept in the template.
    QByteArray imageData;

    bool operator==(const ReportObject &) const = default;
};

enum class BandKind { Title, PageHeader, GroupHeader, MasterData, DetailData, GroupFooter, PageFooter, Summary };

struct Band
{
    BandKind kind = BandKind::MasterData;
    double height = 10;
    // Data bands: the data source whose rows the band repeats.
    QString dataSource;
    // Detail band: only the rows whose field equals the master row's field,
    // pairs of detail field and master field.
    std::vector<std::pair<QString, QString>> links;
    // Group bands: the group's name; a header also holds its key expression.
    QString group;
    QString groupKey;
    bool newPage = false;           // group header: each group after the first starts a page
    bool repeatOnNewPage = false;   // group header: printed again on each page the group spans
    bool onFirstPage = true;        // page header and footer: also on the first page
    std::vector<ReportObject> objects;

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    bool operator==(const Band &) const = default;
};

class Template
{
public:
    QString title;
    PageSetup page;
    FontSpec defaultFont;
    std::vector<Band> bands;

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    // The band of the kind (the first one), or null.
    const Band *band(BandKind kind) const;
    // A name no object of the template has yet ("Text1", "Text2", ...).
    QString uniqueObjectName(const QString &stem) const;

    bool operator==(const Template &) const = default;
};

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString &name, BandKind &kind);
QString objectKindName(ObjectKind kind);
bool isDataBand(BandKind kind);

} // namespace platform::report
