#pragma once

#include "gsp/GspGridWindow.h"

class QLineEdit;

// The acceptance records of drugs, chemical reagents, medical devices and
// glassware, and the urging of sales near expiry (GspKind 0 to 4), all kept
// in one table.
class TFrmGSPMassAcceptNote : public TGspGridWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPMassAcceptNote(QWidget *parent = nullptr);
    ~TFrmGSPMassAcceptNote() override;

    // The head fields of the urging record (UUT): store-room head and keeper.
    QLineEdit *EdtStoreMan = nullptr;
    QLineEdit *EdtSaveMan = nullptr;

protected:
    GspGridKind kindOf() const override;
    GspGridRules rules() const override;
    GspHeadValues headValues() const override;
    void loadHead() override;
    void clearHead() override;
    void enableHead(bool editable) override;
    void FormShow() override;
    void PnlEditClick() override;

private:
    bool isUrging() const { return GspKind == 2; }
    QWidget *m_head = nullptr;
};
