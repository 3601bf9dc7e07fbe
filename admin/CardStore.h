#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The card file: boxes (BoxId 0) and cards in one table.

inline constexpr int CardFieldCount = 15;

// The fifteen card columns in grid order, and their grid titles.
const std::array<QString, CardFieldCount> &CardColumns();
const std::array<QString, CardFieldCount> &CardTitles();

struct CardBox
{
    int id = 0;
    QString name;
};

struct Card
{
    int id = 0;
    int boxId = 0;
    std::array<QString, CardFieldCount> fields; // in CardColumns() order
};

// A sort order of the card grid: one of the card columns, or CardId, and
// whether it runs descending. Only these names reach the SQL text.
struct CardOrder
{
    QString column = QStringLiteral("CardId");
    bool descending = false;

    QString sql() const;
    // The order after a click on that column's title.
    CardOrder clicked(const QString &clickedColumn) const;
};

// A statement of card rows (the fifteen columns, CardId, BoxId) with its
// values: what the grid showed, so the card print can list the same rows.
struct CardStatement
{
    QString sql;
    QVariantList values;
};
CardStatement CardsStatement(int boxId, const CardOrder &order);
CardStatement SearchStatement(int columnIndex, const QString &text, const CardOrder &order);

QList<CardBox> ReadBoxes(platform::db::Connection &db);
// The card file relies on a box: a set without one (after a rebuild) gets
// its first box "常用名片" back.
void EnsureFirstBox(platform::db::Connection &db);
std::optional<CardBox> FindBox(platform::db::Connection &db, const QString &name);
// The cards of a box, or of every box when boxId is 0.
QList<Card> ReadCards(platform::db::Connection &db, int boxId, const CardOrder &order);
std::optional<Card> ReadCard(platform::db::Connection &db, int cardId);
// Cards of every box whose column (by grid position) contains the text
// literally.
QList<Card> SearchCards(platform::db::Connection &db, int columnIndex, const QString &text, const CardOrder &order);

// Each returns the refusal to show, or nothing after the change.
std::optional<QString> AddBox(platform::db::Connection &db, const QString &name, int *newId = nullptr);
std::optional<QString> RenameBox(platform::db::Connection &db, int boxId, const QString &name);
std::optional<QString> DeleteBoxRefusal(platform::db::Connection &db, int boxId);
void DeleteCardRow(platform::db::Connection &db, int cardId);

// Stores the card; a new card's id is the one its insert returned.
int SaveCard(platform::db::Connection &db, const Card &card);
void MoveCard(platform::db::Connection &db, int cardId, int boxId);
