/*
 * Reads a ware's price levels and shows them as items of a pop-up menu. The constructor adds the
 * items once and hides them; each refresh then hides them all, loads the ware's prices and shows
 * the items that have one. A triggered item hands the price stored in its data to onChosen. The
 * Levels table ties columns, captions and items together by position.
 */
#include "bills/PriceLevelMenu.h"

#include "core/TextHelpers.h"

#include <QAction>
#include <QMenu>

namespace {

struct LevelColumn
{
    const char *column;
    const char *prefix;
};

// The order must match the columns of the SELECT in WarePriceLevels and the items N2 to N8. Each
// prefix must end in its only colon, since refresh cuts the caption there.
const LevelColumn Levels[] = {
    { "BuyPrice", "买入价:" },
    { "RetailPrice", "零售价:" },
    { "TradePrice", "标准批发价:" },
    { "Price1", "一级销售价:" },
    { "Price2", "二级销售价:" },
    { "Price3", "三级销售价:" },
    { "Price4", "四级销售价:" },
};

} // namespace

std::vector<PriceLevel> WarePriceLevels(platform::db::Connection &db, const QString &wareCode)
{
    const auto rows = db.select(QStringLiteral("SELECT BuyPrice, RetailPrice, TradePrice, Price1, Price2, Price3, "
                                               "Price4 FROM WareFile WHERE WareCode = ?"),
        { wareCode.trimmed() });
    std::vector<PriceLevel> levels;
    if (rows.empty())
        return levels;
    for (int i = 0; i < int(std::size(Levels)); ++i) {
        const platform::Currency price = platform::Currency::fromVariant(rows.front().value(i));
        if (price.isZero())
            continue;
        QString text;
        FormatDecimalText(price.toString(4), 2, text);
        // The price is read back from the formatted text, so the line gets exactly the figure the
        // caption shows.
        levels.push_back({ QString::fromUtf8(Levels[i].prefix) + text, platform::Currency::fromString(text) });
    }
    return levels;
}

TPriceLevelMenu::TPriceLevelMenu(QMenu *menu)
{
    N1 = menu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    QAction **items[] = { &N2, &N3, &N4, &N5, &N6, &N7, &N8 };
    for (int i = 0; i < int(std::size(items)); ++i) {
        QAction *item = menu->addAction(QString::fromUtf8(Levels[i].prefix));
        item->setObjectName(QStringLiteral("N%1").arg(i + 2));
        // The handler keeps this, so the object must stay at its address as long as the menu can
        // trigger items; with menu as context the connection ends when the menu is destroyed.
        QObject::connect(item, &QAction::triggered, menu, [this, item] {
            if (onChosen)
                onChosen(item->data().value<platform::Currency>());
        });
        *items[i] = item;
    }
    hideAll();
}

void TPriceLevelMenu::hideAll()
{
    N1->setVisible(false);
    for (QAction *item : levelItems())
        item->setVisible(false);
}

std::vector<QAction *> TPriceLevelMenu::levelItems() const
{
    return { N2, N3, N4, N5, N6, N7, N8 };
}

void TPriceLevelMenu::refresh(platform::db::Connection &db, const QString &wareCode, bool offered)
{
    hideAll();
    if (!offered || wareCode.trimmed().isEmpty())
        return;
    const std::vector<PriceLevel> levels = WarePriceLevels(db, wareCode);
    if (levels.empty())
        return;
    N1->setVisible(true);
    for (QAction *item : levelItems()) {
        // The item may still show an earlier ware's price: "一级销售价:12.50" is cut back to "一级销售价:"
        // before the search.
        const QString prefix = item->text().section(QLatin1Char(':'), 0, 0) + QLatin1Char(':');
        for (const PriceLevel &level : levels) {
            // Matched by caption, not by index, because zero prices are missing from levels and
            // shift the positions.
            if (level.caption.startsWith(prefix)) {
                item->setText(level.caption);
                item->setData(QVariant::fromValue(level.price));
                item->setVisible(true);
            }
        }
    }
}
