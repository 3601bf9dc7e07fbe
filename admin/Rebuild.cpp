/*
 * Empties the tables of the ticked groups and resets the counters, reporting the outcome as a
 * result with a text to show. RebuildAccountSet drives the work: it takes the sole hold, checks an
 * SQLite file for damage, reads the table list, then runs emptyTable on each name inside one
 * transaction. The order matters, because nothing is deleted until the hold and the check have
 * succeeded. The global SystemActivated is touched only after the commit, so memory and database
 * agree after a failure too.
 */
#include "admin/Rebuild.h"

#include "core/AccountSetConnection.h"
#include "core/AccountSettings.h"
#include "core/Rights.h"
#include "platform/db/SqliteCheck.h"

#include <QRegularExpression>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Transaction;

namespace {

constexpr int UnusedGroup = 8;
const QString InUseText = QStringLiteral("其他工作站正在使用本帐套，不能进行系统重建！");

// Holds the account set for this workstation alone while it lives.
class SoleUse
{
public:
    explicit SoleUse(AccountSetConnection &accountSet)
        : m_accountSet(accountSet)
        , m_held(accountSet.tryHoldAlone())
    {
    }
    // Gives back only a hold this object really took; after a refused attempt there is nothing to
    // release.
    ~SoleUse()
    {
        if (m_held)
            m_accountSet.releaseAlone();
    }
    // A copy would release the same hold a second time.
    SoleUse(const SoleUse &) = delete;
    SoleUse &operator=(const SoleUse &) = delete;
    bool held() const { return m_held; }

private:
    AccountSetConnection &m_accountSet;
    bool m_held;
};

// The refusal, with the computers that hold the set when they are known.
QString inUseText(AccountSetConnection &accountSet)
{
    const QStringList holders = accountSet.otherHolders();
    if (holders.isEmpty())
        return InUseText;
    return InUseText + QStringLiteral("\n正在使用本帐套的计算机：") + holders.join(QStringLiteral("、"));
}

// An unticked group becomes UnusedGroup, so the query in RebuildTables can always bind three
// values. With only allData ticked it binds 0, 8 and 8.
int groupOf(bool ticked, int group)
{
    return ticked ? group : UnusedGroup;
}

// Ignores case because the names come from Base; an exact comparison would let a differently spelt
// table fall through to the plain DELETE and lose the rows to be kept.
bool isTable(const QString &table, const char *name)
{
    return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The statement that empties one table, keeping what the set needs to be
// logged into again. None for a table with nothing to do.
void emptyTable(Connection &db, const QString &table, const RebuildChoice &choice, const QString &currentUserCode)
{
    // The special cases must stand before the plain DELETE at the end. TBLpm is updated, not
    // emptied: all data sets MaxId to 0 and wins when business is ticked too, business alone sets
    // it to the highest ID in InitWareBatch (57 if that is the last, 0 if there is none), and
    // wages alone leaves it as it is.
    if (isTable(table, "PersonnelFile")) {
        db.exec(QStringLiteral("DELETE FROM PersonnelFile WHERE PersonnelCode <> ? AND PersonnelCode <> ?"),
            { AdministratorCode, currentUserCode });
    } else if (isTable(table, "CardCase")) {
        db.exec(QStringLiteral("DELETE FROM CardCase WHERE BoxId <> 0"));
    } else if (isTable(table, "UserRange")) {
        db.exec(QStringLiteral("DELETE FROM UserRange WHERE UserCode <> ?"), { AdministratorCode });
    } else if (isTable(table, "EnterpriseStoreRoom") || isTable(table, "StoreRoomFile")) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE StoreRoomCode <> 'Shop'").arg(table));
    } else if (isTable(table, "EnterpriseShop")) {
        db.exec(QStringLiteral("DELETE FROM EnterpriseShop WHERE EnterpriseID <> 0"));
    } else if (isTable(table, "MoneyFile")) {
        db.exec(QStringLiteral("DELETE FROM MoneyFile WHERE MoneyCode <> 'benweibi'"));
    } else if (isTable(table, "TBLpm")) {
        // New line ids continue after the opening batches that stay.
        if (choice.allData)
            db.exec(QStringLiteral("UPDATE TBLpm SET MaxId = 0"));
        else if (choice.business)
            db.exec(QStringLiteral("UPDATE TBLpm SET MaxId = (SELECT COALESCE(MAX(ID), 0) FROM InitWareBatch)"));
    } else {
        // A table name cannot be a bound parameter, so it goes into the text. That relies on
        // RebuildTables letting through plain identifiers only.
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

} // namespace

// RebuildAccountSet does not ask this itself, so its caller has to.
std::optional<QString> RebuildChoiceRefusal(const RebuildChoice &choice)
{
    if (!choice.allData && !choice.business && !choice.wages)
        return QStringLiteral("请选择删除选项！");
    return std::nullopt;
}

QStringList RebuildTables(Connection &db, const RebuildChoice &choice)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList tables;
    const auto rows = db.select(QStringLiteral("SELECT DISTINCT TblName FROM Base WHERE Flag <> 1 "
                                               "AND TypeFlag IN (?, ?, ?) ORDER BY TblName"),
        { groupOf(choice.allData, 0), groupOf(choice.business, 1), groupOf(choice.wages, 2) });
    for (const auto &row : rows) {
        const QString table = row.value(0).toString().trimmed();
        // The names come from a table anyone with database access can edit.
        if (!identifier.match(table).hasMatch() || !db.tableExists(table))
            continue;
        // DISTINCT still keeps names that differ in case or outer spaces. "TBLpm" and "tblpm "
        // give one entry, in the spelling that came first.
        bool seen = false;
        for (const QString &known : tables)
            seen = seen || known.compare(table, Qt::CaseInsensitive) == 0;
        if (!seen)
            tables << table;
    }
    return tables;
}

RebuildResult RebuildAccountSet(
    AccountSetConnection &accountSet, const RebuildChoice &choice, const QString &currentUserCode)
{
    Connection &db = accountSet.connection();
    // Declared before the transaction, so it is destroyed after it: the others stay out until the
    // commit or rollback is over.
    SoleUse soleUse(accountSet);
    if (!soleUse.held())
        return { RebuildOutcome::InUse, inUseText(accountSet) };

    // A damaged file is not rebuilt: emptying its tables would spread the
    // damage and hide what a backup can still bring back.
    if (!db.isPostgres()) {
        const QStringList damage = platform::db::sqliteIntegrityProblems(db.sqliteFile());
        if (!damage.isEmpty())
            return { RebuildOutcome::Failed,
                QStringLiteral("帐套的数据文件已损坏，系统重建没有进行，所有数据保持不变！请用备份恢复。\n")
                    + damage.join(QLatin1Char('\n')) };
    }
    const QStringList tables = RebuildTables(db, choice);
    const bool resetsBusiness = choice.allData || choice.business;
    QString current;
    try {
        Transaction transaction(db);
        for (const QString &table : tables) {
            // Remembered outside the try block so that the handler can name the table that failed.
            current = table;
            emptyTable(db, table, choice, currentUserCode);
        }
        // From here an error belongs to no table; the empty name makes the handler report the
        // system settings instead, for a failing commit as well.
        current.clear();
        if (resetsBusiness) {
            db.exec(QStringLiteral("UPDATE SysData SET SysActived = 0"));
            UpdatePosPrefix(db);
            db.exec(QStringLiteral("UPDATE DocSet SET MaxNo = 0"));
        }
        transaction.commit();
    } catch (const DbError &) {
        const QString where = current.isEmpty() ? QStringLiteral("系统设置") : current;
        return { RebuildOutcome::Failed,
            QStringLiteral("清除数据表【%1】时出错，系统重建未完成，所有数据保持不变！").arg(where) };
    }
    // Reached only after the commit, since the handler above returns.
    if (resetsBusiness)
        SystemActivated = false;
    return { RebuildOutcome::Done, QStringLiteral("系统重建成功！") };
}
