/*
 * Lets the user name a report and choose the columns it shows, and for the two summaries, kinds 5
 * and 6, also its key columns. The constructor fills a list of available and a list of chosen
 * columns from the globals, the item catalogue or a fixed set, depending on the kind. The move
 * buttons shift entries between the lists or change their order, which is the order of the columns
 * in the output. PanOkClick checks the choice and hands it to WriteChooserOutput before accepting,
 * so the opener finds it once exec returns.
 */
#include "wages/UntWagesCustom.h"

#include "wages/ColumnChooser.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts are UTF-8 bytes and have to be decoded with QString::fromUtf8 when shown; only kind is
// compared as Latin-1.
struct KindTexts
{
    const char *kind;
    const char *caption;
    const char *tab;
    const char *label;
    const char *note;
    int help;
};

// The reference stays valid because the list is static. A kind not in the table gets the texts of
// the first entry, kind 2.
const KindTexts &textsOf(const QString &kind)
{
    static const QList<KindTexts> all { { "2", "设置发放表", "发放表名称(&B)", "发放表名称", "录入发放表名称。",
                                            407020104 },
        { "3", "设置工资条", "工资条名称(&B)", "工资条名称", "录入工资条名称。", 407020105 },
        { "4", "设置固定资产清单", "清单名称(&B)", "清单名称", "录入固定资产清单名称。", 4080401 },
        { "5", "设置工资汇总表", "名称及固项(&B)", "汇总表名称", "录入汇总表名称。", 407020106 },
        { "6", "设置固定资产汇总表", "汇总表名称(&B)", "汇总表名称", "录入汇总表名称。", 4080402 } };
    for (const KindTexts &texts : all)
        if (kind == QLatin1String(texts.kind))
            return texts;
    return all.first();
}

// The field name travels with its item under this role, since the visible text is only the
// caption.
const int DataRole = Qt::UserRole + 1;

// Moves the current entry, or the first if none is current, to the end of the other list. takeItem
// releases the item and addItem takes it over, so its field name goes along. The selection stays
// at the same row for repeated clicks: taking row 4 of five entries leaves four, and min(4, 3)
// selects row 3.
void moveOne(QListWidget *from, QListWidget *to)
{
    if (from->count() == 0)
        return;
    const int row = std::max(from->currentRow(), 0);
    to->addItem(from->takeItem(row));
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}

} // namespace

TFrmWagesCustom::TFrmWagesCustom(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmWagesCustom"), QString::fromUtf8(textsOf(ReportKind).caption), {}, parent)
    , m_kind(ReportKind)
{
    const KindTexts &texts = textsOf(m_kind);
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *namePage = new QWidget(Pages);
    auto *nameGrid = new QGridLayout(namePage);
    EdtName = new QLineEdit(namePage);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    nameGrid->addWidget(new QLabel(QString::fromUtf8(texts.label), namePage), 0, 0);
    nameGrid->addWidget(EdtName, 0, 1);
    nameGrid->addWidget(new QLabel(QString::fromUtf8(texts.note), namePage), 1, 0, 1, 2);
    Pages->addTab(namePage, QString::fromUtf8(texts.tab));

    // Captions and fields run in parallel, and the position of a key is also its index in
    // KeyBoxes. DirectionChosen refers to the asset keys by these numbers, so a change of order
    // must be made there too.
    if (m_kind == QLatin1String("5"))
        m_keys = { { QStringLiteral("部门编码"), QStringLiteral("部门名称"), QStringLiteral("人员编码"),
                       QStringLiteral("人员名称") },
            { QStringLiteral("DeptCode"), QStringLiteral("DeptName"), QStringLiteral("PersonnelCode"),
                QStringLiteral("PersonnelName") } };
    if (m_kind == QLatin1String("6"))
        m_keys = { { QStringLiteral("卡片编号"), QStringLiteral("固资编码"), QStringLiteral("固资名称"),
                       QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("建造单位"),
                       QStringLiteral("增加方式"), QStringLiteral("增加日期"), QStringLiteral("部门编码"),
                       QStringLiteral("部门名称") },
            { QStringLiteral("FixedCardCode"), QStringLiteral("FixedCode"), QStringLiteral("FixedName"),
                QStringLiteral("FixedAccount"), QStringLiteral("SubjectName"), QStringLiteral("MadeIn"),
                QStringLiteral("FixedMethodName"), QStringLiteral("FDate"), QStringLiteral("DeptCode"),
                QStringLiteral("DeptName") } };
    // The wage summary shows its keys under the name, while the asset summary gets a page of its
    // own with the direction on top.
    QWidget *keyPage = namePage;
    QGridLayout *keyGrid = nameGrid;
    if (m_kind == QLatin1String("6")) {
        keyPage = new QWidget(Pages);
        keyGrid = new QGridLayout(keyPage);
        ComboBoxDirection = new QComboBox(keyPage);
        ComboBoxDirection->setObjectName(QStringLiteral("ComboBoxDirection"));
        ComboBoxDirection->addItems({ QStringLiteral("卡片编号"), QStringLiteral("固资编码"),
            QStringLiteral("固资科目"), QStringLiteral("使用部门") });
        keyGrid->addWidget(new QLabel(QStringLiteral("汇总方向"), keyPage), 0, 0);
        keyGrid->addWidget(ComboBoxDirection, 0, 1);
    }
    for (int i = 0; i < m_keys.captions.size(); ++i) {
        auto *box = new QCheckBox(m_keys.captions.at(i), keyPage);
        // The wage summary starts with all keys ticked, the asset summary with just the first.
        // That matches direction 0 in DirectionChosen, which does not run until the user changes
        // the direction.
        box->setChecked(m_kind == QLatin1String("5") || i == 0);
        // Two boxes to a row, below the rows already in use: box 5 goes to row 4, column 1.
        keyGrid->addWidget(box, 2 + i / 2, i % 2);
        KeyBoxes.append(box);
    }

    auto *itemPage = new QWidget(Pages);
    auto *itemGrid = new QGridLayout(itemPage);
    const bool summary = m_kind == QLatin1String("5") || m_kind == QLatin1String("6");
    ListAvailable = new QListWidget(itemPage);
    ListAvailable->setObjectName(QStringLiteral("ListAvailable"));
    ListChosen = new QListWidget(itemPage);
    ListChosen->setObjectName(QStringLiteral("ListChosen"));
    itemGrid->addWidget(new QLabel(QStringLiteral("可选择的项目"), itemPage), 0, 0);
    itemGrid->addWidget(
        new QLabel(
            m_kind == QLatin1String("5") ? QStringLiteral("希望汇总的项目") : QStringLiteral("希望有的项目"), itemPage),
        0, 2);
    itemGrid->addWidget(ListAvailable, 1, 0);
    itemGrid->addWidget(ListChosen, 1, 2);
    auto *moves = new QVBoxLayout;
    // Each button refreshes the enabled states after its move, so the handlers need not do it.
    const auto move = [this, moves](const QString &caption, void (TFrmWagesCustom::*handler)()) {
        return wages::AddButton(this, moves, caption, [this, handler] {
            (this->*handler)();
            refreshButtons();
        });
    };
    // refreshButtons addresses these by position, so the order matters: one right, all right, one
    // left, all left, up, down.
    MoveButtons = { move(QStringLiteral(">"), &TFrmWagesCustom::MoveRight),
        move(QStringLiteral(">>"), &TFrmWagesCustom::MoveAllRight),
        move(QStringLiteral("<"), &TFrmWagesCustom::MoveLeft),
        move(QStringLiteral("<<"), &TFrmWagesCustom::MoveAllLeft),
        move(QStringLiteral("上移"), &TFrmWagesCustom::MoveUp),
        move(QStringLiteral("下移"), &TFrmWagesCustom::MoveDown) };
    // Up and down depend on the selected row, so a new selection has to refresh them. The
    // connection comes after MoveButtons is filled, because refreshButtons indexes it.
    connect(ListChosen, &QListWidget::currentRowChanged, this, [this] { refreshButtons(); });
    connect(ListAvailable, &QListWidget::itemDoubleClicked, this, [this] {
        MoveRight();
        refreshButtons();
    });
    connect(ListChosen, &QListWidget::itemDoubleClicked, this, [this] {
        MoveLeft();
        refreshButtons();
    });
    itemGrid->addLayout(moves, 1, 1);
    Pages->addTab(itemPage, summary ? QStringLiteral("汇总项目(&F)") : QStringLiteral("自定义项目(&F)"));
    // Added last, which gives the key page index 2; PanOkClick relies on that.
    if (m_kind == QLatin1String("6"))
        Pages->addTab(keyPage, QStringLiteral("固定项目(&R)"));
    // Connected after the pages are added, because the first tab added already changes the current
    // index and would play the sound.
    connect(Pages, &QTabWidget::currentChanged, this, [] { PlayActionSound(4); });
    layout->addWidget(Pages);

    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    const int help = texts.help;
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [help] { HelpContext(help); });
    layout->addLayout(buttons);

    const int last = std::clamp(ReportColumnCount.toInt(), -1, 50);
    // Tells a missing count from a real one: toInt gives 0 for both empty text and "0", and the
    // flag is true only for the latter.
    bool extraIsNumber = false;
    const int extra = std::clamp(ReportExtraCount.toInt(&extraIsNumber), 0, 50);
    if (m_kind == QLatin1String("2") || m_kind == QLatin1String("3") || m_kind == QLatin1String("4")) {
        // The pay sheet and the slips keep their first four columns out of the choice: with last
        // 9, slots 4 to 9 are listed. The asset list offers its columns from slot 0.
        fill(ListChosen, wages::HandedOverColumns(m_kind == QLatin1String("4") ? 0 : 4, last));
        wages::ColumnList left;
        // The spare columns count from slot 1, unlike the chosen ones.
        for (int i = 1; extraIsNumber && i <= extra; ++i) {
            left.captions.append(ReportExtraCaptions[i]);
            left.fields.append(ReportExtraFields[i]);
        }
        fill(ListAvailable, left);
    } else if (m_kind == QLatin1String("5")) {
        // The wage summary starts with nothing chosen and offers the numeric items of the
        // catalogue, as these are the ones that can be summed.
        wages::ColumnList numeric;
        for (const wages::WageItem &item : wages::CatalogueItems(DM->accountSet()))
            if (item.numeric) {
                numeric.captions.append(item.desc);
                numeric.fields.append(item.field);
            }
        fill(ListAvailable, numeric);
    } else if (m_kind == QLatin1String("6")) {
        fill(ListChosen, { { QStringLiteral("原值") }, { QStringLiteral("StanMoney") } });
        fill(ListAvailable,
            { { QStringLiteral("累计折旧"), QStringLiteral("净值"), QStringLiteral("预计净残值"),
                  QStringLiteral("预计清理费") },
                { QStringLiteral("Deprection"), QStringLiteral("AlterDep"), QStringLiteral("NetWorth"),
                    QStringLiteral("ClearCost") } });
        connect(ComboBoxDirection, &QComboBox::currentIndexChanged, this, &TFrmWagesCustom::DirectionChosen);
    }
    refreshButtons();
}

// Up needs a row above the selected one and down a row below it; with no selection the row is -1
// and both stay disabled.
void TFrmWagesCustom::refreshButtons()
{
    const bool available = ListAvailable->count() > 0;
    const bool chosen = ListChosen->count() > 0;
    const int row = ListChosen->currentRow();
    MoveButtons[0]->setEnabled(available);
    MoveButtons[1]->setEnabled(available);
    MoveButtons[2]->setEnabled(chosen);
    MoveButtons[3]->setEnabled(chosen);
    MoveButtons[4]->setEnabled(chosen && row > 0);
    MoveButtons[5]->setEnabled(chosen && row >= 0 && row < ListChosen->count() - 1);
}

// Giving the list as parent appends the item and makes the list its owner. The fields set the
// number of entries, and a missing caption becomes empty text.
void TFrmWagesCustom::fill(QListWidget *list, const wages::ColumnList &columns)
{
    for (int i = 0; i < columns.fields.size(); ++i) {
        auto *item = new QListWidgetItem(columns.captions.value(i), list);
        item->setData(DataRole, columns.fields.at(i));
    }
}

// Reads the list from top to bottom, so the order on screen becomes the order of the columns.
wages::ColumnList TFrmWagesCustom::columnsOf(const QListWidget *list) const
{
    wages::ColumnList columns;
    for (int i = 0; i < list->count(); ++i) {
        columns.captions.append(list->item(i)->text());
        columns.fields.append(list->item(i)->data(DataRole).toString());
    }
    return columns;
}

void TFrmWagesCustom::MoveRight()
{
    moveOne(ListAvailable, ListChosen);
}
void TFrmWagesCustom::MoveLeft()
{
    moveOne(ListChosen, ListAvailable);
}

void TFrmWagesCustom::MoveAllRight()
{
    while (ListAvailable->count() > 0) {
        // Selecting the first row each time keeps the order. With row 2 still current, moveOne
        // would start there and mix up the entries.
        ListAvailable->setCurrentRow(0);
        moveOne(ListAvailable, ListChosen);
    }
}

void TFrmWagesCustom::MoveAllLeft()
{
    while (ListChosen->count() > 0) {
        ListChosen->setCurrentRow(0);
        moveOne(ListChosen, ListAvailable);
    }
}

void TFrmWagesCustom::MoveUp()
{
    const int row = ListChosen->currentRow();
    if (row <= 0)
        return;
    // The item is taken out before insertItem runs. Rows above it keep their numbers, so row - 1
    // is still the right place.
    ListChosen->insertItem(row - 1, ListChosen->takeItem(row));
    ListChosen->setCurrentRow(row - 1);
}

void TFrmWagesCustom::MoveDown()
{
    const int row = ListChosen->currentRow();
    if (row < 0 || row >= ListChosen->count() - 1)
        return;
    // Taking the item out moves the later rows up by one, so row + 1 lands behind the former
    // neighbour: A, B, C with row 0 becomes B, C and then B, A, C.
    ListChosen->insertItem(row + 1, ListChosen->takeItem(row));
    ListChosen->setCurrentRow(row + 1);
}

// Presets the key boxes for a direction of the asset summary, overwriting ticks made by hand. A
// box in neither list is cleared but stays enabled: direction 0 ticks box 0 and leaves boxes 1 to
// 9 free to be added.
void TFrmWagesCustom::DirectionChosen(int index)
{
    // Per direction: the keys ticked and enabled, and those cleared and disabled.
    static const QList<std::pair<QList<int>, QList<int>>> rules { { { 0 }, {} }, { { 1, 2 }, { 0, 5, 6, 7, 8, 9, 4 } },
        { { 3, 4 }, { 0, 1, 2, 5, 6, 7, 8, 9 } }, { { 8, 9 }, { 0, 1, 2, 3, 4, 5, 6, 7 } } };
    if (index < 0 || index >= rules.size())
        return;
    for (int i = 0; i < KeyBoxes.size(); ++i) {
        const bool ticked = rules.at(index).first.contains(i);
        const bool disabled = rules.at(index).second.contains(i);
        KeyBoxes.at(i)->setChecked(ticked);
        KeyBoxes.at(i)->setEnabled(!disabled);
    }
}

// Checks that a summary has a key and that any kind has a column. On a failure it warns, turns to
// the page where the choice is missing and leaves the dialog open with nothing written.
void TFrmWagesCustom::PanOkClick()
{
    const bool summary = m_kind == QLatin1String("5") || m_kind == QLatin1String("6");
    wages::ColumnList keys;
    for (int i = 0; i < KeyBoxes.size(); ++i)
        if (KeyBoxes.at(i)->isChecked()) {
            keys.captions.append(m_keys.captions.at(i));
            keys.fields.append(m_keys.fields.at(i));
        }
    if (summary && keys.fields.isEmpty()) {
        wages::Warn(QStringLiteral("请您选择固定项目！"), QStringLiteral("退 出"));
        // The keys are on page 2 for the asset summary and on the name page for the wage summary.
        Pages->setCurrentIndex(m_kind == QLatin1String("6") ? 2 : 0);
        return;
    }
    if (ListChosen->count() == 0) {
        wages::Warn(summary ? QStringLiteral("请您选择汇总项目！") : QStringLiteral("希望有的项目不能为空！"),
            QStringLiteral("退 出"));
        Pages->setCurrentIndex(1);
        ListAvailable->setFocus();
        return;
    }
    // Passed on as text counting from 1, so the first direction becomes "1"; kinds without the
    // direction box pass empty text.
    const QString direction = ComboBoxDirection ? QString::number(ComboBoxDirection->currentIndex() + 1) : QString();
    wages::WriteChooserOutput(
        { m_kind, EdtName->text(), columnsOf(ListChosen), columnsOf(ListAvailable), keys, direction });
    accept();
}
