/*
 * Lists the income-tax brackets in a grid and changes them one at a time through a record dialog.
 * TFrmCess shows DM->QryCess, a data set it shares through DM, and reload() closes and reopens it
 * after each accepted change. TFrmCessInfo reads the bracket chain when it is built, shows a
 * proposed or an existing level, and on OK hands the rate and upper limit to the wages functions,
 * which either write or return a refusal. Deletion works only from the top level downwards.
 * Adding, changing and deleting need CurrentUnitSign 0.
 */
#include "wages/UntCess.h"

#include "wages/CessBrackets.h"

#include "core/GlobalSettings.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

using platform::Currency;

namespace {

// A blank box yields the default Currency, the same value a new bracket shows as its upper limit,
// so fromString never receives empty text.
Currency typedMoney(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? Currency() : Currency::fromString(text);
}

} // namespace

// The level argument matters only for "Edit". In "New" mode the proposal replaces it, and
// savedLevel() then returns the proposed level.
TFrmCessInfo::TFrmCessInfo(const QString &mode, int level, QWidget *parent)
    : TWageDialog(QStringLiteral("FrmCessInfo"), QStringLiteral("个人所得税税率"), {}, parent)
    , m_mode(mode)
    , m_level(level)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" 税率设置 "), this);
    auto *form = new QFormLayout(group);
    // Captures group and form by reference, so it may be used only inside this constructor. The
    // group box owns the line edits; the members just point at them.
    const auto edit = [&](const char *name, int length, bool readOnly, const QString &label) {
        auto *box = new QLineEdit(group);
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(length);
        box->setReadOnly(readOnly);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        InstallEditKeyFilter(box, 1);
        form->addRow(label, box);
        return box;
    };
    // Level and lower limit are read-only because they are not part of BracketInput: only the rate
    // and the upper limit are submitted.
    EdtLevel = edit("EdtLevel", 6, true, QStringLiteral("税率级次"));
    EdtLower = edit("EdtLower", 15, true, QStringLiteral("应纳税所得额下限(元)"));
    EdtUpper = edit("EdtUpper", 15, false, QStringLiteral("应纳税所得额上限(元)"));
    EdtRate = edit("EdtRate", 6, false, QStringLiteral("税率值(%)"));
    // Leaving a limit box writes it with the money decimals.
    connect(EdtUpper, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes from Enter or loss of focus, not from setText, so rewriting the
        // box here does not call the handler again.
        QString formatted;
        FormatDecimalText(EdtUpper->text(), 2, formatted);
        EdtUpper->setText(formatted);
    });
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("确定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);

    const QList<wages::CessBracket> chain = wages::ReadCessBrackets(DM->accountSet());
    if (m_mode == QLatin1String("New")) {
        const wages::BracketProposal proposal = wages::ProposeNewBracket(chain);
        m_level = proposal.level;
        EdtLower->setText(proposal.lower.toString(MoneyLen));
        EdtRate->setText(QString::number(proposal.rate));
        EdtUpper->setText(Currency().toString(MoneyLen));
    } else {
        for (const wages::CessBracket &bracket : chain) {
            if (bracket.level != m_level)
                continue;
            EdtLower->setText(bracket.lower.toString(MoneyLen));
            // A bracket without an upper limit shows the default amount instead of an empty box.
            EdtUpper->setText(bracket.upper.value_or(Currency()).toString(MoneyLen));
            EdtRate->setText(QString::number(bracket.rate));
        }
    }
    // Written after both branches, since "New" knows its level only once the proposal has been
    // made.
    EdtLevel->setText(QString::number(m_level));
    EdtRate->setFocus();
}

// Plain F3 cancels the dialog. F5 counts as handled even when no editable box has the focus; other
// keys return false and stay with the caller.
bool TFrmCessInfo::formKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    // The calculator fills the focused box.
    if (event->key() == Qt::Key_F5) {
        // The cast gives null when a button or nothing has the focus, and read-only boxes are
        // skipped, so the calculator cannot alter the level or lower limit.
        if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && !box->isReadOnly())
            m_calculator.Popup(box, QStringLiteral("Edit"));
        return true;
    }
    return false;
}

// The dialog closes with Accepted only after the write went through, and callers rely on that to
// decide whether to reload. A refusal keeps it open with the typed values and puts the focus on
// the box at fault.
void TFrmCessInfo::PanOkClick()
{
    // The rate travels as raw text and is not converted here, so judging it is left to the wages
    // functions.
    const wages::BracketInput input { EdtRate->text(), typedMoney(EdtUpper) };
    const auto refusal = m_mode == QLatin1String("New") ? wages::AddCessBracket(DM->accountSet(), input)
                                                        : wages::ChangeCessBracket(DM->accountSet(), m_level, input);
    if (refusal) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), refusal->message, QStringLiteral("确定"));
        (refusal->box == wages::BracketBox::Rate ? EdtRate : EdtUpper)->setFocus();
        return;
    }
    accept();
}

TFrmCess::TFrmCess(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmCess"), QStringLiteral("个人所得税税率"), QStringLiteral("<初始化>个人所得税税率"), parent)
{
    auto *layout = new QVBoxLayout(this);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridZebra(DBGrid);
    m_model = new platform::DataSetModel(&DM->QryCess, this);
    m_model->setColumns({ { QStringLiteral("CessCode"), QStringLiteral("税率级别"), 110, true },
        { QStringLiteral("LevelMin"), QStringLiteral("应纳税所得额下限"), 150, true },
        { QStringLiteral("LevelMax"), QStringLiteral("应纳税所得额上限"), 150, true },
        { QStringLiteral("Cess"), QStringLiteral("税率(%)"), 110, true },
        { QStringLiteral("SpeedNum"), QStringLiteral("速算扣除数"), 110, true } });
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanNew = wages::AddButton(this, buttons, QStringLiteral("新增(&A)"), [this] { PanNewClick(); });
    PanEdit = wages::AddButton(this, buttons, QStringLiteral("修改(&M)"), [this] { PanEditClick(); });
    PanDelete = wages::AddButton(this, buttons, QStringLiteral("删除(&D)"), [this] { PanDeleteClick(); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PanPrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退出(&Q)"), [this] { accept(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(30306); });
    layout->addLayout(buttons);
    // Only unit sign 0 may change brackets. Viewing stays open to other units, and printing
    // depends solely on the print window being registered.
    const bool headStore = CurrentUnitSign == 0;
    PanNew->setEnabled(headStore);
    PanEdit->setEnabled(headStore);
    PanDelete->setEnabled(headStore);
    PanPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    auto *menu = new QMenu(this);
    // Menu entries share the button handlers but are switched off separately, because disabling a
    // button does not affect its menu entry.
    const auto entry = [this, menu, headStore](const QString &caption, void (TFrmCess::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setEnabled(headStore);
        connect(action, &QAction::triggered, this, [this, handler] {
            PlayActionSound(3);
            (this->*handler)();
        });
    };
    entry(QStringLiteral("新增税率级别(&N)"), &TFrmCess::PanNewClick);
    entry(QStringLiteral("修改税率级别(&E)"), &TFrmCess::PanEditClick);
    entry(QStringLiteral("删除税率级别(&D)"), &TFrmCess::PanDeleteClick);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped from the
    // viewport and not from the view with its headers.
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &at) { menu->popup(DBGrid->viewport()->mapToGlobal(at)); });
    connect(DBGrid, &QTableView::doubleClicked, this, [this] {
        // The double click bypasses the disabled buttons, so it needs its own unit check.
        if (CurrentUnitSign != 0)
            return;
        if (DM->QryCess.isEmpty())
            PanNewClick();
        else
            PanEditClick();
    });
    reload();
    resize(640, 360);
}

// Returns 0 when the set is closed or empty. Callers treat 0 as "no bracket chosen", so a real
// level has to be nonzero.
int TFrmCess::currentLevel() const
{
    const platform::DataSet &brackets = DM->QryCess;
    if (!brackets.isActive() || brackets.isEmpty())
        return 0;
    return brackets.fieldByName(QStringLiteral("CessCode")).asInteger();
}

// Reopening rereads the rows, after which the money formats are set again. A nonzero level becomes
// the current row; 0 skips the search.
void TFrmCess::reload(int level)
{
    platform::DataSet &brackets = DM->QryCess;
    brackets.close();
    brackets.open();
    for (const char *money : { "LevelMin", "LevelMax", "SpeedNum" })
        brackets.fieldByName(QLatin1String(money)).displayFormat = MoneyFormat;
    if (level)
        brackets.locate(QStringLiteral("CessCode"), level);
}

void TFrmCess::PanNewClick()
{
    TFrmCessInfo dialog(QStringLiteral("New"), 0, this);
    if (dialog.exec() == QDialog::Accepted)
        reload(dialog.savedLevel());
}

void TFrmCess::PanEditClick()
{
    const int level = currentLevel();
    if (!level)
        return;
    TFrmCessInfo dialog(QStringLiteral("Edit"), level, this);
    if (dialog.exec() == QDialog::Accepted)
        reload(level);
}

// Removes only the highest level, so the chain gets no gap. With levels 1 to 4, choosing 3 is
// refused because the maximum is 4.
void TFrmCess::PanDeleteClick()
{
    const int level = currentLevel();
    if (!level)
        return;
    // The maximum is asked from the database, not taken from the grid, whose rows date from the
    // last reload.
    const QVariant top = DM->accountSet().scalar(QStringLiteral("SELECT MAX(CessCode) FROM CessFile"));
    if (top.toInt() != level) {
        ShowMsgBox(
            QString(), QStringLiteral("I"), QStringLiteral("应该从最后一级税率开始删除！"), QStringLiteral("确定"));
        return;
    }
    if (ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("真的要删除吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    if (const auto refusal = wages::DeleteCessBracket(DM->accountSet(), level)) {
        ShowMsgBox(QString(), QStringLiteral("I"), *refusal, QStringLiteral("确定"));
        return;
    }
    // Moves to the new top level: deleting 4 selects 3. Deleting 1 passes 0, which selects
    // nothing.
    reload(level - 1);
}

void TFrmCess::PanPrintClick()
{
    FormKind = QStringLiteral("Cess");
    // The print window finds its grid through this global, which is cleared afterwards so that it
    // does not keep pointing into this dialog.
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

bool TFrmCess::formKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F3 || event->modifiers() != Qt::NoModifier)
        return false;
    accept();
    return true;
}

void TFrmCess::closing()
{
    // The data set belongs to DM and not to this window, so it is closed explicitly.
    DM->QryCess.close();
}
