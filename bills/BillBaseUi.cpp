/*
 * Builds the widgets of a bill window and lays them out; no signal is connected and no data is
 * loaded here. buildUi drives the work: it stacks head, line grid and footer in a stretching
 * column, puts the button strip to its right and then makes the lookup dialogs. The small helpers
 * at the top give each widget its object name and common look. The results land in the form's
 * members, and Qt parentage owns the widgets, so the members are plain pointers that stay valid
 * only after buildUi has run.
 */
#include "bills/UntBillBase.h"

#include "bills/CodeNamePair.h"
#include "core/GridEditing.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names are read as Latin-1 and must stay ASCII, while text arrives as a ready QString and may
// hold Chinese.
QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The caption panels over the date and the number.
QLabel *captionPanel(QWidget *parent, const char *name, const QString &text)
{
    auto *panel = new QLabel(text, parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // A label normally lets its parent show through; this makes it paint its own background so
    // that it looks like a raised panel.
    panel->setAutoFillBackground(true);
    panel->setMinimumWidth(64);
    return panel;
}

// A maxLength of 0 leaves Qt's own default limit in place. The limit counts characters, not GBK
// bytes, so a Chinese character counts as one here.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        line->setMaxLength(maxLength);
    return line;
}

QToolButton *lookupButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("…"));
    // Clicking the button leaves the keyboard focus in the edit the user was in, and Tab skips the
    // button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

TKvPanel *button(QWidget *parent, const char *name, const QString &text)
{
    auto *panel = new TKvPanel(text, parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setMinimumSize(96, 30);
    return panel;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    return frame;
}

} // namespace

// Meant to run once per window: a second run would make every widget again and try to install a
// second layout on the form. The order of the calls is the order on screen, since the head and
// footer builders append themselves to the column they are given.
void TFrmBillBase::buildUi()
{
    // Replaces the whole flag set, so the window gets a title bar, system menu and close button
    // but asks for no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1100, 620);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // Only the column stretches; the strip added later has a fixed width, so extra window width
    // goes to the head, grid and footer.
    outer->addLayout(column, 1);
    buildHead(column);

    const LineGridWidgets first = newLineGrid(
        QStringLiteral("DBGrid1"), QStringLiteral("PopupMenu1"), QStringLiteral("F41"), QStringLiteral("F31"));
    DBGrid1 = first.view;
    PopupMenu1 = first.menu;
    F41 = first.append;
    F31 = first.remove;
    // The stretch of 1 gives the grid the spare height; the other rows of the column keep their
    // own.
    column->addWidget(DBGrid1, 1);
    column->addWidget(NewGridKeysLine(this));
    // The entry holds the same pointers as the members above, so the first grid can be reached by
    // name or through m_grids. Nothing is copied or owned twice.
    m_grids.push_back({ DBGrid1, PopupMenu1, F41, F31 });

    buildFooter(column);
    // Sets Panel4, so it has to come before the next line puts that panel into the layout.
    buildButtons();
    outer->addWidget(Panel4);
    buildLookups();
}

// Makes a grid with its popup menu and two actions, all owned by the form. The view comes back
// without a model and outside any layout; the caller has to place it and keep the pointers.
TFrmBillBase::LineGridWidgets TFrmBillBase::newLineGrid(
    const QString &viewName, const QString &menuName, const QString &appendName, const QString &removeName)
{
    auto *view = new QTableView(this);
    view->setObjectName(viewName);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing, the edit key or a click on the already selected cell opens the editor. Double click
    // is left out on purpose of the trigger set: in an ellipsis column it opens the picker or
    // calculator instead.
    view->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // With this policy the view only emits customContextMenuRequested on a right click; the menu
    // made below does not open by itself.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setFixedWidth(14);
    auto *menu = new QMenu(this);
    menu->setObjectName(menuName);
    // The key in brackets is plain text. No shortcut is set on the action, so the label alone does
    // not make F4 work; the same holds for F3 below.
    QAction *append = menu->addAction(QStringLiteral("新增(F4)"));
    append->setObjectName(appendName);
    QAction *remove = menu->addAction(QStringLiteral("删除(F3)"));
    remove->setObjectName(removeName);
    return { view, menu, append, remove };
}

// Fills an eight-column grid: caption, edit and button in columns 0 to 2 and again in 3 to 5, then
// caption and edit in 6 and 7. Row 0 holds the title and rows 1 to 4 the entries. Widgets are made
// roughly in reading order because Qt tabs through them in the order of creation unless told
// otherwise, so moving a creation line can change the tab order.
void TFrmBillBase::buildHead(QVBoxLayout *column)
{
    Panel1 = panel(this, "Panel1");
    column->addWidget(Panel1);
    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Spare width goes to the three edit columns in the ratio 3:3:2; captions and buttons keep
    // their natural width.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 3);
    grid->setColumnStretch(7, 2);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont = Label1->font();
    // The title is sized relative to the inherited font: a 9 point font gives an 18 point title.
    // The font is changed in a copy and set back, because font() hands out a read-only reference.
    titleFont.setPointSize(titleFont.pointSize() + 9);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    Label1->setFont(titleFont);
    grid->addWidget(Label1, 0, 0, 1, 6);

    // The two panels share one holder with no margins or spacing, so they touch each other and
    // take a single place in the grid, over columns 6 and 7.
    auto *sourceKind = new QWidget(Panel1);
    auto *sourceKindRow = new QHBoxLayout(sourceKind);
    sourceKindRow->setContentsMargins(0, 0, 0, 0);
    sourceKindRow->setSpacing(0);
    PnlSource = captionPanel(sourceKind, "PnlSource", QStringLiteral("来源单据"));
    PnlSType = captionPanel(sourceKind, "PnlSType", QStringLiteral("订货单"));
    // Overrides the raised look from captionPanel, so the kind reads as a value beside its
    // caption.
    PnlSType->setFrameShadow(QFrame::Sunken);
    sourceKindRow->addWidget(PnlSource);
    sourceKindRow->addWidget(PnlSType);
    grid->addWidget(sourceKind, 0, 6, 1, 2, Qt::AlignRight | Qt::AlignVCenter);

    Label2 = caption(Panel1, "Label2", QStringLiteral("销货单位："));
    // A pair supplies the code and name boxes as one cell plus a separate button, which is why it
    // takes two grid columns below.
    UnitPair = new TCodeNamePair(Panel1, QStringLiteral("Unit"), QStringLiteral("SpeedButton1"));
    LblSNo = caption(Panel1, "LblSNo", QStringLiteral("订货单号："));
    Edit_SourceNo = edit(Panel1, "Edit_SourceNo", 10);
    SpeedButton2 = lookupButton(Panel1, "SpeedButton2");
    Panel5 = captionPanel(Panel1, "Panel5", QStringLiteral("日  期"));
    Edit_Date = edit(Panel1, "Edit_Date", 10);
    Edit_Date->setReadOnly(true);
    // Read-only alone would still leave the edit's own copy menu on a right click; this policy
    // passes the click on to the parent. The list number below is set up the same way.
    Edit_Date->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(UnitPair->cell(), 1, 1);
    grid->addWidget(UnitPair->button(), 1, 2);
    grid->addWidget(LblSNo, 1, 3);
    grid->addWidget(Edit_SourceNo, 1, 4);
    grid->addWidget(SpeedButton2, 1, 5);
    grid->addWidget(Panel5, 1, 6);
    grid->addWidget(Edit_Date, 1, 7);

    Label3 = caption(Panel1, "Label3", QStringLiteral("部    门："));
    DeptPair = new TCodeNamePair(Panel1, QStringLiteral("Dept"), QStringLiteral("SpeedButton3"));
    Label4 = caption(Panel1, "Label4", QStringLiteral("业 务 员："));
    ClerkPair = new TCodeNamePair(Panel1, QStringLiteral("Clerk"), QStringLiteral("SpeedButton4"));
    Panel6 = captionPanel(Panel1, "Panel6", QStringLiteral("单  号"));
    Edit_ListNo = edit(Panel1, "Edit_ListNo");
    Edit_ListNo->setReadOnly(true);
    Edit_ListNo->setContextMenuPolicy(Qt::NoContextMenu);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(DeptPair->cell(), 2, 1);
    grid->addWidget(DeptPair->button(), 2, 2);
    grid->addWidget(Label4, 2, 3);
    grid->addWidget(ClerkPair->cell(), 2, 4);
    grid->addWidget(ClerkPair->button(), 2, 5);
    grid->addWidget(Panel6, 2, 6);
    grid->addWidget(Edit_ListNo, 2, 7);

    Label14 = caption(Panel1, "Label14", QStringLiteral("收货仓库："));
    StoragePair = new TCodeNamePair(Panel1, QStringLiteral("Storage"), QStringLiteral("SpeedButton7"));
    Label5 = caption(Panel1, "Label5", QStringLiteral("币    种："));
    MoneyTypePair = new TCodeNamePair(Panel1, QStringLiteral("MoneyType"), QStringLiteral("SpeedButton5"));
    Label7 = caption(Panel1, "Label7", QStringLiteral("汇  率："));
    Edit_Rate = edit(Panel1, "Edit_Rate", 20);
    grid->addWidget(Label14, 3, 0);
    grid->addWidget(StoragePair->cell(), 3, 1);
    grid->addWidget(StoragePair->button(), 3, 2);
    grid->addWidget(Label5, 3, 3);
    grid->addWidget(MoneyTypePair->cell(), 3, 4);
    grid->addWidget(MoneyTypePair->button(), 3, 5);
    grid->addWidget(Label7, 3, 6);
    grid->addWidget(Edit_Rate, 3, 7);

    Label6 = caption(Panel1, "Label6", QStringLiteral("摘    要："));
    Edit_Docket = edit(Panel1, "Edit_Docket", 60);
    SpeedButton6 = lookupButton(Panel1, "SpeedButton6");
    Label8 = caption(Panel1, "Label8", QStringLiteral("备    注："));
    Edit_AddSay = edit(Panel1, "Edit_AddSay", 100);
    grid->addWidget(Label6, 4, 0);
    grid->addWidget(Edit_Docket, 4, 1);
    grid->addWidget(SpeedButton6, 4, 2);
    grid->addWidget(Label8, 4, 3);
    // Spans columns 4 to 7, as this row has no third caption and edit.
    grid->addWidget(Edit_AddSay, 4, 4, 1, 4);

    // These members are second names for widgets that belong to the pairs, so a change through
    // either shows in both. They can be set only after all five head pairs exist.
    Edit_Unit = UnitPair->code();
    Edit_UnitName = UnitPair->name();
    SpeedButton1 = UnitPair->button();
    Edit_Dept = DeptPair->code();
    Edit_DeptName = DeptPair->name();
    SpeedButton3 = DeptPair->button();
    Edit_Clerk = ClerkPair->code();
    Edit_ClerkName = ClerkPair->name();
    SpeedButton4 = ClerkPair->button();
    Edit_MoneyType = MoneyTypePair->code();
    Edit_MoneyTypeName = MoneyTypePair->name();
    SpeedButton5 = MoneyTypePair->button();
    Edit_Storage = StoragePair->code();
    Edit_StorageName = StoragePair->name();
    SpeedButton7 = StoragePair->button();
}

// Adds two panels below the grid: one with the totals and payment entries, one with the two
// signature boxes. The amounts are right-aligned, and the two totals are read-only while the
// payment and the fee can be typed.
void TFrmBillBase::buildFooter(QVBoxLayout *column)
{
    Panel16 = panel(this, "Panel16");
    column->addWidget(Panel16);
    auto *row = new QHBoxLayout(Panel16);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    Edit_SumNum = edit(Panel16, "Edit_SumNum");
    Edit_SumNum->setReadOnly(true);
    Edit_SumNum->setAlignment(Qt::AlignRight);
    Edit_SumMoney = edit(Panel16, "Edit_SumMoney");
    Edit_SumMoney->setReadOnly(true);
    Edit_SumMoney->setAlignment(Qt::AlignRight);
    Label15 = caption(Panel16, "Label15", QStringLiteral("付款帐户："));
    InoutPair = new TCodeNamePair(Panel16, QStringLiteral("Inout"), QStringLiteral("SpeedButton8"));
    Edit_InoutCode = InoutPair->code();
    // Gives the code box the same object name as its member. The pairs in the head are not renamed
    // this way, so a search by object name depends on this line.
    Edit_InoutCode->setObjectName(QStringLiteral("Edit_InoutCode"));
    Edit_InoutName = InoutPair->name();
    SpeedButton8 = InoutPair->button();
    Label16 = caption(Panel16, "Label16", QStringLiteral("付款金额："));
    Edit_MoneySum = edit(Panel16, "Edit_MoneySum", 20);
    Edit_MoneySum->setAlignment(Qt::AlignRight);
    Label17 = caption(Panel16, "Label17", QStringLiteral("手续费："));
    Edit_Poundage = edit(Panel16, "Edit_Poundage", 20);
    Edit_Poundage->setAlignment(Qt::AlignRight);
    Label9 = caption(Panel16, "Label9", QStringLiteral("数量合计："));
    row->addWidget(Label9);
    row->addWidget(Edit_SumNum, 1);
    // No member keeps this caption, so later code can reach it only through its object name; the
    // same goes for Label18 and Label19 below.
    row->addWidget(caption(Panel16, "Label10", QStringLiteral("金额合计：")));
    row->addWidget(Edit_SumMoney, 1);
    row->addWidget(Label15);
    // The pair's cell and the four plain edits each have stretch 1 and share the spare width
    // evenly.
    row->addWidget(InoutPair->cell(), 1);
    row->addWidget(SpeedButton8);
    row->addWidget(Label16);
    row->addWidget(Edit_MoneySum, 1);
    row->addWidget(Label17);
    row->addWidget(Edit_Poundage, 1);

    Panel15 = panel(this, "Panel15");
    column->addWidget(Panel15);
    auto *listerRow = new QHBoxLayout(Panel15);
    listerRow->setContentsMargins(8, 2, 8, 2);
    Edit_Lister = edit(Panel15, "Edit_Lister");
    Edit_Lister->setReadOnly(true);
    Edit_Lister->setMaximumWidth(140);
    Edit_Checker = edit(Panel15, "Edit_Checker");
    Edit_Checker->setReadOnly(true);
    Edit_Checker->setMaximumWidth(140);
    auto *checkerCaption = caption(Panel15, "Label19", QStringLiteral("审 核 人："));
    listerRow->addWidget(caption(Panel15, "Label18", QStringLiteral("制 单 人：")));
    listerRow->addWidget(Edit_Lister);
    listerRow->addWidget(checkerCaption);
    listerRow->addWidget(Edit_Checker);
    listerRow->addStretch(1);
    // An explicit hide survives the showing of the window: caption and box stay invisible until
    // each is shown again, and both have to be shown together.
    checkerCaption->hide();
    Edit_Checker->hide();
}

// Makes the strip with its buttons but does not place it; buildUi does that afterwards.
void TFrmBillBase::buildButtons()
{
    Panel4 = panel(this, "Panel4");
    // The width less the two side margins of 10 leaves 98, just enough for the 96 minimum width
    // from button() and a thin frame. A wider button needs a wider strip.
    Panel4->setFixedWidth(118);
    auto *stack = new QVBoxLayout(Panel4);
    stack->setContentsMargins(10, 12, 10, 12);
    stack->setSpacing(8);
    Panel7 = button(Panel4, "Panel7", QStringLiteral("<<上 页(&-)"));
    Panel10 = button(Panel4, "Panel10", QStringLiteral(">>下 页(&+)"));
    Panel8 = button(Panel4, "Panel8", QStringLiteral("新 增(&A)"));
    Pane80 = button(Panel4, "Pane80", QStringLiteral("保 存(&S)"));
    Panel9 = button(Panel4, "Panel9", QStringLiteral("退 出(&Q)"));
    Panel13 = button(Panel4, "Panel13", QStringLiteral("打印预览(&P)"));
    Panel12 = button(Panel4, "Panel12", QStringLiteral("帮助(&H)"));
    CheckBox_Sign = new QCheckBox(QStringLiteral("草  稿"), Panel4);
    CheckBox_Sign->setObjectName(QStringLiteral("CheckBox_Sign"));
    stack->addWidget(Panel7);
    stack->addWidget(Panel10);
    stack->addSpacing(14);
    stack->addWidget(Panel8);
    stack->addWidget(Pane80);
    stack->addWidget(Panel9);
    stack->addSpacing(14);
    stack->addWidget(Panel13);
    stack->addWidget(Panel12);
    // Takes up the free height and so keeps the draft box at the bottom of the strip.
    stack->addStretch(1);
    stack->addWidget(CheckBox_Sign, 0, Qt::AlignHCenter);
}

// Makes a lookup for a code table, owned by the form. Field names are ASCII and read as Latin-1;
// captions may be Chinese and must be UTF-8. fields and captions are comma lists that match by
// position, so they need the same number of entries.
TKvLookUp *TFrmBillBase::NewLookup(const char *name, const char *caption, const char *assign, const char *fields,
    const char *captions, const char *formName)
{
    auto *lookup = new TKvLookUp(this);
    lookup->setObjectName(QString::fromLatin1(name));
    lookup->Caption = QString::fromUtf8(caption);
    lookup->AssignField = QString::fromLatin1(assign);
    lookup->FieldNames = QString::fromLatin1(fields);
    lookup->FieldCaptions = QString::fromUtf8(captions);
    // By default the search covers exactly the listed fields, and the assigned field also serves
    // as key. Callers that need something else overwrite these after the call, as buildLookups
    // does for the briefs and the wares.
    lookup->SearchFieldNames = lookup->FieldNames;
    lookup->SearchFieldCaptions = lookup->FieldCaptions;
    lookup->FormName = QString::fromLatin1(formName);
    lookup->KeyFieldName = lookup->AssignField;
    lookup->ExistWhere = true;
    lookup->BtnAll = QStringLiteral("查找全部");
    lookup->BtnOften = QStringLiteral("查找常用");
    lookup->BtnGood = QStringLiteral("条件查询");
    lookup->BtnAdd = QStringLiteral("新增");
    lookup->BtnEdit = QStringLiteral("修改");
    lookup->BtnConfirm = QStringLiteral("确定");
    lookup->BtnExit = QStringLiteral("退出");
    return lookup;
}

// Makes a lookup that picks a source bill by its number. captions must hold three entries with the
// number first, to match the fixed field list. Unlike NewLookup it sets no form name, key field or
// add and edit captions, so those keep the defaults of TKvLookUp.
TKvLookUp *TFrmBillBase::NewSourceLookup(const char *name, const char *caption, const char *captions)
{
    auto *lookup = new TKvLookUp(this);
    lookup->setObjectName(QString::fromLatin1(name));
    lookup->Caption = QString::fromUtf8(caption);
    lookup->AssignField = QStringLiteral("ListNo");
    lookup->FieldNames = QStringLiteral("ListNo,Unit,Clerk");
    lookup->FieldCaptions = QString::fromUtf8(captions);
    // One type per field in FieldNames order: the number is numeric, the two names are text.
    lookup->FieldTypes = QStringLiteral("ftNumber,ftChar,ftChar");
    // The names are searched; the number is listed in its own order.
    lookup->SearchFieldNames = QStringLiteral("Unit,Clerk");
    // Drops the first caption so that the rest line up with Unit and Clerk: from \"A,B,C\" it
    // keeps \"B,C\".
    lookup->SearchFieldCaptions = lookup->FieldCaptions.section(QLatin1Char(','), 1);
    lookup->ExistWhere = true;
    lookup->BtnAll = QStringLiteral("查找全部");
    lookup->BtnOften = QStringLiteral("查找常用");
    lookup->BtnGood = QStringLiteral("条件查询");
    lookup->BtnConfirm = QStringLiteral("确定");
    lookup->BtnExit = QStringLiteral("退出");
    return lookup;
}

// Each call names the field that is handed back, then the listed fields and their captions in the
// same order. Settings that differ from the NewLookup defaults follow directly after the call they
// belong to.
void TFrmBillBase::buildLookups()
{
    const auto make
        = [this](const char *name, const char *caption, const char *assign, const char *fields, const char *captions,
              const char *formName) { return NewLookup(name, caption, assign, fields, captions, formName); };
    KvLookUp1 = make("KvLookUp1", "部门编码表", "DeptCode", "DeptCode,DeptName", "部门编码,部门名称", "Dept");
    KvLookUp2 = make("KvLookUp2", "单位编码表", "CorpCode", "CorpCode,CorpName", "单位编码,单位名称", "Corp");
    KvLookUp2->FlagFieldName = QStringLiteral("DetailFlag");
    KvLookUp3 = make("KvLookUp3", "汇率编码表", "MoneyCode", "MoneyCode,MoneyName", "币种编码,币种名称", "Money");
    KvLookUp4 = make(
        "KvLookUp4", "人员编码表", "PersonnelCode", "PersonnelCode,PersonnelName", "人员编码,人员名称", "Personnel");
    KvLookUp5 = make("KvLookUp5", "摘要编码表", "BriefContent", "BriefCode,BriefContent", "摘要编码,摘要内容", "Brief");
    // This lookup hands back the text of the brief, not its code, so the key copied from the
    // assigned field would be BriefContent; the rows are keyed by the code instead.
    KvLookUp5->KeyFieldName = QStringLiteral("BriefCode");
    KvLookUp6 = make("KvLookUp6", "货品编码表", "WareCode", "WareCode,WareName,Unit,Numb,BuyPrice,Standard,Type,Home",
        "货品编码,货品名称,货品单位,数量,单价,规格,剂型,产地", "Ware");
    KvLookUp6->FlagFieldName = QStringLiteral("DetailFlag");
    // Adds the spelling code to the search although it is not a listed column. Names and captions
    // are replaced together, since the two lists must keep matching by position.
    KvLookUp6->SearchFieldNames = QStringLiteral("WareCode,WareName,ToSpell");
    KvLookUp6->SearchFieldCaptions = QStringLiteral("货品编码,货品名称,拼音码");
    KvLookUp7 = make(
        "KvLookUp7", "仓库编码表", "StoreRoomCode", "StoreRoomCode,StoreRoomName", "仓库编码,仓库名称", "StoreRoom");
    KvLookUp7->FlagFieldName = QStringLiteral("DetailFlag");
    KvLookUp12
        = make("KvLookUp12", "支付方式编码表", "InOutCode", "InOutCode,InOutName", "帐户编码,帐户名称", "InOutMode");
}
