#pragma once

// An opening ware entry and its parcels: the entry is edited in this
// workstation's scratch rows (InitWareBatchFz, tagged with the computer
// name) and saved into InitWareBatch and Initializtion.

#include "masterdata/OpeningEntries.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

class QLineEdit;
class QObject;
class QToolButton;
class TCodeField;

namespace masterdata {

// The code fields of the opening dialogs and the records they accept.
enum class OpeningCodeKind { Ware, StoreRoom, Partner, Subject, CashBankSubject };

// The name a code field shows for a typed code: WareName, StoreRoomName,
// CorpName or SubjectName of a record (DetailFlag 1) that is not stopped, for
// cash and bank only subjects of kind A or B. Empty when the code is none
// of these.
QString acceptedCodeName(platform::db::Connection &db, OpeningCodeKind kind, const QString &code);

// A code field of the opening dialogs, accepting the records of kind.
TCodeField *NewOpeningCodeField(QLineEdit *edit, QToolButton *button, OpeningCodeKind kind, QObject *parent);

// What the code fields of a stored entry show: its ware's name, store
// room's name and partner's short name; empty where the entry or the record
// is missing.
struct OpeningEntryNames
{
    QString ware;
    QString storeRoom;
    QString partner;
};
OpeningEntryNames openingEntryNames(platform::db::Connection &db, const QString &type, const OpeningKey &key);

// Empties this workstation's scratch rows, then copies the parcels of the
// entry into them (none for an empty ware code). Rows an earlier run left
// behind never mix with the entry.
void loadScratchParcels(platform::db::Connection &db, const QString &computer, const OpeningCategory &category,
                        const OpeningKey &key);
void clearScratchParcels(platform::db::Connection &db, const QString &computer);
void deleteScratchParcel(platform::db::Connection &db, const QString &computer, int id);
// Gives every scratch parcel the ware's shelf life (0 when it has none).
void applyWareShelfLife(platform::db::Connection &db, const QString &computer, const QString &wareCode);

struct ParcelTotals
{
    double number = 0;
    platform::Currency amount;
    platform::Currency price; // amount / number, divided by 1 when the number is 0
};
ParcelTotals scratchParcelTotals(platform::db::Connection &db, const QString &computer);

enum class WareEntryProblem { None, NoParcels, NoWare, NoStoreRoom, NoPartner, Duplicate };

// The checks of a save in their order. chosen holds the codes picked; when
// editing, former is the key the entry had.
WareEntryProblem checkWareEntry(platform::db::Connection &db, const QString &computer,
                                const OpeningCategory &category, const OpeningKey &chosen, bool editing,
                                const OpeningKey &former);

// Saves the scratch parcels as the entry chosen, in one transaction: blank
// parcels dropped, the parcels of the chosen key (and the former one) replaced,
// the entry written under the chosen key with its totals, and the ware, store
// room and partner marked used. clearScratch also empties the scratch rows,
// for the next entry.
void saveWareEntry(platform::db::Connection &db, const QString &computer, const OpeningCategory &category,
                   const OpeningKey &chosen, bool editing, const OpeningKey &former, bool clearScratch);

} // namespace masterdata
