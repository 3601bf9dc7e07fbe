#pragma once

// The price levels of a ware offered on a bill grid's pop-up menu: one item
// per non-zero price of the ware file, captioned with the level and the
// price; choosing one gives the line that price.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;

struct PriceLevel
{
    QString caption; // "一级销售价:12.50"
    platform::Currency price;
};

// The ware's non-zero price levels in menu order (purchase price, retail,
// standard wholesale, the four sales levels), the prices in the account
// set's money decimals. Empty for a ware that is not there.
std::vector<PriceLevel> WarePriceLevels(platform::db::Connection &db, const QString &wareCode);

// The separator N1 and the items N2..N8 below what a menu already holds.
class TPriceLevelMenu
{
public:
    explicit TPriceLevelMenu(QMenu *menu);

    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N5 = nullptr;
    QAction *N6 = nullptr;
    QAction *N7 = nullptr;
    QAction *N8 = nullptr;

    // Shows the ware's levels before the menu pops up; hides them all for
    // no ware (or a window that is only viewed).
    void refresh(platform::db::Connection &db, const QString &wareCode, bool offered);
    // Called with the chosen item's price.
    std::function<void(const platform::Currency &)> onChosen;

private:
    std::vector<QAction *> levelItems() const;
    void hideAll();
};
