#include "bills/UntBillBase.h"

#include "bills/LineCost.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

using platform::DataSet;

namespace {

// The line columns that name the rooms a line's goods leave or enter.
const QStringList RoomColumns { QStringLiteral("StorageCode"), QStringLiteral("ComeStorageCode"),
    QStringLiteral("OutStorageCode") };

} // namespace

QString TFrmBillBase::OutgoingRoomField() const
{
    const QString own = LineRoomField();
    return own.isEmpty() ? QStringLiteral("StorageCode") : own;
}

void TFrmBillBase::RecostMovedLine(const QString &room)
{
    DataSet &lines = Lines();
    MoveOutgoingCost(lines, Db(), lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed(), room);
}

void TFrmBillBase::FollowHeadRooms(const HeaderAssignments &columns)
{
    // The rooms the head writes onto every stored row: a line posts where
    // its bill says, also when the room was changed on a stored bill.
    std::vector<std::pair<QString, QString>> rooms;
    for (const auto &[column, value] : columns) {
        if (RoomColumns.contains(column, Qt::CaseInsensitive))
            rooms.emplace_back(column, value.toString().trimmed());
    }
    DataSet &lines = Lines();
    if (rooms.empty() || !lines.isActive() || lines.isEmpty())
        return;
    // Looked at first without moving, so that a bill whose lines already
    // stand there is saved as typed.
    platform::DataSetModel reader(&lines);
    QList<platform::DataSetModel::Column> shown;
    for (const auto &[column, room] : rooms)
        shown.push_back({ column, {} });
    reader.setColumns(shown);
    const auto untouchedNew = [&lines](int row) {
        return row == lines.recNo() && lines.state() == platform::DataSetState::Insert && !lines.modified();
    };
    std::vector<int> moved;
    for (int row = 0; row < reader.rowCount(); ++row) {
        if (untouchedNew(row))
            continue;
        for (size_t i = 0; i < rooms.size(); ++i) {
            if (reader.data(reader.index(row, int(i)), Qt::EditRole).toString().trimmed() != rooms[i].second) {
                moved.push_back(row);
                break;
            }
        }
    }
    if (moved.empty())
        return;
    const QString outgoing = OutgoingRoomField();
    for (const int row : moved) {
        if (lines.recNo() != row)
            lines.moveTo(row);
        if (!lines.isEditing())
            lines.edit();
        const QString wasOut = lines.fieldByName(outgoing).asString().trimmed();
        for (const auto &[column, room] : rooms) {
            if (lines.fieldByName(column).asString().trimmed() != room)
                lines.setValue(column, room);
        }
        const QString nowOut = lines.fieldByName(outgoing).asString().trimmed();
        if (LinesLeaveStock() && nowOut != wasOut && !nowOut.isEmpty()
            && !lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed().isEmpty())
            RecostMovedLine(nowOut);
        lines.post();
    }
}
