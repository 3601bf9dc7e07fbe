#pragma once

#include "masterdata/OpeningAmountDialog.h"

// The opening amount of one subject: a cash or bank balance (FormKind
// "CashBank") or a deferred expense ("CostWait").
class TFrmInitSubjectInfo : public TFrmInitAmountDialog
{
    Q_OBJECT
public:
    explicit TFrmInitSubjectInfo(QWidget *parent = nullptr);

protected:
    Texts texts() const override;
    void codeAccepted(const QString &code) override;
};

// The opening receivable and payable of one partner.
class TFrmInitOughtInOutInfo : public TFrmInitAmountDialog
{
    Q_OBJECT
public:
    explicit TFrmInitOughtInOutInfo(QWidget *parent = nullptr);

protected:
    Texts texts() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
