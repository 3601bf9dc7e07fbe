#pragma once

#include "platform/report/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::report {

// Names every template can use without binding anything.
enum class Builtin { Page, TotalPages, Date, Time, Title, Line };

enum class AggregateFunction { Sum, Count, Avg, Min, Max };

class Expression;

// What the evaluator asks of whoever evaluates: the values behind names.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual Value field(const QString &source, const QString &field) = 0;
    virtual Value variable(const QString &name) = 0;
    virtual Value builtin(Builtin which) = 0;
    virtual Value aggregate(int id) = 0;
};

// An aggregate call inside an expression. The engine gives it an id and
// answers EvalContext::aggregate(id) with the running result.
struct Aggregate
{
    AggregateFunction function = AggregateFunction::Sum;
    std::shared_ptr<const Expression> argument; // none for COUNT()
    int id = -1;
};

struct FieldReference
{
    QString source;
    QString field;
};

// A small, safe expression language: numbers, 'texts', Source.Field,
// variable and built-in names, + - * / on numbers, & joining texts,
// parentheses, and the aggregates SUM, COUNT, AVG, MIN, MAX. There are no
// assignments, loops or calls into the program.
class Expression
{
public:
    Expression();
    ~Expression();
    Expression(const Expression &);
    Expression &operator=(const Expression &);

    // Raises TemplateError naming the position of the fault.
    static Expression parse(const QString &text);

    QString text() const { return m_text; }
    Value evaluate(EvalContext &context) const;

    std::vector<FieldReference> fields() const;
    QStringList variables() const;
    bool uses(Builtin which) const;
    // True when the whole expression is that built-in name alone.
    bool isBuiltin(Builtin which) const;
    // Every aggregate call, to give it an id.
    void forEachAggregate(const std::function<void(Aggregate &)> &fn);

    struct Node;

private:
    QString m_text;
    std::shared_ptr<Node> m_root;
};

// A text with embedded [expressions]; "[[" stands for a literal "[".
class TextTemplate
{
public:
    struct Segment
    {
        QString literal;
        std::optional<Expression> expression;
    };

    static TextTemplate parse(const QString &text);
    const std::vector<Segment> &segments() const { return m_segments; }
    std::vector<Segment> &segments() { return m_segments; }
    bool isLiteral() const;

private:
    std::vector<Segment> m_segments;
};

} // namespace platform::report
