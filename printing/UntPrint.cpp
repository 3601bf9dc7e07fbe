/*
 * Runs a modal dialog that turns a pending print request, held in globals such as PrintListType,
 * PrintVoucherNo and PrintFormat, into a previewed report. The constructor builds the controls and
 * fills them from that request, so it has to be set before the dialog is created. Panel2 stores
 * the number range, sends vouchers and fixed cards down their own path, and for bills opens the
 * lines, works out the template path and previews the result. KvPanel1 opens the template in the
 * designer instead. Closing clears the request's kind, numbers and grids, while the row datasets
 * live on between dialogs.
 */
#include "printing/UntPrint.h"

#include "printing/BillPrintKinds.h"
#include "printing/BillReportVariables.h"
#include "printing/PrintDialogParts.h"
#include "printing/SheetExport.h"
#include "printing/UntBasePrint.h"
#include "printing/UntGspPrint.h"

#include "core/UntGlobal.h"
#include "core/BillWindow.h"

#include "platform/app/AppError.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/DesignerWindow.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/TemplateFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

TFrmPrint *FrmPrint = nullptr;
platform::DataSet *BoundLineDataSet = nullptr;
QString BoundTableName;
int RangeFromNo = 0;
int RangeToNo = 0;

namespace {

// The begin and end of a joined document: the wait window.
class TJoinedDocumentEvents : public platform::report::ReportEvents
{
public:
    // Set before the document is prepared. Either callback may be empty, so each is tested before
    // it is called.
    PrintWait wait;
    void beginDocument() override
    {
        if (wait.begin)
            wait.begin();
    }
    void endDocument() override
    {
        if (wait.end)
            wait.end();
    }
};

// Opens the kind's print fields into a temporary dataset just to read their names, which the
// designer then offers. The source name "Lines" has to match the name given to report.bind, or
// fields picked in the designer would not find their data in the preview.
QList<platform::report::PickSource> pickList(const QString &kind)
{
    platform::DataSet fields(QStringLiteral("QryPrintFields"));
    OpenBillPrintFields(fields, DM->accountSet(), kind);
    QStringList names;
    for (const platform::Field *f : fields.fields())
        names << f->name();
    return {{QStringLiteral("Lines"), names}};
}

// Parses into 64 bits first so that a value too large for int is caught by the range test instead
// of wrapping. " 42 " gives 42; an empty text, "12a", "-1" and "2147483648" all give 0.
int numberOf(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 && value <= 2147483647 ? int(value) : 0;
}

} // namespace

// Created on the first call and shared by every later dialog; each preview reopens the same object
// with new lines. For a split or assembly bill it holds the "A" half.
platform::DataSet &BillPrintLines()
{
    static platform::DataSet lines(QStringLiteral("QryBillPrint"));
    return lines;
}

// Holds the "B" half of a split or assembly bill; the other kinds leave it untouched.
platform::DataSet &BillPrintLinesB()
{
    static platform::DataSet lines(QStringLiteral("QryBillPrintB"));
    return lines;
}

platform::DataSet &VoucherPrintRows()
{
    static platform::DataSet rows(QStringLiteral("TblVoucherPrint"));
    return rows;
}

platform::DataSet &FixedCardPrintRows()
{
    static platform::DataSet rows(QStringLiteral("QryFixedCardPrint"));
    return rows;
}

TFrmPrint::TFrmPrint(QWidget *parent) : QDialog(parent)
{
    buildUi();
    // The period signals are connected only after FormCreate has set Year and Month. Connected
    // earlier, those first values would run MonthChange, which puts today's date into an unknown
    // period instead of leaving it empty.
    FormCreate();
    connect(Year, &QSpinBox::valueChanged, this, &TFrmPrint::YearChange);
    connect(Month, &QSpinBox::valueChanged, this, &TFrmPrint::MonthChange);
}

TFrmPrint::~TFrmPrint()
{
    // Clears the global only if it still points at this dialog, so destroying one instance does
    // not drop a pointer to another.
    if (FrmPrint == this)
        FrmPrint = nullptr;
}

void TFrmPrint::buildUi()
{
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(PrintCaption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const PeriodControls period = BuildPeriodControls(this);
    GroupBox1 = period.group;
    Year = period.year;
    Month = period.month;
    Edit1 = period.firstDate;
    Edit2 = period.lastDate;
    Edit3 = period.monthText;
    Edit4 = period.yearText;
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("选择"), this);
    auto *choice = new QGridLayout(GroupBox2);
    RadioButton1 = new QRadioButton(QStringLiteral("打印全部单据"), GroupBox2);
    RadioButton2 = new QRadioButton(QStringLiteral("批量打印单据"), GroupBox2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Label2 = new QLabel(QStringLiteral("起始单据号："), GroupBox2);
    Label3 = new QLabel(QStringLiteral("结束单据号："), GroupBox2);
    Label5 = new QLabel(QStringLiteral("单据格式　："), GroupBox2);
    ListNo1 = new TListNoSpin(GroupBox2);
    ListNo2 = new TListNoSpin(GroupBox2);
    ListNo1->setObjectName(QStringLiteral("ListNo1"));
    ListNo2->setObjectName(QStringLiteral("ListNo2"));
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of the items is part of the template choice: index + 1 is the format digit, so
    // index 0 stands for "1" and index 3 for "4". Inserting or moving an item changes which
    // template file each entry loads.
    ComboBox1->addItems({QStringLiteral("简单格式"), QStringLiteral("折扣格式"), QStringLiteral("税票格式A"),
                         QStringLiteral("税票格式B")});
    // No entry is selected until FormCreate finds a PrintFormat; with index -1 Panel2Click keeps
    // the current FormatDigit.
    ComboBox1->setCurrentIndex(-1);
    choice->addWidget(RadioButton1, 0, 0);
    choice->addWidget(RadioButton2, 0, 1);
    choice->addWidget(Label2, 1, 0);
    choice->addWidget(ListNo1, 1, 1);
    choice->addWidget(Label3, 2, 0);
    choice->addWidget(ListNo2, 2, 1);
    choice->addWidget(Label5, 3, 0);
    choice->addWidget(ComboBox1, 3, 1);
    layout->addWidget(GroupBox2);

    Panel1 = new QWidget(this);
    auto *buttons = new QHBoxLayout(Panel1);
    RadioButton4 = new QRadioButton(QStringLiteral("单页打印"), Panel1);
    RadioButton3 = new QRadioButton(QStringLiteral("连页打印"), Panel1);
    KvPanel1 = new TKvPanel(QStringLiteral("打印设置(&D)"), Panel1);
    SPnlToExcel = new TKvPanel(QStringLiteral("输出至Excel(&E)"), Panel1);
    Panel2 = new TKvPanel(QStringLiteral("打印预览(&P)"), Panel1);
    Panel3 = new TKvPanel(QStringLiteral("退出(&Q)"), Panel1);
    KvPanel1->setObjectName(QStringLiteral("KvPanel1"));
    SPnlToExcel->setObjectName(QStringLiteral("SPnlToExcel"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel3->setObjectName(QStringLiteral("Panel3"));
    buttons->addWidget(RadioButton4);
    buttons->addWidget(RadioButton3);
    buttons->addStretch();
    for (TKvPanel *b : {KvPanel1, SPnlToExcel, Panel2, Panel3})
        buttons->addWidget(b);
    layout->addWidget(Panel1);

    connect(RadioButton1, &QRadioButton::clicked, this, &TFrmPrint::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFrmPrint::RadioButton2Click);
    connect(Panel2, &TKvPanel::clicked, this, &TFrmPrint::Panel2Click);
    connect(KvPanel1, &TKvPanel::clicked, this, &TFrmPrint::KvPanel1Click);
    connect(Panel3, &TKvPanel::clicked, this, &TFrmPrint::Panel3Click);
    connect(SPnlToExcel, &TKvPanel::clicked, this, &TFrmPrint::SPnlToExcelClick);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

// Fills the first and last date from the accounting period. Each end falls back on its own, to
// today's date or to an empty text. The empty text matters later: Panel2Click refuses to print
// bills while either date is empty.
void TFrmPrint::periodDates(bool todayWhenMissing)
{
    const PeriodDates dates = BillPrintPeriod(DM->accountSet(), Year->value(), Month->value());
    const QString fallback = todayWhenMissing ? GetTodayText() : QString();
    Edit1->setText(dates.first.value_or(fallback));
    Edit2->setText(dates.last.value_or(fallback));
}

void TFrmPrint::FormCreate()
{
    PrintDataSet = nullptr;
    Year->setValue(PeriodYear);
    Month->setValue(PeriodNumber);
    // The texts are read back from the spin boxes, so they show the value after the boxes have
    // limited it to their range.
    Edit4->setText(Year->text());
    Edit3->setText(Month->text());
    periodDates(false);
    FormatDigit = PrintFormat.isEmpty() ? QStringLiteral("1") : PrintFormat;
    // The format digit counts from 1 and the list from 0, so "3" selects index 2. Text that is not
    // a number converts to 0 and gives index -1, which selects nothing.
    if (!PrintFormat.isEmpty())
        ComboBox1->setCurrentIndex(PrintFormat.toInt() - 1);
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    const PrintGroupInfo &info = PrintGroupInfoOf(*group);
    // Vouchers and fixed cards have no grid format and no bill window. Their number comes from the
    // request as text, and both ends of the range start at it, so by default just the document
    // shown is printed.
    if (IsDocumentGroup(*group)) {
        const bool vouchers = *group == PrintGroup::Vouchers;
        PrintDataSet = vouchers ? &VoucherPrintRows() : &FixedCardPrintRows();
        const int shown = numberOf(vouchers ? PrintVoucherNo : PrintCardCode);
        ListNo1->setValue(shown);
        ListNo2->setValue(shown);
        Label5->hide();
        ComboBox1->hide();
        RadioButton3->setVisible(info.pageChoice);
        RadioButton4->setVisible(info.pageChoice);
        return;
    }
    PrintDataSet = &BillPrintLines();
    // The group info holds the address of the window pointer, so this reads whichever window is
    // open now. It may be null, and the range then starts at 0.
    const IBillWindow *window = *info.window;
    ListNo1->setValue(window ? window->BillListNo : 0);
    ListNo2->setValue(window ? window->BillListNo : 0);
    if (!info.formatBearing) {
        Label5->setEnabled(false);
        ComboBox1->setEnabled(false);
    }
    // A split or assembly bill cannot be printed as "all bills", which leaves the number range as
    // the one choice.
    if (*group == PrintGroup::SplitAssembly)
        RadioButton1->setEnabled(false);
}

void TFrmPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can get several show events. The flag keeps a later one from resetting the choices
    // the operator has already made.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPrint::FormShow()
{
    KvPanel1->setVisible(PrintDesignRight);
    // PrintGroupOfKind returns an optional, and an empty one also differs from FixedCards, so an
    // unknown kind still shows the button when a grid was supplied.
    SPnlToExcel->setVisible(PrintGrid != nullptr && PrintGroupOfKind(PrintListType) != PrintGroup::FixedCards);
    PaintPrintWidget(Panel1, 28);
    PaintPrintWidget(RadioButton3, 28);
    PaintPrintWidget(RadioButton4, 28);
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox1, GroupBox2, RadioButton1, RadioButton2, Year, Month,
                                                       ComboBox1, Edit1, Edit2, Edit3, Edit4, Label2, Label3})
        PaintPrintWidget(w, 19);
    for (TKvPanel *b : {KvPanel1, SPnlToExcel, Panel2, Panel3})
        b->refreshColors();
    RadioButton2->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to bring the number
    // fields into line with the button.
    RadioButton2Click();
    RadioButton4->setChecked(true);
}

// Greys out the number range but keeps its values. They still travel in the range, where allBills
// tells the query which choice was made.
void TFrmPrint::RadioButton1Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Label3, ListNo1, ListNo2})
        w->setEnabled(false);
}

void TFrmPrint::RadioButton2Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Label3, ListNo1, ListNo2})
        w->setEnabled(true);
}

void TFrmPrint::YearChange()
{
    MonthChange();
}

// Serves both spin boxes, since YearChange calls it too. A period without stored dates gets
// today's date here, unlike at creation.
void TFrmPrint::MonthChange()
{
    Edit3->setText(Month->text());
    Edit4->setText(Year->text());
    periodDates(true);
}

// Takes the numbers from RangeFromNo and RangeToNo, not from the spin boxes, so Panel2Click has to
// store them before anything calls this.
BillPrintRange TFrmPrint::currentRange() const
{
    BillPrintRange range;
    range.kind = PrintListType;
    range.allBills = RadioButton1->isChecked();
    range.fromNo = RangeFromNo;
    range.toNo = RangeToNo;
    range.firstDate = Edit1->text();
    range.lastDate = Edit2->text();
    range.formatDigit = FormatDigit;
    // The number range is that of the calling window's bill, whichever shop owns it.
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    const IBillWindow *window = group && !IsDocumentGroup(*group) ? *PrintGroupInfoOf(*group).window : nullptr;
    // Vouchers, fixed cards and bills without an open window use the current unit; otherwise the
    // shop of the bill on display decides.
    range.unitSign = window ? window->ShownBillShop() : CurrentUnitSign;
    return range;
}

void TFrmPrint::noBills()
{
    TellPrint(QStringLiteral("没有符合条件的单据！"));
}

void TFrmPrint::printVoucher()
{
    BoundTableName = QStringLiteral("Voucher");
    BoundLineDataSet = nullptr;
    OpenVoucherPrintRows(VoucherPrintRows(), DM->accountSet(), currentRange());
    showDocument(VoucherPrintRows(), QStringLiteral("没有符合条件的凭证！"));
}

// Builds its own range because cards are selected by code text, year and period rather than by
// dates. The codes come straight from the spin boxes, not from RangeFromNo and RangeToNo.
void TFrmPrint::printFixedCard()
{
    BoundTableName = QStringLiteral("FixedCard");
    BoundLineDataSet = nullptr;
    CardPrintRange range;
    range.allCards = RadioButton1->isChecked();
    range.fromCode = ListNo1->text();
    range.toCode = ListNo2->text();
    range.year = Year->value();
    range.period = Month->value();
    OpenFixedCardPrintRows(FixedCardPrintRows(), DM->accountSet(), range);
    showDocument(FixedCardPrintRows(), QStringLiteral("没有符合条件的卡片！"));
}

// Expects rows to be opened already. The template is checked before the row count, so a missing
// template is reported even when nothing matches.
void TFrmPrint::showDocument(platform::DataSet &rows, const QString &noneText)
{
    LoadReportFile();
    if (!TemplateFilePresent(ReportFile, QStringLiteral("所要打印的单据的报表文件不存在！")))
        return;
    if (rows.recordCount() == 0)
        return TellPrint(noneText);
    PrepareAndPreview(this, [&](const PrintWait &wait) {
        platform::report::Report report(platform::report::loadTemplate(ReportFile));
        report.setTitle(m_title);
        platform::report::DataSetSource source(rows);
        TBillReportVariables texts(DM->accountSet(), PrintListType, rows);
        // The report's own event object passes the begin and end of the document on to the wait
        // window, so the callbacks are attached before prepare runs.
        texts.onBeginDocument = wait.begin;
        texts.onEndDocument = wait.end;
        report.bind(QStringLiteral("Lines"), &source);
        report.setEvents(&texts);
        return report.prepare();
    });
}

// Records the table and line dataset of the bills about to be printed. Split and assembly bills
// print from two datasets, so BoundLineDataSet is left as it was for them.
void TFrmPrint::BuildLink()
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    BoundTableName = PrintGroupInfoOf(*group).table;
    if (*group != PrintGroup::SplitAssembly)
        BoundLineDataSet = &BillPrintLines();
}

void TFrmPrint::Panel2Click()
{
    Panel2->setFocus();
    // A selected list entry overrides the digit taken from the request. This comes before
    // LoadReportFile, which builds the template path from FormatDigit.
    if (ComboBox1->currentIndex() >= 0)
        FormatDigit = QString::number(ComboBox1->currentIndex() + 1);
    RangeFromNo = ListNo1->value();
    RangeToNo = ListNo2->value();
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return noBills();
    if (*group == PrintGroup::Vouchers)
        return printVoucher();
    if (*group == PrintGroup::FixedCards)
        return printFixedCard();
    // Only bills get this far; vouchers and cards have returned, so the empty-date test below does
    // not apply to them.
    BuildLink();
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return noBills();
    const BillPrintRange range = currentRange();
    // Asks whether any bill matches before opening the lines, so a range without bills ends in a
    // message and the shared datasets keep their earlier content.
    if (!BillPrintRowsExist(DM->accountSet(), range))
        return noBills();
    if (*group == PrintGroup::SplitAssembly) {
        OpenBillPrintLines(BillPrintLines(), DM->accountSet(), range, QStringLiteral("A"));
        OpenBillPrintLines(BillPrintLinesB(), DM->accountSet(), range, QStringLiteral("B"));
    } else {
        OpenBillPrintLines(BillPrintLines(), DM->accountSet(), range);
    }
    LoadReportFile();
    ShowReportFile();
}

// Derives title and template paths from the kind and FormatDigit. ReportFileB is cleared first so
// that a path from an earlier split bill cannot remain for a kind with one template.
void TFrmPrint::LoadReportFile()
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    m_title = BillPrintTitle(PrintListType);
    ReportFileB.clear();
    if (*group == PrintGroup::SplitAssembly) {
        ReportFile = ProgramDir + BillTemplatePath(PrintListType, FormatDigit, QStringLiteral("A"));
        ReportFileB = ProgramDir + BillTemplatePath(PrintListType, FormatDigit, QStringLiteral("B"));
    } else {
        ReportFile = ProgramDir + BillTemplatePath(PrintListType, FormatDigit);
    }
}

void TFrmPrint::ShowReportFile()
{
    const bool joined = PrintGroupOfKind(PrintListType) == PrintGroup::SplitAssembly;
    if (!QFileInfo::exists(ReportFile) || (joined && !QFileInfo::exists(ReportFileB)))
        return TellPrint(QStringLiteral("所要打印的单据的报表文件不存在！"));
    PrepareAndPreview(this, [&](const PrintWait &wait) {
        platform::db::Connection &db = DM->accountSet();
        if (joined) {
            platform::report::Report first(platform::report::loadTemplate(ReportFile));
            platform::report::Report second(platform::report::loadTemplate(ReportFileB));
            platform::report::DataSetSource firstLines(BillPrintLines());
            platform::report::DataSetSource secondLines(BillPrintLinesB());
            // Each half gets its own lines first and the other half's lines second, so the texts
            // of either part can draw on both datasets.
            TBillReportVariables firstTexts(db, PrintListType, BillPrintLines(), &BillPrintLinesB());
            TBillReportVariables secondTexts(db, PrintListType, BillPrintLinesB(), &BillPrintLines());
            first.bind(QStringLiteral("Lines"), &firstLines);
            second.bind(QStringLiteral("Lines"), &secondLines);
            first.setEvents(&firstTexts);
            second.setEvents(&secondTexts);
            // The wait window is tied to the joined document rather than to the two reports, so it
            // begins and ends once for the pair.
            TJoinedDocumentEvents joinedEvents;
            joinedEvents.wait = wait;
            return platform::report::prepareDocument({&first, &second}, &joinedEvents, m_title);
        }
        platform::report::Report report(platform::report::loadTemplate(ReportFile));
        report.setTitle(m_title);
        platform::report::DataSetSource lines(BillPrintLines());
        TBillReportVariables texts(db, PrintListType, BillPrintLines());
        texts.onBeginDocument = wait.begin;
        texts.onEndDocument = wait.end;
        report.bind(QStringLiteral("Lines"), &lines);
        report.setEvents(&texts);
        return report.prepare();
    });
}

void TFrmPrint::KvPanel1Click()
{
    KvPanel1->setFocus();
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    LoadReportFile();
    const QList<platform::report::PickSource> picks = pickList(PrintListType);
    try {
        if (*group == PrintGroup::SplitAssembly) {
            // Both templates must exist before either is opened, so the operator never edits one
            // half of a pair whose other half is missing.
            if (!QFileInfo::exists(ReportFile) || !QFileInfo::exists(ReportFileB))
                return TellPrint(QStringLiteral("所要设置的单据的报表文件不存在！"));
            platform::report::showDesigner(ReportFile, picks, TBillReportVariables::Names(), this);
            platform::report::showDesigner(ReportFileB, picks, TBillReportVariables::Names(), this);
            return;
        }
        // The card template's message keeps its doubled mark; the voucher's has one.
        const QString missing = *group == PrintGroup::Vouchers ? QStringLiteral("所要设置的单据的报表文件不存在！")
                                                               : QStringLiteral("所要设置的单据的报表文件不存在！!");
        if (!QFileInfo::exists(ReportFile))
            return TellPrint(missing);
        platform::report::showDesigner(ReportFile, picks, TBillReportVariables::Names(), this);
    } catch (const platform::report::TemplateError &error) {
        TellPrint(QStringLiteral("报表文件有错误：%1").arg(error.message()));
    }
}

void TFrmPrint::Panel3Click()
{
    Panel3->setFocus();
    close();
}

void TFrmPrint::SPnlToExcelClick()
{
    SPnlToExcel->setFocus();
    // The grid pointer belongs to the request and is cleared on closing, so it is tested again
    // here although the button is hidden without a grid.
    if (PrintGrid)
        ExportBillSheet(PrintListType, PrintGrid, PrintGrid2, windowTitle());
}

bool TFrmPrint::FormKeyDown(QKeyEvent *)
{
    // Alt with a button's letter is the button's own accelerator.
    return false;
}

// Resets the request globals so that the next dialog does not pick up this one's kind, number or
// grids. The grids belong to the caller; only the pointers are dropped.
void TFrmPrint::FormClose()
{
    PrintListType.clear();
    PrintVoucherNo.clear();
    PrintCardCode.clear();
    BoundLineDataSet = nullptr;
    PrintGrid = nullptr;
    PrintGrid2 = nullptr;
}

// Closing by button, Escape or the title bar ends in done, which makes it the one place for the
// cleanup. It runs before the base class hides the dialog and ends exec.
void TFrmPrint::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// FrmPrint is set only after the constructor has finished, so code run during construction cannot
// reach the dialog through it. It is reset before the local form is destroyed.
void ShowBillPrintDialog()
{
    TFrmPrint form;
    FrmPrint = &form;
    form.exec();
    FrmPrint = nullptr;
}

// Callers open these dialogs by name, so each string must match the one they use. Register them
// before the first such call.
void RegisterPrintingWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmPrint"), ShowBillPrintDialog);
    WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), ShowListPrintDialog);
    WindowRegistry::registerWindow(QStringLiteral("TFrmGSPPrint"), ShowGspPrintDialog);
}
