/*
 * Reads and writes the diary notes in the NotePad table over the connection the caller passes in.
 */
#include "admin/NotePadStore.h"

using platform::db::Connection;

QList<Note> ReadNotes(Connection &db)
{
    QList<Note> notes;
    // Only the first ten characters of the date are kept, so "2024-03-05 00:00:00" becomes
    // "2024-03-05".
    for (const auto &row : db.select(QStringLiteral("SELECT ID, Subject, Date, Place, Participator, Event, Summarize "
                                                    "FROM NotePad ORDER BY Date, ID")))
        notes.append({ row.value(0).toInt(), row.value(1).toString(), row.value(2).toString().left(10),
            row.value(3).toString(), row.value(4).toString(), row.value(5).toString(), row.value(6).toString() });
    return notes;
}

int InsertNote(Connection &db, const Note &note)
{
    // Must be open before the table lock, which PostgreSQL holds until the transaction ends; the
    // number is then read and used under that lock.
    platform::db::Transaction transaction(db);
    // On PostgreSQL a second workstation waits here until the first commits.
    if (db.isPostgres())
        db.exec(QStringLiteral("LOCK TABLE NotePad IN SHARE ROW EXCLUSIVE MODE"));
    // With 7 as the largest ID the new note gets 8. Deleting the newest note therefore frees its
    // number for the next one.
    const int id = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM NotePad")).toInt();
    db.exec(QStringLiteral("INSERT INTO NotePad (ID, Subject, Date, Place, Participator, Event, Summarize) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { id, note.subject, note.date, note.place, note.participator, note.event, note.summarize });
    transaction.commit();
    return id;
}

// An ID no longer in the table changes no row.
void UpdateNote(Connection &db, const Note &note)
{
    db.exec(QStringLiteral("UPDATE NotePad SET Subject = ?, Date = ?, Place = ?, Participator = ?, Event = ?, "
                           "Summarize = ? WHERE ID = ?"),
        { note.subject, note.date, note.place, note.participator, note.event, note.summarize, note.id });
}

void DeleteNote(Connection &db, int id)
{
    db.exec(QStringLiteral("DELETE FROM NotePad WHERE ID = ?"), { id });
}
