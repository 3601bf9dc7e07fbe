/*
 * Turns a template into line-based text and back, and loads and saves that text as UTF-8 files.
 * Writing goes from the header line through the report settings to the bands and their objects,
 * mostly leaving out what equals a default. Reading splits each line into words and hands them to
 * the innermost open scope: object, band or report. Order therefore matters: the header first,
 * report settings before the first band, band settings before its first object. Faults are thrown
 * as TemplateError. The writer's keywords and the reader's branches must change together.
 */
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform::report {

namespace {

// Written into the header line; the reader accepts this number and no other.
constexpr int FormatVersion = 1;

// Two decimals at most, without trailing zeros: 10 becomes 10.00 and then 10, and 215.9 stays
// 215.9. The loop needs the point to be there, so 100.00 stops at 100 instead of losing its own
// zeros. A tiny negative such as -0.001 comes out as -0 and is written as 0.
QString number(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The counterpart of the quoted branch in tokenize; an escape added here must be known there too.
// Line breaks have to be escaped because the reader splits the text at them before it looks at
// quotes.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Gives the family, the size and then the styles, for instance "Noto Sans CJK SC" 9 bold. Both the
// default-font and the font statement use this form, and Reader::font reads it.
QString fontText(const FontSpec &font)
{
    QString text = quoted(font.family) + QLatin1Char(' ') + number(font.size);
    if (font.bold)
        text += QLatin1String(" bold");
    if (font.italic)
        text += QLatin1String(" italic");
    if (font.underline)
        text += QLatin1String(" underline");
    return text;
}

// The words must match those that objectProperty accepts; the last return repeats the default of
// ReportObject.
const char *hAlignName(HAlign align)
{
    switch (align) {
    case HAlign::Left:
        return "left";
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "right";
    }
    return "left";
}

const char *vAlignName(VAlign align)
{
    switch (align) {
    case VAlign::Top:
        return "top";
    case VAlign::Middle:
        return "middle";
    case VAlign::Bottom:
        return "bottom";
    }
    return "middle";
}

const char *formatKindName(ValueFormat::Kind kind)
{
    switch (kind) {
    case ValueFormat::Kind::Number:
        return "number";
    case ValueFormat::Kind::Date:
        return "date";
    case ValueFormat::Kind::Custom:
        return "custom";
    case ValueFormat::Kind::None:
        break;
    }
    return "none";
}

QString rectText(const QRectF &rect)
{
    return number(rect.x()) + QLatin1Char(' ') + number(rect.y()) + QLatin1Char(' ') + number(rect.width())
        + QLatin1Char(' ') + number(rect.height());
}

// Appends the opening line with kind and name, then the position, then the properties of that
// kind. Properties at their default are mostly left out, so a changed default in ReportObject
// would change the meaning of files already saved.
void writeObject(QStringList &lines, const ReportObject &object, const FontSpec &defaultFont)
{
    const QString indent = QStringLiteral("    ");
    lines << QStringLiteral("  ") + objectKindName(object.kind) + QLatin1Char(' ') + quoted(object.name);
    // A line is written by its two ends, since it may run backwards and have a negative width,
    // which the reader refuses in an at statement.
    if (object.kind == ObjectKind::Line) {
        lines << indent + QStringLiteral("from %1 %2 to %3 %4")
                              .arg(number(object.rect.left()), number(object.rect.top()), number(object.rect.right()),
                                   number(object.rect.bottom()));
    } else {
        lines << indent + QStringLiteral("at ") + rectText(object.rect);
    }
    switch (object.kind) {
    case ObjectKind::Text: {
        lines << indent + QStringLiteral("content ") + quoted(object.content);
        // The reader gives each new text the default font, so a missing font line brings back the
        // same font. A text without one also follows a later change of the default-font line in
        // the file.
        if (object.font != defaultFont)
            lines << indent + QStringLiteral("font ") + fontText(object.font);
        if (object.hAlign != HAlign::Left || object.vAlign != VAlign::Middle)
            lines << indent + QStringLiteral("align %1 %2").arg(QLatin1String(hAlignName(object.hAlign)),
                                                                  QLatin1String(vAlignName(object.vAlign)));
        // hideZero can stand without a format, which gives format none hide-zero. For none there
        // is no pattern, and the reader does not look for one either.
        if (object.format.kind != ValueFormat::Kind::None || object.format.hideZero) {
            QString line = indent + QStringLiteral("format ") + QLatin1String(formatKindName(object.format.kind));
            if (object.format.kind != ValueFormat::Kind::None)
                line += QLatin1Char(' ') + quoted(object.format.pattern);
            if (object.format.hideZero)
                line += QLatin1String(" hide-zero");
            lines << line;
        }
        // The statement needs at least one side, as the reader refuses a border with fewer than
        // three words. The width comes last, which is how the reader tells it from the sides.
        if (object.borders.any()) {
            QString line = indent + QStringLiteral("border");
            if (object.borders.left)
                line += QLatin1String(" left");
            if (object.borders.top)
                line += QLatin1String(" top");
            if (object.borders.right)
                line += QLatin1String(" right");
            if (object.borders.bottom)
                line += QLatin1String(" bottom");
            lines << line + QLatin1Char(' ') + number(object.borders.width);
        }
        if (object.wordWrap)
            lines << indent + QStringLiteral("wrap");
        if (object.shrinkToFit)
            lines << indent + QStringLiteral("shrink");
        break;
    }
    case ObjectKind::Line:
    case ObjectKind::Frame:
        lines << indent + QStringLiteral("width ") + number(object.lineWidth)
                + (object.dashed ? QStringLiteral(" dashed") : QString());
        break;
    case ObjectKind::Image:
        // Base64 turns the binary data into plain characters that fit on one line.
        lines << indent + QStringLiteral("png ") + quoted(QString::fromLatin1(object.imageData.toBase64()));
        break;
    }
}

// The band's own statements must come before its objects: once an object is open, the reader takes
// every statement that opens nothing new as a property of that object.
void writeBand(QStringList &lines, const Band &band, const FontSpec &defaultFont)
{
    // The empty line is for human readers; Reader skips it.
    lines << QString();
    lines << QStringLiteral("band %1 %2").arg(bandKindName(band.kind), number(band.height));
    const QString indent = QStringLiteral("  ");
    if (!band.dataSource.isEmpty())
        lines << indent + QStringLiteral("source ") + quoted(band.dataSource);
    for (const auto &[detailField, masterField] : band.links)
        lines << indent + QStringLiteral("link %1 %2").arg(quoted(detailField), quoted(masterField));
    if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) {
        QString line = indent + QStringLiteral("group ") + quoted(band.group);
        // The key and the options belong to the header alone; the reader rejects them on a footer.
        if (band.kind == BandKind::GroupHeader) {
            line += QStringLiteral(" key ") + quoted(band.groupKey);
            if (band.newPage)
                line += QLatin1String(" new-page");
            if (band.repeatOnNewPage)
                line += QLatin1String(" repeat");
        }
        lines << line;
    }
    // Written only when it differs from the default, which is yes.
    if (!band.onFirstPage)
        lines << indent + QStringLiteral("first-page no");
    for (const ReportObject &object : band.objects)
        writeObject(lines, object, defaultFont);
}

// One statement: its words, with quoted strings unquoted.
struct Statement
{
    // Counted from 1, for error messages.
    int line = 0;
    QStringList words;
    // Runs parallel to words, one flag for each word. It lets text() insist on quotes and real()
    // refuse them, so "9" in quotes is not taken for a number.
    QList<bool> quotedWord;
};

// Being noreturn, it can end a branch of a function that returns a value, as in yesNo. The message
// is filled in last, so a %1 that came from the template stays as it is.
[[noreturn]] void fail(int line, const QString &message)
{
    throw TemplateError(QStringLiteral("template line %1: %2").arg(line).arg(message));
}

// Splits a line at white space, keeping a quoted string together as one word. The line font "Noto
// Sans" 9 bold gives the words font, Noto Sans, 9 and bold, of which only the second is marked as
// quoted. A line that is not blank gives at least one word, on which the users of words.first()
// rely.
Statement tokenize(const QString &text, int lineNumber)
{
    Statement statement;
    statement.line = lineNumber;
    int pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c.isSpace()) {
            ++pos;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString word;
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                const QChar d = text.at(pos++);
                if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    // A backslash at the very end leaves closed false, so it is reported as a
                    // missing quote.
                    if (pos >= text.size())
                        break;
                    const QChar e = text.at(pos++);
                    switch (e.unicode()) {
                    case 'n':
                        word += QLatin1Char('\n');
                        break;
                    case 't':
                        word += QLatin1Char('\t');
                        break;
                    case 'r':
                        word += QLatin1Char('\r');
                        break;
                    case '"':
                    case '\\':
                        word += e;
                        break;
                    default:
                        fail(lineNumber, QStringLiteral("unknown escape \\%1").arg(e));
                    }
                    continue;
                }
                word += d;
            }
            if (!closed)
                fail(lineNumber, QStringLiteral("text without its closing quote"));
            // Added even when empty, so that "" counts as a value.
            statement.words << word;
            statement.quotedWord << true;
            continue;
        }
        // A bare word also ends at a quote, so size"x" is read as two words. No escapes are
        // handled here.
        const int start = pos;
        while (pos < text.size() && !text.at(pos).isSpace() && text.at(pos) != QLatin1Char('"'))
            ++pos;
        statement.words << text.mid(start, pos - start);
        statement.quotedWord << false;
    }
    return statement;
}

// Builds one template from the lines of a text in a single pass. It keeps the band and the object
// opened last, and statements that open nothing new fill in the innermost of them. The first fault
// throws, so no half-read template is handed out.
class Reader
{
public:
    explicit Reader(const QString &text) : m_lines(text.split(QLatin1Char('\n'))) {}

    Template read()
    {
        bool sawHeader = false;
        for (int i = 0; i < m_lines.size(); ++i) {
            QString line = m_lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // Indentation means nothing to the reader; it is there for people. A # starts a
            // comment only at the beginning of a line, and further on it is part of a word.
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            Statement s = tokenize(trimmed, i + 1);
            if (!sawHeader) {
                if (s.words.value(0) != QLatin1String("report-template"))
                    fail(s.line, QStringLiteral("this is not a report template"));
                // Checked before any other statement is interpreted, so a file of another version
                // fails here with a clear message and not at some unknown keyword.
                if (integer(s, 1) != FormatVersion)
                    fail(s.line, QStringLiteral("template version %1 is not supported").arg(s.words.value(1)));
                sawHeader = true;
                continue;
            }
            statement(s);
        }
        // Reached by a text that is empty or holds nothing but comments.
        if (!sawHeader)
            fail(1, QStringLiteral("this is not a report template"));
        return m_template;
    }

private:
    // The words that open a band or an object are tested first, so they work in any scope and
    // close what was open. The rest goes to the object if there is one, else to the band, else to
    // the report. A title after the first band is therefore rejected as an unknown band statement.
    void statement(const Statement &s)
    {
        const QString &key = s.words.first();
        if (key == QLatin1String("band"))
            return openBand(s);
        if (key == QLatin1String("text") || key == QLatin1String("line") || key == QLatin1String("frame")
            || key == QLatin1String("image"))
            return openObject(s);
        if (m_object)
            return objectProperty(s);
        if (m_band)
            return bandProperty(s);
        reportProperty(s);
    }

    void reportProperty(const Statement &s)
    {
        const QString &key = s.words.first();
        if (key == QLatin1String("title")) {
            expectCount(s, 2);
            m_template.title = text(s, 1);
        } else if (key == QLatin1String("paper")) {
            PageSetup &page = m_template.page;
            // Index of the orientation word: 2 in paper A4 portrait, but 4 in paper custom 100 50
            // landscape, where the width and height come before it.
            int next = 2;
            const QString paper = word(s, 1);
            // Tested ahead of the table, which does not know this name. For a listed paper the
            // lookup fills in the size and the table's spelling of the name.
            if (paper.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0) {
                page.paper = QStringLiteral("Custom");
                page.width = positive(s, 2);
                page.height = positive(s, 3);
                next = 4;
            } else if (!PageSetup::paperSize(paper, page.width, page.height, &page.paper)) {
                fail(s.line, QStringLiteral("unknown paper %1").arg(paper));
            }
            const QString orientation = word(s, next);
            if (orientation == QLatin1String("portrait"))
                page.orientation = Orientation::Portrait;
            else if (orientation == QLatin1String("landscape"))
                page.orientation = Orientation::Landscape;
            else
                fail(s.line, QStringLiteral("orientation must be portrait or landscape"));
            expectCount(s, next + 1);
        } else if (key == QLatin1String("margins")) {
            expectCount(s, 5);
            PageSetup &page = m_template.page;
            page.marginLeft = nonNegative(s, 1);
            page.marginTop = nonNegative(s, 2);
            page.marginRight = nonNegative(s, 3);
            page.marginBottom = nonNegative(s, 4);
        } else if (key == QLatin1String("default-font")) {
            // No object can exist yet, because report statements are not reached once a band is
            // open. Each text thus starts with the final default font.
            m_template.defaultFont = font(s, 1);
        } else {
            fail(s.line, QStringLiteral("unknown statement %1").arg(key));
        }
    }

    void openBand(const Statement &s)
    {
        expectCount(s, 3);
        Band band;
        if (!bandKindFromName(word(s, 1), band.kind))
            fail(s.line, QStringLiteral("unknown band kind %1").arg(s.words.at(1)));
        band.height = nonNegative(s, 2);
        m_template.bands.push_back(band);
        // Adding a band may move the earlier ones in memory, so the pointer is taken anew after
        // each push_back.
        m_band = &m_template.bands.back();
        // Without this the new band's statements would go to the last object of the band before
        // it.
        m_object = nullptr;
    }

    void bandProperty(const Statement &s)
    {
        const QString &key = s.words.first();
        Band &band = *m_band;
        if (key == QLatin1String("source")) {
            expectCount(s, 2);
            if (!isDataBand(band.kind))
                fail(s.line, QStringLiteral("only data bands have a source"));
            band.dataSource = text(s, 1);
        } else if (key == QLatin1String("link")) {
            expectCount(s, 3);
            if (band.kind != BandKind::DetailData)
                fail(s.line, QStringLiteral("only a detail band has links"));
            // Links add up, one statement for each pair of fields, detail field first.
            band.links.emplace_back(text(s, 1), text(s, 2));
        } else if (key == QLatin1String("group")) {
            if (band.kind != BandKind::GroupHeader && band.kind != BandKind::GroupFooter)
                fail(s.line, QStringLiteral("only group bands belong to a group"));
            band.group = text(s, 1);
            for (int i = 2; i < s.words.size(); ++i) {
                const QString option = word(s, i);
                // The key option takes the following word as its value, hence the ++i: in group
                // "Order" key "[No]" new-page, i goes from 2 to 3 here and the loop continues at
                // 4. On a footer the test fails and the word ends up as an unknown option.
                if (option == QLatin1String("key") && band.kind == BandKind::GroupHeader)
                    band.groupKey = text(s, ++i);
                else if (option == QLatin1String("new-page") && band.kind == BandKind::GroupHeader)
                    band.newPage = true;
                else if (option == QLatin1String("repeat") && band.kind == BandKind::GroupHeader)
                    band.repeatOnNewPage = true;
                else
                    fail(s.line, QStringLiteral("unknown group option %1").arg(option));
            }
        } else if (key == QLatin1String("first-page")) {
            expectCount(s, 2);
            band.onFirstPage = yesNo(s, 1);
        } else {
            fail(s.line, QStringLiteral("unknown band statement %1").arg(key));
        }
    }

    void openObject(const Statement &s)
    {
        if (!m_band)
            fail(s.line, QStringLiteral("an object must belong to a band"));
        expectCount(s, 2);
        ReportObject object;
        const QString &key = s.words.first();
        object.kind = key == QLatin1String("text")   ? ObjectKind::Text
                    : key == QLatin1String("line")   ? ObjectKind::Line
                    : key == QLatin1String("frame")  ? ObjectKind::Frame
                                                     : ObjectKind::Image;
        object.name = text(s, 1);
        if (object.name.isEmpty())
            fail(s.line, QStringLiteral("an object needs a name"));
        // Names are unique across the whole template, not just the band, and Text1 clashes with
        // text1 because findObject ignores case.
        if (m_template.findObject(object.name))
            fail(s.line, QStringLiteral("two objects are named %1").arg(object.name));
        // The counterpart of writeObject, which leaves out a font equal to the default.
        if (object.kind == ObjectKind::Text)
            object.font = m_template.defaultFont;
        m_band->objects.push_back(object);
        // Taken after push_back for the same reason as m_band: the objects may have moved.
        m_object = &m_band->objects.back();
    }

    // Each keyword is tested together with the kind of object it suits. A known word on the wrong
    // kind, such as png in a text, passes all the tests and ends in the error at the bottom.
    void objectProperty(const Statement &s)
    {
        const QString &key = s.words.first();
        ReportObject &object = *m_object;
        const bool isText = object.kind == ObjectKind::Text;
        if (key == QLatin1String("at") && object.kind != ObjectKind::Line) {
            expectCount(s, 5);
            // The position may be negative, which puts the object left of or above the band's
            // corner; the size may not.
            object.rect = QRectF(real(s, 1), real(s, 2), nonNegative(s, 3), nonNegative(s, 4));
        } else if (key == QLatin1String("from") && object.kind == ObjectKind::Line) {
            expectCount(s, 6);
            if (word(s, 3) != QLatin1String("to"))
                fail(s.line, QStringLiteral("a line goes from x y to x y"));
            // Made from two points so that the direction survives: from 50 10 to 20 10 gives a
            // left of 50 and a width of -30.
            object.rect = QRectF(QPointF(real(s, 1), real(s, 2)), QPointF(real(s, 4), real(s, 5)));
        } else if (key == QLatin1String("content") && isText) {
            expectCount(s, 2);
            object.content = text(s, 1);
        } else if (key == QLatin1String("font") && isText) {
            object.font = font(s, 1);
        } else if (key == QLatin1String("align") && isText) {
            expectCount(s, 3);
            const QString h = word(s, 1);
            const QString v = word(s, 2);
            if (h == QLatin1String("left"))
                object.hAlign = HAlign::Left;
            else if (h == QLatin1String("center"))
                object.hAlign = HAlign::Center;
            else if (h == QLatin1String("right"))
                object.hAlign = HAlign::Right;
            else
                fail(s.line, QStringLiteral("unknown alignment %1").arg(h));
            if (v == QLatin1String("top"))
                object.vAlign = VAlign::Top;
            else if (v == QLatin1String("middle"))
                object.vAlign = VAlign::Middle;
            else if (v == QLatin1String("bottom"))
                object.vAlign = VAlign::Bottom;
            else
                fail(s.line, QStringLiteral("unknown alignment %1").arg(v));
        } else if (key == QLatin1String("format") && isText) {
            // i walks over the words: in format number "#,##0.00" hide-zero it takes the kind at 1
            // and the pattern at 2 and leaves 3 for the options. With none there is no pattern,
            // and the options start at 2.
            int i = 1;
            const QString kind = word(s, i++);
            if (kind == QLatin1String("number"))
                object.format.kind = ValueFormat::Kind::Number;
            else if (kind == QLatin1String("date"))
                object.format.kind = ValueFormat::Kind::Date;
            else if (kind == QLatin1String("custom"))
                object.format.kind = ValueFormat::Kind::Custom;
            else if (kind == QLatin1String("none"))
                object.format.kind = ValueFormat::Kind::None;
            else
                fail(s.line, QStringLiteral("unknown format %1").arg(kind));
            if (object.format.kind != ValueFormat::Kind::None)
                object.format.pattern = text(s, i++);
            for (; i < s.words.size(); ++i) {
                if (word(s, i) != QLatin1String("hide-zero"))
                    fail(s.line, QStringLiteral("unknown format option %1").arg(s.words.at(i)));
                object.format.hideZero = true;
            }
        } else if (key == QLatin1String("border") && isText) {
            if (s.words.size() < 3)
                fail(s.line, QStringLiteral("a border names its sides and its width"));
            // Starts from no sides, so a second border statement replaces the first instead of
            // adding to it.
            Borders borders;
            // The sides lie between the keyword and the last word: border left top 0.2 has four
            // words, with sides at 1 and 2 and the width at 3.
            for (int i = 1; i < s.words.size() - 1; ++i) {
                const QString side = word(s, i);
                if (side == QLatin1String("left"))
                    borders.left = true;
                else if (side == QLatin1String("top"))
                    borders.top = true;
                else if (side == QLatin1String("right"))
                    borders.right = true;
                else if (side == QLatin1String("bottom"))
                    borders.bottom = true;
                else
                    fail(s.line, QStringLiteral("unknown border side %1").arg(side));
            }
            borders.width = positive(s, s.words.size() - 1);
            object.borders = borders;
        } else if (key == QLatin1String("wrap") && isText) {
            expectCount(s, 1);
            object.wordWrap = true;
        } else if (key == QLatin1String("shrink") && isText) {
            expectCount(s, 1);
            object.shrinkToFit = true;
        } else if (key == QLatin1String("width")
                   && (object.kind == ObjectKind::Line || object.kind == ObjectKind::Frame)) {
            object.lineWidth = positive(s, 1);
            // Anything but a lone dashed after the width must fail: width 0.2 dotted has three
            // words, misses this test and is then refused by expectCount.
            if (s.words.size() == 3 && word(s, 2) == QLatin1String("dashed"))
                object.dashed = true;
            else
                expectCount(s, 2);
        } else if (key == QLatin1String("png") && object.kind == ObjectKind::Image) {
            expectCount(s, 2);
            // With this option a character outside the alphabet gives an empty array instead of
            // being skipped, so emptiness is the test for a bad picture.
            object.imageData = QByteArray::fromBase64(text(s, 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (object.imageData.isEmpty())
                fail(s.line, QStringLiteral("the picture of %1 is not valid base64").arg(object.name));
        } else {
            fail(s.line, QStringLiteral("unknown statement %1 for %2 %3")
                             .arg(key, objectKindName(object.kind), object.name));
        }
    }

    // Reads family, size and styles beginning at word from. It starts from a plain FontSpec and
    // not from the default font, so a font statement replaces the default completely: under a bold
    // default, a font line without bold gives a text that is not bold.
    FontSpec font(const Statement &s, int from)
    {
        FontSpec rule;
        rule.family = text(s, from);
        rule.size = positive(s, from + 1);
        for (int i = from + 2; i < s.words.size(); ++i) {
            const QString style = word(s, i);
            if (style == QLatin1String("bold"))
                rule.bold = true;
            else if (style == QLatin1String("italic"))
                rule.italic = true;
            else if (style == QLatin1String("underline"))
                rule.underline = true;
            else
                fail(s.line, QStringLiteral("unknown font style %1").arg(style));
        }
        return rule;
    }

    // The count includes the keyword, while the message counts the values alone.
    static void expectCount(const Statement &s, int count)
    {
        if (s.words.size() != count)
            fail(s.line, QStringLiteral("%1 takes %2 value(s)").arg(s.words.first()).arg(count - 1));
    }

    // The other value readers go through this check of the index first, so they may use at() on
    // the words and flags afterwards.
    static QString word(const Statement &s, int index)
    {
        if (index >= s.words.size())
            fail(s.line, QStringLiteral("%1 is missing a value").arg(s.words.first()));
        return s.words.at(index);
    }

    static QString text(const Statement &s, int index)
    {
        const QString value = word(s, index);
        if (!s.quotedWord.at(index))
            fail(s.line, QStringLiteral("%1 must be in double quotes").arg(value));
        return value;
    }

    static double real(const Statement &s, int index)
    {
        bool ok = false;
        // The number is read with a point as the decimal sign whatever the user's locale, which
        // matches what number() writes.
        const double value = word(s, index).toDouble(&ok);
        if (!ok || s.quotedWord.at(index))
            fail(s.line, QStringLiteral("%1 is not a number").arg(s.words.at(index)));
        return value;
    }

    // For sizes that may vanish, such as margins and band heights; positive() is for those where 0
    // makes no sense, such as a font size.
    static double nonNegative(const Statement &s, int index)
    {
        const double value = real(s, index);
        if (value < 0)
            fail(s.line, QStringLiteral("%1 may not be negative").arg(s.words.at(index)));
        return value;
    }

    static double positive(const Statement &s, int index)
    {
        const double value = real(s, index);
        if (value <= 0)
            fail(s.line, QStringLiteral("%1 must be greater than 0").arg(s.words.at(index)));
        return value;
    }

    static int integer(const Statement &s, int index)
    {
        bool ok = false;
        const int value = word(s, index).toInt(&ok);
        if (!ok)
            fail(s.line, QStringLiteral("%1 is not a whole number").arg(s.words.at(index)));
        return value;
    }

    static bool yesNo(const Statement &s, int index)
    {
        const QString value = word(s, index);
        if (value == QLatin1String("yes"))
            return true;
        if (value == QLatin1String("no"))
            return false;
        fail(s.line, QStringLiteral("%1 must be yes or no").arg(value));
    }

    QStringList m_lines;
    Template m_template;
    // Points into m_template.bands and is null until the first band opens.
    Band *m_band = nullptr;
    // Points into the objects of *m_band, so it is set only while m_band is; null between a band
    // line and its first object.
    ReportObject *m_object = nullptr;
};

} // namespace

// Puts the statements in the order the reader needs. Numbers are rounded to two decimals on the
// way, so a template with finer values comes back slightly different.
QString writeTemplate(const Template &report)
{
    QStringList lines;
    lines << QStringLiteral("report-template %1").arg(FormatVersion);
    if (!report.title.isEmpty())
        lines << QStringLiteral("title ") + quoted(report.title);
    const PageSetup &page = report.page;
    const QString orientation = page.orientation == Orientation::Portrait ? QStringLiteral("portrait")
                                                                          : QStringLiteral("landscape");
    double width = 0;
    double height = 0;
    // A name is written only if the size is exactly the one it stands for, because the reader
    // takes the size from the name. A page called A4 but 200 wide is written as paper custom 200
    // 297. The name Custom is not in the table and takes the same way.
    if (PageSetup::paperSize(page.paper, width, height) && width == page.width && height == page.height)
        lines << QStringLiteral("paper %1 %2").arg(page.paper, orientation);
    else
        lines << QStringLiteral("paper custom %1 %2 %3").arg(number(page.width), number(page.height), orientation);
    lines << QStringLiteral("margins %1 %2 %3 %4")
                 .arg(number(page.marginLeft), number(page.marginTop), number(page.marginRight),
                      number(page.marginBottom));
    // Must come before the bands, whose texts take their font from it when they are read.
    lines << QStringLiteral("default-font ") + fontText(report.defaultFont);
    for (const Band &band : report.bands)
        writeBand(lines, band, report.defaultFont);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Template readTemplate(const QString &text)
{
    Reader reader(text);
    return reader.read();
}

Template loadTemplate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("cannot read the template %1: %2").arg(path, file.errorString()));
    // Faults in the content leave as TemplateError with a line number but without the path.
    return readTemplate(QString::fromUtf8(file.readAll()));
}

void saveTemplate(const Template &report, const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit, so a
    // failed save leaves the previous template untouched. The result of write is not needed, since
    // commit also fails after a write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TemplateError(QStringLiteral("cannot write the template %1: %2").arg(path, file.errorString()));
    file.write(writeTemplate(report).toUtf8());
    if (!file.commit())
        throw TemplateError(QStringLiteral("cannot write the template %1: %2").arg(path, file.errorString()));
}

} // namespace platform::report
