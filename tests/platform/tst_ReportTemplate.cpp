/*
 * Checks that a report template survives being written as text or to a file and read back, and
 * that faulty text is refused with a message that names the fault. everyFeature() supplies the
 * template for the round trips, which are judged by comparing whole templates. A property left out
 * of it could be lost in writing without being noticed, so a new property belongs there as well.
 * The faulty texts are short and mostly built with minimal(), which puts the version line in
 * front.
 */
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The picture is encoded in memory, so the tests need no image file beside them.
QByteArray smallPng()
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save() can use it; what is written goes straight
    // into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A template that sets every property away from its default at least once.
Template everyFeature()
{
    Template t;
    t.title = QStringLiteral("进货单 \"A\"");
    t.page.paper = QStringLiteral("Custom");
    t.page.width = 241;
    // 139.7 has no exact binary form, so the writer must put out digits that read back as the same
    // double, or the templates would not compare equal.
    t.page.height = 139.7;
    t.page.orientation = Orientation::Landscape;
    t.page.marginLeft = 5.5;
    t.page.marginTop = 6;
    t.page.marginRight = 7;
    t.page.marginBottom = 8.25;
    // Amount, Day and Words take a copy of this font below, while Caption has its own. That covers
    // both the case where a font line is left out and the case where it is needed.
    t.defaultFont = FontSpec{QStringLiteral("Noto Serif CJK SC"), 10.5, false, false, false};

    Band title;
    title.kind = BandKind::Title;
    title.height = 20;
    ReportObject caption;
    caption.name = QStringLiteral("Caption");
    caption.rect = QRectF(0, 0, 190, 10);
    // The line break, tab and backslash must be escaped in the file, since a statement takes one
    // line. The doubled bracket has to come back unchanged too.
    caption.content = QStringLiteral("[Title]\n第二行\t[[literal] \\ end");
    caption.font = FontSpec{QStringLiteral("Noto Sans Mono CJK SC"), 16, true, true, true};
    caption.hAlign = HAlign::Center;
    caption.vAlign = VAlign::Bottom;
    caption.wordWrap = true;
    caption.shrinkToFit = true;
    // push_back() stores a copy, so an object must be complete before it is added, and a band must
    // have all its objects before it joins the template.
    title.objects.push_back(caption);
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    rule.name = QStringLiteral("Rule");
    // The two corners give a width of -190 and a height of -6.5. Normalising the rectangle would
    // lose the direction, and the file would no longer say "from 190 19 to 0 12.5".
    rule.rect = QRectF(QPointF(190, 19), QPointF(0, 12.5)); // drawn right to left and upwards
    rule.lineWidth = 0.35;
    rule.dashed = true;
    title.objects.push_back(rule);
    ReportObject logo;
    logo.kind = ObjectKind::Image;
    logo.name = QStringLiteral("Logo");
    logo.rect = QRectF(0, 0, 20, 15);
    logo.imageData = smallPng();
    title.objects.push_back(logo);
    t.bands.push_back(title);

    Band header;
    header.kind = BandKind::GroupHeader;
    header.height = 12;
    // The group footer below carries the same group name, while the key is given here alone.
    header.group = QStringLiteral("Bill");
    header.groupKey = QStringLiteral("Lines.ListNo");
    header.newPage = true;
    header.repeatOnNewPage = true;
    ReportObject box;
    box.kind = ObjectKind::Frame;
    box.name = QStringLiteral("Box");
    box.rect = QRectF(0, 0, 190, 12);
    box.lineWidth = 0.5;
    header.objects.push_back(box);
    t.bands.push_back(header);

    Band master;
    master.kind = BandKind::MasterData;
    master.height = 6;
    master.dataSource = QStringLiteral("Lines");
    ReportObject amount;
    amount.name = QStringLiteral("Amount");
    amount.rect = QRectF(150, 0, 40, 6);
    amount.content = QStringLiteral("[Lines.Amount]");
    amount.font = t.defaultFont;
    amount.hAlign = HAlign::Right;
    amount.format = ValueFormat{ValueFormat::Kind::Number, QStringLiteral("#,##0.00"), true};
    // One side differs from the other three, so a side that is dropped or added in writing shows
    // up in the comparison.
    amount.borders = Borders{true, false, true, true, 0.1};
    master.objects.push_back(amount);
    ReportObject day;
    day.name = QStringLiteral("Day");
    day.rect = QRectF(0, 0, 30, 6);
    day.content = QStringLiteral("[Lines.HappenDate]");
    day.font = t.defaultFont;
    day.format = ValueFormat{ValueFormat::Kind::Date, QStringLiteral("yyyy年M月d日"), false};
    master.objects.push_back(day);
    t.bands.push_back(master);

    Band detail;
    detail.kind = BandKind::DetailData;
    detail.height = 5;
    detail.dataSource = QStringLiteral("Parts");
    // Two pairs are used, so a reader that kept just one link would be caught.
    detail.links = {{QStringLiteral("ListNo"), QStringLiteral("ListNo")}, {QStringLiteral("Kind"), QStringLiteral("Kind")}};
    t.bands.push_back(detail);

    Band footer;
    footer.kind = BandKind::GroupFooter;
    footer.height = 8;
    footer.group = QStringLiteral("Bill");
    ReportObject words;
    words.name = QStringLiteral("Words");
    words.rect = QRectF(0, 0, 100, 8);
    words.content = QStringLiteral("[SUM(Lines.Amount)]");
    words.font = t.defaultFont;
    words.format = ValueFormat{ValueFormat::Kind::Custom, QStringLiteral("capitals"), false};
    footer.objects.push_back(words);
    t.bands.push_back(footer);

    // This band has no objects, like the detail band, so empty bands must survive the round trip
    // as well.
    Band pageFooter;
    pageFooter.kind = BandKind::PageFooter;
    pageFooter.height = 6;
    pageFooter.onFirstPage = false;
    t.bands.push_back(pageFooter);
    return t;
}

QString minimal(const QString &body)
{
    return QStringLiteral("report-template 1\n") + body;
}

} // namespace

TEST(ReportTemplate, WrittenFileReadsBackEqualAndWritesTheSameText)
{
    const Template original = everyFeature();
    const QString text = writeTemplate(original);
    const Template reread = readTemplate(text);
    EXPECT_EQ(reread, original);
    // Writing again must give the same text, so that loading and saving an unchanged template does
    // not alter its file.
    EXPECT_EQ(writeTemplate(reread), text);
    // Readable: one statement per line, texts quoted with escapes.
    EXPECT_TRUE(text.startsWith(QLatin1String("report-template 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("title \"进货单 \\\"A\\\"\"\n")));
    EXPECT_TRUE(text.contains(QLatin1String("paper custom 241 139.7 landscape\n")));
    EXPECT_TRUE(text.contains(QLatin1String("  group \"Bill\" key \"Lines.ListNo\" new-page repeat\n")));
    EXPECT_TRUE(text.contains(QLatin1String("    format number \"#,##0.00\" hide-zero\n")));
    EXPECT_TRUE(text.contains(QLatin1String("    from 190 19 to 0 12.5\n")));
    // The amount uses the default font, so no font line is written for it.
    const int amountAt = text.indexOf(QLatin1String("text \"Amount\""));
    // Day follows Amount in the same band, so the text between the two positions is Amount's
    // statement and its properties. The whole text cannot be searched, because Caption does have a
    // font line.
    const int dayAt = text.indexOf(QLatin1String("text \"Day\""));
    EXPECT_FALSE(text.mid(amountAt, dayAt - amountAt).contains(QLatin1String("font")));
}

TEST(ReportTemplate, NamedPapersKeepTheirNameAndSize)
{
    // The paper name is accepted in lower case but kept and written as A5. Landscape swaps the
    // sides of the 148 x 210 mm sheet, so the page is 210 mm wide.
    const Template t = readTemplate(minimal(QStringLiteral("paper a5 landscape\n")));
    EXPECT_EQ(t.page.paper, QLatin1String("A5"));
    EXPECT_DOUBLE_EQ(t.page.pageWidth(), 210);
    EXPECT_DOUBLE_EQ(t.page.pageHeight(), 148);
    EXPECT_TRUE(writeTemplate(t).contains(QLatin1String("paper A5 landscape\n")));
}

TEST(ReportTemplate, FaultyFilesAreRefusedWithTheLineAtFault)
{
    // The message is a fragment that must occur in the error's text, so a case can check the line
    // number or leave it out.
    struct Case
    {
        const char *name;
        QString text;
        const char *message;
    };
    const Case cases[] = {
        {"not a template", QStringLiteral("hello\n"), "line 1: this is not a report template"},
        {"empty file", QString(), "this is not a report template"},
        {"newer version", QStringLiteral("report-template 7\n"), "version 7 is not supported"},
        {"unknown statement", minimal(QStringLiteral("colour red\n")), "line 2: unknown statement colour"},
        {"object outside band", minimal(QStringLiteral("text \"A\"\n")), "an object must belong to a band"},
        {"unknown band", minimal(QStringLiteral("band middle 10\n")), "unknown band kind middle"},
        {"negative height", minimal(QStringLiteral("band title -3\n")), "may not be negative"},
        {"unclosed text", minimal(QStringLiteral("title \"abc\n")), "closing quote"},
        {"unquoted text", minimal(QStringLiteral("title abc\n")), "must be in double quotes"},
        {"bad escape", minimal(QStringLiteral("title \"a\\qb\"\n")), "unknown escape"},
        {"duplicate name",
         minimal(QStringLiteral("band title 10\n text \"A\"\n text \"a\"\n")), "line 4: two objects are named a"},
        {"property of another kind",
         minimal(QStringLiteral("band title 10\n line \"L\"\n content \"x\"\n")), "unknown statement content for line L"},
        {"source on a title", minimal(QStringLiteral("band title 10\n source \"X\"\n")), "only data bands have a source"},
        {"bad number", minimal(QStringLiteral("band title 10\n text \"A\"\n at 1 2 x 4\n")), "x is not a number"},
        {"bad picture", minimal(QStringLiteral("band title 10\n image \"P\"\n png \"***\"\n")), "not valid base64"},
        {"unknown paper", minimal(QStringLiteral("paper Folio portrait\n")), "unknown paper Folio"},
    };
    for (const Case &c : cases) {
        try {
            readTemplate(c.text);
            // Reached only when nothing was thrown. ADD_FAILURE() lets the loop go on, so one
            // accepted text does not hide the results of the others.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TemplateError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.message)))
                << c.name << ": " << error.message().toStdString();
        }
    }
}

TEST(ReportTemplate, SaveReplacesTheFileInPlaceAndUnreachablePathsAreErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Plan.rpt"));
    Template t = everyFeature();
    saveTemplate(t, path);
    // moveLeft() changes the left edge from 150 to 120 and keeps the width of 40. The second save
    // therefore differs from the first, and the comparison fails if the old file is still in
    // place.
    t.findObject(QStringLiteral("Amount"))->rect.moveLeft(120);
    saveTemplate(t, path);
    EXPECT_EQ(loadTemplate(path), t);

    // Saving does not create missing folders; the caller gets a TemplateError, the same type that
    // faulty text raises.
    EXPECT_THROW(saveTemplate(t, dir.filePath(QStringLiteral("missing/folder/x.rpt"))), TemplateError);
    EXPECT_THROW(loadTemplate(dir.filePath(QStringLiteral("absent.rpt"))), TemplateError);
}
