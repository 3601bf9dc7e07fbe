/*
 * Edits one store room, either new or loaded by key, and links it to a keeper from the staff. The
 * keeper field has two faces: while it has focus it shows the staff code, and after focus leaves
 * it shows the name. The code itself lives in m_keeper, which the focus handlers, the lookup and
 * showMode keep up to date and which record() reads. check() and save() both build a fresh record
 * from the fields, so edits made between the two calls would be saved unchecked.
 */
#include "masterdata/UntSRoomInfo.h"

#include "core/UntDm.h"
#include "core/UntGlobal.h"
#include "masterdata/Lookups.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace masterdata;

TFrmSRoomInfo *FrmSRoomInfo = nullptr;

TFrmSRoomInfo::TFrmSRoomInfo(QWidget *parent)
    : TRecordDialog(CodedFile::StoreRoom, parent)
{
    setObjectName(QStringLiteral("FrmSRoomInfo"));
    buildUi();
}

void TFrmSRoomInfo::buildUi()
{
    setWindowTitle(QStringLiteral("仓库信息"));
    auto *outer = new QVBoxLayout(this);
    buildCodeGroup(this, QStringLiteral(" 仓库编码  "), QStringLiteral("仓库编码 *"));
    GroupName = new QGroupBox(QStringLiteral(" 仓库名称 "), this);
    auto *nameForm = new QFormLayout(GroupName);
    EditStoreRoomName = new QLineEdit(GroupName);
    EditStoreRoomName->setObjectName(QStringLiteral("EditStoreRoomName"));
    EditKeeper = new QLineEdit(GroupName);
    EditKeeper->setObjectName(QStringLiteral("EditKeeper"));
    SpeedKeeper = new QToolButton(GroupName);
    SpeedKeeper->setObjectName(QStringLiteral("SpeedKeeper"));
    SpeedKeeper->setText(QStringLiteral("…"));
    // Without focus of its own, the button can be clicked while the keeper field keeps focus, so
    // the click does not run EditKeeperExit.
    SpeedKeeper->setFocusPolicy(Qt::NoFocus);
    auto *keeperRow = new QHBoxLayout;
    keeperRow->addWidget(EditKeeper, 1);
    keeperRow->addWidget(SpeedKeeper);
    EditReMark = new QLineEdit(GroupName);
    EditReMark->setObjectName(QStringLiteral("EditReMark"));
    nameForm->addRow(QStringLiteral("仓库名称 *"), EditStoreRoomName);
    nameForm->addRow(QStringLiteral("保管员 *"), keeperRow);
    nameForm->addRow(QStringLiteral("备    注"), EditReMark);
    outer->addWidget(GroupCode);
    outer->addWidget(GroupName);
    placeButtons(outer);

    SetUpTextEdit(EditStoreRoomName, 30, QStringLiteral("@#"));
    SetUpTextEdit(EditReMark, 100);
    SetUpTextEdit(EditKeeper, 0);
    // The keeper field is left out because EditKeeperExit trims its text itself.
    for (QLineEdit *field : { EditStoreRoomName, EditReMark })
        connect(field, &QLineEdit::editingFinished, this, [field] { TrimEdit(field); });
    EditKeeper->installEventFilter(this);
    connect(SpeedKeeper, &QToolButton::clicked, this, &TFrmSRoomInfo::OpenKeeperLookup);
    SpeedKeeper->setVisible(!IsFormOpen(QStringLiteral("FormLookUpDialog")));
}

bool TFrmSRoomInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditKeeper) {
        switch (event->type()) {
        // The focus cases run the handler and then fall through to the base filter, so the line
        // edit still gets its normal focus handling.
        case QEvent::FocusIn:
            EditKeeperEnter();
            break;
        case QEvent::FocusOut:
            EditKeeperExit();
            break;
        case QEvent::MouseButtonDblClick:
            OpenKeeperLookup();
            // Returning true consumes the double click, so the line edit does not also select a
            // word.
            return true;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter opens the lookup just when the field is blank; with text in it, the key goes
            // on to the base filter.
            const bool enterOnEmpty
                = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && EditKeeper->text().isEmpty();
            if (key->key() == Qt::Key_F5 || enterOnEmpty) {
                OpenKeeperLookup();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TRecordDialog::eventFilter(watched, event);
}

void TFrmSRoomInfo::EditKeeperEnter()
{
    // Replaces the displayed name with the code, so that leaving the field looks up a code and not
    // a name.
    EditKeeper->setText(m_keeper);
}

void TFrmSRoomInfo::EditKeeperExit()
{
    const QString typed = EditKeeper->text().trimmed();
    // A blank field skips the query. If typing " 012 " finds a name, m_keeper becomes "012" and
    // the field shows that name; if none is found, both the code and the text are cleared.
    const auto name = typed.isEmpty() ? std::nullopt : activeStaffName(DM->accountSet(), typed);
    m_keeper = name ? typed : QString();
    EditKeeper->setText(name.value_or(QString()));
}

void TFrmSRoomInfo::OpenKeeperLookup()
{
    if (IsFormOpen(QStringLiteral("FormLookUpDialog")))
        return;
    PlayActionSound(2);
    EditKeeper->setFocus();
    // The pick is the keeper itself: the field's focus comes back after the
    // list closes and shows the chosen code, not what it held before.
    const QString picked = PickKeeper(m_keeper);
    // A pick replaces the keeper when it differs and a staff name is found for it; otherwise the
    // earlier code stays.
    if (picked != m_keeper && activeStaffName(DM->accountSet(), picked))
        m_keeper = picked;
    // Follows the rule of the focus handlers: code while focused, name otherwise, and blank when
    // the code has no name.
    EditKeeper->setText(
        EditKeeper->hasFocus() ? m_keeper : activeStaffName(DM->accountSet(), m_keeper).value_or(QString()));
}

void TFrmSRoomInfo::showMode()
{
    if (m_mode == SaveMode::New) {
        showNew(QStringLiteral("新建仓库"), { EditCode, EditStoreRoomName, EditKeeper, EditReMark });
        // Without this, entering the field would bring back the keeper of an earlier record.
        m_keeper.clear();
        return;
    }
    setWindowTitle(QStringLiteral("修改仓库信息"));
    const auto room = loadStoreRoom(DM->accountSet(), m_key);
    if (!room)
        return;
    EditCode->setText(room->segment);
    EditStoreRoomName->setText(room->storeRoomName);
    EditReMark->setText(room->reMark);
    m_keeper = room->keeper;
    EditKeeper->setText(room->keeperName);
    showStored({ GroupCode, GroupName }, room->used, QStringLiteral("该仓库已经被单据引用，\r不能改变仓库编码！"));
}

StoreRoomRecord TFrmSRoomInfo::record() const
{
    StoreRoomRecord room;
    room.category = category();
    room.segment = EditCode->text().trimmed();
    room.storeRoomName = EditStoreRoomName->text();
    // The text may be a name, so it is tested for blank and the code is taken from m_keeper.
    // Erasing the field gives an empty keeper even before focus leaves it.
    room.keeper = EditKeeper->text().trimmed().isEmpty() ? QString() : m_keeper;
    room.reMark = EditReMark->text();
    return room;
}

CheckResult TFrmSRoomInfo::check()
{
    return checkStoreRoom(DM->accountSet(), record(), segmentLength(), m_mode, m_key);
}

void TFrmSRoomInfo::save()
{
    saveStoreRoom(DM->accountSet(), record(), m_mode, m_key);
    EditMode = m_mode == SaveMode::Edit ? QStringLiteral("Edit") : QStringLiteral("New");
}

QWidget *TFrmSRoomInfo::fieldFor(const QString &column)
{
    if (column == QLatin1String("StoreRoomName"))
        return EditStoreRoomName;
    if (column == QLatin1String("Keeper"))
        return EditKeeper;
    // Columns without a branch above lead to the code field, so the caller gets a widget for an
    // unknown name too.
    return EditCode;
}
