/*
 * Builds three stacked forms and moves values both ways between their widgets and the template.
 * Control starts in setTarget or reload, which run load to pick the page for the selection and
 * fill its widgets. A user's edit then reaches applyReport, applyBand or applyObject, which reads
 * the whole page back, stores what suits the selected kind and emits changed. The shared m_loading
 * flag separates the two directions, because filling a widget fires many of the same signals as
 * editing it. Pointers to the selected band or object are looked up again from the indices for
 * each operation.
 */
#include "platform/report/DesignerProperties.h"

#include "platform/report/ReportPrompts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// A name's position here is also its index in the paper combo. The index just past the end, 5 with
// these names, stands for the custom entry, so that entry has to stay last in the combo.
const char *const Papers[] = {"A4", "A5", "A3", "B5", "Letter"};

// The range and the two decimals limit what is stored as well as what is typed. An apply method
// reads back all the spin boxes that suit its target, so a loaded value outside the range is
// stored clamped at the next edit of any field on that page.
QDoubleSpinBox *spin(QWidget *parent, const char *name, double low, double high, double step = 0.5)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setDecimals(2);
    box->setSingleStep(step);
    // Without this, typing 120 would signal 1, 12 and 120 in turn, as far as the range allows
    // them, and each would be written to the template. Now typed input is signalled once, on Enter
    // or when the focus leaves; the arrows still signal at each step.
    box->setKeyboardTracking(false);
    return box;
}

QCheckBox *check(QWidget *parent, const QString &caption, const char *name)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

// Offers the families that support Simplified Chinese, followed by the fixed pitch ones not
// already among them.
QComboBox *familyBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // Being editable, the box can show and return a family that isn't installed here, so a
    // template's font name survives loading and applying.
    box->setEditable(true);
    QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString &mono : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(mono) && !families.contains(mono))
            families << mono;
    }
    box->addItems(families);
    return box;
}

// Writes the links in the form applyBand parses: the pairs (a, b) and (c, d) become "a=b, c=d".
// The blank after the comma does no harm on the way back, as each side is trimmed.
QString linksText(const Band &band)
{
    QStringList parts;
    for (const auto &[detail, master] : band.links)
        parts << detail + QLatin1Char('=') + master;
    return parts.join(QStringLiteral(", "));
}

} // namespace

DesignerProperties::DesignerProperties(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order in which the pages are added fixes their indices, which load uses as plain
    // numbers: 0 for the report, 1 for a band, 2 for an object.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildReportPage());
    m_pages->addWidget(buildBandPage());
    m_pages->addWidget(buildObjectPage());
    layout->addWidget(m_pages);
}

QWidget *DesignerProperties::buildReportPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_title = lineEdit(page, "ReportTitle");
    form->addRow(QStringLiteral("标题："), m_title);
    QStringList papers;
    for (const char *paper : Papers)
        papers << QLatin1String(paper);
    papers << QStringLiteral("自定义");
    m_paper = combo(page, "Paper", papers);
    form->addRow(QStringLiteral("纸张："), m_paper);
    m_paperWidth = spin(page, "PaperWidth", 20, 2000);
    m_paperHeight = spin(page, "PaperHeight", 20, 2000);
    form->addRow(QStringLiteral("纸宽(毫米)："), m_paperWidth);
    form->addRow(QStringLiteral("纸高(毫米)："), m_paperHeight);
    m_orientation = combo(page, "Orientation", {QStringLiteral("纵向"), QStringLiteral("横向")});
    form->addRow(QStringLiteral("方向："), m_orientation);
    const char *marginNames[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
    const QString marginCaptions[] = {QStringLiteral("左边距："), QStringLiteral("上边距："), QStringLiteral("右边距："),
                                      QStringLiteral("下边距：")};
    // The margins run left, top, right, bottom. loadReport and applyReport address them by the
    // same indices, so all three places must keep this order.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = spin(page, marginNames[i], 0, 200);
        form->addRow(marginCaptions[i], m_margins[i]);
    }
    m_defaultFamily = familyBox(page, "DefaultFamily");
    form->addRow(QStringLiteral("默认字体："), m_defaultFamily);
    m_defaultSize = spin(page, "DefaultSize", 4, 72);
    form->addRow(QStringLiteral("默认字号："), m_defaultSize);

    connect(m_title, &QLineEdit::editingFinished, this, &DesignerProperties::applyReport);
    // This signal comes only from the user's choice, not from setCurrentIndex, so loading a
    // template never replaces its stored paper size with the standard one. Choosing the custom
    // entry skips the block and keeps the width and height as they are.
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        if (index < int(std::size(Papers))) {
            double width = 0;
            double height = 0;
            PageSetup::paperSize(QLatin1String(Papers[index]), width, height);
            // Each setValue below would otherwise run applyReport at once, the first time with the
            // new width and the old height. Holding the flag lets both settle, and the single call
            // after the block stores them together.
            m_loading = true;
            m_paperWidth->setValue(width);
            m_paperHeight->setValue(height);
            m_loading = false;
        }
        applyReport();
    });
    for (QDoubleSpinBox *box : {m_paperWidth, m_paperHeight, m_defaultSize, m_margins[0], m_margins[1], m_margins[2],
                                m_margins[3]})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignerProperties::applyReport);
    connect(m_orientation, &QComboBox::activated, this, &DesignerProperties::applyReport);
    // Unlike activated, this signal also fires for typed text and for setCurrentText, so every
    // letter typed is applied, and m_loading has to hold it back while the page is filled.
    connect(m_defaultFamily, &QComboBox::currentTextChanged, this, &DesignerProperties::applyReport);
    return page;
}

QWidget *DesignerProperties::buildBandPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_bandKind = new QLabel(page);
    form->addRow(QStringLiteral("区："), m_bandKind);
    m_bandHeight = spin(page, "BandHeight", 0, 500);
    form->addRow(QStringLiteral("高度(毫米)："), m_bandHeight);
    m_source = lineEdit(page, "DataSource");
    form->addRow(QStringLiteral("数据源："), m_source);
    m_links = lineEdit(page, "Links");
    m_links->setPlaceholderText(QStringLiteral("明细字段=主字段, ..."));
    form->addRow(QStringLiteral("关联："), m_links);
    m_group = lineEdit(page, "GroupName");
    form->addRow(QStringLiteral("分组名："), m_group);
    m_groupKey = lineEdit(page, "GroupKey");
    form->addRow(QStringLiteral("分组依据："), m_groupKey);
    m_newPage = check(page, QStringLiteral("每组另起一页"), "NewPage");
    m_repeat = check(page, QStringLiteral("跨页时重复打印"), "Repeat");
    m_firstPage = check(page, QStringLiteral("首页也打印"), "FirstPage");
    form->addRow(m_newPage);
    form->addRow(m_repeat);
    form->addRow(m_firstPage);

    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &DesignerProperties::applyBand);
    // Text fields are applied on Enter or loss of focus, so a half typed link such as "a=" is not
    // parsed at every key.
    for (QLineEdit *edit : {m_source, m_links, m_group, m_groupKey})
        connect(edit, &QLineEdit::editingFinished, this, &DesignerProperties::applyBand);
    for (QCheckBox *box : {m_newPage, m_repeat, m_firstPage})
        connect(box, &QCheckBox::toggled, this, &DesignerProperties::applyBand);
    return page;
}

QWidget *DesignerProperties::buildObjectPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *common = new QFormLayout;
    m_name = lineEdit(page, "ObjectName");
    common->addRow(QStringLiteral("名称："), m_name);
    const char *geometryNames[] = {"X", "Y", "Width", "Height"};
    // The labels start empty because the last two numbers mean a size or an end point depending on
    // the object's kind; loadObject writes the captions. Negative values are allowed here, and
    // applyObject limits sizes to zero or more.
    for (int i = 0; i < 4; ++i) {
        m_geometryLabels[i] = new QLabel(page);
        m_geometry[i] = spin(page, geometryNames[i], -500, 2000);
        common->addRow(m_geometryLabels[i], m_geometry[i]);
    }
    layout->addLayout(common);

    // The text fields share one container, as do the line fields below, so that loadObject can
    // show or hide a whole group at once.
    m_textBox = new QWidget(page);
    auto *text = new QFormLayout(m_textBox);
    text->setContentsMargins(0, 0, 0, 0);
    m_content = new QPlainTextEdit(m_textBox);
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->setFixedHeight(70);
    text->addRow(QStringLiteral("内容："), m_content);
    m_family = familyBox(m_textBox, "Family");
    text->addRow(QStringLiteral("字体："), m_family);
    m_size = spin(m_textBox, "FontSize", 4, 72);
    text->addRow(QStringLiteral("字号："), m_size);
    auto *styles = new QHBoxLayout;
    m_bold = check(m_textBox, QStringLiteral("粗体"), "Bold");
    m_italic = check(m_textBox, QStringLiteral("斜体"), "Italic");
    m_underline = check(m_textBox, QStringLiteral("下划线"), "Underline");
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    text->addRow(styles);
    // The index in this combo is cast straight to and from HAlign, and the next one likewise to
    // VAlign. Reordering the entries without the enumerators would change the meaning of what is
    // stored.
    m_hAlign = combo(m_textBox, "HAlign", {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    m_vAlign = combo(m_textBox, "VAlign", {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    auto *align = new QHBoxLayout;
    align->addWidget(m_hAlign);
    align->addWidget(m_vAlign);
    text->addRow(QStringLiteral("对齐："), align);
    // These entries follow the order of ValueFormat::Kind, since the index is cast to it and back.
    m_formatKind = combo(m_textBox, "FormatKind",
                         {QStringLiteral("无"), QStringLiteral("数值"), QStringLiteral("日期"), QStringLiteral("自定义")});
    m_formatPattern = lineEdit(m_textBox, "FormatPattern");
    m_formatPattern->setPlaceholderText(QStringLiteral("#,##0.00 / yyyy-MM-dd"));
    text->addRow(QStringLiteral("格式："), m_formatKind);
    text->addRow(QStringLiteral("格式串："), m_formatPattern);
    m_hideZero = check(m_textBox, QStringLiteral("零值不显示"), "HideZero");
    text->addRow(m_hideZero);
    auto *borders = new QHBoxLayout;
    const QString sides[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    const char *sideNames[] = {"BorderLeft", "BorderTop", "BorderRight", "BorderBottom"};
    // The sides run left, top, right, bottom, which is also the order in which loadObject reads
    // them and applyObject fills Borders.
    for (int i = 0; i < 4; ++i) {
        m_borders[i] = check(m_textBox, sides[i], sideNames[i]);
        borders->addWidget(m_borders[i]);
    }
    text->addRow(QStringLiteral("边框："), borders);
    m_borderWidth = spin(m_textBox, "BorderWidth", 0.05, 5, 0.05);
    text->addRow(QStringLiteral("边框线宽："), m_borderWidth);
    m_wrap = check(m_textBox, QStringLiteral("自动换行"), "Wrap");
    m_shrink = check(m_textBox, QStringLiteral("缩小字体以适应"), "Shrink");
    text->addRow(m_wrap);
    text->addRow(m_shrink);
    layout->addWidget(m_textBox);

    m_lineBox = new QWidget(page);
    auto *line = new QFormLayout(m_lineBox);
    line->setContentsMargins(0, 0, 0, 0);
    m_lineWidth = spin(m_lineBox, "LineWidth", 0.05, 5, 0.05);
    line->addRow(QStringLiteral("线宽："), m_lineWidth);
    m_dashed = check(m_lineBox, QStringLiteral("虚线"), "Dashed");
    line->addRow(m_dashed);
    layout->addWidget(m_lineBox);

    m_image = new QPushButton(QStringLiteral("载入图片..."), page);
    m_image->setObjectName(QStringLiteral("LoadImage"));
    layout->addWidget(m_image);
    layout->addStretch();

    connect(m_name, &QLineEdit::editingFinished, this, &DesignerProperties::applyObject);
    for (QDoubleSpinBox *box : {m_geometry[0], m_geometry[1], m_geometry[2], m_geometry[3], m_size, m_borderWidth,
                                m_lineWidth})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignerProperties::applyObject);
    // The content is applied at every change rather than at the end of editing, which also lets
    // insertIntoContent reach the template without storing anything itself.
    connect(m_content, &QPlainTextEdit::textChanged, this, &DesignerProperties::applyObject);
    connect(m_family, &QComboBox::currentTextChanged, this, &DesignerProperties::applyObject);
    connect(m_formatPattern, &QLineEdit::editingFinished, this, &DesignerProperties::applyObject);
    for (QComboBox *box : {m_hAlign, m_vAlign, m_formatKind})
        connect(box, &QComboBox::activated, this, &DesignerProperties::applyObject);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_hideZero, m_borders[0], m_borders[1], m_borders[2],
                           m_borders[3], m_wrap, m_shrink, m_dashed})
        connect(box, &QCheckBox::toggled, this, &DesignerProperties::applyObject);
    connect(m_image, &QPushButton::clicked, this, &DesignerProperties::chooseImage);
    return page;
}

// The template is kept by pointer and not owned, so it must stay alive until another target is
// set. With a null template the apply methods do nothing, and the page last shown stays as it was.
void DesignerProperties::setTarget(Template *definition, DesignerSelection selection)
{
    m_template = definition;
    m_selection = selection;
    load();
}

// Returns null when there is no template, when the selection is the whole report (band -1), or
// when the index is past the last band.
Band *DesignerProperties::band()
{
    if (!m_template || m_selection.band < 0 || m_selection.band >= int(m_template->bands.size()))
        return nullptr;
    return &m_template->bands[m_selection.band];
}

// Goes through band first, so a bad band index also gives null here. An object index of -1 means
// the band itself is selected and gives null too.
ReportObject *DesignerProperties::object()
{
    Band *b = band();
    if (!b || m_selection.object < 0 || m_selection.object >= int(b->objects.size()))
        return nullptr;
    return &b->objects[m_selection.object];
}

void DesignerProperties::load()
{
    // Filling a widget fires its change signal, and the apply methods read all the widgets of
    // their target. Without the flag, setting the height of a newly selected band would write the
    // previous band's data source, still in its field, into the new one.
    m_loading = true;
    // The tests go from the narrowest target to the widest, because a selected object also has a
    // valid band. An object index that no longer exists falls back to its band, and a missing band
    // falls back to the report.
    if (ReportObject *o = object()) {
        loadObject(*o);
        m_pages->setCurrentIndex(2);
    } else if (Band *b = band()) {
        loadBand(*b);
        m_pages->setCurrentIndex(1);
    } else if (m_template) {
        loadReport();
        m_pages->setCurrentIndex(0);
    }
    m_loading = false;
}

void DesignerProperties::loadReport()
{
    const PageSetup &page = m_template->page;
    m_title->setText(m_template->title);
    // Starts at the custom entry, so a paper name that isn't in the list, "Custom" included, is
    // shown as custom. The next applyReport then stores "Custom" in its place.
    int paper = int(std::size(Papers));
    for (int i = 0; i < int(std::size(Papers)); ++i) {
        if (page.paper == QLatin1String(Papers[i]))
            paper = i;
    }
    m_paper->setCurrentIndex(paper);
    // The size comes from the template and not from the paper name, so a stored size is shown even
    // where it differs from the standard one.
    m_paperWidth->setValue(page.width);
    m_paperHeight->setValue(page.height);
    m_orientation->setCurrentIndex(page.orientation == Orientation::Portrait ? 0 : 1);
    m_margins[0]->setValue(page.marginLeft);
    m_margins[1]->setValue(page.marginTop);
    m_margins[2]->setValue(page.marginRight);
    m_margins[3]->setValue(page.marginBottom);
    m_defaultFamily->setCurrentText(m_template->defaultFont.family);
    m_defaultSize->setValue(m_template->defaultFont.size);
}

// Fills all the fields but enables only those the band's kind uses. The conditions match those in
// applyBand, so a field that can be edited is also one that gets stored; change them together.
void DesignerProperties::loadBand(const Band &band)
{
    m_bandKind->setText(bandCaption(band));
    m_bandHeight->setValue(band.height);
    const bool data = isDataBand(band.kind);
    const bool group = band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter;
    m_source->setEnabled(data);
    m_source->setText(band.dataSource);
    m_links->setEnabled(band.kind == BandKind::DetailData);
    m_links->setText(linksText(band));
    m_group->setEnabled(group);
    m_group->setText(band.group);
    m_groupKey->setEnabled(band.kind == BandKind::GroupHeader);
    m_groupKey->setText(band.groupKey);
    m_newPage->setEnabled(band.kind == BandKind::GroupHeader);
    m_newPage->setChecked(band.newPage);
    m_repeat->setEnabled(band.kind == BandKind::GroupHeader);
    m_repeat->setChecked(band.repeatOnNewPage);
    m_firstPage->setEnabled(band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter);
    m_firstPage->setChecked(band.onFirstPage);
}

// Sets the hidden groups too, so nothing from the previously selected object remains in them.
// Hiding doesn't affect what is stored, as applyObject decides that by kind.
void DesignerProperties::loadObject(const ReportObject &object)
{
    const bool line = object.kind == ObjectKind::Line;
    const QString captions[] = {line ? QStringLiteral("X1：") : QStringLiteral("X："),
                                line ? QStringLiteral("Y1：") : QStringLiteral("Y："),
                                line ? QStringLiteral("X2：") : QStringLiteral("宽："),
                                line ? QStringLiteral("Y2：") : QStringLiteral("高：")};
    // A line is shown by its end points and any other kind by its size. A rectangle at 10, 5 with
    // width 30 and height 8 shows 10, 5, 30, 8, while a line with the same rectangle shows 10, 5,
    // 40, 13.
    const double values[] = {object.rect.left(), object.rect.top(), line ? object.rect.right() : object.rect.width(),
                             line ? object.rect.bottom() : object.rect.height()};
    for (int i = 0; i < 4; ++i) {
        m_geometryLabels[i]->setText(captions[i]);
        m_geometry[i]->setValue(values[i]);
    }
    m_name->setText(object.name);
    m_textBox->setVisible(object.kind == ObjectKind::Text);
    m_lineBox->setVisible(line || object.kind == ObjectKind::Frame);
    m_image->setVisible(object.kind == ObjectKind::Image);
    // setPlainText puts the cursor back at the start and clears the undo history. Skipping it for
    // equal text keeps both when the page is reloaded while the user is typing.
    if (m_content->toPlainText() != object.content)
        m_content->setPlainText(object.content);
    m_family->setCurrentText(object.font.family);
    m_size->setValue(object.font.size);
    m_bold->setChecked(object.font.bold);
    m_italic->setChecked(object.font.italic);
    m_underline->setChecked(object.font.underline);
    m_hAlign->setCurrentIndex(int(object.hAlign));
    m_vAlign->setCurrentIndex(int(object.vAlign));
    m_formatKind->setCurrentIndex(int(object.format.kind));
    m_formatPattern->setText(object.format.pattern);
    m_hideZero->setChecked(object.format.hideZero);
    const bool sides[] = {object.borders.left, object.borders.top, object.borders.right, object.borders.bottom};
    for (int i = 0; i < 4; ++i)
        m_borders[i]->setChecked(sides[i]);
    m_borderWidth->setValue(object.borders.width);
    m_wrap->setChecked(object.wordWrap);
    m_shrink->setChecked(object.shrinkToFit);
    m_lineWidth->setValue(object.lineWidth);
    m_dashed->setChecked(object.dashed);
}

void DesignerProperties::applyReport()
{
    if (m_loading || !m_template)
        return;
    PageSetup &page = m_template->page;
    m_template->title = m_title->text();
    const int paper = m_paper->currentIndex();
    page.paper = paper < int(std::size(Papers)) ? QLatin1String(Papers[paper]) : QStringLiteral("Custom");
    page.width = m_paperWidth->value();
    page.height = m_paperHeight->value();
    page.orientation = m_orientation->currentIndex() == 0 ? Orientation::Portrait : Orientation::Landscape;
    page.marginLeft = m_margins[0]->value();
    page.marginTop = m_margins[1]->value();
    page.marginRight = m_margins[2]->value();
    page.marginBottom = m_margins[3]->value();
    // Texts that used the old default font keep following it.
    const FontSpec old = m_template->defaultFont;
    // The old font has to be copied before this line, or the loop would compare with the new one.
    // If the default goes from size 10 to 12, a text equal to the old default goes to 12 and one
    // at 14 stays. A text set by hand to the very same font follows as well, since equality is the
    // only test.
    m_template->defaultFont.family = m_defaultFamily->currentText();
    m_template->defaultFont.size = m_defaultSize->value();
    for (Band &band : m_template->bands) {
        for (ReportObject &object : band.objects) {
            if (object.kind == ObjectKind::Text && object.font == old)
                object.font = m_template->defaultFont;
        }
    }
    emit changed(true);
}

void DesignerProperties::applyBand()
{
    Band *b = band();
    if (m_loading || !b)
        return;
    b->height = m_bandHeight->value();
    // From here on, fields are stored only for the kinds that use them; what the template holds
    // for the others is left untouched.
    if (isDataBand(b->kind))
        b->dataSource = m_source->text().trimmed();
    if (b->kind == BandKind::DetailData) {
        // The list is rebuilt from the text, in its order. A part counts only with exactly one
        // equals sign and something on both sides: "a=b, c, d=, e=f=g" leaves just the link from a
        // to b.
        b->links.clear();
        for (const QString &pair : m_links->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList sides = pair.split(QLatin1Char('='));
            if (sides.size() == 2 && !sides[0].trimmed().isEmpty() && !sides[1].trimmed().isEmpty())
                b->links.emplace_back(sides[0].trimmed(), sides[1].trimmed());
        }
    }
    if (b->kind == BandKind::GroupHeader || b->kind == BandKind::GroupFooter)
        b->group = m_group->text().trimmed();
    if (b->kind == BandKind::GroupHeader) {
        b->groupKey = m_groupKey->text().trimmed();
        b->newPage = m_newPage->isChecked();
        b->repeatOnNewPage = m_repeat->isChecked();
    }
    if (b->kind == BandKind::PageHeader || b->kind == BandKind::PageFooter)
        b->onFirstPage = m_firstPage->isChecked();
    emit changed(true);
}

void DesignerProperties::applyObject()
{
    ReportObject *o = object();
    if (m_loading || !o)
        return;
    const QString name = m_name->text().trimmed();
    // Names are kept unique and not empty. Finding the object itself means its name is unchanged
    // and is accepted; an empty name, or one held by another object, is refused and the field
    // returns to the old name. The check runs on every edit of the page, not only on a change of
    // name.
    const ReportObject *sameName = m_template->findObject(name);
    if (!name.isEmpty() && (!sameName || sameName == o))
        o->name = name;
    else
        m_name->setText(o->name);
    if (o->kind == ObjectKind::Line)
        o->rect = QRectF(QPointF(m_geometry[0]->value(), m_geometry[1]->value()),
                         QPointF(m_geometry[2]->value(), m_geometry[3]->value()));
    else
        o->rect = QRectF(m_geometry[0]->value(), m_geometry[1]->value(), std::max(0.0, m_geometry[2]->value()),
                         std::max(0.0, m_geometry[3]->value()));
    if (o->kind == ObjectKind::Text) {
        o->content = m_content->toPlainText();
        o->font.family = m_family->currentText();
        o->font.size = m_size->value();
        o->font.bold = m_bold->isChecked();
        o->font.italic = m_italic->isChecked();
        o->font.underline = m_underline->isChecked();
        o->hAlign = HAlign(m_hAlign->currentIndex());
        o->vAlign = VAlign(m_vAlign->currentIndex());
        o->format.kind = ValueFormat::Kind(m_formatKind->currentIndex());
        // With no format chosen an empty pattern is stored, so the pattern field's text doesn't
        // outlast the next load.
        o->format.pattern = o->format.kind == ValueFormat::Kind::None ? QString() : m_formatPattern->text();
        o->format.hideZero = m_hideZero->isChecked();
        o->borders = Borders{m_borders[0]->isChecked(), m_borders[1]->isChecked(), m_borders[2]->isChecked(),
                             m_borders[3]->isChecked(), m_borderWidth->value()};
        o->wordWrap = m_wrap->isChecked();
        o->shrinkToFit = m_shrink->isChecked();
    } else if (o->kind != ObjectKind::Image) {
        o->lineWidth = m_lineWidth->value();
        o->dashed = m_dashed->isChecked();
    }
    emit changed(true);
}

// Leaves the object untouched if the dialog is cancelled or the file can't be read; only the
// second case shows a message.
void DesignerProperties::chooseImage()
{
    ReportObject *o = object();
    if (!o || o->kind != ObjectKind::Image)
        return;
    const QString path = askOpenFileName(this, QStringLiteral("载入图片"), QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        tell(this, QStringLiteral("载入图片"), QStringLiteral("无法读取图片：%1").arg(path));
        return;
    }
    // Whatever format the file had, the picture is encoded again as PNG and held in the template,
    // which therefore doesn't depend on the file afterwards. The buffer writes straight into the
    // array.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    o->imageData = png;
    emit changed(true);
}

// Returns false, changing nothing, unless a text object is selected. The insertion replaces any
// selected text in the field and fires textChanged, so applyObject stores the content and emits
// changed before this returns.
bool DesignerProperties::insertIntoContent(const QString &text)
{
    ReportObject *o = object();
    if (!o || o->kind != ObjectKind::Text)
        return false;
    m_content->insertPlainText(text);
    return true;
}

// Keeps the target and only reads its values again. It emits no changed signal, so it can be
// called in answer to one without starting a loop.
void DesignerProperties::reload()
{
    load();
}

} // namespace platform::report
