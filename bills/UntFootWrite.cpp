/*
 * Runs one small dialog whose meaning depends on FootWriteMode. The mode and the FootWriteText
 * fields have to be set before the first show, because FormShow reads them then to pick the
 * visible panel and fill its edits. PanOkClick branches on the same mode and either writes through
 * a FootWriteActions helper or, in mode 5, hands the summary back in FootWriteText4.
 * FootWriteText4 is thus an input in modes 0 and 1 but the result in mode 5. Cancelling only
 * rejects and writes nothing.
 */
#include "bills/UntFootWrite.h"

#include "bills/BillEdits.h"
#include "bills/BillHandlers.h"
#include "bills/FootWriteActions.h"
#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/money/Currency.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmFootWrite *FrmFootWrite = nullptr;

namespace {

// The FormMode value that makes PanOkClick pass receivable as true; any other value passes false.
constexpr int ReceivableReconciliation = 3;
constexpr int FormColor = 1;
constexpr int TopPanelColor = 21;
constexpr int PanelColor = 19;
constexpr int EditColor = 27;

// A limit may arrive as this text instead of a number; FormShow turns it into 0, which the note
// under the limit fields explains as unlimited.
const QString NoLimit = QStringLiteral("不限制");

// An invalid palette entry leaves the widget's present colour alone. Edits are coloured through
// the Base role, which paints their text area, while frames and the dialog use Window.
void colour(QWidget *widget, int index, QPalette::ColorRole role = QPalette::Window)
{
    if (!ColorPalette[index].isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, ColorPalette[index]);
    widget->setPalette(palette);
    // Without this a plain child widget would not paint its own Window colour and the parent's
    // would show through.
    widget->setAutoFillBackground(true);
}

QFrame *framed(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// An empty field counts as a default Currency, so clearing a limit doesn't send an empty string to
// fromString.
platform::Currency limitOf(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? platform::Currency() : platform::Currency::fromString(text);
}

} // namespace

TFrmFootWrite::TFrmFootWrite(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmFootWrite"));
    FrmFootWrite = this;
    buildUi();
}

TFrmFootWrite::~TFrmFootWrite()
{
    // If a later dialog has already taken the global pointer, destroying this older one must not
    // clear it.
    if (FrmFootWrite == this)
        FrmFootWrite = nullptr;
}

void TFrmFootWrite::buildUi()
{
    setWindowTitle(QStringLiteral("结算号设置"));
    setFixedWidth(310);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    Panel1 = framed(this, "Panel1");
    auto *inner = new QVBoxLayout(Panel1);

    Panel2 = framed(Panel1, "Panel2");
    auto *row2 = new QHBoxLayout(Panel2);
    Label1 = new QLabel(QStringLiteral("请您输入当前行的结算号："), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The limit counts GBK bytes, in which a Chinese character takes two: 12 bytes hold twelve
    // ASCII characters or six Chinese ones.
    LimitGbkBytes(Edit1, 12);
    row2->addWidget(Label1);
    row2->addWidget(Edit1);

    Panel3 = framed(Panel1, "Panel3");
    auto *grid3 = new QVBoxLayout(Panel3);
    const auto limitRow = [&](const QString &caption, const char *name) {
        auto *row = new QHBoxLayout;
        auto *edit = new QLineEdit(Panel3);
        edit->setObjectName(QString::fromLatin1(name));
        LimitGbkBytes(edit, 18);
        edit->setAlignment(Qt::AlignRight);
        InstallEditKeyFilter(edit, 1);
        row->addWidget(new QLabel(caption, Panel3));
        row->addWidget(edit);
        grid3->addLayout(row);
        // Lets eventFilter see the field lose focus, which is when its text is reformatted to two
        // decimals.
        edit->installEventFilter(this);
        return edit;
    };
    Edit2 = limitRow(QStringLiteral("应收上限："), "Edit2");
    Edit3 = limitRow(QStringLiteral("应付上限："), "Edit3");
    grid3->addWidget(new QLabel(QStringLiteral("注：0表示不限制。"), Panel3));
    // Panels 3 and 4 start hidden, so the settlement number panel is the default; FormShow swaps
    // them in for modes 0 and 5.
    Panel3->hide();

    Panel4 = framed(Panel1, "Panel4");
    auto *column4 = new QVBoxLayout(Panel4);
    Label5 = new QLabel(QStringLiteral("红字反冲将完全反算本单据，请确认和修改摘要："), Panel4);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Edit4 = new QLineEdit(Panel4);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    LimitGbkBytes(Edit4, 60);
    column4->addWidget(Label5);
    column4->addWidget(Edit4);
    Panel4->hide();

    inner->addWidget(Panel2);
    inner->addWidget(Panel3);
    inner->addWidget(Panel4);
    layout->addWidget(Panel1);

    auto *buttons = new QHBoxLayout;
    PanOk = new TKvPanel(QStringLiteral("确 定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanCancel = new TKvPanel(QStringLiteral("退 出(&Q)"), this);
    PanCancel->setObjectName(QStringLiteral("PanCancel"));
    buttons->addStretch(1);
    buttons->addWidget(PanOk);
    buttons->addWidget(PanCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(PanOk, &TKvPanel::clicked, this, [this] { RunGuarded([this] { PanOkClick(); }); });
    connect(PanCancel, &TKvPanel::clicked, this, &TFrmFootWrite::PanCancelClick);
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

void TFrmFootWrite::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only. Hiding and showing the same dialog again keeps what
    // was typed and ignores a changed mode or text.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmFootWrite::FormShow()
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    colour(this, FormColor);
    colour(Panel1, TopPanelColor);
    for (QFrame *panel : { Panel2, Panel3, Panel4 })
        colour(panel, PanelColor);
    for (QLineEdit *edit : { Edit1, Edit2, Edit3, Edit4 })
        colour(edit, EditColor, QPalette::Base);
    switch (FootWriteMode) {
    case 0: {
        setWindowTitle(QStringLiteral("设置往来限额"));
        Panel2->hide();
        Panel3->show();
        // Both stored limits pass through here so that the unlimited text becomes "0" before it is
        // formatted with two decimals.
        const auto limitText = [](const QString &limit) {
            QString formatted;
            FormatDecimalText(limit == NoLimit ? QStringLiteral("0") : limit, 2, formatted);
            return formatted;
        };
        Edit2->setText(limitText(FootWriteText1));
        Edit3->setText(limitText(FootWriteText2));
        break;
    }
    case 1:
        // With no number yet, the label keeps its wording for a new entry; otherwise the old
        // number is offered for changing.
        if (!FootWriteText1.trimmed().isEmpty()) {
            Edit1->setText(FootWriteText1);
            Label1->setText(QStringLiteral("当前行的结算号修改为："));
        }
        break;
    case 2:
        setWindowTitle(QStringLiteral("手工调整"));
        Label1->setText(QStringLiteral("结果符合勾对条件，请输入结算号："));
        break;
    case 5:
        setWindowTitle(QStringLiteral("红字反冲"));
        setFixedWidth(374);
        Panel2->hide();
        Panel4->show();
        Edit4->setText(ReversalSummary(FootWriteText1, FootWriteText2, FootWriteText3));
        break;
    default:
        setWindowTitle(QStringLiteral("手工调整"));
        break;
    }
    // The visible panel differs by mode, so the height is fitted only after the switch; the width
    // stays fixed.
    adjustSize();
}

void TFrmFootWrite::reformatLimit(QLineEdit *edit)
{
    QString formatted;
    FormatDecimalText(edit->text().trimmed(), 2, formatted);
    edit->setText(formatted);
}

void TFrmFootWrite::PanOkClick()
{
    // Taking the focus makes a limit field still being edited lose it, so eventFilter reformats
    // its text before limitOf reads it below.
    PanOk->setFocus();
    switch (FootWriteMode) {
    case 0:
        WritePartnerLimits(DM->accountSet(), ComputerName, FootWriteText4, limitOf(Edit2), limitOf(Edit3));
        accept();
        return;
    case 5:
        FootWriteText4 = Edit4->text().trimmed();
        accept();
        return;
    case 1:
    case 2: {
        const QString number = Edit1->text().trimmed();
        // An empty or unchanged number closes the dialog as accepted without writing. With "A01"
        // in FootWriteText1, entering " A01 " is trimmed, compares equal and ends here.
        if (number.isEmpty() || number == FootWriteText1.trimmed()) {
            accept();
            return;
        }
        const bool receivable = FormMode == ReceivableReconciliation;
        // Only mode 2 checks whether the number is already used; a repeat keeps the dialog open
        // with the focus back in the field. Mode 1 goes straight to the write.
        if (FootWriteMode == 2 && SettlementNumberUsed(DM->accountSet(), ComputerName, number, receivable)) {
            ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"),
                QStringLiteral("对不起，您输入的结算号重复！请重新输入！"), QStringLiteral("退 出"));
            Edit1->setFocus();
            return;
        }
        // Mode 2 writes for the ticked lines, so it needs no line key; mode 1 passes the two texts
        // and the list number that the caller set for its one line.
        if (FootWriteMode == 2)
            WriteTickedSettlement(DM->accountSet(), ComputerName, CurrentUnitSign, number);
        else
            WriteLineSettlement(DM->accountSet(), ComputerName, CurrentUnitSign, receivable, FootWriteText4,
                FootWriteText2, FootWriteListNo, number);
        accept();
        return;
    }
    default:
        accept();
        return;
    }
}

void TFrmFootWrite::PanCancelClick()
{
    PanCancel->setFocus();
    reject();
}

bool TFrmFootWrite::FormKeyDown(QKeyEvent *event)
{
    return SwallowsIllegalChar(this, event);
}

bool TFrmFootWrite::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because watched was just matched against the two edits. The event still goes
    // on to the base class, so the edit handles its own focus loss as usual.
    if ((watched == Edit2 || watched == Edit3) && event->type() == QEvent::FocusOut)
        RunGuarded([this, watched] { reformatLimit(static_cast<QLineEdit *>(watched)); });
    return QDialog::eventFilter(watched, event);
}
