#pragma once

// The report variables of the bill templates: texts prepared for the row
// being printed (on the engine's first and next row) and for the page being
// started, answered by name. Every text belongs to its row or page: the
// texts of a row are cleared before the next row's are prepared, and a print
// starts with none, so no value of an earlier row or print shows up.

#include "printing/BillPrintKinds.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"

#include <QHash>

#include <functional>

// The text of a fixed-asset change method code ("11" 盘亏); empty for a code
// of no method.
QString FixedMethodText(const QString &code);

class TBillReportVariables : public platform::report::ReportEvents
{
public:
    // rows: the printed lines, standing on the row being printed. For a
    // split or assembly bill, otherHalf holds the lines of the half not
    // printed by this report; the row of the same bill in it gives the
    // texts that half fills.
    TBillReportVariables(platform::db::Connection &db, const QString &kind, platform::DataSet &rows,
                         platform::DataSet *otherHalf = nullptr);

    // The names every bill template can ask for (53).
    static const QStringList &Names();

    // Run when the document begins and ends (the dialog's wait window).
    std::function<void()> onBeginDocument;
    std::function<void()> onEndDocument;

    void beginDocument() override;
    void endDocument() override;
    void pageStarted(int page) override;
    void firstRow(const QString &source) override;
    void nextRow(const QString &source) override;
    std::optional<QVariant> variable(const QString &name) override;
    // "capitals": an amount in Chinese capital numerals.
    std::optional<QString> customFormat(const QString &name, const platform::report::Value &value) override;

    // The text of a variable now (empty when not set), and the number
    // prefix of the current row.
    QString text(const QString &name) const { return m_texts.value(name); }
    QString rowDocPre() const { return m_rowDocPre; }

private:
    void fillRow();
    void fillPage();
    void fillJoinedRow();
    void fillVoucherRow();
    void fillCardRow();
    int otherHalfRow();
    QString field(const char *name) const;
    QString lookup(const QString &nameColumn, const QString &table, const QString &keyColumn,
                   const QVariant &key) const;
    QString shopName() const;
    QString corpName(const QString &code) const;
    QString storeRoomName(const QString &code) const;
    QString personName(const QString &code) const;
    void setListNo();
    void setPartner();

    platform::db::Connection &m_db;
    QString m_kind;
    std::optional<PrintGroup> m_group;
    platform::DataSet &m_rows;
    platform::DataSet *m_otherHalf;
    QHash<QString, QString> m_texts;
    QString m_rowDocPre;
    std::optional<QHash<QString, int>> m_otherHalfRowOfBill; // "shop/number" -> first row
    QHash<QString, int> m_linesOfBill;
};
