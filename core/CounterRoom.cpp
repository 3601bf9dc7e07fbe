/*
 * Derives the code from the shop number alone, without a database query.
 */
#include "core/CounterRoom.h"

QString CounterRoomCode(int unitSign)
{
    return QString::number(unitSign) + QStringLiteral("_Shop");
}
