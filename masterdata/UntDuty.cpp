/*
 * Runs a small dialog with one or two input rows that serves for searching, for a pair of limits
 * or for plain entry. The globals FormKind and DutyDialogMode decide which, and that kind governs
 * the keys accepted, the tidying of a field when it loses focus and the check made on confirming.
 * Limits that do not fit together keep the dialog open; otherwise it is accepted and the texts
 * stay in the edits.
 */
#include "masterdata/UntDuty.h"

#include "core/UntGlobal.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmDuty *FrmDuty = nullptr;

// The mode matters only for CashBankWarn: with Find it gives Search, with MaxMin it gives
// AmountLimits. MaxMinWarn gives StockLimits whatever the mode is, and all other combinations are
// Plain.
DutyDialogKind DutyDialogKindOf(const QString &formKind, const QString &dutyDialogMode)
{
    if (formKind == QLatin1String("CashBankWarn")) {
        if (dutyDialogMode == QLatin1String("Find"))
            return DutyDialogKind::Search;
        if (dutyDialogMode == QLatin1String("MaxMin"))
            return DutyDialogKind::AmountLimits;
        return DutyDialogKind::Plain;
    }
    if (formKind == QLatin1String("MaxMinWarn"))
        return DutyDialogKind::StockLimits;
    return DutyDialogKind::Plain;
}

// Returns the message to show, or nothing when the limits are acceptable or the kind has none.
// Both zero means no limits are set. So 100 and 0 pass, while 100 and 100 or 0 and 50 are refused.
// Blank or unreadable text converts to 0 and is judged as such.
std::optional<QString> DutyLimitRefusal(DutyDialogKind kind, const QString &upper, const QString &lower)
{
    if (kind != DutyDialogKind::AmountLimits && kind != DutyDialogKind::StockLimits)
        return std::nullopt;
    const double high = upper.trimmed().toDouble();
    const double low = lower.trimmed().toDouble();
    if ((high != 0.0 || low != 0.0) && !(high > low)) {
        return kind == DutyDialogKind::AmountLimits ? QStringLiteral("上限金额应该大于下限金额，\r请重新填写！")
                                                    : QStringLiteral("上限数量应该大于下限数量，\r请重新填写！");
    }
    return std::nullopt;
}

TFrmDuty::TFrmDuty(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDuty"));
    buildUi();
    InstallFormKeyDown(this);
}

void TFrmDuty::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    // Builds one input row and stores its widgets through the reference parameters, so both rows
    // get the same filters and length limit.
    const auto row = [this, layout](QWidget *&panel, QLabel *&label, QLineEdit *&edit, QFrame *&shape,
                         const QString &caption, const QString &name) {
        panel = new QWidget(this);
        auto *grid = new QGridLayout(panel);
        label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit(panel);
        edit->setObjectName(name);
        edit->setFrame(false);
        edit->setMaxLength(12);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->installEventFilter(this);
        InstallIllegalCharFilter(edit);
        connect(edit, &QLineEdit::textChanged, edit, [edit] { CheckIllegalChars(edit); });
        shape = new QFrame(panel);
        shape->setFrameShape(QFrame::HLine);
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 0, 1);
        grid->addWidget(shape, 1, 1);
        layout->addWidget(panel);
    };
    row(PanelName, LblName, EditName, ShapeName, QStringLiteral("扣税基准名称"), QStringLiteral("EditName"));
    row(PanelBegining, LblBegining, EditBegining, ShapeBegining, QStringLiteral("起征点"),
        QStringLiteral("EditBegining"));
    Label1 = new QLabel(QStringLiteral("元"), PanelBegining);
    // The cast holds because the row helper gives its panel a QGridLayout.
    static_cast<QGridLayout *>(PanelBegining->layout())->addWidget(Label1, 0, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanelOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    PanelCancel = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanelCancel->setObjectName(QStringLiteral("PanelCancel"));
    for (TKvPanel *panel : { PanelOk, PanelCancel }) {
        panel->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(panel);
    }
    layout->addLayout(buttons);
    connect(PanelOk, &TKvPanel::clicked, this, &TFrmDuty::PanelOkClick);
    connect(PanelCancel, &TKvPanel::clicked, this, &TFrmDuty::PanelCancelClick);
}

void TFrmDuty::HideLowerRow()
{
    PanelBegining->hide();
    PanelName->move(PanelName->x(), PanelName->y() + 18);
}

void TFrmDuty::UseFramedEdits()
{
    for (QLineEdit *edit : { EditName, EditBegining }) {
        edit->setFrame(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ColorPalette[27]);
        edit->setPalette(palette);
    }
    EditBegining->setMinimumWidth(EditName->width());
    ShapeName->hide();
    ShapeBegining->hide();
}

// Worked out anew from the globals on each call, so they must not change while the dialog is open,
// or key filtering and the final check would follow different rules.
DutyDialogKind TFrmDuty::Kind() const
{
    return DutyDialogKindOf(FormKind, DutyDialogMode);
}

void TFrmDuty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
}

// Tidies an edit when it loses focus and filters the keys typed into it. Returning true swallows a
// key; returning false lets the edit handle it.
bool TFrmDuty::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening a popup or switching to another window does not count as leaving the field, so
        // half-typed text is not reformatted then.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == EditName)
                EditNameExit();
            else if (watched == EditBegining)
                EditBeginingExit();
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool upper = watched == EditName;
    const DutyDialogKind kind = Kind();
    // Insert is swallowed in the lower field for every kind, but in the upper one only for Search
    // and AmountLimits.
    if (key->key() == Qt::Key_Insert
        && (!upper || kind == DutyDialogKind::Search || kind == DutyDialogKind::AmountLimits))
        return true;
    // Keys without printable text, such as arrows and Backspace, must reach the edit, or the text
    // could not be corrected.
    if (key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    QChar typed = key->text().at(0);
    // Search text takes ASCII letters and digits only: A passes, while a hyphen or a Chinese
    // character is dropped.
    if (upper && kind == DutyDialogKind::Search)
        return !(typed.unicode() < 128 && typed.isLetterOrNumber());
    // The upper field is numeric for the two limit kinds, the lower one for all kinds but Search.
    const bool decimal = upper ? kind == DutyDialogKind::AmountLimits || kind == DutyDialogKind::StockLimits
                               : kind != DutyDialogKind::Search;
    if (!decimal)
        return false;
    auto *edit = static_cast<QLineEdit *>(watched);
    // The character is passed to be changed in place; if it comes back null it was rejected and
    // the key is swallowed.
    FilterEditKey(edit->text(), 1, edit, typed);
    return typed.isNull();
}

// For Search and Plain the field holds text and is just trimmed; for the limit kinds it is
// rewritten as a decimal number.
void TFrmDuty::EditNameExit()
{
    const DutyDialogKind kind = Kind();
    if (kind == DutyDialogKind::Search || kind == DutyDialogKind::Plain) {
        TrimEdit(EditName);
        return;
    }
    QString text;
    FormatDecimalText(EditName->text(), 2, text);
    EditName->setText(text);
}

void TFrmDuty::EditBeginingExit()
{
    // isVisibleTo asks whether the row itself was hidden, as HideLowerRow does, even if the dialog
    // is not on screen.
    if (Kind() == DutyDialogKind::Search || !PanelBegining->isVisibleTo(this))
        return;
    QString text;
    FormatDecimalText(EditBegining->text(), 2, text);
    EditBegining->setText(text);
}

void TFrmDuty::PanelOkClick()
{
    // Taking the focus makes the edit being left run its exit handling, so the check below reads
    // the tidied text.
    PanelOk->setFocus();
    if (const std::optional<QString> refusal = DutyLimitRefusal(Kind(), EditName->text(), EditBegining->text())) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), *refusal, QStringLiteral("确定"));
        EditName->setFocus();
        return;
    }
    accept();
}

void TFrmDuty::PanelCancelClick()
{
    PanelCancel->setFocus();
    reject();
}
