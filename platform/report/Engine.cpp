/*
 * Turns report templates and their bound data into pages of positioned items. Compiler first
 * checks a template against the report's data sources, parses its texts and ties each aggregate to
 * the data band that feeds it. Layout then walks the master rows, opening and closing groups as
 * keys change, adding rows to the totals once they are printed and breaking pages when the body is
 * full. Layout is also the EvalContext its expressions read from, so the current rows and the line
 * number must be set before a band is placed. Page counts are filled in last, when the number of
 * pages is known.
 */
#include "platform/report/Engine.h"

#include "platform/report/Expression.h"
#include "platform/report/Formatting.h"
#include "platform/report/TemplateFile.h"

#include <QHash>

#include <optional>

namespace platform::report {

namespace {

// Stands in a prepared text for the page count until the last page is known.
constexpr QChar PageCountMark(0xFDD0);

// Where an aggregate collects its rows and when it starts again.
enum class Scope { Group, Page, Report };

// The fields down to groupLevel are set once by the Compiler. The rest are running figures that
// accumulate feeds and reset clears.
struct AggregateState
{
    AggregateFunction function = AggregateFunction::Sum;
    std::shared_ptr<const Expression> argument;
    int dataBand = 0; // index into Compiled::dataBands
    Scope scope = Scope::Report;
    int groupLevel = 0;

    Currency sum;
    int count = 0;
    std::optional<Currency> min;
    std::optional<Currency> max;

    void reset()
    {
        sum = {};
        count = 0;
        min.reset();
        max.reset();
    }

    Value result() const
    {
        switch (function) {
        case AggregateFunction::Sum:
            return Value::number(sum);
        case AggregateFunction::Count:
            return Value::number(count);
        case AggregateFunction::Avg:
            // Nulls are not counted, so 10, null and 20 give 30 / 2 = 15. With nothing counted the
            // result is null, which also avoids dividing by zero.
            return count == 0 ? Value() : Value::number(sum / Currency::fromInt(count));
        case AggregateFunction::Min:
            return min ? Value::number(*min) : Value();
        case AggregateFunction::Max:
            return max ? Value::number(*max) : Value();
        }
        return {};
    }
};

struct CompiledObject
{
    const ReportObject *object = nullptr;
    TextTemplate text;
    bool hasPageCount = false;
};

struct CompiledBand
{
    const Band *band = nullptr;
    std::vector<CompiledObject> objects;
    DataSource *source = nullptr; // data bands
    QString sourceName;
    std::vector<int> aggregates; // data bands: the aggregates fed by its rows

    double height() const { return band->height; }
};

// A group's index in Compiled::groups is its level, 0 being the outermost. After compile each
// group has a header, so Layout uses it unchecked; the footer may be missing.
struct CompiledGroup
{
    std::optional<CompiledBand> header;
    std::optional<CompiledBand> footer;
    Expression key;
    QString name;
};

struct Compiled
{
    std::optional<CompiledBand> title;
    std::optional<CompiledBand> pageHeader;
    std::optional<CompiledBand> pageFooter;
    std::optional<CompiledBand> summary;
    std::vector<CompiledGroup> groups;
    std::vector<CompiledBand> dataBands; // [0] master, the rest details
    std::vector<AggregateState> aggregates;
    bool hasMaster = false;
};

[[noreturn]] void fail(const QString &message)
{
    throw TemplateError(message);
}

// Raises TemplateError on the first fault, so Layout can rely on bound sources and parsed texts.
// One object serves one compile, since the result is moved out.
class Compiler
{
public:
    Compiler(const Template &definition, const Report &report) : m_template(definition), m_report(report) {}

    Compiled compile()
    {
        // Template order counts: a group takes its level where its name first appears, and a
        // detail band has to follow the master.
        for (const Band &band : m_template.bands) {
            switch (band.kind) {
            case BandKind::Title:
                single(m_result.title, band);
                break;
            case BandKind::PageHeader:
                single(m_result.pageHeader, band);
                break;
            case BandKind::PageFooter:
                single(m_result.pageFooter, band);
                break;
            case BandKind::Summary:
                single(m_result.summary, band);
                break;
            case BandKind::GroupHeader:
                groupHeader(band);
                break;
            case BandKind::GroupFooter:
                groupFooter(band);
                break;
            case BandKind::MasterData:
            case BandKind::DetailData:
                dataBand(band);
                break;
            }
        }
        // Checked after the loop, because a footer may stand before its header in the template.
        for (const CompiledGroup &group : m_result.groups) {
            if (!group.header)
                fail(QStringLiteral("the group %1 has a footer but no header").arg(group.name));
        }
        if (!m_result.groups.empty() && !m_result.hasMaster)
            fail(QStringLiteral("groups need a master data band"));
        // Texts are compiled once every band is known, so aggregates find
        // the data band they count.
        compileTexts();
        return std::move(m_result);
    }

private:
    void single(std::optional<CompiledBand> &slot, const Band &band)
    {
        if (slot)
            fail(QStringLiteral("the template has two %1 bands").arg(bandKindName(band.kind)));
        slot = CompiledBand{&band, {}, nullptr, {}, {}};
    }

    // Finds a group by name without regard to case, or adds it as the next inner level. The
    // reference holds only until another group is added, as the vector may move.
    CompiledGroup &group(const QString &name)
    {
        for (CompiledGroup &group : m_result.groups) {
            if (group.name.compare(name, Qt::CaseInsensitive) == 0)
                return group;
        }
        m_result.groups.push_back(CompiledGroup{});
        m_result.groups.back().name = name;
        return m_result.groups.back();
    }

    void groupHeader(const Band &band)
    {
        if (band.group.isEmpty())
            fail(QStringLiteral("a group header needs a group name"));
        CompiledGroup &g = group(band.group);
        if (g.header)
            fail(QStringLiteral("the group %1 has two headers").arg(band.group));
        if (band.groupKey.trimmed().isEmpty())
            fail(QStringLiteral("the group %1 needs a key").arg(band.group));
        g.key = Expression::parse(band.groupKey);
        // The key of the next row is read ahead without moving to it, so it
        // may name only fields.
        if (!g.key.variables().isEmpty())
            fail(QStringLiteral("the key of group %1 may name fields only").arg(band.group));
        for (Builtin b : {Builtin::Page, Builtin::TotalPages, Builtin::Line, Builtin::Date, Builtin::Time})
            if (g.key.uses(b))
                fail(QStringLiteral("the key of group %1 may name fields only").arg(band.group));
        bool hasAggregate = false;
        g.key.forEachAggregate([&](Aggregate &) { hasAggregate = true; });
        if (hasAggregate)
            fail(QStringLiteral("the key of group %1 may name fields only").arg(band.group));
        for (const FieldReference &ref : g.key.fields())
            checkField(ref, band);
        g.header = CompiledBand{&band, {}, nullptr, {}, {}};
    }

    void groupFooter(const Band &band)
    {
        CompiledGroup &g = group(band.group);
        if (g.footer)
            fail(QStringLiteral("the group %1 has two footers").arg(band.group));
        g.footer = CompiledBand{&band, {}, nullptr, {}, {}};
    }

    void dataBand(const Band &band)
    {
        const bool master = band.kind == BandKind::MasterData;
        if (master && m_result.hasMaster)
            fail(QStringLiteral("the template has two master data bands"));
        if (!master && !m_result.hasMaster)
            fail(QStringLiteral("a detail band needs a master data band before it"));
        DataSource *source = m_report.source(band.dataSource);
        if (!source)
            fail(QStringLiteral("the data source %1 of a %2 band is not bound")
                     .arg(band.dataSource, bandKindName(band.kind)));
        const CompiledBand compiled{&band, {}, source, band.dataSource, {}};
        if (master) {
            // A detail before the master is refused, so the master is the first data band and
            // stays at index 0.
            m_result.dataBands.insert(m_result.dataBands.begin(), compiled);
            m_result.hasMaster = true;
        } else {
            DataSource *masterSource = m_result.dataBands.front().source;
            for (const auto &[detailField, masterField] : band.links) {
                if (!source->hasField(detailField))
                    fail(QStringLiteral("the data source %1 has no field %2").arg(band.dataSource, detailField));
                if (!masterSource->hasField(masterField))
                    fail(QStringLiteral("the data source %1 has no field %2")
                             .arg(m_result.dataBands.front().sourceName, masterField));
            }
            m_result.dataBands.push_back(compiled);
        }
    }

    void checkField(const FieldReference &ref, const Band &band)
    {
        DataSource *source = m_report.source(ref.source);
        if (!source)
            fail(QStringLiteral("%1 band: the data source %2 is not bound").arg(bandKindName(band.kind), ref.source));
        if (!source->hasField(ref.field))
            fail(QStringLiteral("%1 band: the data source %2 has no field %3")
                     .arg(bandKindName(band.kind), ref.source, ref.field));
    }

    // The level says whether totals are allowed and, for a group footer, which group they belong
    // to. Title, headers and data bands pass -1, as they are printed before the rows they would
    // count. Page footer and summary pass 0 just to allow totals; their scope decides when these
    // start again.
    void compileTexts()
    {
        auto each = [&](std::optional<CompiledBand> &band, Scope scope, int level) {
            if (band)
                compileBand(*band, scope, level);
        };
        each(m_result.title, Scope::Report, -1);
        each(m_result.pageHeader, Scope::Page, -1);
        each(m_result.pageFooter, Scope::Page, 0);
        each(m_result.summary, Scope::Report, 0);
        for (int level = 0; level < int(m_result.groups.size()); ++level) {
            each(m_result.groups[level].header, Scope::Group, -1);
            each(m_result.groups[level].footer, Scope::Group, level);
        }
        for (CompiledBand &band : m_result.dataBands)
            compileBand(band, Scope::Report, -1);
    }

    // level -1: the band may not hold aggregates.
    void compileBand(CompiledBand &band, Scope scope, int level)
    {
        for (const ReportObject &object : band.band->objects) {
            CompiledObject compiled;
            compiled.object = &object;
            if (object.kind == ObjectKind::Text) {
                try {
                    compiled.text = TextTemplate::parse(object.content);
                } catch (const TemplateError &error) {
                    fail(QStringLiteral("%1: %2").arg(object.name, error.message()));
                }
                for (TextTemplate::Segment &segment : compiled.text.segments()) {
                    if (!segment.expression)
                        continue;
                    Expression &e = *segment.expression;
                    // The count is unknown while texts are built and a mark stands in for it, so
                    // it cannot take part in a calculation.
                    if (e.uses(Builtin::TotalPages) && !e.isBuiltin(Builtin::TotalPages))
                        fail(QStringLiteral("%1: [TotalPages] stands alone in its brackets").arg(object.name));
                    if (e.isBuiltin(Builtin::TotalPages))
                        compiled.hasPageCount = true;
                    for (const FieldReference &ref : e.fields())
                        checkField(ref, *band.band);
                    e.forEachAggregate([&](Aggregate &aggregate) { addAggregate(aggregate, object, scope, level); });
                }
            }
            band.objects.push_back(std::move(compiled));
        }
    }

    void addAggregate(Aggregate &aggregate, const ReportObject &object, Scope scope, int level)
    {
        if (level < 0)
            fail(QStringLiteral("%1: totals stand in a group footer, page footer or summary").arg(object.name));
        if (!m_result.hasMaster)
            fail(QStringLiteral("%1: totals need a master data band").arg(object.name));
        AggregateState state;
        state.function = aggregate.function;
        state.argument = aggregate.argument;
        state.scope = scope;
        state.groupLevel = level;
        // Master rows feed a total unless its argument names a detail band's source. With data
        // bands Orders and Lines, a sum over a field of Lines gets dataBand 1. If the fields name
        // several detail sources, the last one found stays.
        state.dataBand = 0;
        if (aggregate.argument) {
            // Rows of the detail band when the value names its source.
            for (const FieldReference &ref : aggregate.argument->fields()) {
                for (int i = 1; i < int(m_result.dataBands.size()); ++i) {
                    if (m_result.dataBands[i].sourceName.compare(ref.source, Qt::CaseInsensitive) == 0)
                        state.dataBand = i;
                }
            }
        }
        // The id is the index the state is about to get, so it is taken before the push_back.
        aggregate.id = int(m_result.aggregates.size());
        m_result.dataBands[state.dataBand].aggregates.push_back(aggregate.id);
        m_result.aggregates.push_back(state);
    }

    const Template &m_template;
    const Report &m_report;
    Compiled m_result;
};

// Holds indices, not pointers, because the page and item vectors may move as they grow.
struct PageCountItem
{
    int page;
    int item;
};

// Lays out the pages of one document, report after report.
class Layout : public EvalContext
{
public:
    Layout(PreparedDocument &document, ReportEvents *events, const QString &title, const QDateTime &now)
        : m_document(document), m_events(events), m_documentTitle(title), m_now(now)
    {
    }

    void run(const std::vector<const Report *> &reports)
    {
        // The reports are compiled before the first event or page, so a fault in a later one
        // raises before beginDocument. The document shares each definition, because its items
        // point to objects inside it.
        std::vector<Compiled> compiled;
        for (const Report *report : reports) {
            m_document.templates.push_back(report->sharedDefinition());
            compiled.push_back(Compiler(report->definition(), *report).compile());
        }
        if (m_events)
            m_events->beginDocument();
        for (std::size_t i = 0; i < reports.size(); ++i)
            runReport(*reports[i], compiled[i]);
        resolvePageCount();
        if (m_events)
            m_events->endDocument();
    }

    // EvalContext
    Value field(const QString &source, const QString &field) override
    {
        DataSource *s = m_report->source(source);
        // A source not yet moved to has no row and reads as null. Taking the row from m_rows lets
        // groupKey look at another row without moving the source.
        const int row = m_rows.value(s, -1);
        if (row < 0)
            return {};
        return Value::fromVariant(s->value(row, field));
    }

    Value variable(const QString &name) override
    {
        ReportEvents *own = m_report->events();
        if (own) {
            if (std::optional<QVariant> v = own->variable(name))
                return Value::fromVariant(*v);
        }
        if (m_events && m_events != own) {
            if (std::optional<QVariant> v = m_events->variable(name))
                return Value::fromVariant(*v);
        }
        return {};
    }

    Value builtin(Builtin which) override
    {
        switch (which) {
        // The current page is the last one pushed, so its number is the count so far and runs on
        // across reports: after a first report of 3 pages the next starts at 4.
        case Builtin::Page:
            return Value::number(m_document.pageCount());
        case Builtin::TotalPages:
            return Value::text(QString(PageCountMark));
        case Builtin::Date:
            return Value::date(m_now.date());
        case Builtin::Time:
            return Value::text(m_now.time().toString(QStringLiteral("HH:mm:ss")));
        case Builtin::Title:
            return Value::text(m_title);
        case Builtin::Line:
            return Value::number(m_line);
        }
        return {};
    }

    Value aggregate(int id) override { return m_compiled->aggregates.at(id).result(); }

private:
    void runReport(const Report &report, Compiled &compiled)
    {
        m_report = &report;
        m_compiled = &compiled;
        // Rows, page state and open groups start afresh for each report, while the pages and the
        // noted page count items run through the document.
        m_rows.clear();
        m_pageInReport = 0;
        m_pageOpen = false;
        m_openGroups = 0;
        if (report.titleOverride())
            m_title = *report.titleOverride();
        else if (!m_documentTitle.isEmpty())
            m_title = m_documentTitle;
        else
            m_title = report.definition().title;
        for (AggregateState &a : compiled.aggregates)
            a.reset();

        const int rows = compiled.hasMaster ? compiled.dataBands.front().source->rowCount() : 0;
        // The first row is current before the first page opens, so the title and page header can
        // show its fields. Without rows a page still comes, with its fixed bands and the summary.
        if (rows > 0)
            moveTo(compiled.dataBands.front(), 0, true);
        ensurePage();
        const int levels = int(compiled.groups.size());
        int startLevel = 0;
        // Groups open from startLevel inwards and close from the innermost out to changed. If just
        // the inner of two groups differs, changed is 1: level 1 closes, the row moves and level 1
        // opens again. After the last row changed is 0, which closes every open group.
        for (int i = 0; i < rows; ++i) {
            for (int level = startLevel; level < levels; ++level)
                openGroup(level, i == 0);
            printMasterRow(i);
            const int changed = i + 1 < rows ? changedLevel(i, i + 1) : 0;
            for (int level = levels - 1; level >= changed; --level)
                closeGroup(level);
            if (i + 1 >= rows)
                break;
            // Page breaks are decided before the move, so a page's footer
            // sees the last row printed on it and the next page's start sees
            // the row it begins with.
            if (changed < levels && m_compiled->groups[changed].header->band->newPage)
                endPage();
            else if (!fits(heightBeforeNextRow(changed)))
                endPage();
            moveTo(compiled.dataBands.front(), i + 1, false);
            startLevel = changed;
        }
        if (compiled.summary)
            printBand(*compiled.summary);
        endPage();
    }

    // The headers about to open are counted with the row, to keep them together. With headers of
    // 10 and 8 and a row of 6, a change at level 1 needs 14 and one at level 0 needs 24.
    double heightBeforeNextRow(int changed) const
    {
        double height = m_compiled->dataBands.front().height();
        for (int level = changed; level < int(m_compiled->groups.size()); ++level)
            height += m_compiled->groups[level].header->height();
        return height;
    }

    // The outermost group whose key differs between two rows; the number of
    // groups when none does.
    int changedLevel(int row, int nextRow)
    {
        // Checked from the outside in, because a change in an outer group also ends the groups
        // inside it, even when their own keys stay equal.
        for (int level = 0; level < int(m_compiled->groups.size()); ++level) {
            if (!(groupKey(level, row) == groupKey(level, nextRow)))
                return level;
        }
        return int(m_compiled->groups.size());
    }

    // Evaluates the key as if the given row were current, by setting m_rows for the moment and
    // putting it back. The source is not moved and no row event is raised, so looking ahead does
    // not disturb the current row.
    Value groupKey(int level, int row)
    {
        CompiledBand &master = m_compiled->dataBands.front();
        const int saved = m_rows.value(master.source, -1);
        m_rows[master.source] = row;
        const Value key = m_compiled->groups[level].key.evaluate(*this);
        m_rows[master.source] = saved;
        return key;
    }

    void openGroup(int level, bool firstOfReport)
    {
        CompiledGroup &group = m_compiled->groups[level];
        // Totals of this group and of those inside it start again before the header is printed;
        // outer groups keep counting.
        for (AggregateState &a : m_compiled->aggregates) {
            if (a.scope == Scope::Group && a.groupLevel >= level)
                a.reset();
        }
        if (level == int(m_compiled->groups.size()) - 1)
            m_line = 0;
        // No break is forced before the headers of the first row. If runReport has already closed
        // the page, endPage does nothing here.
        if (group.header->band->newPage && !firstOfReport && m_bodyPrinted)
            endPage();
        // This group does not count as open while its header prints. Otherwise a page break inside
        // printBand could repeat the header and then print it once more.
        m_openGroups = level;
        printBand(*group.header);
        m_openGroups = level + 1;
    }

    void closeGroup(int level)
    {
        CompiledGroup &group = m_compiled->groups[level];
        // The group still counts as open here, so a break before the footer can repeat the group's
        // header on the new page.
        if (group.footer)
            printBand(*group.footer);
        m_openGroups = level;
    }

    void printMasterRow(int row)
    {
        CompiledBand &master = m_compiled->dataBands.front();
        if (m_compiled->groups.empty() && row == 0)
            m_line = 0;
        ++m_line;
        // Printing comes before accumulating. printBand may start a new page, which clears the
        // page totals, and the row must count towards the page it stands on.
        printBand(master);
        accumulate(master);
        for (std::size_t d = 1; d < m_compiled->dataBands.size(); ++d)
            printDetails(m_compiled->dataBands[d], row);
    }

    void printDetails(CompiledBand &detail, int masterRow)
    {
        CompiledBand &master = m_compiled->dataBands.front();
        // Details count their own lines from 1 under each master row, and the master's number is
        // put back afterwards.
        const int masterLine = m_line;
        int printed = 0;
        const int rows = detail.source->rowCount();
        // The whole detail source is scanned for each master row: 100 master rows over 1000 detail
        // rows means 100000 rows looked at. A band without links prints its full source each time.
        for (int row = 0; row < rows; ++row) {
            bool linked = true;
            for (const auto &[detailField, masterField] : detail.band->links) {
                if (!(Value::fromVariant(detail.source->value(row, detailField))
                      == Value::fromVariant(master.source->value(masterRow, masterField)))) {
                    linked = false;
                    break;
                }
            }
            if (!linked)
                continue;
            if (!fits(detail.height()))
                endPage();
            moveTo(detail, row, printed == 0);
            m_line = ++printed;
            printBand(detail);
            accumulate(detail);
        }
        m_line = masterLine;
    }

    void moveTo(CompiledBand &band, int row, bool first)
    {
        // The source and m_rows change before the event is raised, so a handler finds the new row
        // in place. The document's events are not told of rows.
        band.source->moveTo(row);
        m_rows[band.source] = row;
        ReportEvents *own = m_report->events();
        if (own) {
            if (first)
                own->firstRow(band.sourceName);
            else
                own->nextRow(band.sourceName);
        }
    }

    void accumulate(const CompiledBand &band)
    {
        for (int id : band.aggregates) {
            AggregateState &a = m_compiled->aggregates[id];
            // Without an argument the aggregate counts rows, so no value is evaluated.
            if (!a.argument) {
                ++a.count;
                continue;
            }
            const Value value = a.argument->evaluate(*this);
            if (a.function == AggregateFunction::Count) {
                if (!value.isNull() && !value.toText().isEmpty())
                    ++a.count;
                continue;
            }
            if (value.isNull())
                continue;
            const Currency n = value.toNumber();
            a.sum += n;
            ++a.count;
            if (!a.min || n < *a.min)
                a.min = n;
            if (!a.max || n > *a.max)
                a.max = n;
        }
    }

    const PageSetup &page() const { return m_report->definition().page; }

    // Room for the footer is held back where one will be printed. A page 297 high with a bottom
    // margin of 10 and a footer of 15 gives 272, or 287 on a first page without it.
    double bodyBottom() const
    {
        double bottom = page().pageHeight() - page().marginBottom;
        if (m_compiled->pageFooter && footerOnThisPage())
            bottom -= m_compiled->pageFooter->height();
        return bottom;
    }

    bool footerOnThisPage() const { return m_pageInReport > 1 || m_compiled->pageFooter->band->onFirstPage; }

    // With no page open the answer is yes, as the next band starts a new page anyway. The 0.001
    // takes up rounding from adding many heights, so a band ending exactly at the bottom stays.
    bool fits(double height) const { return !m_pageOpen || m_y + height <= bodyBottom() + 0.001; }

    void ensurePage()
    {
        if (m_pageOpen)
            return;
        m_document.pages.push_back(PreparedPage{page().pageWidth(), page().pageHeight(), {}});
        m_pageOpen = true;
        m_bodyPrinted = false;
        ++m_pageInReport;
        m_y = page().marginTop;
        for (AggregateState &a : m_compiled->aggregates) {
            if (a.scope == Scope::Page)
                a.reset();
        }
        const int number = m_document.pageCount();
        ReportEvents *own = m_report->events();
        if (own)
            own->pageStarted(number);
        if (m_events && m_events != own)
            m_events->pageStarted(number);
        // These bands use place instead of printBand, so they leave m_bodyPrinted false and cannot
        // start another page themselves.
        if (m_pageInReport == 1 && m_compiled->title)
            place(*m_compiled->title);
        if (m_compiled->pageHeader && (m_pageInReport > 1 || m_compiled->pageHeader->band->onFirstPage))
            place(*m_compiled->pageHeader);
        // Headers of the groups that go on over the break.
        for (int level = 0; level < m_openGroups; ++level) {
            const CompiledBand &header = *m_compiled->groups[level].header;
            if (header.band->repeatOnNewPage)
                place(header);
        }
    }

    void endPage()
    {
        if (!m_pageOpen)
            return;
        if (m_compiled->pageFooter && footerOnThisPage()) {
            m_y = page().pageHeight() - page().marginBottom - m_compiled->pageFooter->height();
            place(*m_compiled->pageFooter);
        }
        // The next page is left for ensurePage to open. This lets the row move in between and
        // leaves no blank page at the end.
        m_pageOpen = false;
    }

    void printBand(const CompiledBand &band)
    {
        ensurePage();
        // On a page with no body yet the band is placed even if it runs over, since another break
        // would just leave a page holding nothing but its fixed bands.
        if (!fits(band.height()) && m_bodyPrinted) {
            endPage();
            ensurePage();
        }
        place(band);
        m_bodyPrinted = true;
    }

    // Puts a band's objects on the open page at the current height.
    void place(const CompiledBand &band)
    {
        PreparedPage &current = m_document.pages.back();
        const double left = page().marginLeft;
        for (const CompiledObject &compiled : band.objects) {
            PreparedItem item;
            item.object = compiled.object;
            // Objects hold positions relative to their band; the left margin and m_y turn them
            // into positions on the page.
            item.rect = compiled.object->rect.translated(left, m_y);
            if (compiled.object->kind == ObjectKind::Text)
                item.text = textOf(compiled);
            if (compiled.hasPageCount)
                m_pageCountItems.push_back({m_document.pageCount() - 1, int(current.items.size())});
            current.items.push_back(std::move(item));
        }
        m_y += band.height();
    }

    QString textOf(const CompiledObject &compiled)
    {
        const ReportObject &object = *compiled.object;
        ReportEvents *own = m_report->events();
        const CustomFormatter custom = [&](const QString &name, const Value &value) -> std::optional<QString> {
            if (own) {
                if (std::optional<QString> text = own->customFormat(name, value))
                    return text;
            }
            if (m_events && m_events != own)
                return m_events->customFormat(name, value);
            return std::nullopt;
        };
        QString text;
        // A segment is a literal with an optional expression after it. On page 2 of 7, "Page
        // [Page] of [TotalPages]" first becomes "Page 2 of " and the mark, which resolvePageCount
        // turns into 7.
        for (const TextTemplate::Segment &segment : compiled.text.segments()) {
            text += segment.literal;
            if (!segment.expression)
                continue;
            // Bypasses formatValue, as the object's format is applied later to the real count.
            if (segment.expression->isBuiltin(Builtin::TotalPages)) {
                text += PageCountMark;
                continue;
            }
            text += formatValue(segment.expression->evaluate(*this), object.format, custom);
        }
        return text;
    }

    void resolvePageCount()
    {
        const Value count = Value::number(m_document.pageCount());
        for (const PageCountItem &at : m_pageCountItems) {
            PreparedItem &item = m_document.pages[at.page].items[at.item];
            item.text.replace(PageCountMark, formatValue(count, item.object->format));
        }
    }

    PreparedDocument &m_document;
    ReportEvents *m_events;
    QString m_documentTitle;
    QDateTime m_now;

    const Report *m_report = nullptr;
    Compiled *m_compiled = nullptr;
    QHash<DataSource *, int> m_rows;
    QString m_title;
    // Counts from 1 in each report, unlike the document's page number, and decides about the title
    // and the onFirstPage bands.
    int m_pageInReport = 0;
    bool m_pageOpen = false;
    bool m_bodyPrinted = false;
    double m_y = 0;
    // How many groups, from the outermost, have printed their header and may repeat it after a
    // break.
    int m_openGroups = 0;
    int m_line = 0;
    std::vector<PageCountItem> m_pageCountItems;
};

} // namespace

Report::Report(Template definition) : m_template(std::make_shared<Template>(std::move(definition))) {}

void Report::setDefinition(Template definition)
{
    // A new object is made instead of changing the old one, because documents prepared earlier
    // share that definition and point into it.
    m_template = std::make_shared<Template>(std::move(definition));
}

QString Report::title() const
{
    return m_title.value_or(m_template->title);
}

void Report::bind(const QString &name, DataSource *source)
{
    // Lower case here and in source makes names match without regard to case. The pointer is used
    // later by prepare, so the source has to live until then.
    m_sources.insert(name.toLower(), source);
}

DataSource *Report::source(const QString &name) const
{
    return m_sources.value(name.toLower(), nullptr);
}

PreparedDocument Report::prepare() const
{
    // The same events serve the report and the document, a case in which Layout must not call them
    // twice.
    return prepareDocument({this}, m_events, title());
}

PreparedDocument prepareDocument(const std::vector<const Report *> &reports, ReportEvents *events,
                                 const QString &title, const PrepareOptions &options)
{
    PreparedDocument document;
    document.title = title;
    if (document.title.isEmpty() && !reports.empty())
        document.title = reports.front()->title();
    // Layout gets the title as passed, not the one chosen above, so when it is empty each report
    // shows its own. The time is read once, and pages made later show the same moment.
    Layout layout(document, events, title, options.now.isValid() ? options.now : QDateTime::currentDateTime());
    layout.run(reports);
    return document;
}

} // namespace platform::report
