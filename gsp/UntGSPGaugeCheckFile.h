#pragma once

#include "gsp/GspItemCardWindow.h"

// The history card of a measuring instrument that must be verified by law:
// its identity, six spot-check results and the periodic verification rows.
class TFrmGSPGaugeCheckFile : public TGspItemCardWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPGaugeCheckFile(QWidget *parent = nullptr);
    ~TFrmGSPGaugeCheckFile() override;

protected:
    GspCardKind kindOf() const override;
    QString itemTable() const override { return QStringLiteral("sGaugeCheckFileItem"); }
    QList<GspItemColumn> itemColumns() const override;
    void clearFields() override;
};
