/*
 * Turns the text of a template's expression into a tree of nodes and works out its value against
 * an EvalContext, which supplies what the names stand for. The Parser is a recursive descent with
 * one method per level of precedence, and it throws TemplateError on a fault. Evaluation walks the
 * finished tree, while the queries on Expression walk the same tree to collect names or hand out
 * aggregate ids. Those ids must be set before evaluation, because an aggregate node passes just
 * its id to the context. TextTemplate cuts mixed text into literals and bracketed parts and parses
 * each bracketed part as an Expression.
 */
#include "platform/report/Expression.h"

#include "platform/app/AppError.h"
#include "platform/report/TemplateFile.h"

namespace platform::report {

// One node of the tree; kind decides which of the other fields mean anything. Negate uses left
// alone, Binary uses both children, and an Aggregate keeps its argument as a separate Expression,
// not as a child.
struct Expression::Node
{
    enum class Kind { Literal, Field, Variable, Builtin, Negate, Binary, Aggregate };
    Kind kind = Kind::Literal;
    Value literal;
    QString source;    // field: source name
    QString name;      // field name or variable name
    Builtin builtin = Builtin::Page;
    QChar op;          // binary: + - * / &
    std::shared_ptr<Node> left;
    std::shared_ptr<Node> right;
    Aggregate aggregate;
};

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<Node>;

struct BuiltinName
{
    const char *name;
    Builtin builtin;
};

// Matched without regard to case, and before a bare name is taken for a variable, so a host
// variable called "page" cannot be reached from an expression.
constexpr BuiltinName BuiltinNames[] = {
    {"Page", Builtin::Page},   {"TotalPages", Builtin::TotalPages}, {"Date", Builtin::Date},
    {"Time", Builtin::Time},   {"Title", Builtin::Title},           {"Line", Builtin::Line},
};

struct FunctionName
{
    const char *name;
    AggregateFunction function;
};

constexpr FunctionName FunctionNames[] = {
    {"SUM", AggregateFunction::Sum}, {"COUNT", AggregateFunction::Count}, {"AVG", AggregateFunction::Avg},
    {"MIN", AggregateFunction::Min}, {"MAX", AggregateFunction::Max},
};

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Something left over after a complete expression is an error: "1 2" stops at the 2 instead of
    // silently yielding 1.
    NodePtr parseAll()
    {
        NodePtr node = concat();
        skipSpace();
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected %1").arg(m_text.at(m_pos)));
        return node;
    }

private:
    // The reported position is m_pos counted from one, so callers leave or put m_pos on the
    // character to blame.
    [[noreturn]] void fail(const QString &message) const
    {
        throw TemplateError(QStringLiteral("expression \"%1\" at %2: %3").arg(m_text).arg(m_pos + 1).arg(message));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Skips spaces even when c is not found, so a failed take can still move m_pos forward to the
    // next visible character.
    bool take(QChar c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static NodePtr binary(QChar op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Binary;
        node->op = op;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // The loosest level: in 'No ' & 1 + 2 the sum is made first and its result is joined to the
    // text.
    NodePtr concat()
    {
        NodePtr node = additive();
        while (take(QLatin1Char('&')))
            node = binary(QLatin1Char('&'), node, additive());
        return node;
    }

    // The loop makes operators of equal rank group from the left: 10 - 4 - 3 becomes (10 - 4) - 3,
    // which is 3. Recursing on the right side would give 9.
    NodePtr additive()
    {
        NodePtr node = term();
        for (;;) {
            if (take(QLatin1Char('+')))
                node = binary(QLatin1Char('+'), node, term());
            else if (take(QLatin1Char('-')))
                node = binary(QLatin1Char('-'), node, term());
            else
                return node;
        }
    }

    NodePtr term()
    {
        NodePtr node = unary();
        for (;;) {
            if (take(QLatin1Char('*')))
                node = binary(QLatin1Char('*'), node, unary());
            else if (take(QLatin1Char('/')))
                node = binary(QLatin1Char('/'), node, unary());
            else
                return node;
        }
    }

    // Calls itself, so repeated signs are accepted, and binds tighter than * and /: 2 * -3 needs
    // no parentheses.
    NodePtr unary()
    {
        if (take(QLatin1Char('-'))) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Negate;
            node->left = unary();
            return node;
        }
        return primary();
    }

    // A digit may continue a name but not begin one, which lets primary() tell a number from a
    // name by the first character.
    static bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // Returns an empty string if m_pos is not on a name character; callers test isNameStart first.
    QString name()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    NodePtr primary()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("a value is missing"));
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodePtr node = concat();
            if (!take(QLatin1Char(')')))
                fail(QStringLiteral("a closing parenthesis is missing"));
            return node;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return stringLiteral(c);
        if (c.isDigit() || c == QLatin1Char('.'))
            return numberLiteral();
        if (isNameStart(c))
            return reference();
        fail(QStringLiteral("unexpected %1").arg(c));
    }

    // A doubled quote stands for one quote inside the text, so 'it''s' reads as it's. The other
    // kind of quote is an ordinary character here. The node keeps its default kind, Literal.
    NodePtr stringLiteral(QChar quote)
    {
        ++m_pos;
        QString text;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("a text is missing its closing quote"));
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    text += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += c;
        }
        auto node = std::make_shared<Node>();
        node->literal = Value::text(text);
        return node;
    }

    // Collects digits and points in one greedy run and leaves it to Currency::fromString to accept
    // or refuse the whole run.
    NodePtr numberLiteral()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        auto node = std::make_shared<Node>();
        try {
            node->literal = Value::number(Currency::fromString(digits));
        } catch (const ConvertError &) {
            // Goes back so that the error points at the start of the number and not behind it.
            m_pos = start;
            fail(QStringLiteral("%1 is not a number").arg(digits));
        }
        return node;
    }

    // What follows the name decides its meaning, in this order: a parenthesis makes it a function,
    // a point makes it a source, and otherwise it is a built-in or a variable. So Page.Total is a
    // field of the source Page.
    NodePtr reference()
    {
        const QString first = name();
        if (take(QLatin1Char('('))) {
            return aggregateCall(first);
        }
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || !isNameStart(m_text.at(m_pos)))
                fail(QStringLiteral("a field name is missing after %1.").arg(first));
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Field;
            node->source = first;
            node->name = name();
            return node;
        }
        auto node = std::make_shared<Node>();
        for (const BuiltinName &entry : BuiltinNames) {
            if (first.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
                node->kind = Node::Kind::Builtin;
                node->builtin = entry.builtin;
                return node;
            }
        }
        node->kind = Node::Kind::Variable;
        node->name = first;
        return node;
    }

    // The argument is parsed twice. The first pass finds where it ends and reports faults at their
    // position in the whole expression; the second builds the separate Expression that the
    // aggregate owns.
    NodePtr aggregateCall(const QString &function)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Aggregate;
        bool known = false;
        for (const FunctionName &entry : FunctionNames) {
            if (function.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
                node->aggregate.function = entry.function;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("there is no function %1").arg(function));
        // This has to be caught in the first pass, as in SUM(1 + MAX(2)): the second pass runs in
        // a new Parser whose flag starts out false.
        if (m_insideAggregate)
            fail(QStringLiteral("an aggregate cannot hold another aggregate"));
        if (take(QLatin1Char(')'))) {
            // COUNT() is the one call without an argument; its argument pointer stays null, which
            // the queries below test for.
            if (node->aggregate.function != AggregateFunction::Count)
                fail(QStringLiteral("%1 needs a value").arg(function));
            return node;
        }
        const int start = m_pos;
        m_insideAggregate = true;
        // The tree is dropped; what matters is that m_pos now stands behind the argument.
        concat();
        m_insideAggregate = false;
        const QString argumentText = m_text.mid(start, m_pos - start).trimmed();
        if (!take(QLatin1Char(')')))
            fail(QStringLiteral("a closing parenthesis is missing"));
        node->aggregate.argument = std::make_shared<Expression>(Expression::parse(argumentText));
        return node;
    }

    QString m_text;
    int m_pos = 0;
    bool m_insideAggregate = false;
};

// Joining works on the texts of both sides, the other operators on their Currency values. The
// parser makes no operators but these five, so the default case is division.
Value arithmetic(QChar op, const Value &left, const Value &right)
{
    if (op == QLatin1Char('&'))
        return Value::text(left.toText() + right.toText());
    const Currency a = left.toNumber();
    const Currency b = right.toNumber();
    switch (op.unicode()) {
    case '+':
        return Value::number(a + b);
    case '-':
        return Value::number(a - b);
    case '*':
        return Value::number(a * b);
    default:
        return Value::number(a / b);
    }
}

// Both operands of a binary node are always evaluated, but C++ does not fix which comes first, so
// a context must not depend on the order.
Value evaluateNode(const Node &node, EvalContext &context)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Field:
        return context.field(node.source, node.name);
    case Node::Kind::Variable:
        return context.variable(node.name);
    case Node::Kind::Builtin:
        return context.builtin(node.builtin);
    case Node::Kind::Negate:
        return Value::number(-evaluateNode(*node.left, context).toNumber());
    case Node::Kind::Binary:
        return arithmetic(node.op, evaluateNode(*node.left, context), evaluateNode(*node.right, context));
    case Node::Kind::Aggregate:
        return context.aggregate(node.aggregate.id);
    }
    return {};
}

// Visits a node before its children, left before right. It does not enter an aggregate's argument,
// so callers that need the names in there must ask the argument itself.
void walk(const NodePtr &node, const std::function<void(Node &)> &fn)
{
    if (!node)
        return;
    fn(*node);
    walk(node->left, fn);
    walk(node->right, fn);
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
// Copies share one tree. An aggregate id set through one copy is therefore seen by all the others.
Expression::Expression(const Expression &other) : m_text(other.m_text), m_root(other.m_root) {}

Expression &Expression::operator=(const Expression &other)
{
    m_text = other.m_text;
    m_root = other.m_root;
    return *this;
}

// The text is trimmed first, and error positions count from the trimmed start. Blank text raises
// an error, as primary() finds no value.
Expression Expression::parse(const QString &text)
{
    Expression expression;
    expression.m_text = text.trimmed();
    Parser parser(expression.m_text);
    expression.m_root = parser.parseAll();
    return expression;
}

Value Expression::evaluate(EvalContext &context) const
{
    // A default-constructed Expression has no tree and gives an empty Value.
    if (!m_root)
        return {};
    return evaluateNode(*m_root, context);
}

std::vector<FieldReference> Expression::fields() const
{
    std::vector<FieldReference> refs;
    walk(m_root, [&](Node &node) {
        if (node.kind == Node::Kind::Field)
            refs.push_back({node.source, node.name});
        if (node.kind == Node::Kind::Aggregate && node.aggregate.argument) {
            for (const FieldReference &ref : node.aggregate.argument->fields())
                refs.push_back(ref);
        }
    });
    return refs;
}

QStringList Expression::variables() const
{
    QStringList names;
    walk(m_root, [&](Node &node) {
        if (node.kind == Node::Kind::Variable)
            names << node.name;
        if (node.kind == Node::Kind::Aggregate && node.aggregate.argument)
            names << node.aggregate.argument->variables();
    });
    return names;
}

bool Expression::uses(Builtin which) const
{
    bool found = false;
    walk(m_root, [&](Node &node) {
        if (node.kind == Node::Kind::Builtin && node.builtin == which)
            found = true;
        if (node.kind == Node::Kind::Aggregate && node.aggregate.argument && node.aggregate.argument->uses(which))
            found = true;
    });
    return found;
}

// Parentheses leave no node behind, so (Page) counts as well, while Page + 1 does not.
bool Expression::isBuiltin(Builtin which) const
{
    return m_root && m_root->kind == Node::Kind::Builtin && m_root->builtin == which;
}

// Gives fn the node's own Aggregate, so changes last. Aggregates cannot be nested, so no call is
// hidden inside an argument.
void Expression::forEachAggregate(const std::function<void(Aggregate &)> &fn)
{
    walk(m_root, [&](Node &node) {
        if (node.kind == Node::Kind::Aggregate)
            fn(node.aggregate);
    });
}

// Each segment is a literal followed by the expression after it. "Page [Page] of [TotalPages]"
// gives two: "Page " with Page, and " of " with TotalPages.
TextTemplate TextTemplate::parse(const QString &text)
{
    TextTemplate result;
    QString literal;
    int pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++pos;
            continue;
        }
        // Tested before an expression is opened, so "[[Page]" prints as "[Page]"; a lone closing
        // bracket is plain text.
        if (pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('[')) {
            literal += c;
            pos += 2;
            continue;
        }
        // The expression ends at the first ']' outside a quoted text.
        int end = pos + 1;
        // Null while outside quotes. A doubled quote closes and at once reopens the text, so a
        // bracket after it, as in 'it''s ]', still counts as quoted.
        QChar quote;
        for (; end < text.size(); ++end) {
            const QChar d = text.at(end);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
                quote = d;
            } else if (d == QLatin1Char(']')) {
                break;
            }
        }
        if (end >= text.size())
            throw TemplateError(QStringLiteral("text \"%1\": a [ has no closing ]").arg(text));
        const QString inner = text.mid(pos + 1, end - pos - 1);
        if (inner.trimmed().isEmpty())
            throw TemplateError(QStringLiteral("text \"%1\": empty brackets").arg(text));
        result.m_segments.push_back({literal, Expression::parse(inner)});
        literal.clear();
        pos = end + 1;
    }
    // Keeps text behind the last bracket, and gives an empty template one empty segment so that
    // the list is not empty.
    if (!literal.isEmpty() || result.m_segments.empty())
        result.m_segments.push_back({literal, std::nullopt});
    return result;
}

bool TextTemplate::isLiteral() const
{
    for (const Segment &segment : m_segments) {
        if (segment.expression)
            return false;
    }
    return true;
}

} // namespace platform::report
