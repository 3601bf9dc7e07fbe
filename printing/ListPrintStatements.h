#pragma once

// The statements the list print dialog runs itself, every value from the
// caller bound as a parameter.

#include "printing/ListPrintKeys.h"

#include "core/PrintRequest.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

struct ListStatementInput
{
    const ListPrintRequest *request = nullptr;
    int formMode = 0;          // the pay run of the wage statements
    QString computerName;      // the partner analysis rows of this workstation
    QString firstCaption;      // the asset summary's grouping
    QString wageItemColumn;    // the cash denominations' wage column
};

// The statement's text and values; empty text for one that runs nothing.
SqlCondition ListStatementSql(ListStatement statement, const ListStatementInput &input);

// The column of Wages whose caption in ViewField is itemCaption; empty when
// none is, or when the name found is not a column of Wages.
QString WageItemColumn(platform::db::Connection &db, const QString &itemCaption);

// Runs the statement into rows; false when it runs nothing.
bool RunListStatement(platform::DataSet &rows, platform::db::Connection &db, ListStatement statement,
                      const ListStatementInput &input);
