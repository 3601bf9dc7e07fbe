/*
 * Edits the opening stock of one ware, kept as parcels, for stored, borrowed or lent wares. While
 * the dialog is open the parcels live as scratch rows under this computer's name, shown in the
 * grid through the shared query DM->QryInitWareBatch. FormShow fills the scratch rows and opens
 * the query, grid edits are posted to them, and saveEntry checks them and stores them under the
 * chosen ware, store room and partner. Closing clears the scratch rows, so whatever was not saved
 * is dropped.
 */
#include "masterdata/UntInitWareInfo.h"

#include "core/UntGlobal.h"
#include "core/MiniCalc.h"
#include "masterdata/FormParts.h"
#include "core/CodeField.h"
#include "masterdata/OpeningWare.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSetModel.h"
#include "core/GridEditing.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace masterdata;

namespace {

// The wording of one category, found by its type key. The texts are plain char literals and must
// go through u8 before they reach a widget.
struct WareCategoryTexts
{
    const char *type;
    const char *wareLabel; // also the category's name
    const char *partnerLabel;
    const char *group;
    const char *numberTitle;
    const char *priceTitle;
    const char *amountTitle;
};

// The first row doubles as the fallback of textsOf, so the stored wares have to stay on top.
const WareCategoryTexts categoryTexts[] = {
    {"StorageWare", "库存货品", "", " 期初库存货品 ", "期初数量", "成本均价", "期初总价"},
    {"BorrowWare", "借入货品", "借入单位", " 期初借入货品 ", "数量", "成本单价", "总金额"},
    {"LoanWare", "借出货品", "借出单位", " 期初借出货品 ", "数量", "成本单价", "总金额"},
};

// Finds the texts by type; an unknown type gets those of StorageWare, the same category FormShow
// falls back to.
const WareCategoryTexts &textsOf(const QString &type)
{
    for (const WareCategoryTexts &texts : categoryTexts) {
        if (type == QLatin1String(texts.type))
            return texts;
    }
    return categoryTexts[0];
}

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// isAncestorOf does not count the container itself, hence the separate comparison. A null widget
// is within nothing.
bool within(const QWidget *widget, const QWidget *container)
{
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

TFrmInitWareInfo::TFrmInitWareInfo(QWidget *parent)
    : TFrmInitEntryDialog(parent)
{
    setObjectName(QStringLiteral("FrmInitWareInfo"));
    // The code fields take Enter on an empty field before the window does.
    InstallFormKeyDown(this);
    buildUi();
    FrmInitWareInfo = this;
}

// The global pointer is cleared only if it still points here; a dialog created later has put its
// own address there.
TFrmInitWareInfo::~TFrmInitWareInfo()
{
    if (FrmInitWareInfo == this)
        FrmInitWareInfo = nullptr;
}

void TFrmInitWareInfo::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    auto *grid = new QGridLayout(GroupBox1);
    // Builds one row of label, star, edit and button, and assigns the new widgets to the members
    // passed by reference. The role becomes part of the object names: "Corp" gives LabCorp,
    // MarkCorp, EdtCorp and BtnCorp. No member holds the star, so FormShow finds it by the name
    // MarkCorp.
    const auto codeRow = [&](int row, const QString &role, QLabel *&label, QLineEdit *&edit, QToolButton *&button) {
        label = new QLabel(GroupBox1);
        label->setObjectName(QStringLiteral("Lab") + role);
        auto *mark = new QLabel(QStringLiteral("*"), GroupBox1);
        mark->setObjectName(QStringLiteral("Mark") + role);
        edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QStringLiteral("Edt") + role);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        button = new QToolButton(GroupBox1);
        button->setObjectName(QStringLiteral("Btn") + role);
        button->setText(QStringLiteral("…"));
        // A click on the button must not take the focus from the code edit.
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(label, row, 0);
        grid->addWidget(mark, row, 1);
        grid->addWidget(edit, row, 2);
        grid->addWidget(button, row, 3);
    };
    codeRow(0, QStringLiteral("Ware"), LabWare, EdtWare, BtnWare);
    codeRow(1, QStringLiteral("StoreRoom"), LabStoreRoom, EdtStoreRoom, BtnStoreRoom);
    codeRow(2, QStringLiteral("Corp"), LabCorp, EdtCorp, BtnCorp);
    LabStoreRoom->setText(QStringLiteral("所在仓库"));
    layout->addWidget(GroupBox1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(NewGridKeysLine(this));
    InstallNewLineKeys(DBGrid1, [this] { MenuAddClick(); });
    // The dataset belongs to DM, not to this dialog, so it has to be closed in done and not just
    // left behind.
    m_parcels = &DM->QryInitWareBatch;
    m_model = new platform::DataSetModel(m_parcels, this);
    m_model->bindView(DBGrid1);
    DBGrid1->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    MenuAdd = PopupMenu1->addAction(QStringLiteral("新增(F4)"));
    MenuDel = PopupMenu1->addAction(QStringLiteral("删除(F3)"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanNew = new TKvPanel(QStringLiteral("新增(&N)"), this);
    PanNew->setObjectName(QStringLiteral("PanNew"));
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanExit->setObjectName(QStringLiteral("PanExit"));
    for (TKvPanel *panel : {PanNew, PanOk, PanExit}) {
        panel->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(panel);
    }
    layout->addLayout(buttons);

    m_ware = NewOpeningCodeField(EdtWare, BtnWare, OpeningCodeKind::Ware, this);
    m_storeRoom = NewOpeningCodeField(EdtStoreRoom, BtnStoreRoom, OpeningCodeKind::StoreRoom, this);
    m_corp = NewOpeningCodeField(EdtCorp, BtnCorp, OpeningCodeKind::Partner, this);
    m_calc = new TMiniCalc(this);

    // Of the three code fields only the ware has a follow-up, because the shelf life of the
    // parcels depends on it.
    connect(m_ware, &TCodeField::codeAccepted, this, &TFrmInitWareInfo::wareAccepted);
    connect(PanNew, &TKvPanel::clicked, this, &TFrmInitWareInfo::PanNewClick);
    connect(PanOk, &TKvPanel::clicked, this, &TFrmInitWareInfo::PanOkClick);
    connect(PanExit, &TKvPanel::clicked, this, &TFrmInitWareInfo::PanExitClick);
    connect(MenuAdd, &QAction::triggered, this, &TFrmInitWareInfo::MenuAddClick);
    connect(MenuDel, &QAction::triggered, this, &TFrmInitWareInfo::MenuDelClick);
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (!m_readOnly)
            DBGrid1EditButtonClick();
    });
    // The signal covers the whole application, so the test lets through just a move from the grid
    // or a widget inside it to another widget of this window. Opening the calculator or another
    // window, or switching to another program, does not post the parcel being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (within(old, DBGrid1) && !within(now, DBGrid1) && now && now->window() == this)
            DBGrid1Exit();
    });
}

void TFrmInitWareInfo::FormShow()
{
    m_category = openingCategory(FormKind);
    // An unknown FormKind, or one whose category is not about wares, is treated as stored wares,
    // so m_category is set before the rest of the dialog uses it.
    if (!m_category || !m_category->ware)
        m_category = openingCategory(QStringLiteral("StorageWare"));
    const WareCategoryTexts &texts = textsOf(m_category->type);
    m_wareLabel = u8(texts.wareLabel);
    LabWare->setText(m_wareLabel);
    LabCorp->setText(u8(texts.partnerLabel));
    // The partner row, including its star, is shown only for categories that have a partner.
    for (QWidget *part : {static_cast<QWidget *>(LabCorp), findChild<QWidget *>(QStringLiteral("MarkCorp")),
                          static_cast<QWidget *>(EdtCorp), static_cast<QWidget *>(BtnCorp)})
        part->setVisible(m_category->partner);
    GroupBox1->setTitle(u8(texts.group));
    m_model->setColumns({{QStringLiteral("BatchNumber"), QStringLiteral("批号"), 100},
                         {QStringLiteral("Valid"), QStringLiteral("生产日期"), 100},
                         {QStringLiteral("UsefulLife"), QStringLiteral("有效期"), 100},
                         {QStringLiteral("InitNumber"), u8(texts.numberTitle), 90},
                         {QStringLiteral("InitPrice"), u8(texts.priceTitle), 90},
                         {QStringLiteral("InitMoney"), u8(texts.amountTitle), 90}});

    m_readOnly = OpeningReadOnly();
    for (TCodeField *field : {m_ware, m_storeRoom, m_corp})
        field->setReadOnly(m_readOnly);
    // The grid's edit triggers are only ever taken away here, so a dialog shown read-only does not
    // become editable at a later showing.
    if (m_readOnly)
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QWidget *control : {static_cast<QWidget *>(PanNew), static_cast<QWidget *>(PanOk)})
        control->setEnabled(!m_readOnly);
    MenuAdd->setEnabled(!m_readOnly);
    MenuDel->setEnabled(!m_readOnly);

    // The scratch rows are kept per computer name, so this must be set before any of them are
    // loaded or queried.
    InitBatchComputerName = GetLocalComputerName();
    const QString categoryName = m_wareLabel;
    platform::db::Connection &db = DM->accountSet();
    if (DialogMode == QLatin1String("Edit")) {
        setWindowTitle((m_readOnly ? QStringLiteral("查看") : QStringLiteral("修改")) + categoryName);
        // FormerKey is the key the entry is stored under. It stays unchanged while the user picks
        // other codes, so that saving can tell the old entry from the new key.
        FormerKey = {codeText(EntryCode), codeText(EntryStoreRoomCode),
                     codeText(m_category->partner ? EntryCorpCode : QString())};
        const OpeningEntryNames names = openingEntryNames(db, m_category->type, FormerKey);
        m_ware->setChosen(FormerKey.code, names.ware);
        m_storeRoom->setChosen(FormerKey.storeRoomCode, names.storeRoom);
        m_corp->setChosen(FormerKey.corpCode, names.partner);
        InitBatchWareCode = FormerKey.code;
        loadScratchParcels(db, InitBatchComputerName, *m_category, FormerKey);
        openParcels(0);
    } else {
        startNewEntry();
    }

    // %1 is the column of the looked-up table and %2 the one in Initializtion. For wares they
    // differ, WareCode against Code; for partners both are CorpCode, giving AND CorpCode IN
    // (SELECT CorpCode ...). The placeholder takes the category type.
    const QString often = QStringLiteral(" AND %1 IN (SELECT %2 FROM Initializtion WHERE Type = ?)");
    m_ware->setLookup({QStringLiteral("选择货品"), QStringLiteral("Ware"), QStringLiteral("WareCode"),
                       {QStringLiteral("WareCode"), QStringLiteral("WareName"), QStringLiteral("Standard"),
                        QStringLiteral("Type"), QStringLiteral("Home")},
                       {QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("货品规格"),
                        QStringLiteral("货品型号"), QStringLiteral("生产企业")},
                       QStringLiteral("SELECT WareCode, WareName, Standard, Type, Home, DetailFlag FROM WareFile "
                                      "WHERE StopFlag = 0"),
                       {},
                       often.arg(QStringLiteral("WareCode"), QStringLiteral("Code")),
                       {m_category->type},
                       QStringLiteral("TFrmWareInfo")});
    // Store rooms whose code contains "shop", in upper or lower case, are left out of the list.
    m_storeRoom->setLookup({QStringLiteral("选择仓库"), QStringLiteral("StoreRoom"), QStringLiteral("StoreRoomCode"),
                            {QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName")},
                            {QStringLiteral("仓库编码"), QStringLiteral("仓库名称")},
                            QStringLiteral("SELECT StoreRoomCode, StoreRoomName, DetailFlag FROM StoreRoomFile "
                                           "WHERE StopFlag = 0 AND LOWER(StoreRoomCode) NOT LIKE '%shop%'"),
                            {},
                            often.arg(QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomCode")),
                            {m_category->type},
                            QStringLiteral("TFrmSRoomInfo")});
    m_corp->setLookup({QStringLiteral("选择单位"), QStringLiteral("Corp"), QStringLiteral("CorpCode"),
                       {QStringLiteral("CorpCode"), QStringLiteral("CorpName")},
                       {QStringLiteral("单位编码"), QStringLiteral("单位名称")},
                       QStringLiteral("SELECT CorpCode, CorpName, DetailFlag FROM CorpFile WHERE StopFlag = 0"),
                       {},
                       often.arg(QStringLiteral("CorpCode"), QStringLiteral("CorpCode")),
                       {m_category->type},
                       QStringLiteral("TFrmCorpInfo")});
}

// Empties the dialog for another entry. It also runs after an edited entry was saved through
// PanNewClick, so DialogMode must turn to "New" and FormerKey be emptied; otherwise the next save
// would count as a change of the entry just finished.
void TFrmInitWareInfo::startNewEntry()
{
    DialogMode = QStringLiteral("New");
    setWindowTitle(QStringLiteral("新增") + m_wareLabel);
    for (TCodeField *field : {m_ware, m_storeRoom, m_corp})
        field->clear();
    FormerKey = {};
    InitBatchWareCode.clear();
    loadScratchParcels(DM->accountSet(), InitBatchComputerName, *m_category, {});
    openParcels(0);
    EdtWare->setFocus();
}

// Reopens the query on this computer's scratch rows and puts the current row into edit mode. A
// currentId of 0 means there is no row to return to.
void TFrmInitWareInfo::openParcels(int currentId)
{
    m_parcels->close();
    m_parcels->setSql(InitWareBatchSql(), {InitBatchComputerName});
    m_parcels->open();
    // The formats are set again after each opening, on the fields the open query provides.
    m_parcels->fieldByName(QStringLiteral("InitNumber")).displayFormat = QtyFormat;
    m_parcels->fieldByName(QStringLiteral("InitPrice")).displayFormat = MoneyFormat;
    m_parcels->fieldByName(QStringLiteral("InitMoney")).displayFormat = MoneyFormat;
    if (currentId != 0)
        m_parcels->locate(QStringLiteral("ID"), currentId);
    if (m_readOnly)
        return;
    // An empty list gets its blank parcel from the new-row event.
    try {
        // A refusal here is swallowed: the list stays open, just not in edit mode.
        m_parcels->edit();
    } catch (const platform::SilentAbort &) {
    }
}

// The partner part is left empty for categories without one, whatever the hidden field holds, so
// that keys of such entries compare alike.
OpeningKey TFrmInitWareInfo::chosenKey() const
{
    return {m_ware->chosenCode(), m_storeRoom->chosenCode(), m_category->partner ? m_corp->chosenCode() : QString()};
}

// Fits the parcels to the newly accepted ware. The pending edit is posted first, because the shelf
// life is applied to the scratch rows in the database and the query is then reopened to show it.
// If the post is refused, the shelf life is not applied.
void TFrmInitWareInfo::wareAccepted(const QString &code)
{
    InitBatchWareCode = code;
    if (!postParcel())
        return;
    // Taken after the post, which may have moved to another row; an empty list gives 0.
    const int id = m_parcels->isEmpty() ? 0 : m_parcels->fieldByName(QStringLiteral("ID")).asInteger();
    applyWareShelfLife(DM->accountSet(), InitBatchComputerName, code);
    openParcels(id);
}

// Stores a pending edit by moving to the first row, which makes the dataset post, and returns
// false if the post was refused. Callers must expect the cursor on the first row afterwards. With
// a closed query or no pending edit it returns true and moves nothing.
bool TFrmInitWareInfo::postParcel()
{
    if (!m_parcels->isActive() || !m_parcels->isEditing())
        return true;
    try {
        m_parcels->first();
    } catch (const platform::SilentAbort &) {
        return false;
    }
    return true;
}

// The result is not needed here: saveEntry learns of a refusal through InitBatchCheckFailed.
void TFrmInitWareInfo::DBGrid1Exit()
{
    postParcel();
}

// Checks the entry and moves it from the scratch rows to its final place. It returns false after
// any refusal, with the dialog still open and the input kept.
bool TFrmInitWareInfo::saveEntry(bool forNext)
{
    // Leaving the grid for the button already posted the parcel; a refusal
    // has spoken.
    if (InitBatchCheckFailed || !postParcel()) {
        // Reset so that the refusal blocks only this attempt; the next click posts and checks
        // anew.
        InitBatchCheckFailed = 0;
        return false;
    }
    platform::db::Connection &db = DM->accountSet();
    const OpeningKey chosen = chosenKey();
    const bool editing = DialogMode == QLatin1String("Edit");
    // Each problem names its own text and the widget to go back to. Both keys are passed, so that
    // an edited entry can be told from another with the same key: moved from store room 01 to 02,
    // it has 01 in FormerKey and 02 in chosen.
    switch (checkWareEntry(db, InitBatchComputerName, *m_category, chosen, editing, FormerKey)) {
    case WareEntryProblem::None:
        break;
    case WareEntryProblem::NoParcels:
        Refuse(QStringLiteral("I"), QStringLiteral("您应该添加货品批次！"), DBGrid1);
        return false;
    case WareEntryProblem::NoWare:
        Refuse(QStringLiteral("I"), m_wareLabel + QStringLiteral("不能为空，请填写！"), EdtWare);
        return false;
    case WareEntryProblem::NoStoreRoom:
        Refuse(QStringLiteral("I"), QStringLiteral("所在仓库不能为空，请填写！"), EdtStoreRoom);
        return false;
    case WareEntryProblem::NoPartner:
        Refuse(QStringLiteral("I"), LabCorp->text() + QStringLiteral("不能为空，请填写！"), EdtCorp);
        return false;
    case WareEntryProblem::Duplicate:
        Refuse(QStringLiteral("I"), QStringLiteral("已经存在相同的期初") + m_wareLabel + QStringLiteral("，请重新录入！"),
               EdtWare);
        return false;
    }
    PlayActionSound(2);
    // The query is closed before the rows beneath it are saved, so no cursor or edit is left on
    // them.
    m_parcels->close();
    saveWareEntry(db, InitBatchComputerName, *m_category, chosen, editing, FormerKey, forNext);
    // The caller reads the saved key from these members, which change only after a successful
    // save.
    EntryCode = chosen.code;
    EntryStoreRoomCode = chosen.storeRoomCode;
    EntryCorpCode = chosen.corpCode;
    return true;
}

void TFrmInitWareInfo::PanOkClick()
{
    // Taking the focus out of the grid runs DBGrid1Exit, so the parcel being typed is posted
    // before saveEntry looks at it, however the button was triggered.
    PanOk->setFocus();
    if (m_readOnly || !saveEntry(false))
        return;
    done(QDialog::Accepted);
}

void TFrmInitWareInfo::PanNewClick()
{
    PanNew->setFocus();
    if (m_readOnly || !saveEntry(true))
        return;
    // The dialog stays open, so the caller is told of the saved entry through this optional
    // callback, before the fields are emptied for the next one.
    if (EntrySaved)
        EntrySaved();
    startNewEntry();
}

void TFrmInitWareInfo::PanExitClick()
{
    done(QDialog::Accepted);
}

// Every way out ends here with Accepted, whatever result was passed.
void TFrmInitWareInfo::done(int result)
{
    Q_UNUSED(result);
    // Scratch rows live only while the dialog is open.
    m_parcels->close();
    // The name is still empty if FormShow has not run; the computer name is then fetched again, so
    // that the right rows are cleared.
    clearScratchParcels(DM->accountSet(), InitBatchComputerName.isEmpty() ? GetLocalComputerName()
                                                                          : InitBatchComputerName);
    TFrmInitEntryDialog::done(QDialog::Accepted);
}

void TFrmInitWareInfo::MenuAddClick()
{
    if (m_readOnly)
        return;
    PlayActionSound(3);
    // The current parcel must be accepted before a new one starts; if it is refused, no row is
    // added.
    if (!postParcel())
        return;
    try {
        QryInitWareBatchNewRecord(*m_parcels);
    } catch (const platform::SilentAbort &) {
    }
}

void TFrmInitWareInfo::MenuDelClick()
{
    if (m_readOnly || !m_parcels->isActive() || m_parcels->isEmpty())
        return;
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
                   QStringLiteral("取消"))
        != 1)
        return;
    // A pending edit is cancelled and not posted, so an incomplete parcel does not have to pass
    // the checks just to be removed.
    if (m_parcels->isEditing())
        m_parcels->cancel();
    // The ID must be read before prior moves the cursor. With parcels 11, 12 and 13 and 12
    // current, id is 12 and above becomes 11, the row shown after the deletion. At recNo 0 there
    // is no step up, above stays 0 and openParcels looks for no row.
    const int id = m_parcels->fieldByName(QStringLiteral("ID")).asInteger();
    int above = 0;
    if (m_parcels->recNo() > 0) {
        m_parcels->prior();
        above = m_parcels->fieldByName(QStringLiteral("ID")).asInteger();
    }
    deleteScratchParcel(DM->accountSet(), InitBatchComputerName, id);
    openParcels(above);
}

// Opens the helper that fits the current column: the date picker for Valid, the calculator for
// quantity, price and amount. In other columns nothing happens.
void TFrmInitWareInfo::DBGrid1EditButtonClick()
{
    if (m_readOnly || !m_parcels->isActive() || m_parcels->isEmpty())
        return;
    const platform::Field *field = m_model->fieldAt(DBGrid1->currentIndex().column());
    if (!field)
        return;
    if (field->name().compare(QLatin1String("Valid"), Qt::CaseInsensitive) == 0) {
        QString picked;
        SelectDate(m_parcels->fieldByName(QStringLiteral("Valid")).asString(), picked);
        m_parcels->setValue(QStringLiteral("Valid"), picked);
        return;
    }
    static const QStringList amounts{QStringLiteral("InitNumber"), QStringLiteral("InitPrice"),
                                     QStringLiteral("InitMoney")};
    if (amounts.contains(field->name(), Qt::CaseInsensitive))
        m_calc->Popup(DBGrid1, QStringLiteral("DBGrid"), m_parcels);
}

bool TFrmInitWareInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete is swallowed, so rows are removed only through MenuDelClick with its
        // question.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
            return true;
        // Only the key is compared, so F3, F4 and F5 work with modifiers held as well. Returning
        // true keeps the grid and the base class from handling them a second time.
        switch (key->key()) {
        case Qt::Key_F4:
            MenuAddClick();
            return true;
        case Qt::Key_F3:
            MenuDelClick();
            return true;
        case Qt::Key_F5:
            DBGrid1EditButtonClick();
            return true;
        default:
            break;
        }
    }
    return TFrmInitEntryDialog::eventFilter(watched, event);
}
