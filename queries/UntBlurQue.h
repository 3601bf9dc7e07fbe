#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TKvPanel;

// The bill criteria dialog ("模糊查询"): the bill criteria layout, the head
// change of one bill ("修改单据") and the two warning layouts. It reads what
// its opener put into BillCriteriaRequest (and FormMode, FormKind) when it is
// shown and writes its answer back there on OK.
class TFrmBlurQue : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBlurQue(QWidget *parent = nullptr);

    // How the registered opener runs the dialog; exec() unless a test
    // answers it.
    static std::function<int(TFrmBlurQue &)> Runner;

    QGroupBox *PanelCriteria = nullptr;
    QGroupBox *PanelHead = nullptr;
    QGroupBox *GroupDate = nullptr;
    QGroupBox *GroupNumber = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *EdtUnit = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *LabelUnit = nullptr;
    QLabel *LabelCategory = nullptr;
    QLineEdit *EditCoBox = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QToolButton *BtnClerk = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanDel = nullptr;

    QString PickedClerk;

    void FormShow();
    void PanOkClick();
    void PanDelClick();
    void PickDate(QLineEdit *edit);
    void PickClerk();
    void TakeClerkChoice();
    void TakeTextChoice();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool headChange() const;
    bool warningLayout() const;
    void resetHead();
    void setLabelEnabled(QLabel *label, bool enabled);
    bool m_shown = false;
};

void RegisterBlurQue();
