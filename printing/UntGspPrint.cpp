/*
 * Prints the records of a GSP key for a chosen period, number range and shop. The caller leaves
 * key, statements, template name and title in globals; the dialog adds the choices from its
 * controls and gathers them into one range at each preview. That range fills two datasets shared
 * by the whole program, one for the records and one for their items, and the report reads from
 * these. Changing year or month looks up the period's dates again, and the date texts on screen
 * are what the range uses. Closing clears the request, so each opening needs it set anew.
 */
#include "printing/UntGspPrint.h"

#include "printing/BillPrintQuery.h"
#include "printing/PrintDialogParts.h"
#include "printing/ReportTemplates.h"

#include "core/UntGlobal.h"

#include "platform/report/DataSetSource.h"
#include "platform/report/DesignerWindow.h"
#include "platform/report/TemplateFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

TFrmGSPPrint *FrmGSPPrint = nullptr;

// Created at first use and kept until the program ends, so PrintDataSet can go on pointing to it
// after the dialog is gone. Its rows are shared by all instances of the dialog.
platform::DataSet &GspPrintRecords()
{
    static platform::DataSet rows(QStringLiteral("QryGsp_Sub"));
    return rows;
}

// Filled only for keys with items. For other keys it may still hold the rows of an earlier print,
// so Panel2Click binds it only after filling it.
platform::DataSet &GspPrintItems()
{
    static platform::DataSet rows(QStringLiteral("QryGsp_Main"));
    return rows;
}

TFrmGSPPrint::TFrmGSPPrint(QWidget *parent) : QDialog(parent)
{
    buildUi();
    FormCreate();
    // Connected after FormCreate, so setting the starting period does not run MonthChange.
    connect(Year, &QSpinBox::valueChanged, this, &TFrmGSPPrint::YearChange);
    connect(Month, &QSpinBox::valueChanged, this, &TFrmGSPPrint::MonthChange);
}

// Leaves the global alone when it points to another instance.
TFrmGSPPrint::~TFrmGSPPrint()
{
    if (FrmGSPPrint == this)
        FrmGSPPrint = nullptr;
}

void TFrmGSPPrint::buildUi()
{
    setObjectName(QStringLiteral("FrmGSPPrint"));
    setWindowTitle(PrintCaption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // Keeps the window at the size its layout asks for.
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
    ListNo1 = new TListNoSpin(GroupBox2);
    ListNo2 = new TListNoSpin(GroupBox2);
    ListNo1->setObjectName(QStringLiteral("ListNo1"));
    ListNo2->setObjectName(QStringLiteral("ListNo2"));
    Shop_Select = new QComboBox(GroupBox2);
    Shop_Select->setObjectName(QStringLiteral("Shop_Select"));
    choice->addWidget(RadioButton1, 0, 0);
    choice->addWidget(RadioButton2, 0, 1);
    choice->addWidget(Label2, 1, 0);
    choice->addWidget(ListNo1, 1, 1);
    choice->addWidget(Label3, 2, 0);
    choice->addWidget(ListNo2, 2, 1);
    choice->addWidget(new QLabel(QStringLiteral("总分店选择："), GroupBox2), 3, 0);
    choice->addWidget(Shop_Select, 3, 1);
    layout->addWidget(GroupBox2);

    Panel1 = new QWidget(this);
    auto *buttons = new QHBoxLayout(Panel1);
    // The page choice beside the buttons does not change the print.
    RadioButton5 = new QRadioButton(QStringLiteral("单页打印"), Panel1);
    RadioButton6 = new QRadioButton(QStringLiteral("连页打印"), Panel1);
    RadioButton5->setChecked(true);
    KvPanel1 = new TKvPanel(QStringLiteral("打印设置(&D)"), Panel1);
    Panel2 = new TKvPanel(QStringLiteral("打印预览(&P)"), Panel1);
    Panel3 = new TKvPanel(QStringLiteral("退出(&Q)"), Panel1);
    KvPanel1->setObjectName(QStringLiteral("KvPanel1"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel3->setObjectName(QStringLiteral("Panel3"));
    buttons->addWidget(RadioButton5);
    buttons->addWidget(RadioButton6);
    buttons->addStretch();
    for (TKvPanel *b : {KvPanel1, Panel2, Panel3})
        buttons->addWidget(b);
    layout->addWidget(Panel1);

    // clicked comes only from the operator, not from setChecked(), so code that checks a button
    // must call the handler itself, as FormShow does.
    connect(RadioButton1, &QRadioButton::clicked, this, &TFrmGSPPrint::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFrmGSPPrint::RadioButton2Click);
    connect(Panel2, &TKvPanel::clicked, this, &TFrmGSPPrint::Panel2Click);
    connect(KvPanel1, &TKvPanel::clicked, this, &TFrmGSPPrint::KvPanel1Click);
    connect(Panel3, &TKvPanel::clicked, this, &TFrmGSPPrint::Panel3Click);
    InstallFormKeyDown(this);
}

// Starts from the program's current period and, for a GSP key, from the number of the record the
// caller shows. The shops wait for FormShow.
void TFrmGSPPrint::FormCreate()
{
    PrintDataSet = nullptr;
    {
        // Both signals are held back until the pair is complete, so no listener sees the new year
        // with the old month.
        const QSignalBlocker yearBlocker(Year);
        const QSignalBlocker monthBlocker(Month);
        Year->setValue(PeriodYear);
        Month->setValue(PeriodNumber);
    }
    Edit3->setText(Month->text());
    Edit4->setText(Year->text());
    const PeriodDates dates = BillPrintPeriod(DM->accountSet(), Year->value(), Month->value());
    // A period without dates leaves the text empty.
    Edit1->setText(dates.first.value_or(QString()));
    Edit2->setText(dates.last.value_or(QString()));
    // For a key without "GSP" PrintDataSet stays null and the number boxes keep their defaults;
    // Panel2Click refuses such a key too.
    if (!PrintListType.contains(QLatin1String("GSP")))
        return;
    PrintDataSet = &GspPrintRecords();
    // Both ends get the same number, so the default range is just the shown record: "0012" gives
    // 12 to 12. Text that is not a number gives 0.
    const int shown = GspPrintNo.trimmed().toInt();
    ListNo1->setValue(shown);
    ListNo2->setValue(shown);
}

void TFrmGSPPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A repeated show event must not reload the shops, which would throw away the operator's
    // choice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmGSPPrint::FormShow()
{
    KvPanel1->setVisible(PrintDesignRight);
    PaintPrintWidget(Panel1, 28);
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox1, GroupBox2, RadioButton1, RadioButton2, Year, Month,
                                                       Edit1, Edit2, Edit3, Edit4, Label2, Label3})
        PaintPrintWidget(w, 19);
    for (TKvPanel *b : {KvPanel1, Panel2, Panel3})
        b->refreshColors();
    // Batch printing is the default. The handler is called by hand because setChecked() does not
    // emit clicked.
    RadioButton2->setChecked(true);
    RadioButton2Click();
    Shop_Select->clear();
    // m_shopIds runs parallel to the combo box: entry i holds the id of item i. Both are cleared
    // and filled together, and chosenShop depends on that.
    m_shopIds.clear();
    const platform::db::Rows shops =
        DM->accountSet().select(QStringLiteral("SELECT EnterpriseID, FullName FROM EnterpriseShop ORDER BY EnterpriseID"));
    int chosen = 0;
    for (const QSqlRecord &shop : shops) {
        m_shopIds << shop.value(0).toInt();
        Shop_Select->addItem(shop.value(1).toString());
        // Preselects the caller's shop by comparing ids as text. If the second shop matches,
        // chosen becomes 1; without a match it stays 0, the lowest id.
        if (!GspPrintShop.isEmpty() && shop.value(0).toString() == GspPrintShop.trimmed())
            chosen = int(m_shopIds.size()) - 1;
    }
    // An index of -1 means no selection, for when the table has no shops.
    Shop_Select->setCurrentIndex(m_shopIds.isEmpty() ? -1 : chosen);
}

// Returns 0 when no shop is selected. The index is checked against the id list, so an empty or
// cleared list cannot be read out of range.
int TFrmGSPPrint::chosenShop() const
{
    const int index = Shop_Select->currentIndex();
    return index >= 0 && index < m_shopIds.size() ? m_shopIds[index] : 0;
}

// Only greys the number boxes out. Their values stay and still go into the range, where allRecords
// tells that all records are wanted.
void TFrmGSPPrint::RadioButton1Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Label3, ListNo1, ListNo2})
        w->setEnabled(false);
}

void TFrmGSPPrint::RadioButton2Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, Label3, ListNo1, ListNo2})
        w->setEnabled(true);
}

// A period needs both year and month, so either change leads to the same lookup.
void TFrmGSPPrint::YearChange()
{
    MonthChange();
}

// Reads both spin boxes, whichever changed, and replaces the two date texts that currentRange
// later passes on.
void TFrmGSPPrint::MonthChange()
{
    Edit3->setText(Month->text());
    Edit4->setText(Year->text());
    const auto [first, last] = GspPrintPeriod(DM->accountSet(), Year->value(), Month->value());
    Edit1->setText(first);
    Edit2->setText(last);
}

// Takes the controls as they are at the call, so each preview follows the latest choices. The
// dates come from the edit texts, not from the year and month boxes.
GspPrintRange TFrmGSPPrint::currentRange() const
{
    GspPrintRange range;
    range.key = PrintListType;
    range.allRecords = RadioButton1->isChecked();
    range.prefix = GspPrintPrefix;
    range.fromNo = ListNo1->value();
    range.toNo = ListNo2->value();
    range.firstDate = Edit1->text();
    range.lastDate = Edit2->text();
    range.shop = chosenShop();
    return range;
}

void TFrmGSPPrint::LoadReportFile()
{
    // Templates always come from GSPreport below Report/.
    const QString relative = ReportTemplateFile(QStringLiteral("GSPreport\\") + GspPrintFile);
    // GspPrintFile must be a plain file name. One with a slash or backslash, such as "a/b", gives
    // an empty path instead of a place outside the GSPreport folder, and the callers then stop at
    // TemplateFilePresent.
    m_reportFile = relative.isEmpty() || GspPrintFile.contains(QLatin1Char('/'))
            || GspPrintFile.contains(QLatin1Char('\\'))
        ? QString()
        : ProgramDir + relative;
}

// Checks the request, runs the statements, then looks for rows and only after that for the
// template, so an empty result is told before a missing file. The statements run again on each
// click.
void TFrmGSPPrint::Panel2Click()
{
    Panel2->setFocus();
    if (!PrintListType.contains(QLatin1String("GSP")) || GspPrintSql.trimmed().isEmpty())
        return TellPrint(QStringLiteral("没有符合条件的单据！"));
    const GspPrintRange range = currentRange();
    platform::db::Connection &db = DM->accountSet();
    OpenGspRecords(GspPrintRecords(), db, GspPrintSql, range);
    PrintDataSet = &GspPrintRecords();
    // Items need both a key that has them and a detail statement; the same flag decides the
    // binding below, so filling and binding cannot differ.
    const bool items = GspKeyHasItems(PrintListType) && !GspPrintDetailSql.trimmed().isEmpty();
    if (items)
        OpenGspItems(GspPrintItems(), db, GspPrintDetailSql, range);
    if (GspPrintRecords().recordCount() == 0)
        return TellPrint(QStringLiteral("没有符合条件的单据！"));
    LoadReportFile();
    if (!TemplateFilePresent(m_reportFile, QStringLiteral("所要打印的单据的报表文件不存在！")))
        return;
    PrepareAndPreview(this, [&](const PrintWait &wait) {
        platform::report::Report report(platform::report::loadTemplate(m_reportFile));
        // Without a title from the caller the report keeps the one it was loaded with.
        if (!GspPrintTitle.isEmpty())
            report.setTitle(GspPrintTitle);
        platform::report::DataSetSource records(GspPrintRecords());
        // Created in every case because it must outlive prepare(), but bound only when this
        // preview filled the items.
        platform::report::DataSetSource itemRows(GspPrintItems());
        TGspReportVariables texts(PrintListType, Shop_Select->currentText(), GspPrintRecords());
        texts.onBeginDocument = wait.begin;
        texts.onEndDocument = wait.end;
        report.bind(QStringLiteral("Gsp"), &records);
        if (items)
            report.bind(QStringLiteral("Items"), &itemRows);
        report.setEvents(&texts);
        return report.prepare();
    });
}

// Opens the designer on the same template the preview uses. No statement runs here, so the field
// names offered are those the shared datasets have at that moment.
void TFrmGSPPrint::KvPanel1Click()
{
    KvPanel1->setFocus();
    // Tested again although the button is hidden without the right, because the slot can be called
    // directly.
    if (!PrintDesignRight)
        return;
    LoadReportFile();
    if (!TemplateFilePresent(m_reportFile, QStringLiteral("所要设置的单据的报表文件不存在！!")))
        return;
    QStringList fields;
    for (const platform::Field *f : GspPrintRecords().fields())
        fields << f->name();
    QList<platform::report::PickSource> picks{{QStringLiteral("Gsp"), fields}};
    // Here the key alone decides, so the item fields are offered even when the caller gave no
    // detail statement.
    if (GspKeyHasItems(PrintListType)) {
        QStringList itemFields;
        for (const platform::Field *f : GspPrintItems().fields())
            itemFields << f->name();
        picks.append({QStringLiteral("Items"), itemFields});
    }
    try {
        platform::report::showDesigner(m_reportFile, picks, TGspReportVariables::Names(), this);
    } catch (const platform::report::TemplateError &error) {
        TellPrint(QStringLiteral("报表文件有错误：%1").arg(error.message()));
    }
}

void TFrmGSPPrint::Panel3Click()
{
    Panel3->setFocus();
    close();
}

// PrintListType and the GSP request are used up by one showing, so nothing may read them after
// done() has run. PrintDataSet is not reset here and stays on the shared records.
void TFrmGSPPrint::FormClose()
{
    PrintListType.clear();
    ClearGspPrintRequest();
}

// Every way of closing ends here, so the request is cleared before exec() returns.
void TFrmGSPPrint::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// The dialog lives on the stack, and its result is not passed on. FrmGSPPrint is valid only while
// exec() runs.
void ShowGspPrintDialog()
{
    TFrmGSPPrint form;
    FrmGSPPrint = &form;
    form.exec();
    FrmGSPPrint = nullptr;
}
