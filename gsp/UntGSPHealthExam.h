#pragma once

#include "gsp/GspGridWindow.h"

// The staff health checks, quality queries, injection clarity checks, stock
// upkeep inspections and the unqualified-drug ledger (GspKind 0 to 4).
class TFrmGSPHealthExam : public TGspGridWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPHealthExam(QWidget *parent = nullptr);
    ~TFrmGSPHealthExam() override;

protected:
    GspGridKind kindOf() const override;
    GspGridRules rules() const override;
};
