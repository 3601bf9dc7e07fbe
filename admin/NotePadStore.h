#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>

#include <optional>

// The shared diary's rows. Everyone sees every note.
struct Note
{
    int id = 0;
    QString subject;
    QString date; // "YYYY-MM-DD"
    QString place;
    QString participator;
    QString event;
    QString summarize;
};

// Every note by date, then by ID.
QList<Note> ReadNotes(platform::db::Connection &db);
// Stores a new note; its ID (largest + 1, 1 in an empty table) is taken
// inside the insert's transaction, so two workstations never share one.
int InsertNote(platform::db::Connection &db, const Note &note);
void UpdateNote(platform::db::Connection &db, const Note &note);
void DeleteNote(platform::db::Connection &db, int id);
