#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class TKvPanel;

// The criteria dialog of the sales and purchase analyses: a date range, a
// bill state, a shop and ten free-text criteria. OK stores them in the
// report criteria globals; it writes nothing to the database.
class TFrmSearchItem : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSearchItem(QWidget *parent = nullptr);

    QLineEdit *EditFirst = nullptr;
    QLineEdit *EditEnd = nullptr;
    TKvPanel *SBtnFirst = nullptr;
    TKvPanel *SBtnEnd = nullptr;
    QLineEdit *EditBillType = nullptr;
    QComboBox *ComboBoxBillType = nullptr;
    QLineEdit *EditShop = nullptr;
    QComboBox *ComboBoxShop = nullptr;
    QLineEdit *EditWare = nullptr;
    QLineEdit *EditCorp = nullptr;
    QLineEdit *EditSRoom = nullptr;
    QLineEdit *EditInOutCode = nullptr;
    QLineEdit *EditDept = nullptr;
    QLineEdit *EditMoney = nullptr;
    QLineEdit *EditClerk = nullptr;
    QLineEdit *EditLister = nullptr;
    QLineEdit *EditDocket = nullptr;
    QLineEdit *EditAddSay = nullptr;
    TKvPanel *PanelOk = nullptr;
    TKvPanel *PanelCancel = nullptr;

    void PanelOkClick();
    void PanelCancelClick();
    void done(int result) override;

    // How the analyses show the dialog: modally, unless a test answers it.
    static std::function<int(TFrmSearchItem &)> Runner;
    // Shows a new dialog; true when the user accepted new criteria.
    static bool AskCriteria();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormCreate();
    bool FormKeyDown(QKeyEvent *event);
    void PickDate(QLineEdit *edit);
    QList<QLineEdit *> CriteriaEdits() const;

    QStringList m_shopIds;
    QStringList m_billKinds;
};
