/*
 * Declares the wizard for a new account set and the tab button it uses. Tabs, buttons and keys act
 * on the wizard's widgets, which are public and hold the entered data until input() copies it into
 * a NewAccountInput. The widget pointers are null until the constructor has built the pages; Qt's
 * parent links own the widgets.
 */
#pragma once

#include "acctkeeper/NewAccountCheck.h"

#include <QDialog>
#include <QPushButton>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QToolButton;
class TKvPanel;

namespace acctkeeper {

// One of the wizard's tab captions: a flat panel whose accelerator acts at once.
class TabPanel : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
};

// The creation wizard of a new account set, five pages.
class TFrmNewAccount : public QDialog
{
public:
    explicit TFrmNewAccount(QWidget *parent = nullptr);

    int currentPage() const;
    void showPage(int page);
    // A fresh copy of the fields as they are now, unchecked.
    NewAccountInput input() const;

    // The position in the array is the page number that showPage expects.
    std::array<TabPanel *, 5> Tabs{};
    QStackedWidget *Notebook1 = nullptr;
    QLineEdit *EditServer = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditPath = nullptr;
    QToolButton *BtnPath = nullptr;
    QLineEdit *EditMoneyName = nullptr;
    QLineEdit *EditSign = nullptr;
    QToolButton *BtnSign = nullptr;
    QListWidget *ListSign = nullptr;
    QLineEdit *EditAdmin = nullptr;
    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditPasswordAgain = nullptr;
    QLineEdit *EditDate = nullptr;
    QToolButton *BtnDate = nullptr;
    QGroupBox *RadioGroupKind = nullptr;
    // Holds the radio buttons' ids; RadioGroupKind is only the visible frame around them.
    QButtonGroup *KindButtons = nullptr;
    TKvPanel *PanPrior = nullptr;
    TKvPanel *PanNext = nullptr;
    TKvPanel *PanFinish = nullptr;
    TKvPanel *PanQuit = nullptr;
    TKvPanel *PanHelp = nullptr;

    void PanNextClick();
    void PanPriorClick();
    void PanFinishClick();
    // Returns false after showing a message, with nothing created.
    bool CheckNewAccount();
    void CreateAccountSet();
    void BtnPathClick();
    void BtnDateClick();
    void BtnSignClick();
    void ListSignClick(QListWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildNamePage();
    QWidget *buildCurrencyPage();
    QWidget *buildAdminPage();
    QWidget *buildDatePage();
    QWidget *buildKindPage();
    void setDefaults();
    // Returns true when the key has been used for the currency sign list.
    bool FormKeyDown(QKeyEvent *event);
};

} // namespace acctkeeper
