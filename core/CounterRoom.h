#pragma once

// The store room of a shop's retail counter: the room its counter sells
// from and its transfers may stock.

#include <QString>

// "0_Shop" for the head store, "3_Shop" for branch 3.
QString CounterRoomCode(int unitSign);
