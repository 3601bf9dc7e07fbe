/*
 * Shows one of two record grids, daily temperature and humidity or equipment upkeep, with
 * isEquipment deciding between them. The equipment grid adds a head with store room, equipment
 * name and standard, whose values travel through headValues when they are collected and loadHead
 * when they are shown. FormShow loads the shop's rooms and staff first, because the head and the
 * operator column turn codes into names from these lists. The datasets belong to DM, so the name
 * hook placed on one of them in FormShow is taken off in FormClose.
 */
#include "gsp/UntGspStoreManage.h"

#include "core/CodeField.h"
#include "core/Keys.h"
#include "core/LoginState.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "gsp/GspLookups.h"
#include "gsp/GspStoreLists.h"
#include "platform/dataset/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using A = GspCellAction;

namespace {

// Field names are plain ASCII, while captions hold Chinese text and need the UTF-8 conversion.
// Columns left at the defaults can be typed into and have no cell action.
GspGridColumn col(const char *field, const char *caption, int width = 90, bool readOnly = false, A action = A::None)
{
    return { QString::fromLatin1(field), QString::fromUtf8(caption), width, readOnly, action };
}

} // namespace

TFrmGspStoreManage::TFrmGspStoreManage(QWidget *parent)
    : TGspGridWindow(parent)
{
    setObjectName(QStringLiteral("FrmGspStoreManage"));
    m_head = new QWidget(this);
    auto *row = new QHBoxLayout(m_head);
    EdtStore = new QLineEdit(m_head);
    EdtStore->setObjectName(QStringLiteral("EdtStore"));
    SBtnStore = new QToolButton(m_head);
    SBtnStore->setText(QStringLiteral("…"));
    EdtEquipName = new QLineEdit(m_head);
    EdtEquipName->setObjectName(QStringLiteral("EdtEquipName"));
    EdtEquipName->setMaxLength(24);
    EdtStandard = new QLineEdit(m_head);
    EdtStandard->setObjectName(QStringLiteral("EdtStandard"));
    EdtStandard->setMaxLength(50);
    for (QLineEdit *edit : { EdtEquipName, EdtStandard })
        InstallEditKeyFilter(edit, 4);
    row->addWidget(new QLabel(QStringLiteral("仓库名称"), m_head));
    row->addWidget(EdtStore);
    row->addWidget(SBtnStore);
    row->addWidget(new QLabel(QStringLiteral("设备名称"), m_head));
    row->addWidget(EdtEquipName);
    row->addWidget(new QLabel(QStringLiteral("规格"), m_head));
    row->addWidget(EdtStandard);
    // Position 0 puts the head above what the body already holds. It stays hidden until FormShow
    // knows which of the two grids is wanted.
    body()->insertWidget(0, m_head);
    m_head->hide();
    // The room list is read at the time of the call, not copied here, so names can be found once
    // FormShow has filled it.
    StoreField = new TCodeField(
        EdtStore, SBtnStore, [this](const QString &code) { return GspNameOf(m_storeRooms, code); }, this);
}

TFrmGspStoreManage::~TFrmGspStoreManage()
{
    closeDown();
}

void TFrmGspStoreManage::FormShow()
{
    // Both lists come before the lookup and the base step below, which depend on them.
    m_storeRooms = GspShopStoreRooms(DM->accountSet(), CurrentUnitSign);
    m_staff = GspShopStaff(DM->accountSet(), CurrentUnitSign);
    CodeLookup lookup;
    lookup.caption = QStringLiteral("仓库编码表");
    lookup.codeField = QStringLiteral("StoreRoomCode");
    lookup.fields = { QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName") };
    lookup.captions = { QStringLiteral("仓库编码"), QStringLiteral("仓库名称") };
    lookup.flagField.clear();
    QStringList codes;
    lookup.baseSql = QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode IN (");
    for (const auto &room : m_storeRooms) {
        // A room is picked for its equipment, never a counter.
        if (IsCounterRoom(room.first))
            continue;
        // One question mark and one value are added together. With three rooms, one of them a
        // counter, the text ends in IN (?,?) and two values are bound.
        codes << QStringLiteral("?");
        lookup.baseParams << room.first;
    }
    // Without a room to offer, a quoted literal fills the brackets, because an empty IN () is not
    // valid in common SQL dialects.
    lookup.baseSql += (codes.isEmpty() ? QStringLiteral("''") : codes.join(u',')) + QStringLiteral(") ");
    StoreField->setLookup(lookup);
    m_head->setVisible(isEquipment());
    // The operator's cell shows the name and is edited as the code; an
    // operator of another shop shows empty.
    DM->QryMaintainRec.fieldByName(QStringLiteral("Checker")).getText
        = [this](const QVariant &code) { return GspNameOf(m_staff, code.toString().trimmed()); };
    // Runs last, so that the lookup, the head and the operator names are ready when the base
    // brings up the grid.
    TGspGridWindow::FormShow();
}

void TFrmGspStoreManage::FormClose()
{
    // The hook on Checker captured this window. It has to go before the window does, since the
    // dataset belongs to DM and a later display would call into a destroyed object.
    TGspGridWindow::FormClose();
    // The operator names come from this window's staff list.
    DM->QryMaintainRec.fieldByName(QStringLiteral("Checker")).getText = nullptr;
}

GspGridRules TFrmGspStoreManage::rules() const
{
    // Both grids share these rules; one that should differ between them needs a test of
    // isEquipment here.
    GspGridRules rules;
    rules.writesLog = false;
    rules.okOnlyCloses = true;
    rules.close = GspGridRules::Close::AskToSave;
    rules.deleteQuestion = QStringLiteral("您真的决定删除这张记录单吗？");
    rules.saveDateIsLoginDate = true;
    return rules;
}

GspGridKind TFrmGspStoreManage::kindOf() const
{
    GspGridKind kind;
    const QString listType = QStringLiteral("GSP_YLQJZLYSJL_DBGRID");
    if (!isEquipment()) {
        kind.code = QStringLiteral("WWR");
        // Points at a dataset owned by DM, so the window must not delete it. The column names
        // below have to be fields of that dataset.
        kind.lines = &DM->QryWarmWetRec;
        kind.helpContext = 60301;
        kind.loginDateColumn = QStringLiteral("WriteDate");
        kind.columns = { col("WriteDate", "日期", 90, true, A::Date), col("AmTemper", "上午温度"),
            col("AmHumidity", "上午湿度"), col("PmTemper", "下午温度"), col("PmHumidity", "下午湿度"),
            col("MaxTemper", "最高温度"), col("MinTemper", "最低温度"), col("Remark", "备注", 200) };
        kind.print = { listType, QStringLiteral("Select Distinct sStoreOutNote.* From sStoreOutNote where 1=1"), {},
            QStringLiteral("GSPStoreManage_WWR.frf"), GspTitle, kind.code, {}, {} };
    } else {
        kind.code = QStringLiteral("MTR");
        kind.lines = &DM->QryMaintainRec;
        kind.helpContext = 60302;
        // The date columns are closed to typing and get their values through cellAction, while
        // Checker can be typed as a code or picked.
        kind.columns = { col("StartDate", "起始日期", 90, true, A::Date), col("EndDate", "终止日期", 90, true, A::Date),
            col("WorkCond", "运转情况", 200), col("Checker", "操作人", 70, false, A::Operator),
            col("Remark", "备注", 200) };
        kind.print = { listType, QStringLiteral("Select Distinct sMaintainEquip.* From sMaintainEquip where 1=1"), {},
            QStringLiteral("GSPStoreManage_MTR.frf"), GspTitle, kind.code, {}, {} };
    }
    return kind;
}

bool TFrmGspStoreManage::cellAction(const GspGridColumn &column)
{
    // A return of true tells that the cell was dealt with here; columns without an action fall
    // through to false.
    if (column.action == A::Date) {
        QString picked;
        // An empty cell opens the calendar at the login date, a filled one at its own date.
        SelectDate(cellText(column.field).isEmpty() ? LoginDate : cellText(column.field), picked);
        setCell(column.field, picked);
        return true;
    }
    if (column.action == A::Operator) {
        GspPickList list;
        list.caption = QStringLiteral("职员编码表");
        // COALESCE keeps staff whose StopFlag is NULL: they count as 0 and stay in the list, where
        // a plain comparison with NULL would drop them.
        list.sql
            = QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE COALESCE(StopFlag, 0) <> 1 "
                             "AND EnterpriseID = ? AND PersonnelCode <> 'guanliyuan' ");
        list.params = { CurrentUnitSign };
        list.fields = { QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName") };
        list.captions = { QStringLiteral("职员编码"), QStringLiteral("职员名称") };
        list.assign = QStringLiteral("PersonnelCode");
        const QString picked = PickFromList(list, cellText(column.field));
        // No choice leaves the former operator in place. The cell receives the code, and the hook
        // from FormShow shows it as a name.
        if (!picked.isEmpty())
            setCell(column.field, picked);
        return true;
    }
    return false;
}

GspHeadValues TFrmGspStoreManage::headValues() const
{
    if (!isEquipment())
        return {};
    // StoreNo carries the chosen code, not the room name that the edit shows.
    return { { QStringLiteral("StoreNo"), StoreField->chosenCode() },
        { QStringLiteral("EquipName"), EdtEquipName->text().trimmed() },
        { QStringLiteral("Standard"), EdtStandard->text().trimmed() } };
}

void TFrmGspStoreManage::loadHead()
{
    if (!isEquipment() || Lines().isEmpty())
        return;
    // The head is stored with the lines, so it is read from the first one, which also moves the
    // dataset there. Without lines the method has returned and the head keeps its content.
    Lines().first();
    const QString store = Lines().fieldByName(QStringLiteral("StoreNo")).asString().trimmed();
    StoreField->setChosen(store, GspNameOf(m_storeRooms, store));
    EdtEquipName->setText(Lines().fieldByName(QStringLiteral("EquipName")).asString().trimmed());
    EdtStandard->setText(Lines().fieldByName(QStringLiteral("Standard")).asString().trimmed());
}

void TFrmGspStoreManage::clearHead()
{
    // No test of the kind is needed, as the head's widgets exist for both grids and are merely
    // hidden for one.
    StoreField->clear();
    EdtEquipName->clear();
    EdtStandard->clear();
}

void TFrmGspStoreManage::enableHead(bool editable)
{
    // Set through StoreField, which was built over both the edit and its button, rather than on
    // the edit alone.
    StoreField->setReadOnly(!editable);
    EdtEquipName->setReadOnly(!editable);
    EdtStandard->setReadOnly(!editable);
}
