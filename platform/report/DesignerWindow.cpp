/*
 * Runs a modal editor for one report template, kept in m_template and shown as a structure tree, a
 * canvas and a property panel. The views share m_selection, a pair of band and object indices, and
 * the canvas and the panel are given the template by address. Adding or removing something changes
 * the template, sets m_modified, rebuilds the canvas and then calls select, which checks the
 * indices and refreshes the views. m_syncing keeps signals raised by that work from passing for
 * the user's choices. save checks the template before writing, and closing asks first when there
 * are unsaved changes.
 */
#include "platform/report/DesignerWindow.h"

#include "platform/report/DesignerProperties.h"
#include "platform/report/DialogBar.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportPrompts.h"
#include "platform/report/TemplateFile.h"
#include "platform/prompt/PromptSeam.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// Under this role a tree item carries its place as a QPoint: x is the band index, y the object
// index, and -1 means none.
constexpr int SelectionRole = Qt::UserRole;

// Gives the order of the toolbar's band list and the rank by which addBand places a new band.
const BandKind BandOrder[] = {BandKind::Title,       BandKind::PageHeader, BandKind::GroupHeader,
                              BandKind::MasterData,  BandKind::DetailData, BandKind::GroupFooter,
                              BandKind::PageFooter,  BandKind::Summary};

// The rank is the position in BandOrder, so Title gives 0 and Summary 7. A kind missing from the
// list would rank as 0.
int orderOf(BandKind kind)
{
    for (int i = 0; i < int(std::size(BandOrder)); ++i) {
        if (BandOrder[i] == kind)
            return i;
    }
    return 0;
}

// These are the kinds of which the engine's Compiler refuses a second band. Group bands may repeat
// under other group names, and detail bands may repeat freely.
bool onlyOnce(BandKind kind)
{
    return kind == BandKind::Title || kind == BandKind::PageHeader || kind == BandKind::PageFooter
        || kind == BandKind::Summary || kind == BandKind::MasterData;
}

QString objectCaption(const ReportObject &object)
{
    switch (object.kind) {
    case ObjectKind::Text:
        return QStringLiteral("%1  %2").arg(object.name, object.content.left(20));
    case ObjectKind::Line:
        return QStringLiteral("%1  (线条)").arg(object.name);
    case ObjectKind::Frame:
        return QStringLiteral("%1  (方框)").arg(object.name);
    case ObjectKind::Image:
        return QStringLiteral("%1  (图片)").arg(object.name);
    }
    return object.name;
}

// A fault the engine would refuse, found before the file is written.
QString templateFault(const Template &t)
{
    // Stops at the first fault. Unknown sources and fields are not looked for, as that needs the
    // bound data, which the Compiler has and the designer does not.
    for (const Band &band : t.bands) {
        try {
            if (band.kind == BandKind::GroupHeader)
                Expression::parse(band.groupKey);
        } catch (const TemplateError &error) {
            return QStringLiteral("%1：%2").arg(bandCaption(band), error.message());
        }
        for (const ReportObject &object : band.objects) {
            if (object.kind != ObjectKind::Text)
                continue;
            try {
                TextTemplate::parse(object.content);
            } catch (const TemplateError &error) {
                return QStringLiteral("%1：%2").arg(object.name, error.message());
            }
        }
    }
    return {};
}

} // namespace

// The template is loaded before any widget is made, so an unreadable file raises with nothing
// built. buildUi comes next because the later steps use the widgets it creates.
DesignerWindow::DesignerWindow(const QString &path, QWidget *parent)
    : QDialog(parent), m_path(path), m_template(loadTemplate(path))
{
    buildUi();
    m_canvas->setTemplate(&m_template);
    rebuildTree();
    select({});
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::buildUi()
{
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(QFileInfo(m_path).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 800);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Each call appends to the bar, so the order of the calls is the order on screen.
    auto button = [&](const QString &caption, const char *name) { return addBarButton(this, bar, caption, name); };
    m_save = button(QStringLiteral("保存(&S)"), "Save");
    m_bandKind = new QComboBox(this);
    m_bandKind->setObjectName(QStringLiteral("BandKind"));
    for (BandKind kind : BandOrder) {
        // A throwaway band is made because bandCaption takes a band, not a kind. The kind is
        // stored as item data, which the AddBand handler casts back.
        Band band;
        band.kind = kind;
        m_bandKind->addItem(bandCaption(band), int(kind));
    }
    bar->addWidget(m_bandKind);
    QPushButton *addBandButton = button(QStringLiteral("添加区(&B)"), "AddBand");
    QPushButton *addText = button(QStringLiteral("文本(&T)"), "AddText");
    QPushButton *addLine = button(QStringLiteral("线条(&L)"), "AddLine");
    QPushButton *addFrame = button(QStringLiteral("方框(&F)"), "AddFrame");
    QPushButton *addImage = button(QStringLiteral("图片(&I)"), "AddImage");
    QPushButton *remove = button(QStringLiteral("删除(&D)"), "Remove");
    bar->addStretch();
    QPushButton *closeButton = button(QStringLiteral("关闭(&Q)"), "Close");
    layout->addLayout(bar);

    auto *splitter = new QSplitter(this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("Structure"));
    m_tree->setHeaderLabel(QStringLiteral("结构"));
    m_canvas = new DesignerCanvas(splitter);
    m_canvas->setObjectName(QStringLiteral("Canvas"));
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_properties = new DesignerProperties(side);
    sideLayout->addWidget(m_properties, 3);
    sideLayout->addWidget(new QLabel(QStringLiteral("字段和变量（双击插入）："), side));
    m_picks = new QListWidget(side);
    m_picks->setObjectName(QStringLiteral("Picks"));
    sideLayout->addWidget(m_picks, 2);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 660, 320});
    layout->addWidget(splitter, 1);
    setPickList({}, {});

    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(addBandButton, &QPushButton::clicked, this,
            [this] { addBand(BandKind(m_bandKind->currentData().toInt())); });
    connect(addText, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Text); });
    connect(addLine, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Line); });
    connect(addFrame, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Frame); });
    connect(addImage, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Image); });
    connect(remove, &QPushButton::clicked, this, &DesignerWindow::removeSelected);
    // Goes through reject, so this button also asks about unsaved changes.
    connect(closeButton, &QPushButton::clicked, this, &DesignerWindow::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { treeItemChosen(item); });
    connect(m_canvas, &DesignerCanvas::selectionChanged, this, &DesignerWindow::canvasSelectionChanged);
    connect(m_canvas, &DesignerCanvas::objectChanged, this, &DesignerWindow::canvasObjectChanged);
    connect(m_properties, &DesignerProperties::changed, this, &DesignerWindow::changed);
    connect(m_picks, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertPick(item->text()); });
}

void DesignerWindow::setPickList(const QList<PickSource> &sources, const QStringList &variables)
{
    // Clearing first lets a later call replace the list. A source Orders with a field Number is
    // offered as [Orders.Number].
    m_picks->clear();
    for (const char *builtin : {"Page", "TotalPages", "Date", "Time", "Title", "Line"})
        m_picks->addItem(QStringLiteral("[%1]").arg(QLatin1String(builtin)));
    for (const PickSource &source : sources) {
        for (const QString &field : source.fields)
            m_picks->addItem(QStringLiteral("[%1.%2]").arg(source.name, field));
    }
    for (const QString &variable : variables)
        m_picks->addItem(QStringLiteral("[%1]").arg(variable));
}

void DesignerWindow::rebuildTree()
{
    // Clearing the tree and setting its current item can raise currentItemChanged. Without the
    // flag treeItemChosen would take that for a click and overwrite m_selection.
    m_syncing = true;
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("报表")});
    root->setData(0, SelectionRole, QPoint(-1, -1));
    QTreeWidgetItem *current = root;
    for (int b = 0; b < int(m_template.bands.size()); ++b) {
        const Band &band = m_template.bands[b];
        auto *bandItem = new QTreeWidgetItem(root, {bandCaption(band)});
        bandItem->setData(0, SelectionRole, QPoint(b, -1));
        if (m_selection == DesignerSelection{b, -1})
            current = bandItem;
        for (int o = 0; o < int(band.objects.size()); ++o) {
            auto *objectItem = new QTreeWidgetItem(bandItem, {objectCaption(band.objects[o])});
            objectItem->setData(0, SelectionRole, QPoint(b, o));
            if (m_selection == DesignerSelection{b, o})
                current = objectItem;
        }
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(current);
    m_syncing = false;
}

// Brings indices past the end back into range before the views see them. With 3 bands, band 3
// gives a default selection; an object index too high falls back to its band.
void DesignerWindow::select(DesignerSelection selection)
{
    if (selection.band >= int(m_template.bands.size()))
        selection = {};
    if (selection.band >= 0 && selection.object >= int(m_template.bands[selection.band].objects.size()))
        selection.object = -1;
    m_selection = selection;
    // Told under the flag, so a selectionChanged raised in answer does not lead back into select.
    m_syncing = true;
    m_canvas->select(selection);
    m_syncing = false;
    rebuildTree();
    m_properties->setTarget(&m_template, selection);
}

// Names are compared without regard to case and the first match wins. If nothing matches, the
// selection stays as it was.
bool DesignerWindow::selectObject(const QString &name)
{
    for (int b = 0; b < int(m_template.bands.size()); ++b) {
        const Band &band = m_template.bands[b];
        for (int o = 0; o < int(band.objects.size()); ++o) {
            if (band.objects[o].name.compare(name, Qt::CaseInsensitive) == 0) {
                select({b, o});
                return true;
            }
        }
    }
    return false;
}

// Does not rebuild the tree, since clearing it would delete the item whose change is being
// handled.
void DesignerWindow::treeItemChosen(QTreeWidgetItem *item)
{
    if (m_syncing || !item)
        return;
    const QPoint at = item->data(0, SelectionRole).toPoint();
    m_selection = {at.x(), at.y()};
    m_canvas->select(m_selection);
    m_properties->setTarget(&m_template, m_selection);
}

void DesignerWindow::canvasSelectionChanged(DesignerSelection selection)
{
    if (m_syncing)
        return;
    select(selection);
}

// The change came from the canvas, so it is not rebuilt; the panel has to read the values again.
void DesignerWindow::canvasObjectChanged(DesignerSelection selection)
{
    m_modified = true;
    m_selection = selection;
    m_properties->setTarget(&m_template, selection);
}

// A plain change needs just the modified flag. A structural one also rebuilds the canvas, which is
// then given the selection again, and the tree with its captions.
void DesignerWindow::changed(bool structural)
{
    m_modified = true;
    if (!structural)
        return;
    m_canvas->rebuild();
    m_canvas->select(m_selection);
    rebuildTree();
}

int DesignerWindow::targetBand() const
{
    return m_selection.band;
}

void DesignerWindow::addBand(BandKind kind)
{
    if (onlyOnce(kind) && m_template.band(kind)) {
        Band probe;
        probe.kind = kind;
        tell(this, windowTitle(), QStringLiteral("报表中已有%1！").arg(bandCaption(probe)));
        return;
    }
    Band band;
    band.kind = kind;
    band.height = 10;
    // A header and a footer added here share a group name and so form a pair. The key is not set
    // here, and the engine refuses a header whose key is blank.
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
        band.group = QStringLiteral("Group1");
    // The band goes behind the last one of the same or a lower rank. With Title, MasterData and
    // Summary (ranks 0, 3 and 7), a PageHeader of rank 1 lands at index 1.
    int at = 0;
    for (int b = 0; b < int(m_template.bands.size()); ++b) {
        if (orderOf(m_template.bands[b].kind) <= orderOf(kind))
            at = b + 1;
    }
    m_template.bands.insert(m_template.bands.begin() + at, band);
    m_modified = true;
    m_canvas->rebuild();
    select({at, -1});
}

void DesignerWindow::addObject(ObjectKind kind)
{
    const int b = targetBand();
    if (b < 0) {
        tell(this, windowTitle(), QStringLiteral("请先选择一个区！"));
        return;
    }
    ReportObject object;
    object.kind = kind;
    // Rectangles are relative to the band, so a new object starts in its top left corner.
    switch (kind) {
    case ObjectKind::Text:
        object.name = m_template.uniqueObjectName(QStringLiteral("Text"));
        object.rect = QRectF(0, 0, 30, 6);
        object.content = QStringLiteral("文本");
        object.font = m_template.defaultFont;
        break;
    case ObjectKind::Line:
        object.name = m_template.uniqueObjectName(QStringLiteral("Line"));
        object.rect = QRectF(QPointF(0, 0), QPointF(30, 0));
        break;
    case ObjectKind::Frame:
        object.name = m_template.uniqueObjectName(QStringLiteral("Frame"));
        object.rect = QRectF(0, 0, 30, 10);
        break;
    case ObjectKind::Image:
        object.name = m_template.uniqueObjectName(QStringLiteral("Image"));
        object.rect = QRectF(0, 0, 20, 20);
        break;
    }
    Band &band = m_template.bands[b];
    band.objects.push_back(object);
    m_modified = true;
    m_canvas->rebuild();
    select({b, int(band.objects.size()) - 1});
}

void DesignerWindow::removeSelected()
{
    // A copy is needed, because the last line still asks what was removed.
    const DesignerSelection at = m_selection;
    if (at.band < 0)
        return;
    Band &band = m_template.bands[at.band];
    if (at.object >= 0) {
        // An object goes without a question; a band asks first, as its objects go with it.
        band.objects.erase(band.objects.begin() + at.object);
    } else {
        if (!askYesNo(this, windowTitle(), QStringLiteral("删除%1及其中的所有对象吗？").arg(bandCaption(band))))
            return;
        m_template.bands.erase(m_template.bands.begin() + at.band);
    }
    m_modified = true;
    m_canvas->rebuild();
    select(at.object >= 0 ? DesignerSelection{at.band, -1} : DesignerSelection{});
}

void DesignerWindow::insertPick(const QString &text)
{
    if (!m_properties->insertIntoContent(text))
        tell(this, windowTitle(), QStringLiteral("请先选择一个文本对象！"));
}

bool DesignerWindow::save()
{
    // On a fault nothing is written, so the file on disk stays as it was.
    const QString fault = templateFault(m_template);
    if (!fault.isEmpty()) {
        tell(this, windowTitle(), QStringLiteral("报表模板有错误，未保存：\n%1").arg(fault));
        return false;
    }
    try {
        saveTemplate(m_template, m_path);
    } catch (const TemplateError &error) {
        tell(this, windowTitle(), QStringLiteral("报表模板无法保存：\n%1").arg(error.message()));
        return false;
    }
    // Cleared only after a successful write, so after a failed save confirmClose still asks.
    m_modified = false;
    return true;
}

bool DesignerWindow::confirmClose()
{
    if (!m_modified)
        return true;
    switch (askYesNoCancel(this, windowTitle(), QStringLiteral("报表模板已修改，是否保存？"))) {
    case 1:
        // If the save fails the window stays open and the edits are kept.
        return save();
    case 2:
        return true;
    default:
        return false;
    }
}

// Esc, the close button and the window's own close all come here.
void DesignerWindow::reject()
{
    if (confirmClose())
        QDialog::reject();
}

void showDesigner(const QString &path, const QList<PickSource> &sources, const QStringList &variables,
                  QWidget *parent)
{
    // When the seam answers, the file is not read and no window is made.
    if (PromptSeam::take(QStringLiteral("designer"), path))
        return;
    // The window lives on the stack while exec runs, and its constructor may raise TemplateError
    // before anything is shown.
    DesignerWindow window(path, parent);
    window.setPickList(sources, variables);
    window.exec();
}

} // namespace platform::report
