#pragma once

#include "gsp/GspCardWindow.h"

// The goods business approvals (GspKind 0), the loss approvals of unqualified
// goods (1), the quality information feedbacks (2) and the information
// transfer feedbacks (3), one record on screen at a time.
class TFrmGSPExamApprove : public TGspCardWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPExamApprove(QWidget *parent = nullptr);
    ~TFrmGSPExamApprove() override;

    void ClearRecord() { startNew(); }
    bool SaveNewRecord() { return saveNew(); }
    bool SaveEditedRecord() { return saveEdit(); }
    void ShowWareDetails(const QString &code) { wareChosen(code, false); }

protected:
    GspCardKind kindOf() const override;
    void FormShow() override;
    void wareChosen(const QString &code, bool picked) override;
    void recordShown() override;

private:
    void recomputeAmount();
};
