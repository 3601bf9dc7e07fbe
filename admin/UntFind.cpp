/*
 * Asks for one search condition, an entry from a list plus a text, and leaves the search itself to
 * the caller. OK closes the dialog as accepted once the text is non-empty, after which the caller
 * reads itemIndex() and content().
 */
#include "admin/UntFind.h"

#include "core/Keys.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntMsgBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmFind::TFrmFind(const QStringList &items)
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmFind"));
    setWindowTitle(QStringLiteral("查询条件"));
    auto *form = new QFormLayout(this);
    CmbItem = new QComboBox;
    CmbItem->addItems(items);
    CmbItem->setCurrentIndex(0);
    EdtContent = new QLineEdit;
    InstallIllegalCharFilter(EdtContent);
    form->addRow(QStringLiteral("查询项目："), CmbItem);
    form->addRow(QStringLiteral("查询内容："), EdtContent);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"));
    auto *quit = new QPushButton(QStringLiteral("退出(&Q)"));
    for (QPushButton *b : { ok, quit }) {
        // Without this, QDialog would let Enter in the text field press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        OkClick();
    });
    connect(quit, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        reject();
    });
    InstallFormKeyDown(this);
    ApplyWindowColors(this, WindowFamily::Dialog);
}

// The index is the position in the items given to the constructor, or -1 if that list was empty.
int TFrmFind::itemIndex() const
{
    return CmbItem->currentIndex();
}

QString TFrmFind::content() const
{
    return EdtContent->text();
}

// An empty text keeps the dialog open and returns the focus to the field, so an accepted dialog
// has a non-empty content().
void TFrmFind::OkClick()
{
    if (EdtContent->text().isEmpty()) {
        PlayActionSound(5);
        ShowMsgBox(
            QString(), QStringLiteral("W"), QStringLiteral("查找内容不能为空，请录入！"), QStringLiteral("确定"));
        EdtContent->setFocus();
        return;
    }
    accept();
}
