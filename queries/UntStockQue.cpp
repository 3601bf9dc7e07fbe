/*
 * Builds the edit boxes of both criteria pages in every mode, then shows, hides, retitles or
 * disables them according to the mode read at construction. On OK the raw texts are gathered by
 * Input, checked and turned into conditions by BuildPartnerCriteria, and stored in the global
 * PartnerCriteriaRequest before the dialog is accepted. That same global supplies the period and
 * the detail flag on the way in, so an opener has to fill it, and FormMode, before the dialog is
 * created. A refused input or a cancel leaves the stored conditions as they were, so the dialog's
 * result has to be checked before they are used.
 */
#include "queries/UntStockQue.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/MiniCalc.h"
#include "core/PartnerCriteria.h"
#include "core/Sound.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "queries/CriteriaBoxes.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Bounds of the three amount ranges (Edit8 to Edit12, Edit10 to Edit11, Edit21 to Edit22). Their
// boxes are made without a length limit and get their amount handling only through this list, so a
// new amount range must be named here too.
const char *const AmountBoxes[] = { "Edit8", "Edit10", "Edit11", "Edit12", "Edit21", "Edit22" };
// The text boxes but the shop, ware code and partner code, whose texts are
// matched as typed.
const char *const NameBoxes[] = { "Edit5", "Edit6", "Edit7", "Edit9", "EdtDept", "Edit15", "Edit16", "Edit17", "Edit18",
    "Edit19", "Edit20", "Edit23", "Edit24", "Edit25" };

} // namespace

// The mode is copied from FormMode here, so a later change of that global doesn't affect an open
// dialog. Boxes a mode doesn't use are hidden rather than left out, which lets Input read every
// name without a null check.
TFrmStockQue::TFrmStockQue(QWidget *parent)
    : QDialog(parent)
    , m_mode(FormMode)
{
    setObjectName(QStringLiteral("FrmStockQue"));
    setWindowTitle(QStringLiteral("模糊查询"));
    auto *layout = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    auto *billForm = new QFormLayout(Panel1);
    // Makes a titled group with a from box and a to box and returns it, so that the mode layout
    // can retitle, hide or disable the pair as a whole. A maxLength of 0 sets no limit. These
    // boxes enter m_boxes but not m_labels, as the group title serves as their caption.
    const auto pair
        = [&](QWidget *page, QFormLayout *form, const QString &title, const char *from, const char *to, int maxLength) {
              auto *group = new QGroupBox(title, page);
              auto *row = new QHBoxLayout(group);
              for (const char *name : { from, to }) {
                  auto *edit = new QLineEdit(group);
                  edit->setObjectName(QString::fromLatin1(name));
                  if (maxLength > 0)
                      edit->setMaxLength(maxLength);
                  m_boxes.insert(edit->objectName(), edit);
                  row->addWidget(edit);
              }
              form->addRow(group);
              return group;
          };
    QGroupBox *dates = pair(Panel1, billForm, QStringLiteral("日期"), "Edit1", "Edit2", 10);
    QToolButton *pickers[2];
    for (int box = 0; box < 2; ++box) {
        pickers[box] = new QToolButton(dates);
        pickers[box]->setObjectName(box == 0 ? QStringLiteral("SpeedButton6") : QStringLiteral("SpeedButton1"));
        pickers[box]->setText(QStringLiteral("…"));
        // The row starts as Edit1, Edit2. Inserting at 1 gives Edit1, button, Edit2, and the
        // second button then goes to index 3, the end, so each button stands right of its own box.
        static_cast<QHBoxLayout *>(dates->layout())->insertWidget(box == 0 ? 1 : 3, pickers[box]);
    }
    SetUpDateRange(Box(QStringLiteral("Edit1")), Box(QStringLiteral("Edit2")), pickers[0], pickers[1]);
    QGroupBox *numbers = pair(Panel1, billForm, QStringLiteral("单据编号"), "Edit3", "Edit4", 10);
    addBox(Panel1, billForm, QStringLiteral("摘要"), QStringLiteral("Edit6"), 60);
    addBox(Panel1, billForm, QStringLiteral("经手人"), QStringLiteral("Edit5"), 12);
    addBox(Panel1, billForm, QStringLiteral("单位全名"), QStringLiteral("Edit9"), 30);
    addBox(Panel1, billForm, QStringLiteral("收款帐户"), QStringLiteral("Edit7"), 30);
    addBox(Panel1, billForm, QStringLiteral("分店名称"), QStringLiteral("EdtUnit"), 12);
    addBox(Panel1, billForm, QStringLiteral("部门名称"), QStringLiteral("EdtDept"), 12);
    GroupBox4 = pair(Panel1, billForm, QStringLiteral("增加金额"), "Edit8", "Edit12", 0);
    GroupBox3 = pair(Panel1, billForm, QStringLiteral("收款金额"), "Edit10", "Edit11", 0);

    Panel2 = new QWidget(this);
    auto *wareForm = new QFormLayout(Panel2);
    addBox(Panel2, wareForm, QStringLiteral("货品编码"), QStringLiteral("Edit13"), 24);
    addBox(Panel2, wareForm, QStringLiteral("货品全名"), QStringLiteral("Edit15"), 30);
    addBox(Panel2, wareForm, QStringLiteral("货品规格"), QStringLiteral("Edit16"), 20);
    addBox(Panel2, wareForm, QStringLiteral("货品简名"), QStringLiteral("Edit17"), 8);
    addBox(Panel2, wareForm, QStringLiteral("货品型号"), QStringLiteral("Edit18"), 10);
    addBox(Panel2, wareForm, QStringLiteral("产地"), QStringLiteral("Edit19"), 20);
    addBox(Panel2, wareForm, QStringLiteral("单位"), QStringLiteral("Edit20"), 10);
    addBox(Panel2, wareForm, QStringLiteral("备注"), QStringLiteral("Edit23"), 100);
    addBox(Panel2, wareForm, QStringLiteral("单位编码"), QStringLiteral("Edit14"), 24);
    addBox(Panel2, wareForm, QStringLiteral("单位全名"), QStringLiteral("Edit24"), 100);
    addBox(Panel2, wareForm, QStringLiteral("单位简名"), QStringLiteral("Edit25"), 8);
    QGroupBox *total = pair(Panel2, wareForm, QStringLiteral("合计"), "Edit21", "Edit22", 0);

    for (const QString &name : { QStringLiteral("Edit3"), QStringLiteral("Edit4") })
        SetUpNumberBox(Box(name), 2);
    auto *calculator = new TMiniCalc(this);
    for (const char *name : AmountBoxes)
        SetUpAmountBox(Box(QString::fromLatin1(name)), 2, calculator);
    for (const char *name : NameBoxes)
        SetUpNameBox(Box(QString::fromLatin1(name)));
    DropIllegalCharsInBoxes(this);

    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    const CriteriaButtons buttons
        = AddCriteriaButtons(this, layout, true, [this] { PanOkClick(); }, [this] { PanDelClick(); });
    PanOk = buttons.ok;
    PanCancel = buttons.cancel;
    PanDel = buttons.clear;
    // Alt+Q, Alt+D and Alt+O click the panels, so the keys run the same handlers as the mouse.
    // Only the Alt bit is tested, so further modifiers held with it don't matter.
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (!(event->modifiers() & Qt::AltModifier))
            return false;
        if (event->key() == Qt::Key_Q)
            PanCancel->click();
        else if (event->key() == Qt::Key_D)
            PanDel->click();
        else if (event->key() == Qt::Key_O)
            PanOk->click();
        else
            return false;
        return true;
    });

    // The layout of the opener's mode.
    const bool warePage = PartnerCriteriaWarePage(m_mode);
    Panel1->setVisible(!warePage);
    Panel2->setVisible(warePage);
    // Only mode 12 searches by partner on the ware page; there these three boxes take the place of
    // the total range.
    for (const char *name : { "Edit14", "Edit24", "Edit25" }) {
        Box(QString::fromLatin1(name))->setVisible(m_mode == 12);
        m_labels.value(QString::fromLatin1(name))->setVisible(m_mode == 12);
    }
    total->setVisible(m_mode != 12);
    // Works only for boxes made by addBox: a box of a pair has no entry in m_labels, and the
    // lookup would give a null label.
    const auto hide = [this](const char *name) {
        Box(QString::fromLatin1(name))->hide();
        m_labels.value(QString::fromLatin1(name))->hide();
    };
    // Hidden for all modes first; the mode 5 branch below shows it again, so that branch has to
    // stay after this line.
    hide("EdtDept");
    GroupBox4->setVisible(m_mode >= 1 && m_mode <= 5);
    if (m_mode >= 1 && m_mode <= 5) {
        hide("Edit7");
        GroupBox3->setTitle(m_mode == 5 ? QStringLiteral("应付款") : QStringLiteral("减少金额"));
        if (m_mode == 5)
            GroupBox4->setTitle(QStringLiteral("应收款"));
    }
    // The opener's period is the starting range, and the user may still change it.
    if (m_mode == 1 || m_mode == 2) {
        Box(QStringLiteral("Edit1"))->setText(PartnerCriteriaRequest.FirstDate);
        Box(QStringLiteral("Edit2"))->setText(PartnerCriteriaRequest.EndDate);
        hide("Edit6");
    }
    if (m_mode == 3 || m_mode == 4)
        hide("Edit5");
    if (m_mode == 5) {
        m_labels.value(QStringLiteral("Edit5"))->setText(QStringLiteral("业务员"));
        Box(QStringLiteral("EdtDept"))->show();
        m_labels.value(QStringLiteral("EdtDept"))->show();
        // The detail view offers neither amount range for input, and its title here replaces the
        // one set above for mode 5. The other view takes no dates or bill numbers instead.
        // Disabling a group doesn't empty its boxes, and Input still reads them.
        if (PartnerCriteriaRequest.DetailView) {
            GroupBox3->setEnabled(false);
            GroupBox3->setTitle(QStringLiteral("金额"));
            GroupBox4->hide();
        } else {
            setWindowTitle(QStringLiteral("帐额分析"));
            hide("Edit6");
            dates->setEnabled(false);
            numbers->setEnabled(false);
        }
    }
}

// Adds one captioned row and files the box and its caption under the same name, so that both can
// be hidden or shown together.
QLineEdit *TFrmStockQue::addBox(
    QWidget *page, QFormLayout *form, const QString &label, const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    auto *caption = new QLabel(label, page);
    form->addRow(caption, edit);
    m_boxes.insert(name, edit);
    m_labels.insert(name, caption);
    return edit;
}

// Takes the texts untrimmed and from both pages, hidden boxes included; the mode and detail flag
// go along so that BuildPartnerCriteria can tell the cases apart. Each name must exist in m_boxes,
// since the pointer is used unchecked.
PartnerCriteriaInput TFrmStockQue::Input() const
{
    const auto text = [this](const char *name) { return Box(QString::fromLatin1(name))->text(); };
    PartnerCriteriaInput in;
    in.mode = m_mode;
    in.detailView = PartnerCriteriaRequest.DetailView;
    in.dateFrom = text("Edit1");
    in.dateTo = text("Edit2");
    in.numberFrom = text("Edit3");
    in.numberTo = text("Edit4");
    in.docket = text("Edit6");
    in.clerk = text("Edit5");
    in.partner = text("Edit9");
    in.account = text("Edit7");
    in.shop = text("EdtUnit");
    in.dept = text("EdtDept");
    // The increase bounds are Edit8 and Edit12, with the decrease bounds Edit10 and Edit11
    // numbered between them.
    in.increaseFrom = text("Edit8");
    in.increaseTo = text("Edit12");
    in.decreaseFrom = text("Edit10");
    in.decreaseTo = text("Edit11");
    in.wareCode = text("Edit13");
    in.wareName = text("Edit15");
    in.standard = text("Edit16");
    in.shortName = text("Edit17");
    in.model = text("Edit18");
    in.origin = text("Edit19");
    in.unit = text("Edit20");
    in.remark = text("Edit23");
    in.corpCode = text("Edit14");
    in.corpName = text("Edit24");
    in.corpShortName = text("Edit25");
    in.totalFrom = text("Edit21");
    in.totalTo = text("Edit22");
    return in;
}

// A refusal shows its message, puts the focus on the box it names, if there is one, and returns
// with the dialog still open and nothing handed over.
void TFrmStockQue::PanOkClick()
{
    const PartnerCriteriaInput in = Input();
    const PartnerCriteriaAnswer answer = BuildPartnerCriteria(in);
    if (answer.refusal) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), answer.refusal->message, QStringLiteral("退 出"));
        if (QLineEdit *box = Box(answer.refusal->box))
            box->setFocus();
        return;
    }
    PartnerCriteriaHandOver &out = PartnerCriteriaRequest;
    out.WhereText = answer.where;
    out.HavingText = answer.having;
    out.IncreaseWhere = answer.increase;
    out.DecreaseWhere = answer.decrease;
    out.IncreaseOnly = answer.increaseOnly;
    out.DecreaseOnly = answer.decreaseOnly;
    // The dates go back exactly as typed, while the three names below lose their outer blanks: "
    // A1 " is handed over as "A1".
    out.ShownFirstDate = in.dateFrom;
    out.ShownEndDate = in.dateTo;
    out.ShopText = in.shop.trimmed();
    out.ClerkText = in.clerk.trimmed();
    out.DeptText = in.dept.trimmed();
    // Must come last: closing the dialog lets the opener go on, and it then reads the values
    // stored above.
    accept();
}

// Empties hidden boxes too, as Input would still read them. The period is put back after the loop,
// which would otherwise wipe it.
void TFrmStockQue::ClearBoxes()
{
    for (QLineEdit *box : std::as_const(m_boxes))
        box->clear();
    if (m_mode == 1) {
        Box(QStringLiteral("Edit1"))->setText(PartnerCriteriaRequest.FirstDate);
        Box(QStringLiteral("Edit2"))->setText(PartnerCriteriaRequest.EndDate);
    }
}

void TFrmStockQue::PanDelClick()
{
    PlayActionSound(5);
    // An answer of 1 is the first button, the confirmation; any other answer keeps the texts.
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("您真的决定清空所有项！"),
            QStringLiteral("确 定"), QStringLiteral("取 消"))
        != 1)
        return;
    ClearBoxes();
}

void RegisterStockQue()
{
    // Each opening creates a fresh dialog, so no text survives from the last one. The dialog is
    // gone when the opener continues, which leaves ModalResult and PartnerCriteriaRequest as the
    // only carriers of the outcome.
    WindowRegistry::registerWindow(QStringLiteral("TFrmStockQue"), [] {
        TFrmStockQue dialog;
        MenuHandOver.ModalResult = dialog.exec();
    });
}
