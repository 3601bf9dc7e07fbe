#pragma once

#include "gsp/GspItemCardWindow.h"

// The upkeep file of a ware in stock: what matters for its storage and the
// quality problems found over time.
class TFrmGSPUpkeepFile : public TGspItemCardWindow
{
    Q_OBJECT
public:
    explicit TFrmGSPUpkeepFile(QWidget *parent = nullptr);
    ~TFrmGSPUpkeepFile() override;

protected:
    GspCardKind kindOf() const override;
    QString itemTable() const override { return QStringLiteral("sUpkeepFileItem"); }
    QList<GspItemColumn> itemColumns() const override;
    void wareChosen(const QString &code, bool picked) override;
};
