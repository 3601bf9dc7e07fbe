/*
 * Runs a three-page dialog that builds or changes a wage run: name and date, then the items, then
 * formulas entered by keypad. The constructor reads the mode and the item catalogue, fills the two
 * item lists and shows the name page, or the formula page in mode 2. Item descriptions link the
 * lists, the operands and the formulas, and fieldOf turns them into columns. The formula page is
 * built from the chosen items, so those must be in place before fillFormulaPage runs. Formula
 * edits stay in m_formulas until PanOkClick writes them out; the global CurrentWagesListID selects
 * the run, 0 meaning a new one.
 */
#include "wages/UntNewWages.h"

#include "wages/UntWagesFieldEd.h"

#include "core/FormHelpers.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values double as indexes into the page stack and into the titles in showPage, so the order
// must match in all three places.
enum Page { NamePage, ItemPage, FormulaPage };

QString captionOf(int mode)
{
    if (mode == 1)
        return QStringLiteral("修改工资表");
    if (mode == 2)
        return QStringLiteral("计算公式");
    // Modes 0 and 3 both create a run and share this caption.
    return QStringLiteral("新增工资表");
}

// Returns the rows from top to bottom, so the order the user gave the chosen items is the order
// that draft passes on.
QStringList texts(const QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all.append(list->item(i)->text());
    return all;
}

// Moves the row of from (the first when none is selected) to the end of to.
void moveOne(QListWidget *from, QListWidget *to)
{
    if (from->count() == 0)
        return;
    // currentRow is -1 when nothing is selected, which max turns into row 0.
    const int row = std::max(from->currentRow(), 0);
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item->text());
    // takeItem hands ownership to the caller. The target got a new item with the same text, so the
    // old one has to be deleted here.
    delete item;
    // The selection stays at the same position so that repeated moves walk down the list. Taking
    // row 4 of 5 leaves 4 rows, and min(4, 3) selects the new last row, 3.
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}

} // namespace

// The captions use the global FormMode because the base class is constructed before m_mode exists.
TFrmNewWages::TFrmNewWages(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmNewWages"), captionOf(FormMode), QStringLiteral("<工固>") + captionOf(FormMode), parent)
{
    // A copy is kept so that later changes of the global by other forms don't alter what this
    // dialog does when it saves.
    m_mode = FormMode;
    m_catalogue = wages::CatalogueItems(DM->accountSet());
    buildUi();
    if (m_mode == 0) {
        // Opened from the main menu it sits in the main window's area, without a border.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        // Has to follow buildUi, whose resize asks for a height of 420; the fixed height overrides
        // that.
        setFixedHeight(360);
    }
    if (m_mode == 0 || m_mode == 3) {
        // With 0 here fillFormulaPage skips loading, so a new run starts without the formulas of a
        // run that was selected earlier.
        CurrentWagesListID = 0;
        EdtDate->setText(QDate::currentDate().toString(Qt::ISODate));
        for (const wages::WageItem &item : m_catalogue)
            ListAvailable->addItem(item.desc);
        showPage(NamePage);
    } else {
        const wages::RunDraft run = wages::LoadRun(DM->accountSet(), CurrentWagesListID);
        EdtName->setText(run.name);
        EdtDate->setText(run.date);
        ListChosen->addItems(run.itemDescs);
        // The rest of the catalogue goes to the left list, so no description is offered there that
        // the run already holds.
        for (const wages::WageItem &item : m_catalogue)
            if (!run.itemDescs.contains(item.desc))
                ListAvailable->addItem(item.desc);
        if (m_mode == 2) {
            PanPrior->hide();
            PanNext->hide();
            // Mode 2 never passes through PanNextClick, so the page is filled here. ListChosen
            // must already hold the run's items, since the targets and operands come from it.
            fillFormulaPage();
            showPage(FormulaPage);
        } else {
            showPage(NamePage);
        }
    }
    // Filling the lists doesn't set the buttons by itself, so their state is brought in line once
    // all items are in place.
    refreshItemButtons();
}

void TFrmNewWages::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    LabPage = new QLabel(this);
    LabPage->setObjectName(QStringLiteral("LabPage"));
    layout->addWidget(LabPage);
    Pages = new QStackedWidget(this);
    // The pages must be added in the order of the Page enum, because showPage passes the enum
    // value as the stack index.
    Pages->addWidget(buildNamePage());
    Pages->addWidget(buildItemPage());
    Pages->addWidget(buildFormulaPage());
    layout->addWidget(Pages);
    auto *buttons = new QHBoxLayout;
    PanPrior = wages::AddButton(this, buttons, QStringLiteral("上一步(&T)"), [this] { PanPriorClick(); });
    PanNext = wages::AddButton(this, buttons, QStringLiteral("下一步(&N)"), [this] { PanNextClick(); });
    PanOk = wages::AddButton(this, buttons, QStringLiteral("完 成(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(40701); });
    layout->addLayout(buttons);
    resize(640, 420);
}

QWidget *TFrmNewWages::buildNamePage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    EdtName = new QLineEdit(page);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    EdtName->setMaxLength(25);
    EdtDate = new QLineEdit(page);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    // The date can't be typed; it changes through the picker button, which passes the current text
    // in and writes the picked text back.
    EdtDate->setReadOnly(true);
    auto *dateButton = new TKvPanel(QStringLiteral("..."), page);
    connect(dateButton, &TKvPanel::clicked, this, [this] {
        QString picked;
        SelectDate(EdtDate->text(), picked);
        EdtDate->setText(picked);
    });
    grid->addWidget(new QLabel(QStringLiteral("工资表名称"), page), 0, 0);
    grid->addWidget(EdtName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("工资表建立日期"), page), 1, 0);
    grid->addWidget(EdtDate, 1, 1);
    grid->addWidget(dateButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("录入工资表的名称及工资表建立的日期。"), page), 2, 0, 1, 3);
    return page;
}

QWidget *TFrmNewWages::buildItemPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    ListAvailable = new QListWidget(page);
    ListAvailable->setObjectName(QStringLiteral("ListAvailable"));
    ListChosen = new QListWidget(page);
    ListChosen->setObjectName(QStringLiteral("ListChosen"));
    grid->addWidget(new QLabel(QStringLiteral("可选择的工资项目"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("本次发放的工资项目"), page), 0, 2);
    grid->addWidget(ListAvailable, 1, 0);
    grid->addWidget(ListChosen, 1, 2);
    auto *moves = new QVBoxLayout;
    // refreshItemButtons addresses these by position: 0 and 1 move right, 2 and 3 move left, 4 is
    // up and 5 is down. A new button in between would shift those indexes.
    m_itemButtons = { wages::AddButton(this, moves, QStringLiteral(">"), [this] { MoveRight(); }),
        wages::AddButton(this, moves, QStringLiteral(">>"), [this] { MoveAllRight(); }),
        wages::AddButton(this, moves, QStringLiteral("<"), [this] { MoveLeft(); }),
        wages::AddButton(this, moves, QStringLiteral("<<"), [this] { MoveAllLeft(); }),
        wages::AddButton(this, moves, QStringLiteral("上移"), [this] { MoveUp(); }),
        wages::AddButton(this, moves, QStringLiteral("下移"), [this] { MoveDown(); }) };
    PanEdit = wages::AddButton(this, moves, QStringLiteral("修 改(&E)"), [this] { PanEditClick(); });
    grid->addLayout(moves, 1, 1);
    connect(ListAvailable, &QListWidget::itemDoubleClicked, this, [this] { MoveRight(); });
    connect(ListChosen, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(); });
    // The up and down buttons depend on the selected row, so each change of selection refreshes
    // them. This also fires while moveOne is still at work, which is why the move methods refresh
    // again at the end.
    connect(ListChosen, &QListWidget::currentRowChanged, this, [this] { refreshItemButtons(); });
    return page;
}

QWidget *TFrmNewWages::buildFormulaPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    ComboBoxTarget = new QComboBox(page);
    ComboBoxTarget->setObjectName(QStringLiteral("ComboBoxTarget"));
    // A label shows the formula, so its text can't be edited directly; changes go through m_keypad
    // and showFormula.
    LabFormula = new QLabel(page);
    LabFormula->setObjectName(QStringLiteral("LabFormula"));
    LabFormula->setFocusPolicy(Qt::NoFocus);
    LabFormula->setContextMenuPolicy(Qt::NoContextMenu);
    LabFormula->setFrameShape(QFrame::StyledPanel);
    ListOperands = new QListWidget(page);
    ListOperands->setObjectName(QStringLiteral("ListOperands"));
    ListFormulas = new QListWidget(page);
    ListFormulas->setObjectName(QStringLiteral("ListFormulas"));
    grid->addWidget(new QLabel(QStringLiteral("计算项目："), page), 0, 0);
    grid->addWidget(ComboBoxTarget, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("="), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("计算公式："), page), 1, 0);
    grid->addWidget(LabFormula, 1, 1, 1, 3);
    grid->addWidget(ListOperands, 2, 0, 2, 1);
    auto *keys = new QGridLayout;
    const QStringList captions { QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("+"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("-"), QStringLiteral("1"),
        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("×"), QStringLiteral("0"), QStringLiteral("."),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral("÷") };
    // Four keys fill a row: index 14, the opening bracket, lands in row 3, column 2, and the
    // division key at index 16 starts row 4.
    for (int i = 0; i < captions.size(); ++i) {
        auto *key = new TKvPanel(captions.at(i), page);
        key->setObjectName(QStringLiteral("Key%1").arg(i));
        // The lambda keeps its own copy of the caption, because captions is gone by the time a key
        // is clicked.
        const QString caption = captions.at(i);
        connect(key, &TKvPanel::clicked, this, [this, caption] { KeyClick(caption); });
        keys->addWidget(key, i / 4, i % 4);
    }
    grid->addLayout(keys, 2, 1, 1, 3);
    grid->addWidget(ListFormulas, 3, 1, 1, 3);
    auto *row = new QHBoxLayout;
    wages::AddButton(this, row, QStringLiteral("清空内容(&R)"), [this] { ClearFormula(); });
    wages::AddButton(this, row, QStringLiteral("保存公式(&S)"), [this] { SaveFormula(); });
    wages::AddButton(this, row, QStringLiteral("删除公式(&D)"), [this] { DeleteFormula(); });
    grid->addLayout(row, 4, 0, 1, 4);
    connect(ListOperands, &QListWidget::itemDoubleClicked, this, [this] { OperandChosen(); });
    connect(ListFormulas, &QListWidget::itemClicked, this, [this] { FormulaClicked(); });
    return page;
}

// Keeps the title and the three wizard buttons in step with the page, so page changes should go
// through here and not through Pages directly. Finishing is enabled on the formula page alone.
void TFrmNewWages::showPage(int page)
{
    Pages->setCurrentIndex(page);
    static const QStringList titles { QStringLiteral("工资表名称"), QStringLiteral("发放项目"),
        QStringLiteral("计算公式") };
    LabPage->setText(titles.at(page));
    PanPrior->setEnabled(page != NamePage);
    PanNext->setEnabled(page != FormulaPage);
    PanOk->setEnabled(page == FormulaPage);
}

void TFrmNewWages::PanPriorClick()
{
    if (Pages->currentIndex() > NamePage)
        showPage(Pages->currentIndex() - 1);
}

// Each page is checked before it is left. The name page needs a name that isn't just blanks, the
// item page at least one chosen item.
void TFrmNewWages::PanNextClick()
{
    if (Pages->currentIndex() == NamePage) {
        if (EdtName->text().trimmed().isEmpty()) {
            wages::Warn(QStringLiteral("请您输入工资表名称！"), QStringLiteral("退 出"));
            EdtName->setFocus();
            return;
        }
        showPage(ItemPage);
        return;
    }
    if (Pages->currentIndex() == ItemPage) {
        if (ListChosen->count() == 0) {
            wages::Warn(QStringLiteral("请您选择本次发放工资的项目！"), QStringLiteral("退 出"));
            ListAvailable->setFocus();
            return;
        }
        // Runs on every forward step, because the user may have gone back and changed the chosen
        // items since the last visit.
        fillFormulaPage();
        showPage(FormulaPage);
    }
}

// Looks up the column behind a description. The first match wins, and an unknown description gives
// an empty string, which SaveFormula takes as an invalid target.
QString TFrmNewWages::fieldOf(const QString &desc) const
{
    for (const wages::WageItem &item : m_catalogue)
        if (item.desc == desc)
            return item.field;
    return {};
}

bool TFrmNewWages::isNumeric(const QString &desc) const
{
    for (const wages::WageItem &item : m_catalogue)
        if (item.desc == desc)
            return item.numeric;
    return false;
}

void TFrmNewWages::fillFormulaPage()
{
    ComboBoxTarget->clear();
    ListOperands->clear();
    for (const QString &desc : texts(ListChosen)) {
        // Text items can be paid out in a run but can't be calculated with, so they are neither
        // targets nor operands.
        if (!isNumeric(desc))
            continue;
        ComboBoxTarget->addItem(desc);
        ListOperands->addItem(desc);
    }
    // Adding the first entry to an empty combo box selects it. Clearing the selection makes the
    // user pick a target before SaveFormula accepts anything.
    ComboBoxTarget->setCurrentIndex(-1);
    // Saved formulas are read once per dialog. Reading them again after going back and forth would
    // add duplicate rows to ListFormulas and discard unsaved edits.
    if (!m_formulasLoaded && CurrentWagesListID != 0) {
        m_formulas = wages::LoadFormulas(DM->accountSet(), CurrentWagesListID);
        for (const wages::SavedFormula &formula : m_formulas)
            ListFormulas->addItem(formula.display);
    }
    m_formulasLoaded = true;
}

void TFrmNewWages::refreshItemButtons()
{
    const bool available = ListAvailable->count() > 0;
    const bool chosen = ListChosen->count() > 0;
    const int row = ListChosen->currentRow();
    m_itemButtons[0]->setEnabled(available);
    m_itemButtons[1]->setEnabled(available);
    m_itemButtons[2]->setEnabled(chosen);
    m_itemButtons[3]->setEnabled(chosen);
    // When the only chosen item is selected, row is 0 and equals count - 1, so both the up and the
    // down button are disabled.
    m_itemButtons[4]->setEnabled(chosen && row != 0);
    m_itemButtons[5]->setEnabled(chosen && row != ListChosen->count() - 1);
    PanEdit->setEnabled(available);
}

void TFrmNewWages::MoveRight()
{
    moveOne(ListAvailable, ListChosen);
    refreshItemButtons();
}

void TFrmNewWages::MoveAllRight()
{
    while (ListAvailable->count() > 0) {
        // Taking row 0 each time keeps the order of the items; the loop ends because every pass
        // shortens the list by one.
        ListAvailable->setCurrentRow(0);
        moveOne(ListAvailable, ListChosen);
    }
    refreshItemButtons();
}

void TFrmNewWages::MoveLeft()
{
    moveOne(ListChosen, ListAvailable);
    refreshItemButtons();
}

void TFrmNewWages::MoveAllLeft()
{
    while (ListChosen->count() > 0) {
        ListChosen->setCurrentRow(0);
        moveOne(ListChosen, ListAvailable);
    }
    refreshItemButtons();
}

void TFrmNewWages::MoveUp()
{
    // Without a selection the last item is moved. For three items the row becomes 2, and the item
    // ends up at row 1.
    const int row = ListChosen->currentRow() < 0 ? ListChosen->count() - 1 : ListChosen->currentRow();
    if (row <= 0)
        return;
    ListChosen->insertItem(row - 1, ListChosen->takeItem(row));
    // Selecting the moved item lets repeated clicks carry it further, and the resulting
    // currentRowChanged signal refreshes the buttons, so no explicit call is needed.
    ListChosen->setCurrentRow(row - 1);
}

void TFrmNewWages::MoveDown()
{
    const int row = ListChosen->currentRow();
    if (row < 0 || row >= ListChosen->count() - 1)
        return;
    // After the take, the item below has slipped into row, so inserting at row + 1 puts the moved
    // item behind it. With A, B, C and row 0, the list goes to B, C and then to B, A, C.
    ListChosen->insertItem(row + 1, ListChosen->takeItem(row));
    ListChosen->setCurrentRow(row + 1);
}

void TFrmNewWages::PanEditClick()
{
    QListWidgetItem *item = ListAvailable->currentItem();
    if (!item) {
        ShowMsgBox(
            QString(), QStringLiteral("I"), QStringLiteral("请您选择需修改的工资项目！"), QStringLiteral("确 定"));
        return;
    }
    // Two globals serve as the channel to the dialog: ReportKind carries the old description in,
    // and ReportColumnCount is read afterwards as the new one. An empty or equal result changes
    // nothing here.
    ReportKind = item->text();
    ShowFormModal<TFrmWagesFieldEd>();
    if (!ReportColumnCount.isEmpty() && ReportColumnCount != ReportKind) {
        // The cached catalogue must be renamed together with the list row, or fieldOf and
        // isNumeric would no longer find the item by its new description.
        for (wages::WageItem &entry : m_catalogue)
            if (entry.desc == ReportKind)
                entry.desc = ReportColumnCount;
        item->setText(ReportColumnCount);
    }
    // Both are shared globals, so they are emptied to keep this exchange from leaking into the
    // next form that reads them.
    ReportKind.clear();
    ReportColumnCount.clear();
}

void TFrmNewWages::showFormula()
{
    LabFormula->setText(m_keypad.display());
}

void TFrmNewWages::KeyClick(const QString &key)
{
    m_keypad.press(key);
    showFormula();
}

void TFrmNewWages::OperandChosen()
{
    QListWidgetItem *item = ListOperands->currentItem();
    // The keypad receives the description for display and the column for storage, so both forms of
    // the formula grow together.
    if (item)
        m_keypad.item(item->text(), fieldOf(item->text()));
    showFormula();
}

void TFrmNewWages::ClearFormula()
{
    m_keypad.clear();
    showFormula();
}

// Stores the keypad's formula under the chosen target, with at most one new entry per call. A
// missing target, an empty or an incomplete formula is refused with a warning and the entry is
// left as it was.
void TFrmNewWages::SaveFormula()
{
    const QString target = ComboBoxTarget->currentText();
    if (target.isEmpty() || m_keypad.isEmpty()) {
        wages::Warn(QStringLiteral("请您选择需计算的项目及计算的内容！"));
        return;
    }
    if (fieldOf(target).isEmpty() || !isNumeric(target)) {
        wages::Warn(QStringLiteral("对不起，您所选的计算项目不正确！请重新选择！"));
        return;
    }
    if (!m_keypad.isComplete()) {
        wages::Warn(QStringLiteral("您的公式内容不完整！"));
        return;
    }
    // Both halves carry their target in front: target X with column c1 gives a display of X=...
    // and a column text of c1=... FormulaClicked relies on this first equals sign to split them
    // again.
    const wages::SavedFormula formula { target + QLatin1Char('=') + m_keypad.display(),
        fieldOf(target) + QLatin1Char('=') + m_keypad.column() };
    int existing = -1;
    // A target is recognised by the text before the first equals sign of the display form, so
    // saving it again replaces its formula instead of adding a second one.
    for (int i = 0; i < m_formulas.size(); ++i)
        if (m_formulas.at(i).display.section(QLatin1Char('='), 0, 0) == target)
            existing = i;
    if (existing >= 0) {
        // Any answer but the first button leaves the old formula in place and the new one on the
        // keypad.
        if (ShowMsgBox(QString(), QStringLiteral("Q"), QStringLiteral("您真的要修改这个计算公式?"),
                QStringLiteral("确 定"), QStringLiteral("取消"))
            != 1)
            return;
        m_formulas[existing] = formula;
        // Row i of ListFormulas always stands for entry i of m_formulas, so a replacement is
        // written to the same index in both.
        ListFormulas->item(existing)->setText(formula.display);
    } else {
        m_formulas.append(formula);
        ListFormulas->addItem(formula.display);
    }
    ComboBoxTarget->setCurrentIndex(-1);
    ClearFormula();
}

void TFrmNewWages::DeleteFormula()
{
    const int row = ListFormulas->currentRow();
    if (row < 0 || row >= m_formulas.size())
        return;
    // Both removals use the same row, since the later lookups depend on the list and m_formulas
    // staying parallel.
    m_formulas.removeAt(row);
    delete ListFormulas->takeItem(row);
}

void TFrmNewWages::FormulaClicked()
{
    const int row = ListFormulas->currentRow();
    if (row < 0 || row >= m_formulas.size())
        return;
    const wages::SavedFormula &formula = m_formulas.at(row);
    ComboBoxTarget->setCurrentText(formula.display.section(QLatin1Char('='), 0, 0));
    // Everything after the first equals sign is loaded, in both forms, so that editing goes on
    // with matching display and column texts. X=A+B puts A+B back on the keypad.
    m_keypad.load(formula.display.section(QLatin1Char('='), 1), formula.column.section(QLatin1Char('='), 1));
    showFormula();
}

wages::RunDraft TFrmNewWages::draft() const
{
    return { EdtName->text().trimmed(), EdtDate->text(), CurrentUserCode, texts(ListChosen), m_formulas };
}

void TFrmNewWages::PanOkClick()
{
    // The method is public and can be called while the button is disabled, so the conditions of
    // the wizard pages are checked again before anything is written.
    if (Pages->currentIndex() != FormulaPage || EdtName->text().trimmed().isEmpty() || ListChosen->count() == 0)
        return;
    if (m_mode == 2) {
        // Mode 2 writes the formulas alone; name, date and items of the run aren't passed on.
        wages::SaveFormulas(DM->accountSet(), CurrentWagesListID, m_formulas);
    } else if (m_mode == 1) {
        wages::UpdateRun(DM->accountSet(), CurrentWagesListID, draft());
    } else {
        int newId = 0;
        // A returned refusal means the run was not accepted. The dialog then stays open at the
        // name page with the user's input intact, and accept is not reached.
        if (const auto refusal = wages::CreateRun(DM->accountSet(), draft(), newId)) {
            wages::Warn(*refusal);
            showPage(NamePage);
            PanPrior->setEnabled(false);
            EdtName->setFocus();
            return;
        }
    }
    accept();
}

// Returns true when the key has been used up here. The focused lists come first, so Space and
// Return move or pick the current item before the formula keys are considered.
bool TFrmNewWages::formKeyDown(QKeyEvent *event)
{
    const bool pick = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier;
    if (pick && ListAvailable->hasFocus()) {
        MoveRight();
        return true;
    }
    if (pick && ListChosen->hasFocus()) {
        MoveLeft();
        return true;
    }
    if (pick && ListOperands->hasFocus()) {
        OperandChosen();
        return true;
    }
    // Keys with Alt are passed on so that the buttons' shortcuts, such as Alt+S for saving a
    // formula, still work on this page.
    if (Pages->currentIndex() != FormulaPage || (event->modifiers() & Qt::AltModifier))
        return false;
    const QString text = event->text();
    // The size test matters: keys such as the arrows give an empty text, and contains returns true
    // for an empty string.
    if (text.size() == 1 && QStringLiteral("0123456789.+-()").contains(text)) {
        KeyClick(text);
        return true;
    }
    // The keypad is driven by its button captions, so the typed operators are translated to the
    // signs on the keys.
    if (text == QLatin1String("*")) {
        KeyClick(QStringLiteral("×"));
        return true;
    }
    if (text == QLatin1String("/")) {
        KeyClick(QStringLiteral("÷"));
        return true;
    }
    if (text == QLatin1String("=")) {
        KeyClick(QStringLiteral("+"));
        return true;
    }
    return false;
}

void TFrmNewWages::closing()
{
    // The run number is global, so it is reset here to keep this run from staying selected after
    // the dialog. Saving has to read it before this point.
    CurrentWagesListID = 0;
}
