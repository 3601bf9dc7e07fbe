#pragma once

#include <QDialog>

class QKeyEvent;
class QListWidget;
class TKvPanel;

// The account-set choice after the start-up: the sets of Accinfo; choosing one
// connects it and opens the login, whose success closes this window.
class TFrmChooseAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChooseAccount(QWidget *parent = nullptr);
    ~TFrmChooseAccount() override;

    QListWidget *ListBox1 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanExit = nullptr;

    QString SelectedName() const;

    void PanOkClick();
    void PanExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void FormCreate();
    bool FormKeyDown(QKeyEvent *event);
};

extern TFrmChooseAccount *FrmChooseAccount;

// Fills a list with the account sets and gives "确定(&O)" its state: enabled
// with text colour 31 when there is an entry, disabled with colour 32 when not.
void FillAccountSetList(QListWidget *list, TKvPanel *okButton);

// What the choice and the change windows share about their list of sets.
// The selected set's name; empty when none is selected.
QString SelectedAccountSet(const QListWidget *list);
// The selected set's name; with none selected, says so and gives empty.
QString ChosenAccountSet(const QListWidget *list);
// Gives the list the focus with its last set current.
void FocusLastAccountSet(QListWidget *list);
// Alt+O clicks okButton, Alt+Q clicks quitButton; true when the key was used.
bool AccountSetListKeyDown(const QKeyEvent *event, TKvPanel *okButton, TKvPanel *quitButton);
// Enter in the list clicks okButton.
void ConfirmAccountSetOnEnter(QListWidget *list, TKvPanel *okButton);
