#include "wages/UntFixedReport.h"

#include "wages/Depreciation.h"

#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/WindowRegistry.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSetModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

TFrmFixedReport::TFrmFixedReport(QWidget *parent)
    : TWageDialog(QStringLiteral("FrmFixedReport"), QStringLiteral("固定资产折旧计算表"), {}, parent)
{
    auto *layout = new QVBoxLayout(this);
    LabDate = new QLabel(QStringLiteral("日期：%1年%2月").arg(PeriodYear).arg(PeriodNumber), this);
    layout->addWidget(LabDate);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DrawGridZebra(DBGrid);
    m_model = new platform::DataSetModel(&DM->QryFixedDep, this);
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    PanelCount = wages::AddButton(this, buttons, QStringLiteral("计 算(&C)"), [this] { PanelCountClick(); });
    PanPrint = wages::AddButton(this, buttons, QStringLiteral("打印预览(&P)"), [this] { PanPrintClick(); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(4080404); });
    wages::AddButton(this, buttons, QStringLiteral("退 出(&Q)"), [this] { reject(); });
    layout->addLayout(buttons);

    // The entered work is written at once, as a positive whole number.
    DM->QryFixedDep.beforePost = [](platform::DataSet &rows) {
        const double work = std::floor(std::fabs(rows.value(QStringLiteral("NowWork")).toDouble()));
        wages::SetPeriodWork(
            DM->accountSet(), PeriodYear, PeriodNumber, rows.value(QStringLiteral("FixedCardID")).toInt(), work);
        rows.fieldByName(QStringLiteral("NowWork")).setValue(work);
    };
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { allowWorkEntry(); });
    wages::AddPeriodBalances(DM->accountSet(), PeriodYear, PeriodNumber);
    LoadDepreciationTable();
    resize(1120, 460);
}

void TFrmFixedReport::LoadDepreciationTable()
{
    platform::DataSet &rows = DM->QryFixedDep;
    rows.setSql(QStringLiteral(
                    "SELECT b.FixedCardID, c.FixedCardCode, l.FixedCode, l.FixedName, c.DepMethod, c.UseAge, "
                    "c.TotalWork, c.StanMoney, c.NetWorth, c.WorkUnit, b.NowWork, b.NowDeprection, c.AddDeprection, "
                    "c.CutAlterDep FROM FixedBalance b INNER JOIN FixedCard c ON b.FixedCardID = c.FixedCardID "
                    "INNER JOIN FixedList l ON c.FixedCode = l.FixedCode WHERE b.FixedPeriod = ? AND b.FixedYear = ? "
                    "ORDER BY b.FixedCardID DESC"),
        { PeriodNumber, PeriodYear });
    rows.open();
    for (const char *field : { "StanMoney", "NetWorth", "NowDeprection", "AddDeprection", "CutAlterDep" })
        rows.fieldByName(QLatin1String(field)).displayFormat = MoneyFormat;
    const auto column = [](const char *field, const char *title, int width = 78) {
        return platform::DataSetModel::Column { QLatin1String(field), QString::fromUtf8(title), width, true };
    };
    QList<platform::DataSetModel::Column> columns { column("FixedCardCode", "卡片编号", 92),
        column("FixedCode", "固资编码"), column("FixedName", "固资名称", 110), column("DepMethod", "折旧方法", 60),
        column("UseAge", "预计年限", 60), column("TotalWork", "总工作量"), column("StanMoney", "固资原值"),
        column("NetWorth", "预计净残值"), column("WorkUnit", "工作量计量单位", 96), column("NowWork", "本期工作量"),
        column("NowDeprection", "计提折旧额"), column("AddDeprection", "累计折旧"), column("CutAlterDep", "净值") };
    columns[9].readOnly = false;
    m_model->setColumns(columns);
    PanelCount->setEnabled(!rows.isEmpty());
    allowWorkEntry();
}

void TFrmFixedReport::allowWorkEntry()
{
    const QModelIndex at = DBGrid->currentIndex();
    const bool units = DM->QryFixedDep.isActive() && !DM->QryFixedDep.isEmpty() && at.isValid() && at.column() == 9
        && DM->QryFixedDep.value(QStringLiteral("DepMethod")).toString().trimmed() == QLatin1String("3");
    DBGrid->setEditTriggers(units ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFrmFixedReport::PanelCountClick()
{
    if (DM->QryFixedDep.isEditing())
        DM->QryFixedDep.post();
    if (DM->QryFixedDep.isEmpty())
        return;
    wages::DepreciationRun run;
    try {
        run = wages::DepreciatePeriod(DM->accountSet(), PeriodYear, PeriodNumber, MoneyLen);
    } catch (const platform::AppError &error) {
        wages::Warn(error.message() + QStringLiteral("本次计算未入帐。"), QStringLiteral("退 出"));
        return;
    }
    LoadDepreciationTable();
    if (!run.undefinedCards.isEmpty())
        wages::Warn(QStringLiteral("下列卡片的使用年限不能用于其折旧方法，未计提折旧：")
                + run.undefinedCards.join(QStringLiteral("、")),
            QStringLiteral("退 出"));
}

void TFrmFixedReport::PanPrintClick()
{
    FormKind = QStringLiteral("FixedReport");
    PrintGrid = DBGrid;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmFixedReport::closing()
{
    if (DM->QryFixedDep.isEditing())
        DM->QryFixedDep.post();
    DM->QryFixedDep.beforePost = nullptr;
    DM->QryFixedDep.close();
}
