/*
 * Takes a code segment and a name from the user and closes as accepted only when
 * checkCategoryEntry finds nothing wrong with them. It stores nothing itself: the opener sets the
 * rules with SetLimits and SetStoreRoomCodes, runs the dialog and reads the two edits after
 * acceptance. The typed text stays in the edits between showings, so the opener also has to fill
 * or clear them.
 */
#include "masterdata/UntWareKind.h"

#include "masterdata/CategoryCommands.h"
#include "masterdata/FormParts.h"
#include "core/UntGlobal.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace masterdata;

// Null until an opener assigns it; the constructor does not set it.
TFrmWareKind *FrmWareKind = nullptr;

TFrmWareKind::TFrmWareKind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWareKind"));
    buildUi();
    InstallFormKeyDown(this);
}

void TFrmWareKind::buildUi()
{
    setWindowTitle(QStringLiteral("子类信息"));
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    auto *form = new QFormLayout(GroupBox1);
    EdtCode = new QLineEdit(GroupBox1);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtName = new QLineEdit(GroupBox1);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    form->addRow(QStringLiteral("类别编码："), EdtCode);
    form->addRow(QStringLiteral("类别名称："), EdtName);
    layout->addWidget(GroupBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanExit->setObjectName(QStringLiteral("PanExit"));
    PanOk->setColorFamily(WindowFamily::Dialog);
    PanExit->setColorFamily(WindowFamily::Dialog);
    buttons->addWidget(PanOk);
    buttons->addWidget(PanExit);
    layout->addLayout(buttons);

    SetUpCodeEdit(EdtCode, CodedFile::Ware);
    SetUpTextEdit(EdtName, 0);
    // textChanged also fires when the program sets the text, so a code filled in by the opener
    // goes through the same check as a typed one.
    connect(EdtCode, &QLineEdit::textChanged, this, [this] { CheckIllegalChars(EdtCode); });
    // The name is trimmed when its edit loses focus or Enter is pressed, not at each key, so
    // blanks inside a name can still be typed.
    connect(EdtName, &QLineEdit::editingFinished, this, [this] { TrimEdit(EdtName); });
    connect(PanOk, &TKvPanel::clicked, this, &TFrmWareKind::PanOkClick);
    connect(PanExit, &TKvPanel::clicked, this, &TFrmWareKind::PanExitClick);
}

// Call this before the dialog is used: m_codeLength starts at 0, and PanOkClick measures the
// segment against it.
void TFrmWareKind::SetLimits(int codeLength, int nameLimit)
{
    m_codeLength = codeLength;
    // The edit takes at least one character even for a length of 0, while m_codeLength keeps the
    // value as given for the check.
    EdtCode->setMaxLength(qMax(1, codeLength));
    SetTextLimit(EdtName, nameLimit);
}

void TFrmWareKind::SetStoreRoomCodes(bool storeRoomCodes)
{
    m_storeRoomCodes = storeRoomCodes;
}

void TFrmWareKind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
}

void TFrmWareKind::PanOkClick()
{
    // Taking the focus from the name edit makes it emit editingFinished, so the name is trimmed
    // before it is read below.
    PanOk->setFocus();
    switch (checkCategoryEntry(EdtCode->text(), EdtName->text(), m_codeLength, m_storeRoomCodes)) {
    case CategoryEntryProblem::None:
        break;
    // Each refusal returns before accept, so the dialog stays open with the typed text. With a
    // length of 3 the message reads 【3位字符】.
    case CategoryEntryProblem::CodeLength:
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"),
                   QStringLiteral("类别编码长度为【%1位字符】，请重新填写！").arg(m_codeLength), QStringLiteral("确定"),
                   QStringLiteral("取消"));
        EdtCode->setFocus();
        return;
    case CategoryEntryProblem::ShopMark:
        Refuse(QStringLiteral("I"), QStringLiteral("仓库类别编码不能使用'Shop'，请重新填写！"), EdtCode);
        return;
    case CategoryEntryProblem::NoName:
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("类别名字不能为空，请填写！"), QStringLiteral("确定"),
                   QStringLiteral("取消"));
        EdtName->setFocus();
        return;
    }
    accept();
}

// Leaves without any check and without restoring the edits, so the opener must go by the dialog's
// result and not by their text.
void TFrmWareKind::PanExitClick()
{
    reject();
}
