/*
 * Shows a wage or asset report in a grid and lets the user print it or change its columns. The
 * opener hands over kind, title, run and columns in globals; build picks the query for the kind
 * and passes its table to showTable, which copies it into a data set of the data module.
 * PanCustomClick runs the column chooser and then builds again from what it left in the globals.
 * The kind is copied into m_kind at the start, because other windows write to ReportKind too.
 */
#include "wages/UntReport.h"

#include "wages/AssetReports.h"
#include "wages/CashBreakdown.h"
#include "wages/UntWagesCustom.h"
#include "wages/WageReports.h"
#include "wages/WagesItems.h"

#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Amounts right, and the text of the total row in its own colour.
class ReportCellDelegate : public TZebraDelegate
{
public:
    using TZebraDelegate::TZebraDelegate;

protected:
    // The cast is unchecked, so the view must use a DataSetModel directly, without a proxy in
    // between. A total row is known by the text of its first column, which must equal
    // TotalCaption.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        TZebraDelegate::initStyleOption(option, index);
        const auto *model = static_cast<const platform::DataSetModel *>(index.model());
        const platform::Field *field = model->fieldAt(index.column());
        if (field && wages::IsNumberField(field->name()))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        const bool total = model->index(index.row(), 0).data().toString() == wages::TotalCaption;
        option->palette.setColor(QPalette::Text, ColorPalette[total ? 33 : 31]);
    }
};

} // namespace

// The title and kind are taken from the globals on opening. The data set has to be picked before
// the model is made on it, and m_assetColumns filled before build, which reads it for kind 4.
TFrmReport::TFrmReport(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmReport"), ReportTitle, {}, parent)
    , m_kind(ReportKind)
{
    auto *layout = new QVBoxLayout(this);
    LabTitle = new QLabel(ReportTitle, this);
    LabTitle->setObjectName(QStringLiteral("LabTitle"));
    LabTitle->setAlignment(Qt::AlignCenter);
    QFont heading = LabTitle->font();
    heading.setPointSize(16);
    heading.setBold(true);
    LabTitle->setFont(heading);
    LabMaker = new QLabel(QStringLiteral("制表人：") + CurrentUserName, this);
    // The print dialog prints the rows shown from the data module.
    m_rows = m_kind == QLatin1String("4") ? &DM->QryRepFixed : &DM->QryReport;
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setItemDelegate(new ReportCellDelegate(DBGrid));
    m_model = new platform::DataSetModel(m_rows, this);
    m_model->bindView(DBGrid);
    layout->addWidget(LabTitle);
    layout->addWidget(LabMaker);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PanPrintClick(); });
    PanCustom = wages::AddButton(this, buttons, QStringLiteral("自定义项目(&C)"), [this] { PanCustomClick(); });
    const int help = m_kind == QLatin1String("8") ? 407020108 : m_kind == QLatin1String("7") ? 4080403 : 407020103;
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [help] { HelpContext(help); });
    wages::AddButton(this, buttons, QStringLiteral("退出(&Q)"), [this] { accept(); });
    layout->addLayout(buttons);
    // Only the kinds whose columns can be rearranged from here offer the chooser.
    PanCustom->setVisible(m_kind == QLatin1String("2") || m_kind == QLatin1String("3") || m_kind == QLatin1String("4"));
    m_assetColumns = wages::AssetListColumns();
    PanPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    build();
    resize(900, 480);
}

void TFrmReport::build()
{
    auto &db = DM->accountSet();
    const int run = FormMode;
    // ReportColumnCount holds the index of the last column, so 3 means slots 0 to 3 and -1 means
    // none. The cap of 48 keeps last + 2, used below, within slot 50.
    const int last = std::clamp(ReportColumnCount.toInt(), -1, 48);
    if (m_kind == QLatin1String("1")) {
        QList<int> fen;
        // For the cash breakdown the slots from 1 on hold denominations as numbers, not column
        // captions.
        for (int i = 1; i <= last; ++i)
            fen.append(ReportCaptions[i].toInt());
        const auto item = wages::ItemByDesc(db, ReportItem);
        if (!item) {
            wages::Warn(QStringLiteral("配款项目不正确！"));
            return;
        }
        // The split stores its counts for the run, so it comes before the sheet that is made for
        // the same run.
        wages::SplitIntoDenominations(db, run, item->field, fen);
        showTable(wages::BreakdownSheet(db, run, ReportItem, fen, MoneyLen), 102);
    } else if (m_kind == QLatin1String("2") || m_kind == QLatin1String("3")) {
        showTable(wages::WageSheet(db, run, wages::HandedOverColumns(0, last), MoneyLen), 102);
    } else if (m_kind == QLatin1String("5")) {
        // The number of key columns lies two slots past the last index: with last 3, the columns
        // are in slots 0 to 3 and the number in slot 5.
        const int keys = ReportCaptions[std::min(last + 2, 50)].toInt();
        showTable(wages::WageSummary(db, run, wages::HandedOverColumns(0, last), keys, MoneyLen), 120);
    } else if (m_kind == QLatin1String("8")) {
        showTable(wages::TaxReturn(db, run, MoneyLen), 98);
    } else if (m_kind == QLatin1String("4")) {
        showTable(wages::AssetList(db, m_assetColumns, MoneyLen), 100);
    } else if (m_kind == QLatin1String("6")) {
        // Slot 0 holds the direction of the summary, so the columns move up by one: with last 3
        // they fill slots 1 to 4, and the number of keys is again in slot 5.
        const int keys = ReportCaptions[std::min(last + 2, 50)].toInt();
        showTable(
            wages::AssetSummary(db, ReportCaptions[0], wages::HandedOverColumns(1, last + 1), keys, MoneyLen), 120);
    } else if (m_kind == QLatin1String("7")) {
        showTable(wages::AssetChangeBalance(db, MoneyLen), 120);
    }
}

// Every field is text, as the tables arrive already formatted. Controls are disabled while rows
// are appended, so that the grid does not follow each one. Cells beyond the defined fields are
// dropped, and a missing caption becomes an empty heading.
void TFrmReport::showTable(const wages::ReportTable &table, int width)
{
    m_rows->defineFields(table.fields, QList<QMetaType::Type>(table.fields.size(), QMetaType::QString));
    m_rows->disableControls();
    for (const QStringList &row : table.rows) {
        m_rows->append();
        for (int c = 0; c < row.size() && c < table.fields.size(); ++c)
            m_rows->fieldByName(table.fields.at(c)).setValue(row.at(c));
        m_rows->post();
    }
    m_rows->first();
    m_rows->enableControls();
    QList<platform::DataSetModel::Column> columns;
    for (int c = 0; c < table.fields.size(); ++c)
        columns.append({ table.fields.at(c), table.captions.value(c), width, true });
    m_model->setColumns(columns);
}

void TFrmReport::PanPrintClick()
{
    FormKind = QStringLiteral("WageList");
    // Set again from the label, because the global may have changed since the dialog opened.
    ReportTitle = LabTitle->text();
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    // Cleared so that no pointer to this grid stays in the global after the dialog is gone.
    PrintGrid = nullptr;
}

void TFrmReport::PanCustomClick()
{
    // The chooser reads its kind from the global in its constructor, so this must come first.
    // Asset columns live in m_assetColumns and have to be handed over as well.
    ReportKind = m_kind;
    if (m_kind == QLatin1String("4"))
        wages::HandOverColumns(m_assetColumns);
    TFrmWagesCustom chooser(this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    setWindowTitle(ReportTitle);
    LabTitle->setText(ReportTitle);
    // The asset list is built from the member, so the accepted columns are copied back; the other
    // kinds read the globals directly in build.
    if (m_kind == QLatin1String("4"))
        m_assetColumns = wages::HandedOverColumns(0, std::clamp(ReportColumnCount.toInt(), -1, 50));
    build();
}

void TFrmReport::closing()
{
    m_rows->close();
    // The list the grid was opened from shows every row again.
    ReportCondition = {};
    ReportItem.clear();
    // Empty text is not a number, which the chooser takes as having no spare columns to offer.
    ReportExtraCount.clear();
}
