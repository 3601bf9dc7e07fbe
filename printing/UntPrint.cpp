#include "printing/UntPrint.h"

#include "printing/BillPrintKinds.h"
#include "printing/BillReportVariables.h"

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

PrintGridExporter &exporter()
{
    static PrintGridExporter installed;
    return installed;
}

const QString Caption = QStringLiteral("打印");

// A spin box that changes only by its arrows and keys, never by typing.
class TArrowSpin : public QSpinBox
{
public:
    explicit TArrowSpin(QWidget *parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

// The bill-number boxes show the number padded to ten digits.
class TListNoSpin : public QSpinBox
{
public:
    explicit TListNoSpin(QWidget *parent) : QSpinBox(parent)
    {
        setRange(0, 2147483647);
        lineEdit()->setMaxLength(12);
    }

protected:
    QString textFromValue(int value) const override
    {
        QString padded;
        PadNumber10(QString::number(value), padded);
        return padded;
    }
};

// A read-only box laid over a spin box's text, mirroring it.
QLineEdit *overlay(QSpinBox *spin)
{
    auto *edit = new QLineEdit(spin);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->setGeometry(2, 2, spin->width() - 22, spin->height() - 4);
    return edit;
}

void tellTemplateError(const platform::report::TemplateError &error)
{
    ShowMsgBox(Caption, QStringLiteral("I"), QStringLiteral("报表文件有错误：%1").arg(error.message()),
               QStringLiteral("确定"));
}

void paint(QWidget *widget, int colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorPalette[colour]);
    widget->setPalette(palette);
}

// The begin and end of a joined document: the wait window.
class TJoinedDocumentEvents : public platform::report::ReportEvents
{
public:
    std::function<void()> onBegin;
    std::function<void()> onEnd;
    void beginDocument() override
    {
        if (onBegin)
            onBegin();
    }
    void endDocument() override
    {
        if (onEnd)
            onEnd();
    }
};

QList<platform::report::PickSource> pickList(const QString &kind)
{
    platform::DataSet fields(QStringLiteral("QryPrintFields"));
    OpenBillPrintFields(fields, DM->accountSet(), kind);
    QStringList names;
    for (const platform::Field *f : fields.fields())
        names << f->name();
    return {{QStringLiteral("Lines"), names}};
}

} // namespace

void SetPrintGridExporter(PrintGridExporter exporter_)
{
    exporter() = std::move(exporter_);
}

platform::DataSet &BillPrintLines()
{
    static platform::DataSet lines(QStringLiteral("QryBillPrint"));
    return lines;
}

platform::DataSet &BillPrintLinesB()
{
    static platform::DataSet lines(QStringLiteral("QryBillPrintB"));
    return lines;
}

TFrmPrint::TFrmPrint(QWidget *parent) : QDialog(parent)
{
    buildUi();
    FormCreate();
    connect(Year, &QSpinBox::valueChanged, this, &TFrmPrint::YearChange);
    connect(Month, &QSpinBox::valueChanged, this, &TFrmPrint::MonthChange);
}

TFrmPrint::~TFrmPrint()
{
    if (FrmPrint == this)
        FrmPrint = nullptr;
}

void TFrmPrint::buildUi()
{
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    GroupBox1 = new QGroupBox(QStringLiteral("请您选择打印范围"), this);
    auto *period = new QHBoxLayout(GroupBox1);
    Year = new TArrowSpin(GroupBox1);
    Year->setObjectName(QStringLiteral("Year"));
    Year->setRange(1980, 9999);
    Year->setFixedSize(90, 26);
    Month = new TArrowSpin(GroupBox1);
    Month->setObjectName(QStringLiteral("Month"));
    Month->setRange(1, 12);
    Month->setFixedSize(70, 26);
    Edit4 = overlay(Year);
    Edit3 = overlay(Month);
    auto *yearLabel = new QLabel(QStringLiteral("年度："), GroupBox1);
    auto *monthLabel = new QLabel(QStringLiteral("月份："), GroupBox1);
    period->addWidget(yearLabel);
    period->addWidget(Year);
    period->addSpacing(20);
    period->addWidget(monthLabel);
    period->addWidget(Month);
    period->addStretch();
    Edit1 = new QLineEdit(GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->hide();
    Edit2->hide();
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
    ComboBox1->addItems({QStringLiteral("简单格式"), QStringLiteral("折扣格式"), QStringLiteral("税票格式A"),
                         QStringLiteral("税票格式B")});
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

void TFrmPrint::periodDates(bool todayWhenMissing)
{
    const PeriodDates dates = BillPrintPeriod(DM->accountSet(), Year->value(), Month->value());
    const QString fallback = todayWhenMissing ? GetTodayText() : QString();
    Edit1->setText(dates.first.value_or(fallback));
    Edit2->setText(dates.last.value_or(fallback));
}

void TFrmPrint::FormCreate()
{
    Year->setValue(PeriodYear);
    Month->setValue(PeriodNumber);
    Edit4->setText(Year->text());
    Edit3->setText(Month->text());
    periodDates(false);
    FormatDigit = PrintFormat.isEmpty() ? QStringLiteral("1") : PrintFormat;
    if (!PrintFormat.isEmpty())
        ComboBox1->setCurrentIndex(PrintFormat.toInt() - 1);
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    const PrintGroupInfo &info = PrintGroupInfoOf(*group);
    PrintDataSet = &BillPrintLines();
    const IBillWindow *window = *info.window;
    ListNo1->setValue(window ? window->BillListNo : 0);
    ListNo2->setValue(window ? window->BillListNo : 0);
    if (!info.formatBearing) {
        Label5->setEnabled(false);
        ComboBox1->setEnabled(false);
    }
    if (*group == PrintGroup::SplitAssembly)
        RadioButton1->setEnabled(false);
}

void TFrmPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPrint::FormShow()
{
    KvPanel1->setVisible(PrintDesignRight);
    SPnlToExcel->setVisible(PrintGrid != nullptr && exporter() != nullptr);
    paint(Panel1, 28);
    paint(RadioButton3, 28);
    paint(RadioButton4, 28);
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox1, GroupBox2, RadioButton1, RadioButton2, Year, Month,
                                                       ComboBox1, Edit1, Edit2, Edit3, Edit4, Label2, Label3})
        paint(w, 19);
    for (TKvPanel *b : {KvPanel1, SPnlToExcel, Panel2, Panel3})
        b->refreshColors();
    RadioButton2->setChecked(true);
    RadioButton2Click();
    RadioButton4->setChecked(true);
}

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

void TFrmPrint::MonthChange()
{
    Edit3->setText(Month->text());
    Edit4->setText(Year->text());
    periodDates(true);
}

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
    range.unitSign = CurrentUnitSign;
    return range;
}

void TFrmPrint::noBills()
{
    ShowMsgBox(Caption, QStringLiteral("I"), QStringLiteral("没有符合条件的单据！"), QStringLiteral("确定"));
}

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
    if (ComboBox1->currentIndex() >= 0)
        FormatDigit = QString::number(ComboBox1->currentIndex() + 1);
    RangeFromNo = ListNo1->value();
    RangeToNo = ListNo2->value();
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return noBills();
    BuildLink();
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return noBills();
    const BillPrintRange range = currentRange();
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

void TFrmPrint::LoadReportFile()
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(PrintListType);
    if (!group)
        return;
    m_title = BillPrintTitle(PrintListType);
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
    if (!QFileInfo::exists(ReportFile) || (joined && !QFileInfo::exists(ReportFileB))) {
        ShowMsgBox(Caption, QStringLiteral("I"), QStringLiteral("所要打印的单据的报表文件不存在！"),
                   QStringLiteral("确定"));
        return;
    }
    platform::report::PreparedDocument document;
    std::optional<TWaitNotice> wait;
    const auto begin = [&] { wait.emplace(this, QStringLiteral("正在准备，请稍等...")); };
    const auto end = [&] { wait.reset(); };
    try {
        platform::db::Connection &db = DM->accountSet();
        if (joined) {
            platform::report::Report first(platform::report::loadTemplate(ReportFile));
            platform::report::Report second(platform::report::loadTemplate(ReportFileB));
            platform::report::DataSetSource firstLines(BillPrintLines());
            platform::report::DataSetSource secondLines(BillPrintLinesB());
            TBillReportVariables firstTexts(db, PrintListType, BillPrintLines(), &BillPrintLinesB());
            TBillReportVariables secondTexts(db, PrintListType, BillPrintLinesB(), &BillPrintLines());
            first.bind(QStringLiteral("Lines"), &firstLines);
            second.bind(QStringLiteral("Lines"), &secondLines);
            first.setEvents(&firstTexts);
            second.setEvents(&secondTexts);
            TJoinedDocumentEvents joinedEvents;
            joinedEvents.onBegin = begin;
            joinedEvents.onEnd = end;
            document = platform::report::prepareDocument({&first, &second}, &joinedEvents, m_title);
        } else {
            platform::report::Report report(platform::report::loadTemplate(ReportFile));
            report.setTitle(m_title);
            platform::report::DataSetSource lines(BillPrintLines());
            TBillReportVariables texts(db, PrintListType, BillPrintLines());
            texts.onBeginDocument = begin;
            texts.onEndDocument = end;
            report.bind(QStringLiteral("Lines"), &lines);
            report.setEvents(&texts);
            document = report.prepare();
        }
    } catch (const platform::report::TemplateError &error) {
        wait.reset();
        tellTemplateError(error);
        return;
    }
    wait.reset();
    platform::report::showPreview(std::move(document), this);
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
            if (!QFileInfo::exists(ReportFile) || !QFileInfo::exists(ReportFileB)) {
                ShowMsgBox(Caption, QStringLiteral("I"), QStringLiteral("所要设置的单据的报表文件不存在！"),
                           QStringLiteral("确定"));
                return;
            }
            platform::report::showDesigner(ReportFile, picks, TBillReportVariables::Names(), this);
            platform::report::showDesigner(ReportFileB, picks, TBillReportVariables::Names(), this);
            return;
        }
        if (!QFileInfo::exists(ReportFile)) {
            ShowMsgBox(Caption, QStringLiteral("I"), QStringLiteral("所要设置的单据的报表文件不存在！!"),
                       QStringLiteral("确定"));
            return;
        }
        platform::report::showDesigner(ReportFile, picks, TBillReportVariables::Names(), this);
    } catch (const platform::report::TemplateError &error) {
        tellTemplateError(error);
    }
}

void TFrmPrint::Panel3Click()
{
    Panel3->setFocus();
    close();
}

void TFrmPrint::SPnlToExcelClick()
{
    if (exporter() && PrintGrid)
        exporter()(PrintGrid, PrintGrid2);
}

bool TFrmPrint::FormKeyDown(QKeyEvent *)
{
    // Alt with a button's letter is the button's own accelerator.
    return false;
}

void TFrmPrint::FormClose()
{
    PrintListType.clear();
    BoundLineDataSet = nullptr;
    PrintGrid = nullptr;
    PrintGrid2 = nullptr;
}

void TFrmPrint::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void ShowBillPrintDialog()
{
    TFrmPrint form;
    FrmPrint = &form;
    form.exec();
    FrmPrint = nullptr;
}

void RegisterPrintingWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmPrint"), ShowBillPrintDialog);
}
