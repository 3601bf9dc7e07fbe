/*
 * Prints a list window's rows through the report template that belongs to its key. On first show
 * the dialog turns the globals and BasePrintRequest into one table row; that row names the window
 * caption, the statement to run, the dataset and the template. The statement, if there is one,
 * fills DM->QryGeneral, and preview and designer then work from PrintDataSet and the kept row.
 * Cards skip the dataset and print from the request's values. The days panel is a second face that
 * binds nothing and only writes its answer into BasePrintRequest. However the dialog is closed,
 * done() drops the caller's inputs.
 */
#include "printing/UntBasePrint.h"

#include "printing/ListPrintStatements.h"
#include "printing/PrintDialogParts.h"
#include "printing/ReportTemplates.h"
#include "printing/SheetExport.h"

#include "core/UntGlobal.h"

#include "platform/report/DataSetSource.h"
#include "platform/report/DesignerWindow.h"
#include "platform/report/TemplateFile.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Does not own the dialog: it points to the one on ShowListPrintDialog's stack while that runs and
// is null again afterwards.
TFrmBasePrint *FrmBasePrint = nullptr;

namespace {

const QString DialogCaption = QStringLiteral("基础信息打印");
// FormShow picks between the two hints by PrintDesignRight, since the plain one leaves out the
// settings button that is hidden without the right.
const QString DesignHint = QStringLiteral("请选择打印预览,设置或退出");
const QString PlainHint = QStringLiteral("请选择打印预览或退出");

// Keeps the caller's grid still while a report walks its rows: no repaint,
// and the current row is the one it was.
class TStillRows
{
public:
    // Accepts null, so previewRows can create it before it knows whether a dataset was found. The
    // row is noted before anything walks the dataset.
    explicit TStillRows(platform::DataSet *rows) : m_rows(rows)
    {
        if (!m_rows)
            return;
        m_row = m_rows->recNo();
        m_rows->disableControls();
    }
    ~TStillRows()
    {
        if (!m_rows)
            return;
        // Goes back only to a row that still exists: a dataset closed meanwhile, or a noted row 4
        // when 3 rows are left, stays where it is. The move comes before enableControls(), so
        // attached views wake up on the old row.
        if (m_rows->isActive() && m_row >= 0 && m_row < m_rows->recordCount() && m_rows->recNo() != m_row)
            m_rows->moveTo(m_row);
        m_rows->enableControls();
    }
    // A copy would move the row and enable the controls a second time.
    TStillRows(const TStillRows &) = delete;
    TStillRows &operator=(const TStillRows &) = delete;

private:
    platform::DataSet *m_rows;
    int m_row = -1;
};

// A missing or closed dataset counts as 0 rows, so callers treat it like an empty one.
int rowsOf(const platform::DataSet *rows)
{
    return rows && rows->isActive() ? rows->recordCount() : 0;
}

} // namespace

// Looks through the account set's datasets first and the data module's children second, so on
// equal names the account set's one wins. An empty name is refused at once, as it would otherwise
// match a dataset without a name.
platform::DataSet *FindDataModuleDataSet(const QString &name)
{
    if (!DM || name.isEmpty())
        return nullptr;
    for (platform::DataSet *dataSet : DM->accountSetDataSets()) {
        if (dataSet->name() == name)
            return dataSet;
    }
    for (platform::DataSet *dataSet : DM->findChildren<platform::DataSet *>()) {
        if (dataSet->name() == name)
            return dataSet;
    }
    return nullptr;
}

TFrmBasePrint::TFrmBasePrint(QWidget *parent) : QDialog(parent)
{
    buildUi();
    FormCreate();
}

// Clears the global only when it points to this dialog, so destroying another instance leaves it
// alone.
TFrmBasePrint::~TFrmBasePrint()
{
    if (FrmBasePrint == this)
        FrmBasePrint = nullptr;
}

void TFrmBasePrint::buildUi()
{
    setObjectName(QStringLiteral("FrmBasePrint"));
    setWindowTitle(DialogCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // The window takes the size its layout asks for, so it shrinks or grows when FormShow swaps
    // Panel1 for Panel4.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *main = new QVBoxLayout(Panel1);
    Label1 = new QLabel(DesignHint, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    main->addWidget(Label1);
    KvPanel3 = new TKvPanel(QStringLiteral("打印设置(&D)"), Panel1);
    KvPanel4 = new TKvPanel(QStringLiteral("输出至Excel(&E)"), Panel1);
    Panel2 = new TKvPanel(QStringLiteral("打印预览(&P)"), Panel1);
    Panel3 = new TKvPanel(QStringLiteral("退出(&Q)"), Panel1);
    KvPanel3->setObjectName(QStringLiteral("KvPanel3"));
    KvPanel4->setObjectName(QStringLiteral("KvPanel4"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel3->setObjectName(QStringLiteral("Panel3"));
    for (TKvPanel *b : {KvPanel3, KvPanel4, Panel2, Panel3}) {
        b->setMinimumWidth(160);
        main->addWidget(b);
    }
    layout->addWidget(Panel1);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *days = new QVBoxLayout(Panel4);
    auto *ask = new QHBoxLayout;
    Edit1 = new QLineEdit(Panel4);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Four characters limit the typed number to 9999 days.
    Edit1->setMaxLength(4);
    Edit1->setFixedWidth(60);
    ask->addWidget(new QLabel(QStringLiteral("查询还有"), Panel4));
    ask->addWidget(Edit1);
    ask->addWidget(new QLabel(QStringLiteral("天"), Panel4));
    days->addLayout(ask);
    days->addWidget(new QLabel(QStringLiteral("就过有效期的货品"), Panel4));
    auto *dayButtons = new QHBoxLayout;
    KvPanel1 = new TKvPanel(QStringLiteral("确定(&O)"), Panel4);
    KvPanel2 = new TKvPanel(QStringLiteral("退出(&Q)"), Panel4);
    KvPanel1->setObjectName(QStringLiteral("KvPanel1"));
    KvPanel2->setObjectName(QStringLiteral("KvPanel2"));
    dayButtons->addWidget(KvPanel1);
    dayButtons->addWidget(KvPanel2);
    days->addLayout(dayButtons);
    // Hidden from the start, as the print buttons are the usual face; FormShow brings it up when
    // ShowDaysPanel is set.
    Panel4->hide();
    layout->addWidget(Panel4);

    connect(Panel2, &TKvPanel::clicked, this, &TFrmBasePrint::Panel2Click);
    connect(KvPanel3, &TKvPanel::clicked, this, &TFrmBasePrint::KvPanel3Click);
    connect(KvPanel4, &TKvPanel::clicked, this, &TFrmBasePrint::KvPanel4Click);
    connect(Panel3, &TKvPanel::clicked, this, &TFrmBasePrint::Panel3Click);
    connect(KvPanel1, &TKvPanel::clicked, this, &TFrmBasePrint::KvPanel1Click);
    connect(KvPanel2, &TKvPanel::clicked, this, &TFrmBasePrint::KvPanel2Click);
    InstallFormKeyDown(this);
}

void TFrmBasePrint::FormCreate()
{
    m_computerName = GetLocalComputerName();
    // A print counts its own rows only, never an earlier print's.
    PrintDataSet = nullptr;
    // The answer of an earlier days panel is dropped too. Only KvPanel1Click sets Accepted here,
    // so it stays false when the operator leaves the panel another way.
    BasePrintRequest.Accepted = false;
    BasePrintRequest.ExpiryDate.clear();
    BasePrintRequest.ExpiryCondition = {};
}

// Qt can send a show event more than once for a window, for example after it was hidden; m_shown
// keeps the statement behind FormShow from running again.
void TFrmBasePrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmBasePrint::FormShow()
{
    KvPanel3->setVisible(PrintDesignRight);
    Label1->setText(PrintDesignRight ? DesignHint : PlainHint);
    // Without a caller's grid there is nothing to export, so the button goes away.
    KvPanel4->setVisible(PrintGrid != nullptr);
    PaintPrintWidget(Panel1, 28);
    PaintPrintWidget(Panel4, 28);
    for (TKvPanel *b : {KvPanel1, KvPanel2, KvPanel3, KvPanel4, Panel2, Panel3})
        b->refreshColors();
    if (BasePrintRequest.ShowDaysPanel) {
        // The days face: only its own buttons answer.
        Panel1->hide();
        Panel4->show();
        // Recomputes the layout now, so the window already fits the smaller panel.
        layout()->activate();
        setWindowTitle(QStringLiteral("报警日期"));
        Edit1->setFocus();
        // Leaves before BindReportData, so m_row stays empty and no statement runs for the days
        // face.
        return;
    }
    BindReportData();
}

// Reads the globals at the moment of the call, so it has to be used before FormClose clears the
// request. The wage item column is the one part the dialog worked out itself; it is empty except
// for the cash denomination list.
ListPrintContext TFrmBasePrint::context() const
{
    ListPrintContext c;
    c.key = FormKind;
    c.formMode = FormMode;
    c.businessHistoryFlag = BusinessHistoryFlag;
    c.reportKind = ReportKind;
    c.reportTitle = ReportTitle;
    c.reportItem = ReportItem;
    c.firstCaption = ReportCaptions[0];
    c.wageItemColumn = m_wageItemColumn;
    c.request = BasePrintRequest;
    return c;
}

// Runs once, in a fixed order: find the row, take its caption, run its statement, then look up its
// dataset. A key without a row leaves PrintDataSet null, and a later preview finds neither
// template nor rows and ends silently.
void TFrmBasePrint::BindReportData()
{
    ListPrintChoice choice;
    choice.key = FormKind;
    choice.formMode = FormMode;
    choice.detailLevel = BasePrintRequest.DetailLevel;
    choice.reportKind = ReportKind;
    choice.reportTitle = ReportTitle;
    choice.rankingKind = BasePrintRequest.RankingKind;
    choice.firstCaption = ReportCaptions[0];
    choice.assetListKind = BasePrintRequest.AssetListKind;
    m_row = FindListPrintRow(choice);
    if (!m_row)
        return;
    if (!m_row->caption.isEmpty())
        setWindowTitle(m_row->caption);
    // Must come before the statement, whose input carries this column.
    if (m_row->statement == ListStatement::CashDenomination)
        m_wageItemColumn = WageItemColumn(DM->accountSet(), ReportItem);
    // A row without a statement prints its dataset as it stands; otherwise QryGeneral is filled
    // first.
    if (m_row->statement != ListStatement::None) {
        ListStatementInput input;
        input.request = &BasePrintRequest;
        input.formMode = FormMode;
        input.computerName = m_computerName;
        input.firstCaption = ReportCaptions[0];
        input.wageItemColumn = m_wageItemColumn;
        RunListStatement(DM->QryGeneral, DM->accountSet(), m_row->statement, input);
        DM->DsGeneral = &DM->QryGeneral;
    }
    // Null when no dataset has that name; previewRows then counts 0 rows.
    PrintDataSet = FindDataModuleDataSet(m_row->dataSet);
}

// Called anew for each preview or design. Both results are cleared first, so nothing of an earlier
// choice survives when there is no row. An empty template name result leaves the path empty,
// because ProgramDir alone would be a folder and not a template.
void TFrmBasePrint::SelectReportTemplate()
{
    m_reportFile.clear();
    m_title.clear();
    if (!m_row)
        return;
    const QString relative = ReportTemplateFile(m_row->templateName);
    if (!relative.isEmpty())
        m_reportFile = ProgramDir + relative;
    m_title = m_row->title;
}

void TFrmBasePrint::Panel2Click()
{
    Panel2->setFocus();
    if (FormKind == QLatin1String("OneCardList"))
        return previewCard();
    previewRows();
}

void TFrmBasePrint::previewRows()
{
    // Lives until the function returns, so the early returns restore the caller's row as well.
    TStillRows still(PrintDataSet);
    SelectReportTemplate();
    const bool present = !m_reportFile.isEmpty() && QFileInfo(m_reportFile).isFile();
    const int rows = rowsOf(PrintDataSet);
    if (!present) {
        // A missing template is told only when there is something to print; with 0 rows the click
        // does nothing.
        if (rows > 0)
            TellPrint(QStringLiteral("所要打印的单据的报表文件不存在！"), windowTitle());
        return;
    }
    // Past this point PrintDataSet is known to be non-null, which the dereference below relies on.
    if (rows == 0)
        return TellPrint(QStringLiteral("没有符合条件的单据！"), windowTitle());
    PrepareAndPreview(
        this,
        [&](const PrintWait &wait) {
            platform::report::Report report(platform::report::loadTemplate(m_reportFile));
            report.setTitle(m_title);
            // The report gets source and texts by address, and both die with the lambda, so
            // prepare() has to run inside it.
            platform::report::DataSetSource source(*PrintDataSet);
            TListReportVariables texts(context(), PrintDataSet);
            texts.onBeginDocument = wait.begin;
            texts.onEndDocument = wait.end;
            report.bind(QStringLiteral("List"), &source);
            report.setEvents(&texts);
            return report.prepare();
        },
        windowTitle());
}

void TFrmBasePrint::previewCard()
{
    const QStringList &card = BasePrintRequest.PrintValues;
    // value() gives an empty string when the list is too short, so an unfilled request ends here
    // as an empty card.
    if (card.value(CardName).trimmed().isEmpty())
        return TellPrint(QStringLiteral("名片为空,请重新选择！"), windowTitle());
    SelectReportTemplate();
    if (!TemplateFilePresent(m_reportFile, QStringLiteral("所要的名片文件不存在！"), windowTitle()))
        return;
    PrepareAndPreview(
        this,
        [&](const PrintWait &wait) {
            platform::report::Report report(platform::report::loadTemplate(m_reportFile));
            report.setTitle(m_title);
            // A card has no rows: no dataset is passed and no "List" source is bound.
            TListReportVariables texts(context(), nullptr);
            texts.onBeginDocument = wait.begin;
            texts.onEndDocument = wait.end;
            report.setEvents(&texts);
            return report.prepare();
        },
        windowTitle());
}

void TFrmBasePrint::KvPanel3Click()
{
    KvPanel3->setFocus();
    // The button is hidden without the right, but the method is public, so the right is tested
    // again.
    if (!PrintDesignRight)
        return;
    SelectReportTemplate();
    const bool card = FormKind == QLatin1String("OneCardList");
    const QString missing = card ? QStringLiteral("所要的名片文件不存在！")
                                 : QStringLiteral("所要设置的单据的报表文件不存在！!");
    if (!TemplateFilePresent(m_reportFile, missing, windowTitle()))
        return;
    QStringList fields;
    // The designer offers the fields of the bound dataset. Without one, as for cards, it opens
    // with an empty field list.
    if (PrintDataSet) {
        for (const platform::Field *f : PrintDataSet->fields())
            fields << f->name();
    }
    try {
        platform::report::showDesigner(m_reportFile, {{QStringLiteral("List"), fields}}, TListReportVariables::Names(),
                                       this);
    } catch (const platform::report::TemplateError &error) {
        TellPrint(QStringLiteral("报表文件有错误：%1").arg(error.message()), windowTitle());
    }
}

void TFrmBasePrint::KvPanel4Click()
{
    KvPanel4->setFocus();
    // The window title serves as the sheet's caption; BindReportData has replaced it when the row
    // has a caption of its own.
    if (PrintGrid)
        ExportListSheet(PrintGrid, windowTitle());
}

void TFrmBasePrint::Panel3Click()
{
    Panel3->setFocus();
    close();
}

void TFrmBasePrint::KvPanel1Click()
{
    KvPanel1->setFocus();
    const QString typed = Edit1->text().trimmed();
    bool whole = false;
    // The whole text must be a number: "30" passes, while "3a" leaves whole false and the panel
    // stays open for another try.
    const int days = typed.toInt(&whole);
    if (typed.isEmpty() || !whole)
        return TellPrint(QStringLiteral("请输入有效期即将到达的天数！"), windowTitle());
    // Only the first ten characters, the yyyy-MM-dd part, are read. A login on 2024-01-30 with 5
    // days typed gives 2024-02-04.
    const QDate login = QDate::fromString(LoginDate.left(10), Qt::ISODate);
    BasePrintRequest.ExpiryDate = login.addDays(days).toString(Qt::ISODate);
    // The date travels as a bound value beside the condition, not inside its text.
    BasePrintRequest.ExpiryCondition = SqlCondition().add(QStringLiteral("ValidDate = ?"), {BasePrintRequest.ExpiryDate});
    BasePrintRequest.Accepted = true;
    Panel4->hide();
    // Ends the modal loop through done(), so the answer has to be stored before this call.
    accept();
}

void TFrmBasePrint::KvPanel2Click()
{
    KvPanel2->setFocus();
    Panel4->hide();
    reject();
}

// The grids belong to the caller. Forgetting them here keeps a later dialog from offering an
// export of a grid it was not given.
void TFrmBasePrint::FormClose()
{
    PrintGrid = nullptr;
    PrintGrid2 = nullptr;
    BasePrintRequest.clearInputs();
}

// accept(), reject() and close() all pass through here, so the inputs are cleared before exec()
// returns to the caller.
void TFrmBasePrint::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void ShowListPrintDialog()
{
    TFrmBasePrint form;
    FrmBasePrint = &form;
    // The caller reads the outcome from MenuHandOver, as the dialog itself is gone when this
    // function returns.
    MenuHandOver.ModalResult = form.exec();
    FrmBasePrint = nullptr;
}
