/*
 * Sets up the wage entry dataset of the data module: its table and key, two lookup columns that
 * turn the department and personnel codes into names, and two handlers. One handler runs when a
 * row is created and fills in the run, the other runs before a row is stored and decides whether
 * it may be.
 */
#include "core/WagesInEvents.h"

#include "core/PrintRequest.h"
#include "core/UntDm.h"

void InstallWagesInEvents(TDM &dm)
{
    platform::DataSet &wages = dm.QryWagesIn;
    wages.setTableName(QStringLiteral("Wages"));
    wages.setKeyFields({ QStringLiteral("WagesID") });
    wages.addLookupField(QStringLiteral("DeptName"), QStringLiteral("DeptCode"), &dm.TblDeptCode,
        QStringLiteral("DeptCode"), QStringLiteral("DeptName"));
    wages.addLookupField(QStringLiteral("PersonnelName"), QStringLiteral("PersonnelCode"), &dm.TblPersonnel,
        QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName"));
    // The handler captures nothing and reads CurrentWagesListID when a row is created, so a change
    // of run after the installation applies to the next new row.
    wages.onNewRecord
        = [](platform::DataSet &rows) { rows.fieldByName(QStringLiteral("WagesListID")).setValue(CurrentWagesListID); };
    wages.beforePost = [](platform::DataSet &rows) {
        const QString person = rows.fieldByName(QStringLiteral("PersonnelCode")).asString().trimmed();
        const QString department = rows.fieldByName(QStringLiteral("DeptCode")).asString().trimmed();
        // The tests run from left to right: the database is asked only when both trimmed codes
        // have text and there is a connection. Without a connection the row counts as not
        // belonging and is dropped too.
        const bool belongs = !person.isEmpty() && !department.isEmpty() && rows.connection()
            && rows.connection()->exists(QStringLiteral("SELECT 1 FROM PersonnelFile WHERE PersonnelCode = ? "
                                                        "AND DeptCode = ? AND StopFlag = 0"),
                { person, department });
        if (!belongs)
            rows.cancel();
    };
}
