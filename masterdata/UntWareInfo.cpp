/*
 * Edits one goods record on two pages, the second holding prices and stock limits, with a picture
 * pane beside them when an option turns it on. The widgets are built once; showMode() then fills
 * them, either with defaults for a new record or through showRecord() from a stored one. On the
 * way back, record() reads the widgets into a WareRecord, and both check() and save() call it, so
 * what is saved is what the form shows at that moment. Only the picture path is kept outside the
 * widgets, in m_imagePath. Rates are fractions in the record and percentages on screen.
 */
#include "masterdata/UntWareInfo.h"

#include "masterdata/PicturePane.h"

#include "core/UntGlobal.h"
#include "core/UntDm.h"
#include "core/MiniCalc.h"
#include "core/MiniCalcDlg.h"
#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/WareCostMethod.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace masterdata;
using platform::Currency;

TFrmWareInfo *FrmWareInfo = nullptr;

namespace {

enum class Number { Quantity, Money };

// Text that cannot be converted is shown as a formatted zero, so a caller can put the result
// straight into a field. The exception goes no further than this function.
QString formatted(const QString &text, Number kind)
{
    QString result;
    try {
        FormatDecimalText(text, kind == Number::Quantity ? 1 : 2, result);
    } catch (const platform::ConvertError &) {
        FormatDecimalText(QStringLiteral("0"), kind == Number::Quantity ? 1 : 2, result);
    }
    return result;
}

double numberOf(const QLineEdit *edit)
{
    return edit->text().trimmed().toDouble();
}

// Prices are parsed directly as Currency and do not pass through double, which cannot hold most
// decimal fractions exactly. Empty and unreadable text both give a default Currency.
Currency moneyOf(const QLineEdit *edit)
{
    try {
        return Currency::fromString(edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text().trimmed());
    } catch (const platform::ConvertError &) {
        return {};
    }
}

// The methods in the order of their codes: an item's index is its method.
constexpr WareCostMethod costMethods[] = { WareCostMethod::MovingAverage, WareCostMethod::FirstInFirstOut,
    WareCostMethod::LastInFirstOut, WareCostMethod::Parcel };

// Turns a stored method code into a combo index by its position in costMethods: FirstInFirstOut,
// for example, gives 1. A method absent from the table would give 4, one past the last item.
int costMethodIndex(const QString &stored)
{
    const WareCostMethod method = WareCostMethodOf(stored);
    return int(std::find(std::begin(costMethods), std::end(costMethods), method) - std::begin(costMethods));
}

} // namespace

TFrmWareInfo::TFrmWareInfo(QWidget *parent)
    : TRecordDialog(CodedFile::Ware, parent)
{
    setObjectName(QStringLiteral("FrmWareInfo"));
    // Must be set before buildUi(), which reads it to decide whether the picture pane is created
    // and how wide the dialog is.
    m_withPictures = SysOption[13];
    MiniCalc = new TMiniCalc(this);
    buildUi();
}

void TFrmWareInfo::buildUi()
{
    setWindowTitle(QStringLiteral("货品信息"));
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(MakePageButtons(this, PanPage1, PanPage2, QStringLiteral("编码名称(&W)"),
                                     QStringLiteral("计价存货(&P)"), [this](int page) { ShowPage(page); }));

    auto *body = new QHBoxLayout;
    Pages = new QStackedWidget(this);
    body->addWidget(Pages, 1);
    outer->addLayout(body, 1);

    // The object name matters beyond styling: fieldFor() finds a field by it, so a renamed field
    // can no longer be found from its column name.
    auto edit = [](QWidget *parent, const char *name) {
        auto *field = new QLineEdit(parent);
        field->setObjectName(QLatin1String(name));
        return field;
    };
    auto *page1 = new QWidget(Pages);
    auto *page1Layout = new QVBoxLayout(page1);
    QFormLayout *codeForm = buildCodeGroup(page1, QStringLiteral(" 编码名称 "), QStringLiteral("货品编码 *"));
    EditWareName = AddEditRow(codeForm, QStringLiteral("货品全名 *"), QStringLiteral("EditWareName"));
    EditShortName = AddEditRow(codeForm, QStringLiteral("货品简称 *"), QStringLiteral("EditShortName"));
    GroupBasic = new QGroupBox(QStringLiteral(" 基本信息 "), page1);
    auto *basicForm = new QFormLayout(GroupBasic);
    EditAuthorizeCode = AddEditRow(basicForm, QStringLiteral("批准文号"), QStringLiteral("EditAuthorizeCode"));
    EditBarCode = AddEditRow(basicForm, QStringLiteral("条 形 码"), QStringLiteral("EditBarCode"));
    EditTrademark = AddEditRow(basicForm, QStringLiteral("商    标"), QStringLiteral("EditTrademark"));
    EditValidTicket = AddEditRow(basicForm, QStringLiteral("合 格 证"), QStringLiteral("EditValidTicket"));
    EditStandard = AddEditRow(basicForm, QStringLiteral("货品规格"), QStringLiteral("EditStandard"));
    EditHome = AddEditRow(basicForm, QStringLiteral("生产厂家"), QStringLiteral("EditHome"));
    EditUnit = AddEditRow(basicForm, QStringLiteral("单位"), QStringLiteral("EditUnit"));
    EditType = AddEditRow(basicForm, QStringLiteral("剂型"), QStringLiteral("EditType"));
    EditUsefulLife = AddEditRow(basicForm, QStringLiteral("有 效 期 * (个月)"), QStringLiteral("EditUsefulLife"));
    EditSingleMax = AddEditRow(basicForm, QStringLiteral("单方最大剂量"), QStringLiteral("EditSingleMax"));
    page1Layout->addWidget(GroupCode);
    page1Layout->addWidget(GroupBasic);
    Pages->addWidget(page1);

    auto *page2 = new QWidget(Pages);
    auto *page2Layout = new QVBoxLayout(page2);
    GroupPrice = new QGroupBox(QStringLiteral(" 计价资料 "), page2);
    auto *priceForm = new QFormLayout(GroupPrice);
    PriceMethod = MakeMirrorCombo(GroupPrice, QStringLiteral("PriceMethod"));
    // Items are added in table order because record() uses the combo index to look up costMethods
    // and costMethodIndex() does the reverse. Sorting or inserting items here alone would save the
    // wrong method.
    for (const WareCostMethod method : costMethods)
        PriceMethod.combo->addItem(WareCostMethodName(method));
    // Builds a percentage field with an up and a down arrow. The field comes in by reference and
    // is assigned here, so the member, such as EditCess, is set by the time the call returns.
    auto rateRow = [this, &edit](QGroupBox *group, const char *name, QLineEdit *&field) {
        auto *row = new QWidget(group);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        field = edit(row, name);
        layout->addWidget(field, 1);
        for (const int step : {1, -1}) {
            auto *arrow = new QToolButton(row);
            arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            // Clicking an arrow leaves the keyboard focus where it was, so stepping a rate does
            // not count as leaving a field.
            arrow->setFocusPolicy(Qt::NoFocus);
            QLineEdit *target = field;
            connect(arrow, &QToolButton::clicked, this, [this, target, step] { stepRate(target, step); });
            layout->addWidget(arrow);
        }
        layout->addWidget(new QLabel(QStringLiteral("%"), row));
        return row;
    };
    priceForm->addRow(QStringLiteral("计价方法"), PriceMethod.container);
    priceForm->addRow(QStringLiteral("税    率"), rateRow(GroupPrice, "EditCess", EditCess));
    priceForm->addRow(QStringLiteral("折 扣 率"), rateRow(GroupPrice, "EditAgioRate", EditAgioRate));
    EditBuyPrice = AddEditRow(priceForm, QStringLiteral("买 入 价 * (元)"), QStringLiteral("EditBuyPrice"));
    EditRetailPrice = AddEditRow(priceForm, QStringLiteral("零 售 价 * (元)"), QStringLiteral("EditRetailPrice"));
    EditTradePrice = AddEditRow(priceForm, QStringLiteral("标准批发价 * (元)"), QStringLiteral("EditTradePrice"));
    EditPrice1 = AddEditRow(priceForm, QStringLiteral("一级销售价 (元)"), QStringLiteral("EditPrice1"));
    EditPrice2 = AddEditRow(priceForm, QStringLiteral("二级销售价 (元)"), QStringLiteral("EditPrice2"));
    EditPrice3 = AddEditRow(priceForm, QStringLiteral("三级销售价 (元)"), QStringLiteral("EditPrice3"));
    EditPrice4 = AddEditRow(priceForm, QStringLiteral("四级销售价 (元)"), QStringLiteral("EditPrice4"));
    GroupStock = new QGroupBox(QStringLiteral(" 存货信息 "), page2);
    auto *stockForm = new QFormLayout(GroupStock);
    EditMaxNumber = edit(GroupStock, "EditMaxNumber");
    EditMinNumber = edit(GroupStock, "EditMinNumber");
    LabMaxNumber = new QLabel(QStringLiteral("所有仓库最高储备量"), GroupStock);
    LabMinNumber = new QLabel(QStringLiteral("所有仓库最低储备量"), GroupStock);
    stockForm->addRow(LabMaxNumber, EditMaxNumber);
    stockForm->addRow(LabMinNumber, EditMinNumber);
    EditReMark = edit(page2, "EditReMark");
    page2Layout->addWidget(GroupPrice);
    page2Layout->addWidget(GroupStock);
    auto *remarkRow = new QFormLayout;
    remarkRow->addRow(QStringLiteral("备    注"), EditReMark);
    page2Layout->addLayout(remarkRow);
    Pages->addWidget(page2);

    // The pane is created only in this branch, so the other methods test m_withPictures or the
    // pointer before they use it.
    if (m_withPictures) {
        auto *pictureBox = new QGroupBox(QStringLiteral("商标图案或货品图样"), this);
        auto *pictureLayout = new QVBoxLayout(pictureBox);
        PicturePane = new masterdata::PicturePane(pictureBox);
        PicturePane->setMinimumSize(150, 150);
        pictureLayout->addWidget(PicturePane, 1);
        pictureLayout->addWidget(new QLabel(QStringLiteral("双击图片区可以输入或更换图片"), pictureBox));
        pictureLayout->addWidget(new QLabel(QStringLiteral("按 Ctrl+D 可删除图片"), pictureBox));
        // A double click can land on the pane or on the picture widget inside it, so both are
        // watched; eventFilter() treats them alike.
        PicturePane->installEventFilter(this);
        PicturePane->picture()->installEventFilter(this);
        body->addWidget(pictureBox);
    }
    placeButtons(outer);

    SetUpTextEdit(EditWareName, 100, QStringLiteral(" ,"));
    SetUpTextEdit(EditShortName, WareShortNameBytes);
    // EditWareName and EditShortName are left out of this table because they are set up
    // separately; leaving EditWareName does more than trim, as it may also fill in the short name.
    const std::pair<QLineEdit *, int> texts[] = {
        {EditAuthorizeCode, 100}, {EditBarCode, 20}, {EditTrademark, 20}, {EditValidTicket, 30},
        {EditStandard, 20},       {EditHome, 60},    {EditUnit, 10},      {EditType, 10},
        {EditReMark, 100},
    };
    for (const auto &[field, bytes] : texts) {
        SetUpTextEdit(field, bytes);
        connect(field, &QLineEdit::editingFinished, this, [field] { TrimEdit(field); });
    }
    connect(EditShortName, &QLineEdit::editingFinished, this, [this] { TrimEdit(EditShortName); });
    connect(EditWareName, &QLineEdit::editingFinished, this, &TFrmWareInfo::EditWareNameExit);

    const std::pair<QLineEdit *, Number> numbers[] = {
        {EditUsefulLife, Number::Quantity}, {EditSingleMax, Number::Quantity}, {EditMaxNumber, Number::Quantity},
        {EditMinNumber, Number::Quantity},  {EditBuyPrice, Number::Money},     {EditRetailPrice, Number::Money},
        {EditTradePrice, Number::Money},    {EditPrice1, Number::Money},       {EditPrice2, Number::Money},
        {EditPrice3, Number::Money},        {EditPrice4, Number::Money},
    };
    for (const auto &[field, kind] : numbers) {
        field->setMaxLength(field == EditMaxNumber ? 12 : 10);
        InstallEditKeyFilter(field, 1);
        SetUpPlainKeys(field);
        field->installEventFilter(this);
        // Keeps a number field from ever being empty. setText() emits textChanged again, but now
        // with "0", so the second call does nothing and the recursion ends there. This also acts
        // when code clears the field.
        connect(field, &QLineEdit::textChanged, this, [field](const QString &text) {
            if (text.isEmpty())
                field->setText(QStringLiteral("0"));
        });
        const Number shownAs = kind;
        // The tidy form is applied on leaving the field, not during typing, where it would rewrite
        // the text under the cursor.
        connect(field, &QLineEdit::editingFinished, this,
                [field, shownAs] { field->setText(formatted(field->text(), shownAs)); });
    }
    for (QLineEdit *rate : {EditCess, EditAgioRate}) {
        rate->setMaxLength(10);
        InstallEditKeyFilter(rate, 1);
        SetUpPlainKeys(rate);
        rate->installEventFilter(this);
        const bool resetToZero = rate == EditCess;
        // textEdited fires for typing only, not for setText(). Loading a record or stepping with
        // the arrows therefore raises no range message, and the reset to "0" inside rateChanged()
        // does not call it again.
        connect(rate, &QLineEdit::textEdited, this, [this, rate, resetToZero] { rateChanged(rate, resetToZero); });
    }
    EditCode->installEventFilter(this);

    // EditSingleMax is the last field of the first page, so leaving it by key carries on at the
    // first price. The page is turned before the focus is set, so that EditBuyPrice is visible
    // when it receives it.
    OnLeaveKeys(EditSingleMax, [this] {
        EditSingleMax->setText(formatted(EditSingleMax->text(), Number::Quantity));
        ShowPage(1);
        EditBuyPrice->setFocus();
    });
    // activated is emitted only for a choice made by the user. After setCurrentIndex() the display
    // has to be refreshed by hand, which showMode() does as its last step.
    connect(PriceMethod.combo, &QComboBox::activated, this, [this] { PriceMethod.showSelected(); });

    // A new dialog starts these empty or at 0.
    EditUsefulLife->setText(QStringLiteral("0"));
    EditSingleMax->setText(QStringLiteral("0"));
    // Without the picture box the dialog is 160 narrower; moving it right by half of that, 80,
    // keeps its centre where it was.
    if (!m_withPictures) {
        resize(width() - 160, height());
        move(x() + 80, y());
    }
}

void TFrmWareInfo::ShowPage(int page)
{
    TurnPage(Pages, PanPage1, PanPage2, page);
}

// Fills the form for the current m_mode. A new record clears the code, names, remark and picture
// each time, but the other defaults are set only once; later new records keep the previous values,
// which helps when entering a run of similar goods.
void TFrmWareInfo::showMode()
{
    // The dialog may have shown a used record before, which switches this off below, so it is
    // switched on again before each display.
    PriceMethod.setEnabled(true);
    if (m_mode == SaveMode::New) {
        showNew(QStringLiteral("新建货品"), {EditCode, EditWareName, EditShortName, EditReMark});
        setPicture({});
        if (m_firstNew) {
            m_firstNew = false;
            // The defaults are fractions while the fields show percentages: a rate of 0.5 appears
            // as 50.
            EditCess->setText(GeneralNumberText(DefaultTaxRate.toDouble() * 100));
            EditAgioRate->setText(GeneralNumberText(DefaultRebate.toDouble() * 100));
            for (QLineEdit *field : {EditType, EditStandard, EditUnit, EditHome})
                field->clear();
            for (QLineEdit *price :
                 {EditBuyPrice, EditRetailPrice, EditTradePrice, EditPrice1, EditPrice2, EditPrice3, EditPrice4})
                price->setText(formatted(QStringLiteral("0"), Number::Money));
            EditMaxNumber->setText(formatted(QStringLiteral("9999"), Number::Quantity));
            EditMinNumber->setText(formatted(QStringLiteral("100"), Number::Quantity));
            PriceMethod.combo->setCurrentIndex(costMethodIndex(CostMethod));
        }
    } else {
        setWindowTitle(QStringLiteral("修改货品信息"));
        if (const auto ware = loadWare(DM->accountSet(), m_key)) {
            showRecord(*ware);
            // showStored() returning true for a used record also locks the costing method here,
            // since PriceMethod is not among the widgets passed to it.
            if (showStored({GroupCode, GroupBasic, GroupPrice, GroupStock, EditReMark, PicturePane}, ware->used,
                           QStringLiteral("该货品已经被使用，\r不能改变货品编码和计价方法！")))
                PriceMethod.setEnabled(false);
        }
    }
    ShowPage(0);
    PriceMethod.showSelected();
}

void TFrmWareInfo::showRecord(const WareRecord &ware)
{
    // Only the record's own part of the code is editable; the category is kept apart and record()
    // gets it from category().
    EditCode->setText(ware.segment);
    EditWareName->setText(ware.wareName);
    EditShortName->setText(ware.shortName);
    EditStandard->setText(ware.standard);
    EditType->setText(ware.type);
    EditUnit->setText(ware.unit);
    EditTrademark->setText(ware.trademark);
    EditHome->setText(ware.home);
    EditBarCode->setText(ware.barCode);
    EditAuthorizeCode->setText(ware.authorizeCode);
    EditValidTicket->setText(ware.validTicket);
    EditReMark->setText(ware.reMark);
    EditUsefulLife->setText(formatted(GeneralNumberText(ware.usefulLife), Number::Quantity));
    EditSingleMax->setText(formatted(GeneralNumberText(ware.singleMax), Number::Quantity));
    EditMaxNumber->setText(formatted(GeneralNumberText(ware.maxNumber), Number::Quantity));
    EditMinNumber->setText(formatted(GeneralNumberText(ware.minNumber), Number::Quantity));
    const std::pair<QLineEdit *, Currency> prices[] = {
        {EditBuyPrice, ware.buyPrice}, {EditRetailPrice, ware.retailPrice}, {EditTradePrice, ware.tradePrice},
        {EditPrice1, ware.price1},     {EditPrice2, ware.price2},           {EditPrice3, ware.price3},
        {EditPrice4, ware.price4},
    };
    for (const auto &[field, price] : prices)
        field->setText(formatted(price.toString(), Number::Money));
    // Rounding to six places removes the noise of binary multiplication: 0.07 * 100 gives
    // 7.000000000000001 in double, which would otherwise be a poor value to show and save again.
    EditCess->setText(GeneralNumberText(platform::roundDecimal(ware.cess * 100, 6)));
    EditAgioRate->setText(GeneralNumberText(platform::roundDecimal(ware.agioRate * 100, 6)));
    PriceMethod.combo->setCurrentIndex(costMethodIndex(ware.priceMethod));
    // The stock limits can be edited only while maxMinAlert is off. The casts give labels and
    // edits one common type, which the braced list needs.
    for (QWidget *limit : {static_cast<QWidget *>(LabMaxNumber), static_cast<QWidget *>(LabMinNumber),
                           static_cast<QWidget *>(EditMaxNumber), static_cast<QWidget *>(EditMinNumber)})
        limit->setEnabled(!ware.maxMinAlert);
    setPicture(ware.imagePath);
}

// Builds a fresh record from the widgets on each call and changes nothing. Apart from the code,
// texts are taken as they stand, relying on the editingFinished handlers to have trimmed them.
WareRecord TFrmWareInfo::record() const
{
    WareRecord ware;
    ware.category = category();
    ware.segment = EditCode->text().trimmed();
    ware.wareName = EditWareName->text();
    ware.shortName = EditShortName->text();
    ware.standard = EditStandard->text();
    ware.type = EditType->text();
    ware.unit = EditUnit->text();
    ware.trademark = EditTrademark->text();
    ware.home = EditHome->text();
    ware.barCode = EditBarCode->text();
    ware.authorizeCode = EditAuthorizeCode->text();
    ware.validTicket = EditValidTicket->text();
    ware.reMark = EditReMark->text();
    ware.imagePath = m_imagePath;
    ware.usefulLife = numberOf(EditUsefulLife);
    ware.singleMax = numberOf(EditSingleMax);
    // With nothing selected the index is -1; qMax turns that into 0, so the record gets
    // MovingAverage and the table is not read out of bounds.
    ware.priceMethod = WareCostMethodCode(costMethods[qMax(0, PriceMethod.combo->currentIndex())]);
    ware.buyPrice = moneyOf(EditBuyPrice);
    ware.retailPrice = moneyOf(EditRetailPrice);
    ware.tradePrice = moneyOf(EditTradePrice);
    ware.price1 = moneyOf(EditPrice1);
    ware.price2 = moneyOf(EditPrice2);
    ware.price3 = moneyOf(EditPrice3);
    ware.price4 = moneyOf(EditPrice4);
    // The reverse of showRecord(): 17 is stored as 0.17. Six decimals of the fraction leave four
    // of the percentage, so 33.33333 is stored as 0.333333 and comes back as 33.3333.
    ware.cess = platform::roundDecimal(numberOf(EditCess) / 100, 6);
    ware.agioRate = platform::roundDecimal(numberOf(EditAgioRate) / 100, 6);
    ware.maxNumber = numberOf(EditMaxNumber);
    ware.minNumber = numberOf(EditMinNumber);
    return ware;
}

// The rates are checked first and as raw text, because record() would already have turned an
// unreadable rate into 0. A CheckResult that tests true is a refusal and ends the check, so the
// first problem found is the one reported.
CheckResult TFrmWareInfo::check()
{
    if (CheckResult refused = checkWareRates(EditCess->text(), EditAgioRate->text()))
        return refused;
    return checkWare(DM->accountSet(), record(), segmentLength(), m_mode, m_key);
}

void TFrmWareInfo::save()
{
    saveWare(DM->accountSet(), record(), m_mode, m_key);
}

// Maps a column name to its edit and turns to the page that holds it, so the field is visible to
// the caller. "BuyPrice" finds EditBuyPrice and opens the second page; "WareCode" is the
// exception, as its edit is called EditCode. An unknown name returns null and leaves the page
// alone.
QWidget *TFrmWareInfo::fieldFor(const QString &column)
{
    QLineEdit *field = column == QLatin1String("WareCode") ? EditCode
                                                           : findChild<QLineEdit *>(QStringLiteral("Edit") + column);
    // The second search accepts a name that is already a complete object name.
    if (!field)
        field = findChild<QLineEdit *>(column);
    if (field) {
        // EditReMark sits directly on the second page, outside both groups, so it has to be named
        // here.
        const bool second = GroupPrice->isAncestorOf(field) || GroupStock->isAncestorOf(field) || field == EditReMark;
        ShowPage(second ? 1 : 0);
    }
    return field;
}

void TFrmWareInfo::afterSaveAndNew()
{
    ShowPage(0);
}

// The short name is derived only while it is blank, so one typed by the user survives later
// changes to the full name. Trimming comes first so that the derived name starts from the tidied
// text.
void TFrmWareInfo::EditWareNameExit()
{
    TrimEdit(EditWareName);
    if (EditShortName->text().trimmed().isEmpty())
        EditShortName->setText(defaultShortName(EditWareName->text()));
}

// Runs on each keystroke in a rate field. 100 is still accepted and 100.5 is refused. resetToZero
// is set for EditCess only: that field falls back to "0" when emptied or refused, while
// EditAgioRate keeps what was typed, and check() looks at both again before saving.
void TFrmWareInfo::rateChanged(QLineEdit *edit, bool resetToZero)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        if (resetToZero)
            edit->setText(QStringLiteral("0"));
        return;
    }
    if (text.toDouble() <= 100)
        return;
    Refuse(QStringLiteral("I"), QStringLiteral("该数值范围【 0％ ～ 100％ 】，请重新填写！"), edit);
    if (resetToZero)
        edit->setText(QStringLiteral("0"));
}

// A step that would leave 0 to 100 is ignored, not cut to the limit: 99.5 plus 1 changes nothing.
// The bounds are tested here because setText() does not trigger rateChanged(). An empty field
// counts as 0, so one step up gives 1.
void TFrmWareInfo::stepRate(QLineEdit *edit, int step)
{
    const double next = numberOf(edit) + step;
    if (next < 0 || next > 100)
        return;
    edit->setText(formatted(GeneralNumberText(next), Number::Quantity));
}

void TFrmWareInfo::setPicture(const QString &path)
{
    // The path is remembered even when pictures are switched off, so editing a record in that
    // setup saves its stored path again instead of wiping it.
    m_imagePath = path;
    if (m_withPictures)
        PicturePane->showPicture(path);
}

bool TFrmWareInfo::pictureShown() const
{
    return PicturePane && PicturePane->hasPicture();
}

// Does nothing when pictures are off or when atBranch() is true; RemovePicture() keeps to the same
// condition.
void TFrmWareInfo::ChoosePicture()
{
    if (!m_withPictures || atBranch())
        return;
    const QString filters = QStringLiteral("所有可读取图片 (*.jpg *.jpeg *.bmp *.emf *.wmf);;JPEG图片 (*.jpg *.jpeg);;"
                                           "BMP图片 (*.bmp);;EMF图片 (*.emf);;WMF图片 (*.wmf)");
    QString path;
    // An answer waiting in PromptSeam takes the place of the file dialog, which then does not
    // open.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("file"), filters))
        path = answer->toString();
    else
        path = QFileDialog::getOpenFileName(this, QString(), m_imagePath, filters);
    // Cancelling the dialog returns an empty path, which keeps the present picture. Clearing it is
    // left to RemovePicture().
    if (!path.isEmpty())
        setPicture(path);
}

void TFrmWareInfo::RemovePicture()
{
    if (m_withPictures && !atBranch())
        setPicture({});
}

// True means the key was handled. Both shortcuts report true even when the picture method they
// call declines to act, so the key is not passed on in that case either.
bool TFrmWareInfo::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        ChoosePicture();
        return true;
    }
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        RemovePicture();
        return true;
    }
    return false;
}

// Handles double clicks on the picture and opens the calculator for line edits. It sees only
// objects on which the filter was installed; in this class those are the number fields, the two
// rates, EditCode and the picture widgets.
bool TFrmWareInfo::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == PicturePane || (PicturePane && watched == PicturePane->picture())) && event->type() == QEvent::MouseButtonDblClick) {
        ChoosePicture();
        return true;
    }
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        const bool f5 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5;
        // In EditCode only F5 opens the calculator, which leaves the double click its usual job of
        // selecting text.
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && field != EditCode;
        if ((f5 || doubleClick) && field->isEnabled()) {
            MiniCalc->Popup(field, QStringLiteral("Edit"));
            return true;
        }
    }
    // Whatever is not handled above must reach the base class, or any filtering that TRecordDialog
    // does for its own widgets would stop.
    return TRecordDialog::eventFilter(watched, event);
}
