/*
 * Keeps card boxes and cards in the one table CardCase: a row with BoxId 0 is a box, and any other
 * row is a card whose BoxId holds the CardId of its box. The statement builders share one select
 * list, and the readers turn its rows into Card values by position. Column names reach the SQL
 * text from the fixed list or as CardId, while values are bound. Changes to boxes answer with a
 * refusal text or nothing, and a box is deleted by asking DeleteBoxRefusal first and then calling
 * DeleteCardRow.
 */
#include "admin/CardStore.h"

#include "core/SqlCondition.h"
#include "platform/dataset/TableWriter.h"
#include "platform/db/DbError.h"

using platform::db::Connection;

namespace {

// Shared by the check made before a write and the handling of a duplicate key during it, so the
// operator sees the same text either way.
const QString DuplicateBox = QStringLiteral("已存在相同名称的名片盒，不能重复创建！");

QString columnList()
{
    QStringList columns;
    for (const QString &column : CardColumns())
        columns << column;
    return columns.join(QStringLiteral(", "));
}

// Depends on the column order of selectCards: positions 0 to 14 are the card fields, 15 is CardId
// and 16 is BoxId. A change to one needs the same change in the other.
QList<Card> cardsOf(const platform::db::Rows &rows)
{
    QList<Card> cards;
    for (const auto &row : rows) {
        Card card;
        for (int i = 0; i < CardFieldCount; ++i)
            card.fields[i] = row.value(i).toString();
        card.id = row.value(CardFieldCount).toInt();
        card.boxId = row.value(CardFieldCount + 1).toInt();
        cards.append(card);
    }
    return cards;
}

// Ends inside a WHERE clause, so callers can append further AND conditions or an ORDER BY. The
// BoxId test keeps the box rows out of every card list.
QString selectCards()
{
    return QStringLiteral("SELECT ") + columnList() + QStringLiteral(", CardId, BoxId FROM CardCase WHERE BoxId <> 0");
}

// Expects a name that is already trimmed. Only box rows are compared, so a card may carry the same
// name as a box.
std::optional<QString> boxNameRefusal(Connection &db, const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("名片盒名字不能为空！");
    if (db.exists(QStringLiteral("SELECT 1 FROM CardCase WHERE BoxId = 0 AND CardName = ?"), { name }))
        return DuplicateBox;
    return std::nullopt;
}

} // namespace

const std::array<QString, CardFieldCount> &CardColumns()
{
    static const std::array<QString, CardFieldCount> columns
        = { QStringLiteral("CardName"), QStringLiteral("DutyName"), QStringLiteral("Tel"), QStringLiteral("Fax"),
              QStringLiteral("Email"), QStringLiteral("Trade"), QStringLiteral("Area"), QStringLiteral("Unit"),
              QStringLiteral("WorkingRange"), QStringLiteral("Postcode"), QStringLiteral("Address"),
              QStringLiteral("Bank"), QStringLiteral("Accounts"), QStringLiteral("TaxNo"), QStringLiteral("ReMark") };
    return columns;
}

const std::array<QString, CardFieldCount> &CardTitles()
{
    static const std::array<QString, CardFieldCount> titles
        = { QStringLiteral("姓名"), QStringLiteral("职务"), QStringLiteral("电话"), QStringLiteral("传真"),
              QStringLiteral("E-mail"), QStringLiteral("行业"), QStringLiteral("区域"), QStringLiteral("单位"),
              QStringLiteral("经营范围"), QStringLiteral("邮编"), QStringLiteral("地址"), QStringLiteral("开户行"),
              QStringLiteral("帐号"), QStringLiteral("税号"), QStringLiteral("备注") };
    return titles;
}

// "Tel" descending becomes "Tel DESC, CardId". A column outside the list falls back to CardId,
// which needs no second key because it already identifies the row.
QString CardOrder::sql() const
{
    const bool known = column == QLatin1String("CardId")
        || std::find(CardColumns().begin(), CardColumns().end(), column) != CardColumns().end();
    const QString name = known ? column : QStringLiteral("CardId");
    // CardId last keeps cards of equal names in one fixed order.
    return name + (descending ? QStringLiteral(" DESC") : QString())
        + (name == QLatin1String("CardId") ? QString() : QStringLiteral(", CardId"));
}

// The first click on a column sorts ascending, the second descending, the third ascending again; a
// click on another column starts ascending.
CardOrder CardOrder::clicked(const QString &clickedColumn) const
{
    return { clickedColumn, clickedColumn == column && !descending };
}

QList<CardBox> ReadBoxes(Connection &db)
{
    QList<CardBox> boxes;
    for (const auto &row :
        db.select(QStringLiteral("SELECT CardId, CardName FROM CardCase WHERE BoxId = 0 ORDER BY CardId")))
        boxes.append({ row.value(0).toInt(), row.value(1).toString().trimmed() });
    return boxes;
}

void EnsureFirstBox(Connection &db)
{
    if (db.exists(QStringLiteral("SELECT 1 FROM CardCase WHERE BoxId = 0")))
        return;
    try {
        // The refusal text is dropped here, since a name found in use means that a box exists.
        AddBox(db, QStringLiteral("常用名片"));
    } catch (const platform::db::DbError &) {
        // another workstation put it back at the same moment
    }
}

// Compares in memory, with both names trimmed and case respected.
std::optional<CardBox> FindBox(Connection &db, const QString &name)
{
    for (const CardBox &box : ReadBoxes(db))
        if (box.name == name.trimmed())
            return box;
    return std::nullopt;
}

CardStatement CardsStatement(int boxId, const CardOrder &order)
{
    // No card has BoxId 0, so that value is free to mean the cards of all boxes.
    if (boxId == 0)
        return { selectCards() + QStringLiteral(" ORDER BY ") + order.sql(), {} };
    return { selectCards() + QStringLiteral(" AND BoxId = ? ORDER BY ") + order.sql(), { boxId } };
}

QList<Card> ReadCards(Connection &db, int boxId, const CardOrder &order)
{
    const CardStatement statement = CardsStatement(boxId, order);
    return cardsOf(db.select(statement.sql, statement.values));
}

std::optional<Card> ReadCard(Connection &db, int cardId)
{
    const QList<Card> cards = cardsOf(db.select(selectCards() + QStringLiteral(" AND CardId = ?"), { cardId }));
    return cards.isEmpty() ? std::nullopt : std::optional<Card>(cards.first());
}

// A column position outside 0 to 14 still yields a valid statement, one that matches no row, so a
// caller can run or print it without a special case.
CardStatement SearchStatement(int columnIndex, const QString &text, const CardOrder &order)
{
    if (columnIndex < 0 || columnIndex >= CardFieldCount)
        return { selectCards() + QStringLiteral(" AND 1 = 0"), {} };
    // The condition is placed straight after the WHERE clause, so any text it returns has to start
    // with its own AND.
    const SqlCondition condition = ContainsCondition(CardColumns()[columnIndex], text);
    return { selectCards() + QLatin1Char(' ') + condition.text + QStringLiteral(" ORDER BY ") + order.sql(),
        condition.values };
}

QList<Card> SearchCards(Connection &db, int columnIndex, const QString &text, const CardOrder &order)
{
    if (columnIndex < 0 || columnIndex >= CardFieldCount)
        return {};
    const CardStatement statement = SearchStatement(columnIndex, text, order);
    return cardsOf(db.select(statement.sql, statement.values));
}

// The name is checked first for a clear refusal, but another workstation can insert it between the
// check and the insert; the duplicate key error covers that gap. newId is written only after a
// successful insert.
std::optional<QString> AddBox(Connection &db, const QString &name, int *newId)
{
    const QString trimmed = name.trimmed();
    if (const auto refusal = boxNameRefusal(db, trimmed))
        return refusal;
    try {
        const QVariantList stored = platform::tablewriter::insertRow(db, QStringLiteral("CardCase"),
            { { QStringLiteral("BoxId"), 0 }, { QStringLiteral("CardName"), trimmed } }, { QStringLiteral("CardId") });
        if (newId)
            *newId = stored.value(0).toInt();
    } catch (const platform::db::DbError &error) {
        if (error.kind() == platform::db::DbError::Kind::DuplicateKey)
            return DuplicateBox; // another workstation was quicker
        throw;
    }
    return std::nullopt;
}

std::optional<QString> RenameBox(Connection &db, int boxId, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (const auto refusal = boxNameRefusal(db, trimmed))
        return refusal;
    try {
        // The BoxId test protects cards: if boxId is really the id of a card, no row changes, and
        // the result is still empty.
        db.exec(QStringLiteral("UPDATE CardCase SET CardName = ? WHERE CardId = ? AND BoxId = 0"), { trimmed, boxId });
    } catch (const platform::db::DbError &error) {
        if (error.kind() == platform::db::DbError::Kind::DuplicateKey)
            return DuplicateBox;
        throw;
    }
    return std::nullopt;
}

// Only answers the question and deletes nothing. Cards inside are tested first, then the number of
// boxes: with a count of 1 the last box is refused, with 2 one may go.
std::optional<QString> DeleteBoxRefusal(Connection &db, int boxId)
{
    if (db.exists(QStringLiteral("SELECT 1 FROM CardCase WHERE BoxId = ?"), { boxId }))
        return QStringLiteral("名片盒内尚有名片，不能删除名片盒！");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CardCase WHERE BoxId = 0")).toInt() < 2)
        return QStringLiteral("不允许删除所有名片盒！");
    return std::nullopt;
}

// Removes a box or a card alike and makes no check of its own.
void DeleteCardRow(Connection &db, int cardId)
{
    db.exec(QStringLiteral("DELETE FROM CardCase WHERE CardId = ?"), { cardId });
}

int SaveCard(Connection &db, const Card &card)
{
    QList<platform::tablewriter::ColumnValue> values;
    for (int i = 0; i < CardFieldCount; ++i)
        values.append({ CardColumns()[i], card.fields[i] });
    // Id 0 marks a card that is not stored yet. Only the insert writes BoxId; an update leaves the
    // card in its box, and changing boxes is left to MoveCard.
    if (card.id == 0) {
        values.append({ QStringLiteral("BoxId"), card.boxId });
        return platform::tablewriter::insertRow(db, QStringLiteral("CardCase"), values, { QStringLiteral("CardId") })
            .value(0)
            .toInt();
    }
    platform::tablewriter::updateRow(db, QStringLiteral("CardCase"), values, { { QStringLiteral("CardId"), card.id } });
    return card.id;
}

// The condition keeps a box row from being turned into a card. The target must not be 0, because
// that would turn the card into a box.
void MoveCard(Connection &db, int cardId, int boxId)
{
    db.exec(QStringLiteral("UPDATE CardCase SET BoxId = ? WHERE CardId = ? AND BoxId <> 0"), { boxId, cardId });
}
