/*
 * Builds a two-page setup dialog and, on confirmation, hands its choices on through the shared
 * Report variables. FormMode must hold the run before construction, because the constructor fills
 * the item list from it. PanOkClick refuses to finish until an item is chosen and a box is ticked,
 * then writes the variables and accepts. Leaving by the exit button writes none of them, which the
 * opener notices from ReportExtraCount.
 */
#include "wages/UntWagesQuota.h"

#include "wages/WagesItems.h"

#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmWagesQuota::TFrmWagesQuota(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmWagesQuota"), QStringLiteral("设置配款表"), {}, parent)
{
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *itemPage = new QWidget(Pages);
    auto *form = new QFormLayout(itemPage);
    EdtTitle = new QLineEdit(itemPage);
    EdtTitle->setObjectName(QStringLiteral("EdtTitle"));
    ComboBoxItem = new QComboBox(itemPage);
    ComboBoxItem->setObjectName(QStringLiteral("ComboBoxItem"));
    for (const wages::WageItem &item : wages::RunItems(DM->accountSet(), FormMode, true))
        ComboBoxItem->addItem(item.desc);
    // Adding the first entry to an empty combo box selects it. Clearing that forces a deliberate
    // choice and lets the check in PanOkClick work.
    ComboBoxItem->setCurrentIndex(-1);
    form->addRow(QStringLiteral("配款表名称"), EdtTitle);
    form->addRow(QStringLiteral("配款项目"), ComboBoxItem);
    form->addRow(new QLabel(QStringLiteral("录入配款表名称及选择配款项目。"), itemPage));
    Pages->addTab(itemPage, QStringLiteral("配款项目(&F)"));
    auto *notesPage = new QWidget(Pages);
    auto *grid = new QGridLayout(notesPage);
    for (const wages::Denomination &d : wages::Denominations()) {
        auto *box = new QCheckBox(QString::fromUtf8(d.caption), notesPage);
        box->setObjectName(QStringLiteral("Chk%1").arg(QLatin1String(d.column)));
        // Values from 100 fen, one yuan, start ticked; 50 fen does not.
        box->setChecked(d.fen >= 100);
        // The list's size before the append is the new box's index, four to a row: the fifth box
        // sees size 4 and lands in row 1, column 0.
        grid->addWidget(box, static_cast<int>(Denominations.size()) / 4, static_cast<int>(Denominations.size()) % 4);
        Denominations.append(box);
    }
    Pages->addTab(notesPage, QStringLiteral("设配款表(&T)"));
    layout->addWidget(Pages);
    auto *buttons = new QHBoxLayout;
    wages::AddButton(this, buttons, QStringLiteral("确 定(&O)"), [this] { PanOkClick(); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(407020107); });
    layout->addLayout(buttons);
}

void TFrmWagesQuota::PanOkClick()
{
    if (ComboBoxItem->currentIndex() < 0) {
        wages::Warn(QStringLiteral("请您选择配款项目！"), QStringLiteral("退 出"));
        Pages->setCurrentIndex(0);
        ComboBoxItem->setFocus();
        return;
    }
    QStringList chosen;
    // Box i stands for entry i of wages::Denominations(), so the boxes must stay in that order.
    for (int i = 0; i < Denominations.size(); ++i)
        if (Denominations.at(i)->isChecked())
            chosen.append(QString::number(wages::Denominations().at(i).fen));
    if (chosen.isEmpty()) {
        wages::Warn(QStringLiteral("请您设置配款表！"), QStringLiteral("退 出"));
        Pages->setCurrentIndex(1);
        Denominations.first()->setFocus();
        return;
    }
    ReportTitle = EdtTitle->text().trimmed().isEmpty() ? QStringLiteral("配款表") : EdtTitle->text().trimmed();
    ReportItem = ComboBoxItem->currentText();
    // Entries are filled from 1. Three ticked boxes write entries 1 to 3 and a column count of
    // "3"; later entries keep their old content.
    for (int i = 0; i < chosen.size(); ++i)
        ReportCaptions[i + 1] = chosen.at(i);
    ReportColumnCount = QString::number(chosen.size());
    ReportKind = QStringLiteral("1");
    ReportExtraCount = QStringLiteral("Ok");
    accept();
}
