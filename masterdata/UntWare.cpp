/*
 * Browses one coded master file, such as wares or subjects, as a category tree beside a grid, and
 * runs the commands on both. FormKind picks the file in the constructor; captions, SQL, dataset
 * and code levels follow from it. Selecting a tree node runs TreeViewChange, which calls
 * reloadList to reopen the dataset and refresh the status line. Commands change the database and
 * then return by the same route. The record dialogs exchange their mode and key with this window
 * through the globals EditMode and EditKeyValue.
 */
#include "masterdata/UntWare.h"

#include "masterdata/CategoryCommands.h"
#include "masterdata/FormParts.h"
#include "masterdata/MasterLists.h"
#include "masterdata/RecordDialogs.h"
#include "masterdata/UntWareKind.h"
#include "masterdata/WarePicturePane.h"
#include "core/UntGlobal.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/LoginState.h"
#include "core/AccountSettings.h"
#include "core/OperationLog.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "platform/dataset/DataSetModel.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

TFrmWare *FrmWare = nullptr;

namespace {

// Both are indexes into ColorPalette, used by reloadList to colour the stop button.
constexpr int TextColor = 31;
constexpr int DisabledTextColor = 32;

// The query belongs to DM, so the window opens and closes it but does not delete it. Ware leaves
// the switch and shares the final return with any unexpected value.
platform::DataSet &listDataSetOf(CodedFile file)
{
    switch (file) {
    case CodedFile::StoreRoom:
        return DM->QryStoreRoom;
    case CodedFile::Corp:
        return DM->QryCorp;
    case CodedFile::Subject:
        return DM->QrySubject;
    case CodedFile::Ware:
        break;
    }
    return DM->QryWare;
}

QString recordButtonCaption(CodedFile file)
{
    switch (file) {
    case CodedFile::StoreRoom:
        return QStringLiteral("仓库(&R)");
    case CodedFile::Corp:
        return QStringLiteral("单位(&C)");
    case CodedFile::Subject:
        return QStringLiteral("科目(&U)");
    case CodedFile::Ware:
        break;
    }
    return QStringLiteral("货品(&W)");
}

// Draws a red disc with a white bar on a transparent ground, so the row colour shows around it. A
// QPixmap needs a running application, so the mark is made in the constructor and not as a static
// object.
QPixmap makeStopMark()
{
    QPixmap mark(14, 14);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 20, 20));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 12, 12);
    painter.setBrush(Qt::white);
    painter.drawRect(3, 6, 8, 2);
    return mark;
}

// The list shows coded columns as their texts and leaves the stop column to
// the painter.
class MasterListModel : public platform::DataSetModel
{
public:
    using DataSetModel::DataSetModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return DataSetModel::data(index, role);
        const platform::Field *field = fieldAt(index.column());
        if (!field)
            return {};
        // Blanks the text for display alone. The raw flag stays readable through EditRole, which
        // StopMarkDelegate uses.
        if (field->name().compare(QLatin1String("StopFlag"), Qt::CaseInsensitive) == 0)
            return QString();
        // Looks the raw value up as a code. If the lookup gives back the same text, the column is
        // not coded or has no text for that value, and the base model's own display form is used.
        const QString value = DataSetModel::data(index, Qt::EditRole).toString();
        const QString text = CodedDisplayText(field->name(), value);
        return text == value ? DataSetModel::data(index, role) : QVariant(text);
    }
};

// Paints the ordinary cell first and then lays the stop mark over it when the row's StopFlag is 1.
class StopMarkDelegate : public TZebraDelegate
{
public:
    StopMarkDelegate(const QPixmap &mark, QObject *parent)
        : TZebraDelegate(parent)
        , m_mark(mark)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TZebraDelegate::paint(painter, option, index);
        // The cast holds as long as the grid shows a DataSetModel directly; a proxy model put in
        // between would break it.
        const auto *model = static_cast<const platform::DataSetModel *>(index.model());
        const platform::Field *field = model->fieldAt(index.column());
        if (!field || field->name().compare(QLatin1String("StopFlag"), Qt::CaseInsensitive) != 0)
            return;
        if (model->data(index, Qt::EditRole).toInt() == 1)
            painter->drawPixmap(option.rect.left() + 4, option.rect.top(), m_mark);
    }

private:
    QPixmap m_mark;
};

// Runs a handler for a double click anywhere in a viewport, including the empty area, where a view
// has no valid index to report. DBGridDblClick needs that to offer a new record in an empty list.
// The viewport is the parent, so it deletes the watcher.
class DoubleClickWatcher : public QObject
{
public:
    DoubleClickWatcher(QWidget *viewport, std::function<void()> handler)
        : QObject(viewport)
        , m_handler(std::move(handler))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler();
            // Returning true stops the event here, so the view does not handle the double click as
            // well.
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

// Splits at the first colon, so a name may contain colons itself: "01:A:B" gives "01" and "A:B".
// Without a colon the whole text is the code and the name is empty.
QPair<QString, QString> splitNodeText(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, {}};
    return {text.left(colon), text.mid(colon + 1)};
}

} // namespace

TFrmWare::TFrmWare(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWare"));
    m_info = codedFileByFormKind(FormKind);
    // An unknown FormKind falls back to the ware file, so m_info is set from here on.
    if (!m_info)
        m_info = &codedFileInfo(CodedFile::Ware);
    m_stopMark = makeStopMark();
    MasterBrowserOpen = 1;
    // This and m_list must be set before buildUi, which decides on the picture pane and wraps the
    // dataset in the grid's model.
    m_withPictures = m_info->file == CodedFile::Ware && SysOption[13];
    m_list = &listDataSetOf(m_info->file);
    LogContent = QStringLiteral("<初始化>") + m_info->caption;
    m_logId = BeginOperationLog();
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });

    // The levels shape the tree and the sort clause goes into the list's SQL, so both are read
    // before the first node is selected.
    m_levels = CodeLevels::read(DM->accountSet(), m_info->file);
    m_sort = QStringLiteral(" ORDER BY ") + m_info->codeColumn;
    BuildCategoryTree();
    TreeView->setCurrentItem(TreeView->topLevelItem(0));
    TreeViewChange();
    StatusRight->setText(QStringLiteral("操作员： ") + CurrentUserName);
    LabCaption->setText(windowTitle());
    applyViewerRights();
}

// Runs the closing work if the window is destroyed without having been closed. The global pointer
// is cleared only if it still points to this window, so that a newer one is not lost.
TFrmWare::~TFrmWare()
{
    if (!m_closed)
        done(QDialog::Rejected);
    if (FrmWare == this)
        FrmWare = nullptr;
}

void TFrmWare::buildUi()
{
    setWindowTitle(m_info->caption);
    setWindowFlag(Qt::FramelessWindowHint);
    resize(650, 418);
    move(130, 100);
    auto *layout = new QVBoxLayout(this);
    LabCaption = new QLabel(this);
    LabCaption->setObjectName(QStringLiteral("LabCaption"));
    layout->addWidget(LabCaption);

    auto *buttons = new QHBoxLayout;
    PanKind = AddButton(this, buttons, QStringLiteral("分类(&K)"), QStringLiteral("PanKind"));
    PanRecord = AddButton(this, buttons, recordButtonCaption(m_info->file), QStringLiteral("PanRecord"));
    PanStop = AddButton(this, buttons, QStringLiteral("停用(&I)"), QStringLiteral("PanStop"));
    PanPrint = AddButton(this, buttons, QStringLiteral("打印预览(&P)"), QStringLiteral("PanPrint"));
    PanExit = AddButton(this, buttons, QStringLiteral("退出(&Q)"), QStringLiteral("PanExit"));
    PanHelp = AddButton(this, buttons, QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    buttons->addStretch();
    layout->addLayout(buttons);

    PopupKind = new QMenu(this);
    MenuNewLevel = PopupKind->addAction(QStringLiteral("新建子类(&N)"));
    MenuEditLevel = PopupKind->addAction(QStringLiteral("修改类名(&E)"));
    MenuDelLevel = PopupKind->addAction(QStringLiteral("删除子类(&D)"));
    PopupRecord = new QMenu(this);
    const QString word = m_info->kindWord;
    MenuNew = PopupRecord->addAction(QStringLiteral("新增") + word + QStringLiteral("(&N)"));
    MenuEdit = PopupRecord->addAction(QStringLiteral("修改") + word + QStringLiteral("(&E)"));
    MenuDel = PopupRecord->addAction(QStringLiteral("删除") + word + QStringLiteral("(&D)"));

    auto *splitter = new QSplitter(this);
    auto *treeBox = new QGroupBox(word + QStringLiteral("分类(&J)"), splitter);
    auto *treeLayout = new QVBoxLayout(treeBox);
    TreeView = new QTreeWidget(treeBox);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setRootIsDecorated(false);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLayout->addWidget(TreeView);
    if (m_withPictures) {
        PicturePane = new WarePicturePane(treeBox);
        PicturePane->setMinimumHeight(120);
        treeLayout->addWidget(PicturePane);
    }
    auto *gridBox = new QWidget(splitter);
    auto *gridLayout = new QVBoxLayout(gridBox);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    PanelTitle = new QLabel(gridBox);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(PanelTitle);
    DBGrid = new QTableView(gridBox);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid->verticalHeader()->hide();
    gridLayout->addWidget(DBGrid);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    auto *status = new QHBoxLayout;
    StatusLeft = new QLabel(this);
    StatusMiddle = new QLabel(this);
    StatusRight = new QLabel(this);
    StatusLeft->setObjectName(QStringLiteral("StatusLeft"));
    StatusMiddle->setObjectName(QStringLiteral("StatusMiddle"));
    StatusRight->setObjectName(QStringLiteral("StatusRight"));
    status->addWidget(StatusLeft, 1);
    status->addWidget(StatusMiddle, 1);
    status->addWidget(StatusRight);
    layout->addLayout(status);

    m_model = new MasterListModel(m_list, this);
    m_model->bindView(DBGrid);
    DBGrid->setItemDelegate(new StopMarkDelegate(m_stopMark, DBGrid));
    DBGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // m_treeReady is false while the tree is cleared and refilled, which keeps the list from
    // reloading for passing changes of the current item.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_treeReady)
            TreeViewChange();
    });
    connect(TreeView, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupKind->popup(TreeView->viewport()->mapToGlobal(pos)); });
    // Brings the status line and the stop button up to date with the current row before the menu
    // opens.
    connect(DBGrid, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        DBGridCellClick();
        PopupRecord->popup(DBGrid->viewport()->mapToGlobal(pos));
    });
    connect(m_model, &platform::DataSetModel::currentRowChanged, this, [this] { DBGridCellClick(); });
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmWare::DBGridTitleClick);
    // Needs no stored pointer, since the watcher belongs to the viewport.
    new DoubleClickWatcher(DBGrid->viewport(), [this] { DBGridDblClick(); });

    connect(PanKind, &TKvPanel::clicked, this, [this] { popUp(PopupKind, PanKind); });
    connect(PanRecord, &TKvPanel::clicked, this, [this] { popUp(PopupRecord, PanRecord); });
    connect(PanStop, &TKvPanel::clicked, this, [this] {
        PanStop->setFocus();
        ToggleStopFlag();
    });
    connect(PanPrint, &TKvPanel::clicked, this, &TFrmWare::PanPrintClick);
    connect(PanExit, &TKvPanel::clicked, this, [this] { done(QDialog::Accepted); });
    connect(PanHelp, &TKvPanel::clicked, this, &TFrmWare::PanHelpClick);
    connect(MenuNewLevel, &QAction::triggered, this, &TFrmWare::MenuNewLevelClick);
    connect(MenuEditLevel, &QAction::triggered, this, &TFrmWare::MenuEditLevelClick);
    connect(MenuDelLevel, &QAction::triggered, this, &TFrmWare::MenuDelLevelClick);
    connect(MenuNew, &QAction::triggered, this, &TFrmWare::MenuNewClick);
    connect(MenuEdit, &QAction::triggered, this, &TFrmWare::MenuEditClick);
    connect(MenuDel, &QAction::triggered, this, &TFrmWare::MenuDelClick);
    // Printing depends on a window opened by name, so the button is enabled only if that name is
    // registered.
    PanPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
}

void TFrmWare::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
}

// Can run more than once, for instance on closing and again from the destructor. The flag makes
// sure that the dataset is closed and the log entry ended a single time.
void TFrmWare::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        MasterBrowserOpen = 0;
        m_list->close();
        EndOperationLog(m_logId);
    }
    QDialog::done(result);
}

// Returns true for a key it has handled. The modifiers must match exactly, so Ctrl+Alt+H is not
// taken for Alt+H.
bool TFrmWare::FormKeyDown(QKeyEvent *event)
{
    const bool alt = event->modifiers() == Qt::AltModifier;
    if ((alt && event->key() == Qt::Key_H) || (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)) {
        PanHelpClick();
        return true;
    }
    if (alt && event->key() == Qt::Key_J) {
        TreeView->setFocus();
        return true;
    }
    return false;
}

void TFrmWare::popUp(QMenu *menu, TKvPanel *button)
{
    button->setFocus();
    QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    if (const QScreen *screen = button->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = menu->sizeHint();
        // Moves the menu left or up so that it fits on the screen. With a right edge of 1919 and a
        // menu 200 wide, a button at 1800 opens its menu at 1719.
        at.setX(qBound(area.left(), at.x(), area.right() - size.width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() - size.height()));
    }
    menu->popup(at);
}

// Returns the part of the node text before the colon. The root's text starts with AllCategory, so
// it gives the same answer as having no selection.
QString TFrmWare::selectedCategory() const
{
    const QTreeWidgetItem *item = TreeView->currentItem();
    return item ? splitNodeText(item->text(0)).first : CodeLevels::AllCategory;
}

// An empty result means that there is no current row; the commands on records test for that before
// they act.
QString TFrmWare::currentCode() const
{
    if (!m_list->isActive() || m_list->isEmpty())
        return {};
    return m_list->fieldByName(m_info->codeColumn).asString().trimmed();
}

// An empty code and AllCategory both stand for the root. Otherwise the search runs over the whole
// tree below it and returns null if no node has the code.
QTreeWidgetItem *TFrmWare::nodeOf(const QString &code) const
{
    QTreeWidgetItem *root = TreeView->topLevelItem(0);
    if (!root)
        return nullptr;
    if (code.isEmpty() || code == CodeLevels::AllCategory)
        return root;
    // The iterator below starts from the first child, so there has to be one.
    if (root->childCount() == 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(root->child(0)); *it; ++it) {
        if (splitNodeText((*it)->text(0)).first == code)
            return *it;
    }
    return nullptr;
}

// Selects the node and reloads the list. Returns false, with tree and list unchanged, if the code
// has no node.
bool TFrmWare::SelectCategoryNode(const QString &code)
{
    QTreeWidgetItem *node = nodeOf(code);
    if (!node)
        return false;
    // Setting the item that is already current emits no signal, so the reload is started by hand
    // in that case.
    if (TreeView->currentItem() == node)
        TreeViewChange();
    else
        TreeView->setCurrentItem(node);
    return true;
}

// Leaves the tree without a selected node, so callers select one afterwards, which also loads the
// list.
void TFrmWare::BuildCategoryTree()
{
    m_treeReady = false;
    TreeView->clear();
    auto *root = new QTreeWidgetItem(TreeView, {CodeLevels::AllCategory + QStringLiteral(":所有") + m_info->kindWord});
    QList<QTreeWidgetItem *> items;
    // node.parent is an index into this same sequence, or negative for a child of the root.
    // Parents must therefore come before their children: a node with parent 0 hangs under the
    // first item added.
    for (const CategoryNode &node : CategoryTree(DM->accountSet(), m_info->file, m_levels))
        items << new QTreeWidgetItem(node.parent < 0 ? root : items[node.parent],
                                     {node.code + QLatin1Char(':') + node.name});
    TreeView->expandAll();
    m_treeReady = true;
}

// Reopens the list for the selected category and the current sort. A non-empty keepCode puts the
// cursor back on that record; an empty one leaves it where open has put it.
void TFrmWare::reloadList(const QString &keepCode)
{
    const QString category = selectedCategory();
    QVariantList params;
    const QString sql = ListSql(m_info->file, CurrentUnitSign, category, m_sort, params);
    m_list->setSql(sql, params);
    m_list->open();
    // Not every file has price columns, so the fields are looked up by name and missing ones are
    // skipped.
    for (const char *money : {"BuyPrice", "TradePrice", "RetailPrice"}) {
        if (platform::Field *field = m_list->findField(QLatin1String(money)))
            field->displayFormat = MoneyFormat;
    }
    // The columns are set up once and then kept, so the sort arrow that DBGridTitleClick puts in a
    // title survives a reload.
    if (m_model->columns().isEmpty())
        BuildGridColumns();
    if (!keepCode.isEmpty())
        m_list->locate(m_info->codeColumn, keepCode, true);

    const bool empty = m_list->isEmpty();
    MenuEdit->setEnabled(!empty);
    MenuDel->setEnabled(!empty);
    PanStop->setEnabled(!empty);
    PanStop->setStyleSheet(QStringLiteral("color: %1").arg(ColorPalette[empty ? DisabledTextColor : TextColor].name()));
    // Brings the status line, stop button and picture in step with the row that is current now.
    DBGridCellClick();
}

// Starts again from the plain titles, which also removes an old sort arrow. The code column's
// width comes from the code levels instead of the column table.
void TFrmWare::BuildGridColumns()
{
    QList<platform::DataSetModel::Column> columns;
    for (const ListColumn &column : ListColumns(m_info->file)) {
        const int width = column.field == m_info->codeColumn ? CodeColumnWidth(m_levels) : column.width;
        columns.append({column.field, column.title, width, true});
    }
    m_model->setColumns(columns);
}

void TFrmWare::TreeViewChange()
{
    const QTreeWidgetItem *item = TreeView->currentItem();
    if (!item)
        return;
    const auto [code, name] = splitNodeText(item->text(0));
    const bool root = code == CodeLevels::AllCategory && !item->parent();
    // The root stands for an empty parent code, so this asks whether a first-level category may be
    // created.
    MenuNewLevel->setEnabled(m_levels.allowsSubCategory(root ? QString() : code));
    MenuEditLevel->setEnabled(!root);
    MenuDelLevel->setEnabled(!root);
    PanelTitle->setText(root ? QStringLiteral("所有") + m_info->kindWord : code + QStringLiteral("类  ") + name);
    StatusLeft->setText(QStringLiteral("当前类别： ") + code + QStringLiteral("  ") + name);
    reloadList();
    // Has to follow reloadList, which enables MenuDel whenever the list has rows.
    applyViewerRights();
}

// With a CurrentUnitSign other than 0, creating and deleting are switched off and the edit entry
// is worded as viewing. The entry itself stays enabled so that records can still be opened.
void TFrmWare::applyViewerRights()
{
    if (CurrentUnitSign == 0)
        return;
    for (QAction *action : {MenuNewLevel, MenuEditLevel, MenuDelLevel, MenuNew, MenuDel})
        action->setEnabled(false);
    // mid(2) drops the two characters for "edit" and puts those for "view" in their place. The
    // text is built afresh, so repeated calls do not change it further.
    MenuEdit->setText(QStringLiteral("查看") + (QStringLiteral("修改") + m_info->kindWord + QStringLiteral("(&E)")).mid(2));
}

void TFrmWare::DBGridCellClick()
{
    if (!m_list->isActive() || m_list->isEmpty()) {
        StatusMiddle->setText(QStringLiteral("当前") + m_info->kindWord + QStringLiteral("： 无"));
        PanStop->setText(QStringLiteral("停用(&I)"));
        showPicture({});
        return;
    }
    StatusMiddle->setText(QStringLiteral("当前") + m_info->kindWord + QStringLiteral("： ") + currentCode()
                          + QLatin1Char(' ') + m_list->fieldByName(m_info->nameColumn).asString().trimmed());
    const bool stopped = m_list->fieldByName(QStringLiteral("StopFlag")).asInteger() == 1;
    // The caption names what a click would do, not the present state: a stopped record offers to
    // be enabled.
    PanStop->setText(stopped ? QStringLiteral("启用(&I)") : QStringLiteral("停用(&I)"));
    if (m_withPictures)
        showPicture(m_list->fieldByName(QStringLiteral("ImagePath")).asString().trimmed());
}

void TFrmWare::showPicture(const QString &path)
{
    if (m_withPictures)
        PicturePane->showPicture(path);
}

// Sorts by the clicked column, and turns the order round if that column is already sorted upwards.
// The index is used for both ListColumns and the grid, so the two must keep the same order.
void TFrmWare::DBGridTitleClick(int column)
{
    const auto columns = ListColumns(m_info->file);
    if (column < 0 || column >= columns.size() || columns[column].field == QLatin1String("StopFlag"))
        return;
    const QString field = columns[column].field;
    const QString ascending = QStringLiteral(" ORDER BY ") + field;
    // A first click on a field gives " ORDER BY X", a second adds " DESC", and a third no longer
    // matches the ascending text and so returns to it. The list opens sorted by code, so the first
    // click on the code column already sorts downwards.
    const bool descending = m_sort == ascending;
    m_sort = descending ? ascending + QStringLiteral(" DESC") : ascending;
    // Read before the reload moves the cursor, so the same record stays current in the new order.
    const QString keep = currentCode();
    BuildGridColumns();
    auto shown = m_model->columns();
    shown[column].title += descending ? QStringLiteral("▼") : QStringLiteral("▲");
    m_model->setColumns(shown);
    reloadList(keep);
}

// In a filled list the stop column toggles the flag and other columns open the record. In an empty
// list it starts a new record, but only where CurrentUnitSign is 0.
void TFrmWare::DBGridDblClick()
{
    if (m_list->isActive() && !m_list->isEmpty()) {
        const QModelIndex index = DBGrid->currentIndex();
        const platform::Field *field = index.isValid() ? m_model->fieldAt(index.column()) : nullptr;
        if (field && field->name().compare(QLatin1String("StopFlag"), Qt::CaseInsensitive) == 0) {
            PlayActionSound(2);
            ToggleStopFlag();
        } else {
            MenuEditClick();
        }
        return;
    }
    if (CurrentUnitSign == 0)
        MenuNewClick();
}

void TFrmWare::MenuNewLevelClick()
{
    // A direct call does not pass through the menu, so the entry's state is checked here too.
    if (!MenuNewLevel->isEnabled())
        return;
    PlayActionSound(3);
    const QTreeWidgetItem *item = TreeView->currentItem();
    const auto [code, name] = splitNodeText(item ? item->text(0) : QString());
    const bool root = !item || !item->parent();
    // Under the root the parent code is empty, not AllCategory, so the new segment becomes the
    // whole code.
    const QString parent = root ? QString() : code;
    TFrmWareKind dialog(this);
    dialog.setWindowTitle(QStringLiteral("新建") + m_info->kindWord + QStringLiteral("分类"));
    dialog.GroupBox1->setTitle(QStringLiteral(" 父类：") + code + QStringLiteral("  ") + name + QLatin1Char(' '));
    dialog.SetLimits(m_levels.childSegmentLength(parent), m_info->categoryNameLimit);
    dialog.SetStoreRoomCodes(m_info->file == CodedFile::StoreRoom);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString segment = dialog.EdtCode->text().trimmed();
    const QString newName = dialog.EdtName->text().trimmed();
    if (createCategory(DM->accountSet(), *m_info, parent, segment, newName) == CategoryResult::Done) {
        BuildCategoryTree();
        // The tree has been rebuilt, so the new node is found by its full code; selecting it
        // reloads the list.
        SelectCategoryNode(CodeLevels::fullCode(parent, segment));
        return;
    }
    Refuse(QStringLiteral("W"), QStringLiteral("已存在相同编码或相同名字的") + m_info->kindWord + QStringLiteral("类别或")
                                     + m_info->kindWord + QStringLiteral("，不能重复创建！"));
    reloadList();
}

void TFrmWare::MenuEditLevelClick()
{
    const QTreeWidgetItem *item = TreeView->currentItem();
    if (!MenuEditLevel->isEnabled() || !item || !item->parent())
        return;
    PlayActionSound(3);
    const auto [code, name] = splitNodeText(item->text(0));
    const int level = m_levels.levelOf(code);
    // Leaves out the part that comes from the parents. If the first level takes 2 characters,
    // "0103" on level 2 gives "03", the part the user may edit.
    const QString ownSegment = code.mid(m_levels.cumulative(level - 1));
    const bool used = categoryHasUsedRows(DM->accountSet(), *m_info, code);
    TFrmWareKind dialog(this);
    dialog.setWindowTitle(QStringLiteral("修改类名"));
    dialog.GroupBox1->setTitle(QStringLiteral(" 原类别信息：") + code + QStringLiteral("  ") + name + QLatin1Char(' '));
    dialog.SetLimits(m_levels.levelLength(level), m_info->categoryNameLimit);
    dialog.SetStoreRoomCodes(m_info->file == CodedFile::StoreRoom);
    dialog.EdtCode->setText(ownSegment);
    dialog.EdtName->setText(name);
    const QString usedText = QStringLiteral("当前分类下已经有") + m_info->kindWord
                             + QStringLiteral("被单据引用，不能再修改类别编码！");
    // A category with used records keeps its code, but the dialog still opens so that the name can
    // be changed.
    if (used) {
        Refuse(QStringLiteral("I"), usedText);
        dialog.EdtCode->setEnabled(false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString newCode;
    const CategoryResult result = renameCategory(DM->accountSet(), *m_info, code, dialog.EdtCode->text().trimmed(),
                                                 dialog.EdtName->text().trimmed(), &newCode);
    if (result == CategoryResult::Done) {
        BuildCategoryTree();
        SelectCategoryNode(newCode);
        return;
    }
    // renameCategory can refuse because of use on its own account, apart from the check made
    // before the dialog; the same text serves both.
    if (result == CategoryResult::CodeInUse)
        Refuse(QStringLiteral("I"), usedText);
    else
        Refuse(QStringLiteral("W"), QStringLiteral("已存在相同编码或相同名字的") + m_info->kindWord
                                        + QStringLiteral("类别或") + m_info->kindWord + QStringLiteral("，无法修改！"));
    reloadList();
}

void TFrmWare::MenuDelLevelClick()
{
    QTreeWidgetItem *item = TreeView->currentItem();
    if (!MenuDelLevel->isEnabled() || !item || !item->parent())
        return;
    PlayActionSound(3);
    const QString code = splitNodeText(item->text(0)).first;
    const QString notEmpty = QStringLiteral("【") + code + QStringLiteral("】分类下尚有") + m_info->kindWord
                             + QStringLiteral("或子类别，不能删除！");
    // Tells the user that the category is not empty before asking for confirmation. deleteCategory
    // reports its own result, and the default case below shows this message again.
    if (categoryHasRowsBelow(DM->accountSet(), *m_info, code)) {
        Refuse(QStringLiteral("W"), notEmpty);
        reloadList();
        return;
    }
    if (!ConfirmAction(QStringLiteral("W"), QStringLiteral("真的要删除【") + code + QStringLiteral("】？")))
        return;
    switch (deleteCategory(DM->accountSet(), *m_info, code)) {
    case CategoryResult::Done:
        delete item; // the tree moves to another node, which reloads the list
        break;
    case CategoryResult::Used:
        Refuse(QStringLiteral("W"), QStringLiteral("该") + m_info->kindWord + QStringLiteral("类别已经被单据引用，\r不允许删除！"));
        break;
    default:
        Refuse(QStringLiteral("W"), notEmpty);
        reloadList();
        break;
    }
}

void TFrmWare::openRecordDialog()
{
    OpenRecordDialog(m_info->file, this);
}

void TFrmWare::MenuNewClick()
{
    if (!MenuNew->isEnabled())
        return;
    PlayActionSound(3);
    const QTreeWidgetItem *item = TreeView->currentItem();
    const bool root = !item || !item->parent();
    const QString key = m_levels.newRecordKey(root ? QString() : selectedCategory());
    const QString remembered = currentCode();
    // Both globals must be set before the dialog opens, as they tell it what to show.
    EditKeyValue = key;
    EditMode = QStringLiteral("New");
    openRecordDialog();
    // A changed key is taken as the code of a saved record, and the list goes there. An unchanged
    // one means that nothing was saved, so the earlier record becomes current again.
    GoToRecord(EditKeyValue != key ? EditKeyValue : remembered);
}

void TFrmWare::MenuEditClick()
{
    if (!MenuEdit->isEnabled() || currentCode().isEmpty())
        return;
    PlayActionSound(3);
    EditMode = QStringLiteral("Edit");
    EditKeyValue = currentCode();
    openRecordDialog();
    // Uses the global and not the code read before, because the dialog may have changed the
    // record's code.
    GoToRecord(EditKeyValue);
}

// Selects the category that holds a record and puts the cursor on the record itself.
void TFrmWare::GoToRecord(const QString &code)
{
    // With fewer than two levels there are no categories to choose from, so the root's list is
    // used.
    if (m_levels.count() < 2) {
        SelectCategoryNode(CodeLevels::AllCategory);
        reloadList(code);
        return;
    }
    if (!code.isEmpty() && code.length() != m_levels.cumulative(1)) {
        const int k = m_levels.levelOf(code);
        if (k >= 1) {
            // The category is the code without its last level. With levels of 2, 2 and 3
            // characters, "0102003" is on level 3 and belongs to "0102".
            SelectCategoryNode(code.left(m_levels.cumulative(k - 1)));
            // Selecting the node has loaded the list without a record to find, so it is loaded
            // again with the code.
            reloadList(code);
            return;
        }
    }
    reloadList(code);
}

void TFrmWare::MenuDelClick()
{
    const QString code = currentCode();
    if (!MenuDel->isEnabled() || code.isEmpty())
        return;
    QString above;
    // The row above is read before the deletion so that the cursor can go there afterwards. prior
    // and next move the list's own cursor, which is why the code to delete was read first.
    if (m_list->recNo() > 0) {
        m_list->prior();
        above = currentCode();
        m_list->next();
    }
    const QString usedText = QStringLiteral("该") + m_info->kindWord + QStringLiteral("已经被单据引用，\r不允许删除！");
    if (isCodeUsed(DM->accountSet(), *m_info, code)) {
        Refuse(QStringLiteral("W"), usedText);
        return;
    }
    if (!ConfirmAction(QStringLiteral("I"), QStringLiteral("真的要删除【") + code + QStringLiteral("】？")))
        return;
    // The deletion can still be refused after the check above and the confirmation; any result
    // other than Done is reported as use by documents.
    if (deleteRecord(DM->accountSet(), *m_info, code) != CategoryResult::Done) {
        Refuse(QStringLiteral("W"), usedText);
        return;
    }
    reloadList(above);
}

void TFrmWare::ToggleStopFlag()
{
    const QString code = currentCode();
    if (code.isEmpty() || !PanStop->isEnabled())
        return;
    const int flag = toggleStopFlag(DM->accountSet(), *m_info, code);
    // The query runs again to show the new flag, and locate then returns to the record by its
    // code.
    m_list->requery();
    m_list->locate(m_info->codeColumn, code, true);
    DBGridCellClick();
    // Takes the caption from the flag that toggleStopFlag returned, by the same rule as in
    // DBGridCellClick.
    PanStop->setText(flag == 1 ? QStringLiteral("启用(&I)") : QStringLiteral("停用(&I)"));
}

void TFrmWare::PanPrintClick()
{
    // The list print dialog prints this grid's rows as filtered and sorted.
    FormKind = m_info->formKind;
    // Hands the grid to the print window through a global, which is cleared when openWindow
    // returns so that it does not outlive this browser's grid.
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmWare::PanHelpClick()
{
    PlayActionSound(2);
    HelpContext(m_info->helpContext);
}
