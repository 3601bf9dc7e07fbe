#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class TKvPanel;

// The small dialog that takes a category's code segment and name.
class TFrmWareKind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWareKind(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtName = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanExit = nullptr;

    // The segment must have exactly this many characters; the name at most
    // nameLimit bytes.
    void SetLimits(int codeLength, int nameLimit);

    // Store-room category codes must not contain "SHOP", for a new category
    // and a recoded one alike.
    void SetStoreRoomCodes(bool storeRoomCodes);

    void PanOkClick();
    void PanExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    int m_codeLength = 0;
    bool m_storeRoomCodes = false;
};

extern TFrmWareKind *FrmWareKind;
