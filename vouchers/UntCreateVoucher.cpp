/*
 * Runs a four-page wizard that turns bills of one kind into vouchers: choose the kind, tick bills,
 * set the subject codes of its slots, then generate. Choosing a kind sets KindIndex, and
 * LoadBillType then resets the ticks, the pick list and the slots that the later pages use. Ticks
 * are kept in the database, so DM->QryCreateVoucher is reread after they change. SlotCodes holds
 * codes while the edits show names, and focus events convert between the two. The codes have to be
 * saved before generating, which works from stored data.
 */
#include "vouchers/UntCreateVoucher.h"

#include "core/FormHelpers.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "platform/app/ColumnWidths.h"
#include "platform/dataset/DataSetModel.h"
#include "vouchers/SourceBill.h"
#include "vouchers/VoucherBuilder.h"
#include "vouchers/VoucherGridDelegate.h"
#include "vouchers/VoucherPicking.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

TFrmCreateVoucher *FrmCreateVoucher = nullptr;

namespace {

QLabel *Text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Stacks the texts, then the content, which takes the spare height, then the optional widget
// below. The layout makes the page the parent of what it receives, and the page itself has no
// parent until it joins NotebookVoucher.
QWidget *Page(const QStringList &texts, QWidget *content, QWidget *below = nullptr)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (const QString &text : texts)
        layout->addWidget(Text(text, page));
    if (content)
        layout->addWidget(content, 1);
    if (below)
        layout->addWidget(below);
    return page;
}

} // namespace

TFrmCreateVoucher::TFrmCreateVoucher(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCreateVoucher"));
    setWindowTitle(QStringLiteral("生成凭证模板"));
    SlotCodes = QStringList(10, QString());
    buildUi();
    InstallFormKeyDown(this);
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
    // LoadBillType and SlotEditExit turn codes into names with this map, so it has to be filled
    // before FormShow picks the first kind.
    if (DM)
        SubjectNames = SubjectNamesInUse(DM->accountSet());
    FrmCreateVoucher = this;
}

TFrmCreateVoucher::~TFrmCreateVoucher()
{
    if (DM) {
        // The dataset belongs to DM, not to this window, so without this call it would stay open
        // after the wizard is gone.
        DM->QryCreateVoucher.close();
        if (DM->DBAccinfo && m_logId)
            EndOperationLog(m_logId);
    }
    if (FrmCreateVoucher == this)
        FrmCreateVoucher = nullptr;
}

void TFrmCreateVoucher::buildUi()
{
    resize(595, 394);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("  生成凭证模板  "), this);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    // The order of the addWidget calls below fixes the page numbers 0 to 3 that PanNextClick and
    // PanPreClick switch on.
    NotebookVoucher = new QStackedWidget(this);
    layout->addWidget(NotebookVoucher, 1);

    ListBoxNames = new QListWidget(this);
    for (const VoucherKind &kind : VoucherKinds())
        ListBoxNames->addItem(kind.name);
    connect(ListBoxNames, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBoxNamesClick(row);
    });
    NotebookVoucher->addWidget(Page({ QStringLiteral("选取择生成凭证的单据类型："),
                                        QStringLiteral("欢迎您使用本系统的生成凭证程序！它可以使您轻"
                                                       "松的完成凭证生成，并且可以利用凭证查询功能，可"
                                                       "以查询当前凭证由哪张业务单据生成。"),
                                        QStringLiteral("单击“下一步”继续。") },
        ListBoxNames));

    DBGridVoucher = new QTableView(this);
    DBGridVoucher->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVoucher->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridVoucher->verticalHeader()->hide();
    DBGridVoucher->installEventFilter(this);
    DBGridVoucher->setItemDelegate(new TVoucherGridDelegate(0, 1, {}, DBGridVoucher));
    connect(DBGridVoucher, &QAbstractItemView::doubleClicked, this, [this] { TickBills(2); });
    auto *tickButtons = new QWidget(this);
    auto *tickRow = new QHBoxLayout(tickButtons);
    PanAll = new TKvPanel(QStringLiteral("全部选中(&A)"), tickButtons);
    PanCancel = new TKvPanel(QStringLiteral("全部取消(&C)"), tickButtons);
    tickRow->addStretch();
    tickRow->addWidget(PanAll);
    tickRow->addWidget(PanCancel);
    connect(PanAll, &QPushButton::clicked, this, [this] { TickBills(0); });
    connect(PanCancel, &QPushButton::clicked, this, [this] { TickBills(1); });
    NotebookVoucher->addWidget(
        Page({ QStringLiteral("说明：生成凭证程序可以有选择地生成凭证，在您准备生成凭证的单据号前双击"
                              "鼠标或按空格键在“选中”列打上“√”标志。也可以按“全部选中”和“全部取消”"
                              "按钮进行选择要生成凭证的单据。") },
            DBGridVoucher, tickButtons));

    auto *slotBox = new QGroupBox(QStringLiteral(" 科目设置 "), this);
    auto *slotGrid = new QGridLayout(slotBox);
    KvLookUpSubject = new TKvLookUp(this);
    KvLookUpSubject->Caption = QStringLiteral("选择科目");
    KvLookUpSubject->FieldNames = QStringLiteral("SubjectCode,SubjectName,Propertiy");
    KvLookUpSubject->FieldCaptions = QStringLiteral("科目编码,科目名称,科目属性");
    KvLookUpSubject->SearchFieldNames = QStringLiteral("SubjectCode,SubjectName");
    KvLookUpSubject->SearchFieldCaptions = QStringLiteral("科目编码,科目名称");
    KvLookUpSubject->KeyFieldName = QStringLiteral("SubjectCode");
    KvLookUpSubject->AssignField = QStringLiteral("SubjectCode");
    KvLookUpSubject->FlagFieldName = QStringLiteral("DetailFlag");
    KvLookUpSubject->ExistWhere = true;
    KvLookUpSubject->ExistDisplay = true;
    KvLookUpSubject->CountIndex = 2;
    KvLookUpSubject->FactText = QStringLiteral("A,B,C,D,E");
    KvLookUpSubject->DisplayText = QStringLiteral("资产,负债,权益,成本,损益");
    KvLookUpSubject->BtnAll = QStringLiteral("查找全部");
    KvLookUpSubject->BtnConfirm = QStringLiteral("确定");
    KvLookUpSubject->BtnExit = QStringLiteral("取消");
    // Ten label and edit pairs are built once, and LoadBillType shows as many as the kind uses.
    // They fill two columns of five: index 7 gets row 2, with its label in grid column 2 and its
    // edit in column 3.
    for (int i = 0; i < 10; ++i) {
        SlotLabels[i] = new QLabel(QStringLiteral("未知的名称%1").arg(i + 1), slotBox);
        SlotEdits[i] = new QLineEdit(slotBox);
        SlotEdits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        SlotEdits[i]->installEventFilter(this);
        slotGrid->addWidget(SlotLabels[i], i % 5, (i / 5) * 2);
        slotGrid->addWidget(SlotEdits[i], i % 5, (i / 5) * 2 + 1);
    }
    PanSave = new TKvPanel(QStringLiteral("保存(&S)"), slotBox);
    slotGrid->addWidget(PanSave, 5, 3);
    connect(PanSave, &QPushButton::clicked, this, [this] { SaveVoucherSubjects(); });
    NotebookVoucher->addWidget(Page({}, slotBox,
        Text(QStringLiteral("说明：请完全、正确地设置以上各科目，它将为您正确地生成凭证提供保证。"
                            "所填科目不得为空，双击鼠标左键或按“F5”键可调出科目编码表选择输入。"
                            "输入完成后,请点击保存按钮进行保存所选择科目。"),
            this)));
    NotebookVoucher->addWidget(Page({ QStringLiteral("您已设置完生成凭证的各个步骤，如果您想检查一下，"
                                                     "请单击“上一步”进行查看。如果已确认正确，那么请单"
                                                     "击“完成”按钮。生成凭证可能需要一段时间，请等待！") },
        nullptr));

    auto *buttons = new QHBoxLayout;
    PanListShow = new TKvPanel(QStringLiteral("查看单据(&L)"), this);
    PanHelp = new TKvPanel(QStringLiteral("帮助(&H)"), this);
    PanPre = new TKvPanel(QStringLiteral("上一步(&P)"), this);
    PanNext = new TKvPanel(QStringLiteral("下一步(&N)"), this);
    PanQuit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    buttons->addWidget(PanListShow);
    buttons->addWidget(PanHelp);
    buttons->addStretch();
    for (TKvPanel *button : { PanPre, PanNext, PanQuit })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(PanListShow, &QPushButton::clicked, this, [this] { PanListShowClick(); });
    connect(PanHelp, &QPushButton::clicked, this, [] { HelpContext(40905); });
    connect(PanPre, &QPushButton::clicked, this, [this] { PanPreClick(); });
    connect(PanNext, &QPushButton::clicked, this, [this] { PanNextClick(); });
    connect(PanQuit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCreateVoucher::showEvent(QShowEvent *event)
{
    ApplyWindowColors(this, WindowFamily::Large);
    QDialog::showEvent(event);
    // A window can get further show events, for example when shown again after hiding, and a
    // second FormShow would throw the user back to page 0.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCreateVoucher::FormShow()
{
    PanListShow->setEnabled(false);
    ShowPage(0);
    PanPre->hide();
    ListBoxNames->setCurrentRow(0);
    // setCurrentRow emits no signal when row 0 is already current, so the first kind is loaded
    // directly if the signal has not done it.
    if (KindIndex < 0)
        ListBoxNamesClick(0);
}

const VoucherKind &TFrmCreateVoucher::Kind() const
{
    return VoucherKinds().at(KindIndex);
}

void TFrmCreateVoucher::ShowPage(int page)
{
    NotebookVoucher->setCurrentIndex(page);
}

void TFrmCreateVoucher::ListBoxNamesClick(int position)
{
    if (position < 0 || position >= VoucherKinds().size())
        return;
    KindIndex = position;
    KindTable = Kind().table;
    KindListType = Kind().code;
    LoadBillType(KindTable + QLatin1Char(',') + KindListType);
}

// Rereads the pick list of the current kind and keeps the cursor at its position, which matters
// after a tick because the next toggle works on the current row.
void TFrmCreateVoucher::ReloadPickList()
{
    platform::DataSet &list = DM->QryCreateVoucher;
    const int row = list.isActive() ? list.recNo() : -1;
    list.close();
    const PickListQuery query = PickListOf(Kind());
    list.setSql(query.sql, query.values);
    list.open();
    // The model is tied to the dataset object, which is reopened rather than replaced, so one
    // model and one column setup serve every kind.
    if (!m_pickModel) {
        m_pickModel = new platform::DataSetModel(&list, this);
        m_pickModel->setColumns({ { QStringLiteral("State"), QStringLiteral("状态"), 32, true },
            { QStringLiteral("ListNo"), QStringLiteral("单据号"), 80, true },
            { QStringLiteral("HappenDate"), QStringLiteral("日期"), 80, true },
            { QStringLiteral("Docket"), QStringLiteral("摘要"), 161, true },
            { QStringLiteral("Clerk"), QStringLiteral("业务员"), 60, true },
            { QStringLiteral("Lister"), QStringLiteral("制单人"), 60, true } });
        m_pickModel->bindView(DBGridVoucher);
    }
    platform::FitColumnsToContents(DBGridVoucher);
    // The cursor is restored by row, not by bill number. Rows count from 0, so a remembered row 4
    // is dropped when only 3 bills are left.
    if (row >= 0 && row < list.recordCount())
        list.moveTo(row);
}

void TFrmCreateVoucher::LoadBillType(const QString &key)
{
    // Choosing the same kind again changes nothing, so its ticks and the codes typed so far
    // survive a trip back to the first page.
    if (key == KindKey)
        return;
    KindKey = key;
    ::TickBills(DM->accountSet(), Kind(), TickMode::None);
    ReloadPickList();
    // This counts the bills listed, ticked or not, so a nonzero PickCount does not mean that a
    // bill has been chosen.
    PickCount = DM->QryCreateVoucher.recordCount();

    const QList<SubjectSlot> slotList = LoadSubjectSlots(DM->accountSet(), Kind());
    SlotCount = slotList.size();
    SlotCodes = QStringList(10, QString());
    for (int i = 0; i < 10; ++i) {
        SlotLabels[i]->setText(QStringLiteral("未知的名称%1").arg(i + 1));
        SlotEdits[i]->clear();
        SlotLabels[i]->setVisible(i < SlotCount);
        SlotEdits[i]->setVisible(i < SlotCount);
    }
    for (const SubjectSlot &slot : slotList) {
        // Flags count from 1 and the arrays from 0: flag 3 fills index 2. A flag outside 1 to 10
        // has no edit and is skipped.
        if (slot.flag < 1 || slot.flag > 10)
            continue;
        SlotLabels[slot.flag - 1]->setText(slot.itemName);
        // A stopped or unknown subject shows empty, so saving asks for one.
        const QString name = SubjectNames.value(slot.subjectCode);
        SlotCodes[slot.flag - 1] = name.isEmpty() ? QString() : slot.subjectCode;
        SlotEdits[slot.flag - 1]->setText(name);
    }
}

// Mode 0 ticks all bills, 1 clears them and 2 flips the current one. The free function of the same
// name stores the ticks, and its leading :: is needed because this member hides it. The list is
// then reread so that the grid shows the stored State.
void TFrmCreateVoucher::TickBills(int mode)
{
    if (PickCount == 0)
        return;
    platform::DataSet &list = DM->QryCreateVoucher;
    if (list.isEmpty())
        return;
    if (mode == 2) {
        // The tick column is column 0, so a double click or Space in another column changes
        // nothing.
        if (DBGridVoucher->currentIndex().column() != 0)
            return;
        ::TickBills(DM->accountSet(), Kind(), TickMode::Toggle, list.value(QStringLiteral("ListNo")).toInt(),
            list.value(QStringLiteral("State")).toInt() == 1);
    } else {
        ::TickBills(DM->accountSet(), Kind(), mode == 0 ? TickMode::All : TickMode::None);
    }
    ReloadPickList();
}

// Checks the edits in use for blanks, then hands over the codes, not the names on show. With
// SlotCount 3, the first three of the ten codes are passed. A false result, given after a message,
// keeps PanNextClick on the slot page.
bool TFrmCreateVoucher::SaveVoucherSubjects()
{
    for (int i = 0; i < SlotCount; ++i) {
        if (SlotEdits[i]->text().trimmed().isEmpty()) {
            ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), QStringLiteral("科目编码不能为空！"),
                QStringLiteral("确定"));
            return false;
        }
    }
    const std::optional<QString> refusal = SaveSubjectSlots(DM->accountSet(), Kind(), SlotCodes.mid(0, SlotCount));
    if (refusal) {
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), *refusal, QStringLiteral("确定"));
        return false;
    }
    return true;
}

void TFrmCreateVoucher::GenerateVouchers(int index)
{
    if (PickCount == 0) {
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), QStringLiteral("没有准备生成的凭证！"),
            QStringLiteral("确定"));
        return;
    }
    VoucherRunOutcome outcome;
    {
        // The notice lives only in this block, so it is gone before the result message appears.
        TWaitNotice wait(this, QStringLiteral("正在生成凭证，请等待..."));
        outcome = ConvertTickedBills(
            DM->accountSet(), VoucherKinds().at(index), { PeriodYear, PeriodNumber, CurrentUserCode });
    }
    if (outcome.ok)
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("凭证已生成完毕！"), QStringLiteral("确定"));
    else
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), outcome.message, QStringLiteral("确定"));
    // The list is reread after success and failure alike; if no bill remains, PickCount becomes 0
    // and the next press is refused at the top.
    ReloadPickList();
    PickCount = DM->QryCreateVoucher.recordCount();
}

// The page index is the wizard's state, and each case sets the buttons for the page it opens. The
// source bill button is enabled only on page 1, where the user can see which bill is current.
void TFrmCreateVoucher::PanNextClick()
{
    switch (NotebookVoucher->currentIndex()) {
    case 0:
        PanPre->show();
        PanListShow->setEnabled(true);
        ShowPage(1);
        break;
    case 1:
        PanListShow->setEnabled(false);
        ShowPage(2);
        break;
    case 2:
        PanListShow->setEnabled(false);
        // The codes are stored before the last page opens because GenerateVouchers passes none to
        // ConvertTickedBills.
        if (!SaveVoucherSubjects())
            return;
        PanNext->setText(QStringLiteral("完成(&F)"));
        ShowPage(3);
        break;
    default:
        PanListShow->setEnabled(false);
        GenerateVouchers(KindIndex);
    }
}

// Undoes the matching step of PanNextClick, including the caption of the next button on page 3.
// Page 0 needs no case, as the button is hidden there.
void TFrmCreateVoucher::PanPreClick()
{
    switch (NotebookVoucher->currentIndex()) {
    case 1:
        PanPre->hide();
        PanListShow->setEnabled(false);
        ShowPage(0);
        break;
    case 2:
        PanListShow->setEnabled(true);
        ShowPage(1);
        break;
    case 3:
        PanListShow->setEnabled(false);
        PanNext->setText(QStringLiteral("下一步(&N)"));
        ShowPage(2);
        break;
    default:
        break;
    }
}

void TFrmCreateVoucher::PanListShowClick()
{
    platform::DataSet &list = DM->QryCreateVoucher;
    if (PickCount == 0 || !list.isActive() || list.isEmpty()) {
        ShowMsgBox(
            QStringLiteral("警告"), QStringLiteral("W"), QStringLiteral("没有单据可查询！"), QStringLiteral("确定"));
        return;
    }
    ShowSourceBill(Kind().tag, KindListType, list.value(QStringLiteral("ListNo")).toInt());
}

bool TFrmCreateVoucher::ShowSourceBill(const QString &tag, const QString &kind, int listNo)
{
    return OpenSourceBill(tag, kind, listNo);
}

// While focused, an edit shows the code, so the user changes the code and not the name.
void TFrmCreateVoucher::SlotEditEnter(int slot)
{
    SlotEdits[slot]->setText(SlotCodes[slot]);
}

// Turns the typed code back into a name. With 1002 typed, the code is kept and its name shown if
// SubjectNames knows it; otherwise both the code and the edit are emptied, which
// SaveVoucherSubjects then reports.
void TFrmCreateVoucher::SlotEditExit(int slot)
{
    SlotCodes[slot] = SlotEdits[slot]->text().trimmed();
    const QString name = SubjectNames.value(SlotCodes[slot]);
    if (name.isEmpty())
        SlotCodes[slot].clear();
    SlotEdits[slot]->setText(name);
}

void TFrmCreateVoucher::SlotLookUp(int slot)
{
    if (IsFormOpen(QStringLiteral("FormLookUpDialog")))
        return;
    QString picked;
    KvLookUpSubject->Execute(SlotEdits[slot]->text(),
        QStringLiteral("SELECT SubjectCode, SubjectName, Propertiy, DetailFlag FROM SubjectFile "
                       "WHERE (StopFlag = 0)"),
        {}, {}, picked);
    // Only the edit receives the picked code here; SlotCodes follows when SlotEditExit runs as the
    // edit loses focus.
    SlotEdits[slot]->setText(picked);
}

bool TFrmCreateVoucher::eventFilter(QObject *watched, QEvent *event)
{
    // The key is read only after the type test, as the cast holds only for key events. Returning
    // true keeps Space from also reaching the table.
    if (watched == DBGridVoucher && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        TickBills(2);
        return true;
    }
    for (int i = 0; i < 10; ++i) {
        if (watched != SlotEdits[i])
            continue;
        // Slot events are acted on and then passed to the base class, so the edit still handles
        // focus and keys itself.
        if (event->type() == QEvent::FocusIn)
            SlotEditEnter(i);
        else if (event->type() == QEvent::FocusOut)
            SlotEditExit(i);
        else if (event->type() == QEvent::MouseButtonDblClick
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5))
            SlotLookUp(i);
    }
    return QDialog::eventFilter(watched, event);
}
