/*
 * Shows, checks and saves one accounting subject in a dialog built on TRecordDialog. The
 * constructor builds the fields once, showMode fills them for a new or a stored subject, and
 * record gathers them back into a SubjectRecord that check and save pass on with the mode and key.
 * Kind and class are stored as letters but shown as combo positions, so the combo entries and the
 * letter strings must keep the same order. The currency list is loaded at the start of showMode,
 * before a stored currency is looked up in it.
 */
#include "masterdata/UntSubjectInfo.h"

#include "core/UntGlobal.h"
#include "core/UntDm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace masterdata;

TFrmSubjectInfo *FrmSubjectInfo = nullptr;

namespace {
// The position of a letter here is the index of its entry in the Kind combo: index 1, the bank
// entry, is stored as "B". Reordering the one without the other would change the meaning of stored
// subjects.
const QString kindLetters = QStringLiteral("ABCDEF");
// Works the same way for the five entries of the Propertiy combo, so index 4 is stored as "E".
const QString classLetters = QStringLiteral("ABCDE");
} // namespace

TFrmSubjectInfo::TFrmSubjectInfo(QWidget *parent)
    : TRecordDialog(CodedFile::Subject, parent)
{
    setObjectName(QStringLiteral("FrmSubjectInfo"));
    buildUi();
}

void TFrmSubjectInfo::buildUi()
{
    setWindowTitle(QStringLiteral("科目编码"));
    auto *outer = new QVBoxLayout(this);
    buildCodeGroup(this, QStringLiteral(" 科目编码  "), QStringLiteral("科目编码 *"));
    GroupName = new QGroupBox(QStringLiteral(" 科目名称属性 "), this);
    auto *nameForm = new QFormLayout(GroupName);
    EditSubjectName = new QLineEdit(GroupName);
    EditSubjectName->setObjectName(QStringLiteral("EditSubjectName"));
    EditGradeName = new QLineEdit(GroupName);
    EditGradeName->setObjectName(QStringLiteral("EditGradeName"));
    EditGradeName->setReadOnly(true);
    Kind = MakeMirrorCombo(GroupName, QStringLiteral("Kind"));
    Kind.combo->addItems({"现金", "银行", "应收", "应付", "存货", "其它"});
    Propertiy = MakeMirrorCombo(GroupName, QStringLiteral("Propertiy"));
    Propertiy.combo->addItems({"资产", "负债", "权益", "成本", "损益"});
    Direction = MakeMirrorCombo(GroupName, QStringLiteral("Direction"));
    // The stored flag is the index minus 1, so these three entries stand for -1, 0 and 1 in that
    // order.
    Direction.combo->addItems({"贷", "不定", "借"});
    CheckBoxMoney = new QCheckBox(QStringLiteral(" 外币核算"), GroupName);
    CheckBoxMoney->setObjectName(QStringLiteral("CheckBoxMoney"));
    Money = MakeMirrorCombo(GroupName, QStringLiteral("Money"));
    nameForm->addRow(QStringLiteral("科目名称 *"), EditSubjectName);
    nameForm->addRow(QStringLiteral("科目性质"), Kind.container);
    nameForm->addRow(QStringLiteral("科目分级名称"), EditGradeName);
    nameForm->addRow(QStringLiteral("科目属性"), Propertiy.container);
    nameForm->addRow(QStringLiteral("余额方向"), Direction.container);
    nameForm->addRow(CheckBoxMoney, Money.container);
    outer->addWidget(GroupCode);
    outer->addWidget(GroupName);
    placeButtons(outer);

    SetUpTextEdit(EditSubjectName, 40);
    connect(EditSubjectName, &QLineEdit::editingFinished, this, [this] { TrimEdit(EditSubjectName); });
    // The lambda keeps a copy of the parts, so this loop must run after the four combos have been
    // made. QComboBox emits activated on a user's choice but not on setCurrentIndex, which is why
    // code that sets an index calls showSelected itself.
    for (const MirrorCombo *list : {&Kind, &Propertiy, &Direction, &Money}) {
        const MirrorCombo parts = *list;
        connect(parts.combo, &QComboBox::activated, this, [parts] { parts.showSelected(); });
    }
    // toggled also fires when code changes the tick, but not when the state stays the same, so the
    // starting state is set separately below.
    connect(CheckBoxMoney, &QCheckBox::toggled, this, [this](bool on) { Money.setEnabled(on); });
    Money.setEnabled(false);
}

// A combo that already has entries is left alone, so the query runs again just as long as it has
// returned nothing.
void TFrmSubjectInfo::fillCurrencies()
{
    if (Money.combo->count() > 0)
        return;
    // The parameter keeps rows whose StopFlag is 0. Entries are built as " code : name", and both
    // selectCurrency and record rely on CategoryOfEntry to get the code back out of that form.
    for (const auto &row : DM->accountSet().select(QStringLiteral("SELECT MoneyCode,MoneyName FROM MoneyFile WHERE "
                                                                  "(StopFlag=?) and (MoneyCode<>'benweibi') ORDER BY "
                                                                  "MoneyCode"),
                                                   {0}))
        Money.combo->addItem(QStringLiteral(" ") + row.value(0).toString().trimmed() + QStringLiteral(" : ")
                             + row.value(1).toString().trimmed());
    Money.combo->setCurrentIndex(Money.combo->count() > 0 ? 0 : -1);
    Money.showSelected();
}

// Compares by the code part of each entry, because the caller has the stored code but not the
// currency's name.
void TFrmSubjectInfo::selectCurrency(const QString &code)
{
    for (int i = 0; i < Money.combo->count(); ++i) {
        if (CategoryOfEntry(Money.combo->itemText(i)) == code)
            Money.combo->setCurrentIndex(i);
    }
    Money.showSelected();
}

void TFrmSubjectInfo::showMode()
{
    fillCurrencies();
    if (m_mode == SaveMode::New) {
        showNew(QStringLiteral("新建科目"), {EditCode, EditSubjectName, EditGradeName});
        // Defaults are set for the first new subject alone. Later ones keep the kind, class and
        // direction picked last, so a run of similar subjects needs fewer choices.
        if (m_firstNew) {
            m_firstNew = false;
            Kind.combo->setCurrentIndex(0);
            Propertiy.combo->setCurrentIndex(0);
            Direction.combo->setCurrentIndex(1);
        }
    } else if (const auto subject = loadSubject(DM->accountSet(), m_key)) {
        setWindowTitle(QStringLiteral("修改科目信息"));
        EditCode->setText(subject->segment);
        EditSubjectName->setText(subject->subjectName);
        EditGradeName->setText(subject->gradeName);
        // An unknown letter gives -1 from indexOf, which qMax turns into the first entry.
        Kind.combo->setCurrentIndex(qMax(0, kindLetters.indexOf(subject->kind)));
        Propertiy.combo->setCurrentIndex(qMax(0, classLetters.indexOf(subject->propertiy)));
        // Flags -1, 0 and 1 become indexes 0, 1 and 2. A flag outside that range is clamped, so 5
        // also selects index 2.
        Direction.combo->setCurrentIndex(qBound(0, subject->directionFlag + 1, 2));
        CheckBoxMoney->setChecked(!subject->moneyCode.isEmpty());
        Money.setEnabled(!subject->moneyCode.isEmpty());
        if (!subject->moneyCode.isEmpty())
            selectCurrency(subject->moneyCode);
        showStored({GroupCode, GroupName}, subject->used, QStringLiteral("该科目已经被单据引用，\r不能改变科目编码！"));
    } else {
        setWindowTitle(QStringLiteral("修改科目信息"));
    }
    // The indexes above were set by code, which does not emit activated, so the mirrored texts are
    // refreshed here. Money is refreshed by its own two helpers.
    for (const MirrorCombo *list : {&Kind, &Propertiy, &Direction})
        list->showSelected();
}

// moneyCode stays empty unless the box is ticked, and showMode reads an empty code back as a
// subject without foreign currency.
SubjectRecord TFrmSubjectInfo::record() const
{
    SubjectRecord subject;
    subject.category = category();
    subject.segment = EditCode->text().trimmed();
    subject.subjectName = EditSubjectName->text();
    // Turns the index into one letter: index 3 gives "D", and no selection (-1) gives "A".
    subject.kind = kindLetters.mid(qMax(0, Kind.combo->currentIndex()), 1);
    subject.propertiy = classLetters.mid(qMax(0, Propertiy.combo->currentIndex()), 1);
    subject.directionFlag = qMax(0, Direction.combo->currentIndex()) - 1;
    if (CheckBoxMoney->isChecked())
        subject.moneyCode = CategoryOfEntry(Money.combo->currentText());
    return subject;
}

CheckResult TFrmSubjectInfo::check()
{
    return checkSubject(DM->accountSet(), record(), segmentLength(), m_mode, m_key);
}

// The name returned by saveSubject goes into the read-only grade name field, which the user cannot
// type in.
void TFrmSubjectInfo::save()
{
    EditGradeName->setText(saveSubject(DM->accountSet(), record(), m_mode, m_key));
}

// A column other than SubjectName leads to the code field, so a failed check still has a widget to
// point at.
QWidget *TFrmSubjectInfo::fieldFor(const QString &column)
{
    return column == QLatin1String("SubjectName") ? static_cast<QWidget *>(EditSubjectName) : EditCode;
}
