#pragma once

// What the GSP print dialog selects and the variables its templates read:
// the records of a GSP window's print statement narrowed by period, shop
// and number range, the item rows of cards with items, and the texts of the
// page and of the record being printed.

#include "core/SqlCondition.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"

#include <QHash>

#include <functional>

// What the pieces of a GSP print key ask of the dialog.
bool GspKeyUsesEnterpriseId(const QString &key); // "ENTERPRISID": the shop column
bool GspKeyPrintsSex(const QString &key);        // "GSP_JKJCHZB": SEX from the record
bool GspKeyHasItems(const QString &key);         // "MAINSUBGSP": cards with item rows

struct GspPrintRange
{
    QString key;              // PrintListType
    bool allRecords = false;  // the period and shop only; otherwise also the number range
    QString prefix;           // the record kind's code
    int fromNo = 0;
    int toNo = 0;
    QString firstDate;        // "YYYY-MM-DD"
    QString lastDate;
    int shop = 0;             // EnterpriseID of the chosen shop
};

// The conditions appended to a print statement (which holds a WHERE
// clause), ordered by GspNo.
SqlCondition GspRecordSelection(const QString &baseSql, const GspPrintRange &range);
// The item rows of the selected cards: of the chosen shop and, for a
// number range, of those numbers; ordered by card, shop and row.
SqlCondition GspItemSelection(const QString &detailSql, const GspPrintRange &range);

void OpenGspRecords(platform::DataSet &rows, platform::db::Connection &db, const QString &baseSql,
                    const GspPrintRange &range);
void OpenGspItems(platform::DataSet &rows, platform::db::Connection &db, const QString &detailSql,
                  const GspPrintRange &range);

// The period's first and last date; "2000-01-02" and "2000-01-01" for a
// period that is not set up, so that nothing is selected.
std::pair<QString, QString> GspPrintPeriod(platform::db::Connection &db, int year, int month);

// The variables of the GSP templates: ZFDBS (the chosen shop), SEX (of the
// record being printed), PRINTER, COMPANY, SOLVANTA.
class TGspReportVariables : public platform::report::ReportEvents
{
public:
    TGspReportVariables(QString key, QString shopName, platform::DataSet &records);

    static const QStringList &Names();

    std::function<void()> onBeginDocument;
    std::function<void()> onEndDocument;

    void beginDocument() override;
    void endDocument() override;
    void pageStarted(int page) override;
    void firstRow(const QString &source) override;
    void nextRow(const QString &source) override;
    std::optional<QVariant> variable(const QString &name) override;

private:
    void fillRow(const QString &source);

    QString m_key;
    QString m_shopName;
    platform::DataSet &m_records;
    QHash<QString, QString> m_texts;
};
