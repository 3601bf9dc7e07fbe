/*
 * Shows one voucher at a time and pages by number. The box EdtVoucherNo drives the window: a
 * change of its text runs ShowVoucher, which reads the header into the labels and the lines into
 * the shared dataset DM->QryQueryVoucher, so paging and OpenAt merely write a number into that
 * box. m_shownText keeps the number on display, from which paging and printing work. An opener
 * that wants its own voucher must set VoucherOpenMode to 1 before the first show, or FormShow
 * jumps to the highest number.
 */
#include "vouchers/UntQueryVoucher.h"

#include "core/AccountSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"
#include "vouchers/SourceBill.h"
#include "vouchers/VoucherBrowsing.h"
#include "vouchers/VoucherGridDelegate.h"
#include "vouchers/VoucherKinds.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using platform::Currency;

TFrmQueryVoucher *FrmQueryVoucher = nullptr;

namespace {

constexpr int AmountColumnWidth = 130;

// Pads with zeros on the left, so 42 becomes 0000000042. QString::toInt reads that back as decimal
// 42, which lets the padded text serve as the current number.
QString Padded(int number)
{
    return QString::number(number).rightJustified(10, QLatin1Char('0'));
}

// "0,.00": two decimals with thousands separators.
QString GroupedMoney(Currency amount)
{
    QString text = amount.rounded(2).toString(2);
    // The sign comes off before grouping so that it is not counted as a digit; otherwise
    // -123456.00 would become -,123,456.00.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    int point = text.indexOf(QLatin1Char('.'));
    // Works leftwards from the point, so an insertion never shifts the places still to come. For
    // 1234567.50 the point is at 7 and commas go in at 4 and then 1, giving 1,234,567.50. Stopping
    // at 0 keeps 123.00 free of a leading comma.
    for (int at = point - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + text;
}

void Warn(const QString &text)
{
    ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), text, QStringLiteral("确定"));
}

QLineEdit *ReadOnlyBox(QWidget *parent, int width)
{
    auto *edit = new QLineEdit(parent);
    // Disabled rather than read-only, so the box takes no focus; setText still emits textChanged,
    // which EdtVoucherNo depends on.
    edit->setEnabled(false);
    edit->setFixedWidth(width);
    return edit;
}

QLabel *CaptionPanel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setMinimumWidth(48);
    return label;
}

} // namespace

TFrmQueryVoucher::TFrmQueryVoucher(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQueryVoucher"));
    setWindowTitle(QStringLiteral("凭证查询"));
    buildUi();
    // The modifier comparison is exact: Alt together with Shift or Ctrl returns false, as does any
    // other key.
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->modifiers() != Qt::AltModifier)
            return false;
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_Minus) {
            PanPreClick();
            return true;
        }
        if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_Plus) {
            PanNextClick();
            return true;
        }
        return false;
    });
    // Without a database m_logId stays 0, and the destructor then skips the matching end.
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
    FrmQueryVoucher = this;
}

TFrmQueryVoucher::~TFrmQueryVoucher()
{
    if (DM) {
        DM->QryQueryVoucher.close();
        if (DM->DBAccinfo && m_logId)
            EndOperationLog(m_logId);
    }
    // A window built later may have taken over the global pointer, so it is cleared only while it
    // still names this one.
    if (FrmQueryVoucher == this)
        FrmQueryVoucher = nullptr;
}

void TFrmQueryVoucher::buildUi()
{
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    auto *sheet = new QFrame(this);
    sheet->setFrameShape(QFrame::StyledPanel);
    auto *sheetLayout = new QVBoxLayout(sheet);
    layout->addWidget(sheet, 1);

    auto *title = new QLabel(QStringLiteral("记 帐 凭 证"), sheet);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    title->setFont(titleFont);
    sheetLayout->addWidget(title);

    auto *heading = new QHBoxLayout;
    EdtDate = ReadOnlyBox(sheet, 100);
    EdtAddition = ReadOnlyBox(sheet, 40);
    EdtVoucherType = ReadOnlyBox(sheet, 90);
    EdtBookNo = ReadOnlyBox(sheet, 50);
    EdtVoucherNo = ReadOnlyBox(sheet, 100);
    // QLineEdit emits textChanged for setText too, so code that writes a number here must not call
    // ShowVoucher as well.
    connect(EdtVoucherNo, &QLineEdit::textChanged, this, [this](const QString &text) { ShowVoucher(text); });
    heading->addWidget(new QLabel(QStringLiteral("日期"), sheet));
    heading->addWidget(EdtDate);
    heading->addWidget(new QLabel(QStringLiteral("附件"), sheet));
    heading->addWidget(EdtAddition);
    heading->addWidget(new QLabel(QStringLiteral("张"), sheet));
    heading->addStretch();
    heading->addWidget(CaptionPanel(QStringLiteral("类别"), sheet));
    heading->addWidget(EdtVoucherType);
    heading->addWidget(CaptionPanel(QStringLiteral("册号"), sheet));
    heading->addWidget(EdtBookNo);
    heading->addWidget(CaptionPanel(QStringLiteral("凭证号"), sheet));
    heading->addWidget(EdtVoucherNo);
    sheetLayout->addLayout(heading);

    DBGridVoucher = new QTableView(sheet);
    DBGridVoucher->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVoucher->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridVoucher->verticalHeader()->hide();
    // Columns 2 and 3 are the debit and credit amounts set up in ShowVoucher, so this list must
    // follow any change of column order. A view does not own its delegate; the grid as parent
    // deletes it.
    DBGridVoucher->setItemDelegate(new TVoucherGridDelegate(-1, -1, { 2, 3 }, DBGridVoucher));
    connect(DBGridVoucher, &QAbstractItemView::clicked, this, [this] { ShowLineDetail(); });
    DBGridVoucher->installEventFilter(this);
    sheetLayout->addWidget(DBGridVoucher, 1);

    auto *sums = new QHBoxLayout;
    PanMoneySum = new QLabel(QStringLiteral("  合计："), sheet);
    PanDebitSum = new QLabel(sheet);
    PanCreditSum = new QLabel(sheet);
    for (QLabel *panel : { PanMoneySum, PanDebitSum, PanCreditSum })
        panel->setFrameShape(QFrame::Panel);
    PanDebitSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanCreditSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sums->setSpacing(0);
    sums->addWidget(PanMoneySum, 1);
    PanDebitSum->setFixedWidth(AmountColumnWidth);
    PanCreditSum->setFixedWidth(AmountColumnWidth + 2);
    sums->addWidget(PanDebitSum);
    sums->addWidget(PanCreditSum);
    sheetLayout->addLayout(sums);

    auto *explain = new QFrame(sheet);
    explain->setFrameShape(QFrame::Box);
    auto *details = new QGridLayout(explain);
    LabListType = new QLabel(explain);
    LabListNo = new QLabel(explain);
    LabMoney = new QLabel(explain);
    LabExchRate = new QLabel(explain);
    LabInOut = new QLabel(explain);
    LabDept = new QLabel(explain);
    LabCorp = new QLabel(explain);
    LabPersonnel = new QLabel(explain);
    LabStoreRoom = new QLabel(explain);
    LabWare = new QLabel(explain);
    LabPrice = new QLabel(explain);
    LabNumber = new QLabel(explain);
    details->addWidget(new QLabel(QStringLiteral("说    明"), explain), 0, 0, 3, 1);
    const QList<QLabel *> cells { LabListType, LabListNo, LabMoney, LabExchRate, LabInOut, LabDept, LabCorp,
        LabPersonnel, LabStoreRoom, LabWare, LabPrice, LabNumber };
    // Lays out three rows of four beside the caption in column 0: cell 5, LabDept, lands in row 1,
    // column 2.
    for (int i = 0; i < cells.size(); ++i)
        details->addWidget(cells.at(i), i / 4, 1 + i % 4);
    sheetLayout->addWidget(explain);

    auto *signatures = new QHBoxLayout;
    LabLister = new QLabel(sheet);
    LabChecker = new QLabel(sheet);
    signatures->addWidget(new QLabel(QStringLiteral("主管："), sheet));
    signatures->addWidget(new QLabel(QStringLiteral("记帐："), sheet));
    signatures->addWidget(LabChecker);
    signatures->addWidget(LabLister);
    sheetLayout->addLayout(signatures);

    auto *buttons = new QHBoxLayout;
    PanPre = new TKvPanel(QStringLiteral("<<上一张(&-)"), this);
    PanNext = new TKvPanel(QStringLiteral(">>下一张(&+)"), this);
    PanListShow = new TKvPanel(QStringLiteral("查看单据(&L)"), this);
    PanPrint = new TKvPanel(QStringLiteral("打印预览(&P)"), this);
    PanHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    PanQuit = new TKvPanel(QStringLiteral("退 出(&Q)"), this);
    for (TKvPanel *button : { PanPre, PanNext, PanListShow, PanPrint, PanHelp, PanQuit })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(PanPre, &QPushButton::clicked, this, [this] { PanPreClick(); });
    connect(PanNext, &QPushButton::clicked, this, [this] { PanNextClick(); });
    connect(PanListShow, &QPushButton::clicked, this, [this] { PanListShowClick(); });
    connect(PanPrint, &QPushButton::clicked, this, [this] { PanPrintClick(); });
    connect(PanHelp, &QPushButton::clicked, this, [] { HelpContext(521); });
    connect(PanQuit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmQueryVoucher::eventFilter(QObject *watched, QEvent *event)
{
    // The view moves its current row on the key press, so the detail is read on the release, when
    // the new row is already current. The event is only watched and still goes to the base class.
    if (watched == DBGridVoucher && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            ShowLineDetail();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmQueryVoucher::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    QDialog::showEvent(event);
    // Only the first show runs FormShow, so hiding and showing the window again keeps the voucher
    // the user had paged to.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmQueryVoucher::FormShow()
{
    // The member hides the free function of the same name, hence the leading colons. The value is
    // the upper limit for PanNextClick.
    MaxVoucherNo = ::MaxVoucherNo(DM->accountSet());
    // Writing the highest number loads it through the text change. In mode 1 the opener's text has
    // normally loaded its voucher already, and the direct call only steps in when nothing has been
    // shown yet.
    if (VoucherOpenMode != 1)
        EdtVoucherNo->setText(Padded(MaxVoucherNo));
    else if (m_shownText.isEmpty())
        ShowVoucher(EdtVoucherNo->text());
}

// Gives 0 for empty or non-numeric text, because toInt returns 0 on failure; the buttons take 0 as
// no voucher.
int TFrmQueryVoucher::ShownNumber() const
{
    return m_shownText.toInt();
}

void TFrmQueryVoucher::ShowVoucher(const QString &numberText)
{
    // Repeating the number on display runs no queries, so it does not refresh the voucher either.
    // Without DM the text is not remembered, and a later call can still load it.
    if (numberText == m_shownText || !DM)
        return;
    m_shownText = numberText;
    const int number = numberText.toInt();
    const VoucherHeader header = ReadVoucherHeader(DM->accountSet(), number);
    EdtVoucherType->setText(header.voucherTypeName);
    EdtBookNo->setText(header.bookNo);
    EdtDate->setText(header.date);
    EdtAddition->setText(header.additionNum);
    LabListType->setText(QStringLiteral("单据类型：") + VoucherKindName(header.listType));
    LabListNo->setText(QStringLiteral("业务号：") + Padded(header.listNo));
    LabLister->setText(QStringLiteral("制单：") + header.lister);
    LabChecker->setText(QStringLiteral("审核：") + header.checker);
    LabMoney->setText(QStringLiteral("外币：") + header.moneyName);
    LabExchRate->setText(QStringLiteral("汇率：") + header.exchRate);
    LabInOut->setText(QStringLiteral("支付方式：") + header.inOutName);
    LabDept->setText(QStringLiteral("部门：") + header.deptName);
    LabCorp->setText(QStringLiteral("往来单位：") + header.corpName);
    LabPersonnel->setText(QStringLiteral("业务员：") + header.personnelName);
    LabStoreRoom->setText(QStringLiteral("仓库：") + header.storeRoomName);
    LabWare->setText(QStringLiteral("货品：") + header.wareName);
    LabPrice->setText(QStringLiteral("价格：") + header.price);
    LabNumber->setText(QStringLiteral("数量：") + header.number);
    QString capitals;
    MoneyToChineseUpper(capitals, header.moneySum);
    PanMoneySum->setText(QStringLiteral("  合计：") + capitals);
    PanDebitSum->setText(CurrencySymbol + GroupedMoney(header.debitSum));
    PanCreditSum->setText(CurrencySymbol + GroupedMoney(header.creditSum));
    // Kept for PanListShowClick, so these three must change together with the voucher on display.
    SourceListType = header.listType;
    SourceListNo = header.listNo;
    SourceTableName = header.tableName;

    platform::DataSet &lines = DM->QryQueryVoucher;
    lines.close();
    lines.setSql(VoucherLinesSql(), { number });
    lines.open();
    // Built once, on the first voucher shown, because the model refers to the same dataset for the
    // life of the window; later vouchers only reopen that dataset.
    if (!m_linesModel) {
        m_linesModel = new platform::DataSetModel(&lines, this);
        m_linesModel->setColumns({ { QStringLiteral("Summary"), QStringLiteral("摘要"), 0, true },
            { QStringLiteral("SubjectCode"), QStringLiteral("科目名称"), 0, true },
            { QStringLiteral("DebitMoney"), QStringLiteral("借方金额"), AmountColumnWidth, true },
            { QStringLiteral("CreditMoney"), QStringLiteral("贷方金额"), AmountColumnWidth, true } });
        m_linesModel->bindView(DBGridVoucher);
        // The two sum panels stand under the two amount columns.
        QHeaderView *header = DBGridVoucher->horizontalHeader();
        // The header view has sections only once a model is attached, so the resize modes are set
        // after bindView. The text columns share what the two fixed columns leave.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        for (int column : { 2, 3 }) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            DBGridVoucher->setColumnWidth(column, AmountColumnWidth);
        }
    }
}

// Replaces the ware, price, quantity and store room that ShowVoucher took from the header with
// those of the line whose Id is in the dataset's current record. The next voucher shown overwrites
// them again.
void TFrmQueryVoucher::ShowLineDetail()
{
    platform::DataSet &lines = DM->QryQueryVoucher;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const VoucherLineDetail detail = ReadVoucherLineDetail(DM->accountSet(), lines.value(QStringLiteral("Id")).toInt());
    LabWare->setText(QStringLiteral("货品：") + detail.wareName);
    LabPrice->setText(QStringLiteral("价格：") + detail.price);
    LabNumber->setText(QStringLiteral("数量：") + detail.number);
    LabStoreRoom->setText(QStringLiteral("仓库：") + detail.storeRoomName);
}

void TFrmQueryVoucher::PanPreClick()
{
    const int number = ShownNumber();
    if (number == 0)
        return Warn(QStringLiteral("没有凭证可查询！"));
    if (number == 1)
        return Warn(QStringLiteral("已到第一张凭证！"));
    // Steps by one without checking that the number exists: from 0000000012 it writes 0000000011,
    // and the text change does the loading.
    EdtVoucherNo->setText(Padded(number - 1));
}

void TFrmQueryVoucher::PanNextClick()
{
    const int number = ShownNumber();
    if (number == 0)
        return Warn(QStringLiteral("没有凭证可查询！"));
    if (number >= MaxVoucherNo)
        return Warn(QStringLiteral("已到最后一张凭证！"));
    EdtVoucherNo->setText(Padded(number + 1));
}

void TFrmQueryVoucher::PanListShowClick()
{
    if (ShownNumber() == 0)
        return Warn(QStringLiteral("没有单据可查询！"));
    OpenSourceBill(SourceTableName, SourceListType, SourceListNo);
}

void TFrmQueryVoucher::PanPrintClick()
{
    // The request travels in globals, so they are filled before the print window is opened by its
    // registered name. PrintGrid points to a grid this window still owns.
    PrintListType = QStringLiteral("Voucher");
    PrintVoucherNo = m_shownText;
    PrintGrid = DBGridVoucher;
    WindowRegistry::openWindow(QStringLiteral("TFrmPrint"));
}

void TFrmQueryVoucher::OpenAt(int voucherNo)
{
    TFrmQueryVoucher window;
    // Has to precede exec, whose first show runs FormShow; in another mode that would replace the
    // number with the highest one.
    window.VoucherOpenMode = 1;
    window.EdtVoucherNo->setText(Padded(voucherNo));
    // Blocks until the window is closed; its destructor then closes the shared query.
    window.exec();
}
