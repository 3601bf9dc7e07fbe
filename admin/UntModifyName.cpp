/*
 * Lets the user type a display name and reports only OK or cancel. The dialog stores nothing:
 * Edit1 is public, so the caller reads the text from it after acceptance.
 */
#include "admin/UntModifyName.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/UntColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmModifyName *FrmModifyName = nullptr;

TFrmModifyName::TFrmModifyName(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmModifyName"));
    setWindowTitle(QStringLiteral("请输入显示名称"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("显示名称"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The limit counts UTF-16 units, so 15 common Chinese characters fit just as 15 Latin letters
    // do.
    Edit1->setMaxLength(15);
    InstallEditKeyFilter(Edit1, 4);
    ApplyInputMethodChoice(Edit1);
    row->addWidget(Edit1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanOk->setObjectName(QStringLiteral("PanOk"));
    PanCancel = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanCancel->setObjectName(QStringLiteral("PanCancel"));
    for (TKvPanel *button : { PanOk, PanCancel }) {
        button->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(PanOk, &TKvPanel::clicked, this, &QDialog::accept);
    connect(PanCancel, &TKvPanel::clicked, this, &QDialog::reject);
    InstallFormKeyDown(this);
}

// Runs at each show, so a reused dialog gets its colours again and starts with the whole name
// selected. Text put into Edit1 before showing is therefore replaced by the first key typed.
void TFrmModifyName::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
    Edit1->setFocus();
    Edit1->selectAll();
}
