#pragma once

// The report variables of the list templates: the company, operator and
// titles of the page, the caller's texts, the card texts, and the texts of
// the codes of the row being printed. Every text belongs to its print and
// its row: a print starts with none, a row's texts are computed when the
// engine moves to it (before it asks), and a code outside its map prints
// empty.

#include "core/PrintRequest.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/Engine.h"

#include <QHash>

#include <functional>

// What decides the texts besides the row: the key, its variant, and the
// caller's request.
struct ListPrintContext
{
    QString key;               // FormKind
    int formMode = 0;          // FormMode
    int businessHistoryFlag = -1;
    QString reportKind;        // ReportKind
    QString reportTitle;       // ReportTitle
    QString reportItem;        // ReportItem
    QString firstCaption;      // ReportCaptions[0]
    QString wageItemColumn;    // the chosen wage item's column (cash denominations)
    ListPrintRequest request;  // the caller's texts and card values
};

class TListReportVariables : public platform::report::ReportEvents
{
public:
    // rows: the printed dataset, standing on the row being printed; none for
    // the card of key "OneCardList".
    TListReportVariables(ListPrintContext context, platform::DataSet *rows);

    // The names every list template can ask for (55).
    static const QStringList &Names();

    std::function<void()> onBeginDocument;
    std::function<void()> onEndDocument;

    void beginDocument() override;
    void endDocument() override;
    void pageStarted(int page) override;
    void firstRow(const QString &source) override;
    void nextRow(const QString &source) override;
    std::optional<QVariant> variable(const QString &name) override;

    // The text of a variable now (empty when not set).
    QString text(const QString &name) const { return m_texts.value(name); }

private:
    void fillPage();
    void fillRow();
    void setListNoAndType();
    QString field(const QString &name) const;
    bool flag(const QString &name) const;
    bool isWageList() const { return m_context.key == QLatin1String("WageList"); }

    ListPrintContext m_context;
    platform::DataSet *m_rows;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_fixed; // texts of the whole print
};

// The report subtitle with the bill query's prefix: key "List" in mode 20
// ("经营历程" or "单据查询"), 21 ("草稿过账") or 22 ("红字冲销").
QString ListReportName(const ListPrintContext &context);
// The list's own names of the bill kinds (56 codes); empty for another.
QString ListTypeText(const QString &listType);
