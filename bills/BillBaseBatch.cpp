/*
 * Fills in and picks the batch of the current bill line. A typed batch number is looked up by
 * ware, store room and batch when its cell is left, and the stored quantity and date complete the
 * line. The cell's button opens a picker instead, whose choice replaces both values. The grid's
 * exit and button handlers decide when each path runs.
 */
#include "bills/UntBillBase.h"

#include "bills/CodeNamePair.h"
#include "core/GlobalSettings.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/StockChoice.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QLineEdit>

using platform::DataSet;

namespace {

bool isBatchField(const QString &field)
{
    return field.compare(QLatin1String("BatchNumb"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Without a ware or a batch the line stays as it is. DBGrid1ColExit calls this before NumbCheck,
// so a quantity filled in here is already on the line by then.
void TFrmBillBase::CompleteBatchData()
{
    DataSet &lines = Lines();
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    const QString batch = lines.fieldByName(QStringLiteral("BatchNumb")).asString().trimmed();
    if (ware.isEmpty() || batch.isEmpty())
        return;
    const auto rows = Db().select(QStringLiteral("SELECT Numb, ProductDate FROM StorageBatchTbl WHERE WareCode = ? "
                                                 "AND StorageCode = ? AND BatchNo = ?"),
        { ware, LineStoreRoom(), batch });
    if (rows.empty()) {
        // Goods leave only from a batch the room holds.
        if (KeepsOnlyStockedBatches())
            lines.setValue(QStringLiteral("BatchNumb"), QString());
        return;
    }
    // A quantity already typed stands; a zero or blank one takes the quantity of the first row
    // found.
    if (lines.fieldByName(QStringLiteral("Numb")).asFloat() == 0)
        lines.setValue(QStringLiteral("Numb"), rows.front().value(0).toDouble());
    // Today's date counts as not yet entered and is replaced; another date on the line is kept.
    if (lines.fieldByName(QStringLiteral("ValidDate")).asDateText() == GetTodayText())
        lines.setValue(QStringLiteral("ValidDate"), rows.front().value(1).toString().trimmed());
}

void TFrmBillBase::SelectLineBatch()
{
    DataSet &lines = Lines();
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (ware.isEmpty()) {
        ShowMsgBox(
            QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("请您输入货品编码！"), QStringLiteral("确 定"));
        SelectFirstGridColumn();
        return;
    }
    const QString room = LineStoreRoom();
    // The room is required when the bill needs one or when its lines carry a room field of their
    // own.
    if ((NeedsStoreRoom() || !LineRoomField().isEmpty()) && room.isEmpty()) {
        ShowMsgBox(
            QStringLiteral("提示"), QStringLiteral("I"), RoomMissingMessage(), QStringLiteral("确 定"));
        FocusLineStoreRoom();
        return;
    }
    QString batch = lines.fieldByName(QStringLiteral("BatchNumb")).asString();
    if (!SelectBatchNo(
            ware, lines.fieldByName(QStringLiteral("WareName")).asString(), room, LineStoreRoomName(), batch))
        return;
    // Unlike CompleteBatchData, a pick overwrites the quantity and date whatever stood there.
    lines.setValue(QStringLiteral("BatchNumb"), batch);
    lines.setValue(QStringLiteral("Numb"), ReportItem.toDouble());
    lines.setValue(QStringLiteral("ValidDate"), ReportTitle);
}

bool TFrmBillBase::batchColumnLeft() const
{
    const DataSet &lines = Lines();
    return !IsViewMode() && PicksBatches() && lines.isActive() && (lines.isEditing() || CheckingLines)
        && isBatchField(SelectedGridField());
}

// True means the click is used up, even when there are no lines to pick for, so
// DBGrid1EditButtonClick looks no further.
bool TFrmBillBase::batchButtonClicked(const QString &field)
{
    if (!PicksBatches() || !isBatchField(field))
        return false;
    if (!Lines().isEmpty()) {
        PlayActionSound(2);
        SelectLineBatch();
    }
    return true;
}
