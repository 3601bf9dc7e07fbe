#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/PreparedDocument.h"
#include "platform/report/Template.h"
#include "platform/report/Value.h"

#include <QDateTime>
#include <QMap>

#include <optional>

namespace platform::report {

// What the engine tells the host while it prepares a document, and what it
// asks of it. Every call runs on the caller's thread, inside prepare().
class ReportEvents
{
public:
    virtual ~ReportEvents() = default;
    virtual void beginDocument() {}
    virtual void endDocument() {}
    // A page starts, before any of its bands is laid out; the data sources
    // stand on the row that the page begins with.
    virtual void pageStarted(int /*page*/) {}
    // A data band's source was put on its first row, or moved to its next.
    virtual void firstRow(const QString & /*source*/) {}
    virtual void nextRow(const QString & /*source*/) {}
    // The value of a variable that a template names; nullopt when the host
    // has no such variable (it then prints empty).
    virtual std::optional<QVariant> variable(const QString & /*name*/) { return std::nullopt; }
    // A value in a format of the host's own; nullopt when not one of them.
    virtual std::optional<QString> customFormat(const QString & /*name*/, const Value & /*value*/)
    {
        return std::nullopt;
    }
};

// A template bound to its data sources and its host.
class Report
{
public:
    Report() = default;
    explicit Report(Template definition);

    const Template &definition() const { return *m_template; }
    std::shared_ptr<const Template> sharedDefinition() const { return m_template; }
    void setDefinition(Template definition);

    // The title printed by [Title]; the template's own title when not set.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const;
    std::optional<QString> titleOverride() const { return m_title; }

    void bind(const QString &name, DataSource *source);
    DataSource *source(const QString &name) const;
    QMap<QString, DataSource *> sources() const { return m_sources; }

    void setEvents(ReportEvents *events) { m_events = events; }
    ReportEvents *events() const { return m_events; }

    // Raises TemplateError for a template that names what is not bound.
    PreparedDocument prepare() const;

private:
    std::shared_ptr<const Template> m_template = std::make_shared<Template>();
    std::optional<QString> m_title;
    QMap<QString, DataSource *> m_sources; // by lower-case name
    ReportEvents *m_events = nullptr;
};

struct PrepareOptions
{
    // The moment [Date] and [Time] print; now when not set.
    QDateTime now;
};

// Prepares one document of several reports, each starting on a new page,
// with pages numbered through. Document begin and end go to the given
// events; page starts go to each report's events and then to these;
// a variable is asked of the report's events first.
PreparedDocument prepareDocument(const std::vector<const Report *> &reports, ReportEvents *events = nullptr,
                                 const QString &title = {}, const PrepareOptions &options = {});

} // namespace platform::report
