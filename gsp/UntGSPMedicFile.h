#pragma once

#include "gsp/GspCardWindow.h"

// The drug quality files (GspKind 0) and the refusal reports, stop-sale and
// re-check notices (GspKind 1 to 3), one record on screen at a time.
class TFrmGSPMedicFile : public TGspCardWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPMedicFile(QWidget *parent = nullptr);
    ~TFrmGSPMedicFile() override;

protected:
    GspCardKind kindOf() const override;
    void wareChosen(const QString &code, bool picked) override;
    void FormShow() override;
};
