/*
 * Shows the wage rows of one pay run in an editable grid and starts the work done on them.
 * CurrentWagesListID picks the run and ReportCondition narrows it; reload builds the query from
 * both, and the actions that change either one, or the stored wages, end in reload. The grid edits
 * DM->QryWagesIn directly, a dataset shared beyond this window, so pending edits are posted before
 * the query is replaced or closed. CheckColumn keeps department and staff code consistent, whether
 * they were typed or picked.
 */
#include "wages/UntWagesIn.h"

#include "wages/WageLookups.h"
#include "wages/WageReportMenu.h"
#include "wages/WagesCalc.h"
#include "wages/WagesItems.h"

#include "core/GlobalSettings.h"
#include "core/GridEditing.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/MiniCalc.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

TFrmWagesIn::TFrmWagesIn(QWidget *parent)
    : TWageDialog(
        QStringLiteral("FrmWagesIn"), QStringLiteral("输入工资数据"), QStringLiteral("<工固>输入工资数据"), parent)
{
    auto *layout = new QVBoxLayout(this);
    ComboBoxRun = new QComboBox(this);
    ComboBoxRun->setObjectName(QStringLiteral("ComboBoxRun"));
    for (const auto &row : DM->accountSet().select(
             QStringLiteral("SELECT WagesListID, WagesListName FROM WagesList ORDER BY WagesListID")))
        ComboBoxRun->addItem(row.value(1).toString().trimmed(), row.value(0).toInt());
    // Each entry keeps its run's id, so of two equal names each opens its own run.
    ComboBoxRun->setCurrentIndex(ComboBoxRun->findData(CurrentWagesListID));
    layout->addWidget(ComboBoxRun);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DrawGridZebra(DBGrid);
    m_model = new platform::DataSetModel(&DM->QryWagesIn, this);
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    layout->addWidget(NewGridKeysLine(this));
    InstallNewLineKeys(DBGrid, [this] { NewRowClick(); });

    auto *buttons = new QHBoxLayout;
    // PopupEdit is created further down. The lambda reads the member when the button is clicked,
    // so the order does no harm.
    PanEdit = wages::AddButton(
        this, buttons, QStringLiteral(" 编 辑(&B)"), [this] { wages::PopUpBelow(PopupEdit, PanEdit); });
    PanCalc = wages::AddButton(this, buttons, QStringLiteral("计 算(&C)"), [this] { PanCalcClick(); });
    PanReport = wages::AddButton(
        this, buttons, QStringLiteral(" 报 表(&F)"), [this] { wages::PopUpBelow(PopupReport, PanReport); });
    wages::AddButton(this, buttons, QStringLiteral("帮助(&H)"), [] { HelpContext(4070202); });
    wages::AddButton(this, buttons, QStringLiteral("退出(&Q)"), [this] { accept(); });
    layout->addLayout(buttons);

    PopupEdit = new QMenu(this);
    connect(
        PopupEdit->addAction(QStringLiteral("计算公式(&C)")), &QAction::triggered, this, &TFrmWagesIn::FormulaClick);
    MenuBatch = PopupEdit->addAction(QStringLiteral("批量修改(&E)"));
    connect(MenuBatch, &QAction::triggered, this, &TFrmWagesIn::BatchEditClick);
    MenuFilter = PopupEdit->addAction(QStringLiteral("筛选(&F)"));
    connect(MenuFilter, &QAction::triggered, this, &TFrmWagesIn::FilterClick);
    connect(PopupEdit->addAction(QStringLiteral("刷新(&R)")), &QAction::triggered, this, &TFrmWagesIn::RefreshClick);
    // The run is passed as a function, not as a number, because RunChosen can change
    // CurrentWagesListID while the window is open.
    PopupReport = wages::BuildReportMenu(
        this, [] { return CurrentWagesListID; }, [this] { reload(); }, false);
    PopupGrid = new QMenu(this);
    connect(PopupGrid->addAction(QStringLiteral("新增(F4)")), &QAction::triggered, this, &TFrmWagesIn::NewRowClick);
    connect(PopupGrid->addAction(QStringLiteral("删除(F3)")), &QAction::triggered, this, &TFrmWagesIn::DeleteRowClick);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupGrid->popup(DBGrid->viewport()->mapToGlobal(at)); });
    // QComboBox::activated fires only on a choice by the user, so setting the index from code does
    // not reload the grid.
    connect(ComboBoxRun, &QComboBox::activated, this, &TFrmWagesIn::RunChosen);
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { ColumnButtonClick(); });
    // Leaving a column runs its check.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            // Moving up or down within a column runs no check, and neither does the first cell to
            // become current, which has no valid predecessor.
            if (!previous.isValid() || previous.column() == current.column())
                return;
            if (const platform::Field *field = m_model->fieldAt(previous.column()))
                CheckColumn(field->name());
        });

    DM->TblDeptCode.open();
    DM->TblPersonnel.open();
    reload();
    resize(900, 480);
}

void TFrmWagesIn::reload()
{
    platform::DataSet &rows = DM->QryWagesIn;
    // A row still being edited is saved first; replacing the SQL and reopening would otherwise put
    // the typed values at risk.
    if (rows.isEditing())
        rows.post();
    // The condition text is joined straight to the WHERE clause, so it must bring its own leading
    // AND. Its values follow the run id in the list, in the order of the placeholders.
    rows.setSql(QStringLiteral("SELECT * FROM Wages WHERE WagesListID = ?") + ReportCondition.text
            + QStringLiteral(" ORDER BY WagesID"),
        QVariantList { CurrentWagesListID } + ReportCondition.values);
    rows.open();
    const wages::ColumnList columns = wages::RunColumnList(DM->accountSet(), CurrentWagesListID);
    QList<platform::DataSetModel::Column> shown;
    // Room for the four keys and 22 items.
    for (int i = 0; i < columns.fields.size() && i < 26; ++i) {
        const QString &field = columns.fields.at(i);
        const auto type = wages::ItemColumnType(field);
        // Positions 0 to 3 are the keys and keep their plain form. From 4 on, money and rate items
        // are shown in MoneyFormat; the last possible position is 25.
        if (i >= 4 && (type == wages::ColumnType::Money || type == wages::ColumnType::Rate))
            rows.fieldByName(field).displayFormat = MoneyFormat;
        shown.append({ field, columns.captions.at(i), 102, i == 1 || i == 3 });
    }
    m_model->setColumns(shown);
    const bool hasRows = !rows.isEmpty();
    MenuBatch->setEnabled(hasRows);
    // The filter stays available when it has left no rows; otherwise the user could not change it
    // from this entry.
    MenuFilter->setEnabled(hasRows || !ReportCondition.isEmpty());
}

void TFrmWagesIn::RunChosen(int index)
{
    // An index without an entry gives an invalid variant, which converts to 0 and is ignored. The
    // filter is not reset here, so it also applies to the newly chosen run.
    const int run = ComboBoxRun->itemData(index).toInt();
    if (run == 0)
        return;
    CurrentWagesListID = run;
    reload();
}

void TFrmWagesIn::CheckColumn(const QString &field)
{
    platform::DataSet &rows = DM->QryWagesIn;
    // An empty set has no row to check, unless a new one is just being entered.
    if (rows.isEmpty() && !rows.isEditing())
        return;
    auto &db = DM->accountSet();
    platform::Field &dept = rows.fieldByName(QStringLiteral("DeptCode"));
    platform::Field &person = rows.fieldByName(QStringLiteral("PersonnelCode"));
    // Both codes are read before anything is changed. The later tests that read the fields again
    // do so to see values blanked in between.
    const QString deptCode = dept.asString().trimmed();
    const QString personCode = person.asString().trimmed();
    const QString active = QStringLiteral(" AND StopFlag = 0 AND PersonnelCode <> 'guanliyuan'");
    if (field.compare(QLatin1String("DeptCode"), Qt::CaseInsensitive) == 0) {
        if (!deptCode.isEmpty()
            && !db.exists(QStringLiteral("SELECT 1 FROM DeptFile WHERE DeptCode = ?"), { deptCode }))
            dept.setValue(QString());
        // Uses the department as it stands after the test above. If the row changes from
        // department 01 to 02 while its person belongs to 01, the person is blanked and must be
        // entered again.
        if (!personCode.isEmpty()
            && !db.exists(QStringLiteral("SELECT 1 FROM PersonnelFile WHERE PersonnelCode = ? AND DeptCode = ?"),
                { personCode, dept.asString() }))
            person.setValue(QString());
        if (dept.asString().trimmed().isEmpty())
            ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("部门不能为空！"), QStringLiteral("退 出"));
    } else if (field.compare(QLatin1String("PersonnelCode"), Qt::CaseInsensitive) == 0) {
        if (!personCode.isEmpty()) {
            const auto found = db.select(
                QStringLiteral("SELECT DeptCode FROM PersonnelFile WHERE PersonnelCode = ?") + active, { personCode });
            // A person found in department 02 is accepted if the row has 02 or no department. With
            // 01 in the row the staff code is blanked.
            const bool belongs
                = !found.empty() && (deptCode.isEmpty() || found.front().value(0).toString().trimmed() == deptCode);
            if (!belongs)
                person.setValue(QString());
            else if (deptCode.isEmpty())
                dept.setValue(found.front().value(0).toString().trimmed());
        }
        // Reads the field again, so the message appears both for a code left empty and for one
        // just refused.
        if (person.asString().trimmed().isEmpty())
            ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("人员不能为空！"), QStringLiteral("退 出"));
    }
}

void TFrmWagesIn::ColumnButtonClick()
{
    const platform::Field *field = m_model->fieldAt(DBGrid->currentIndex().column());
    if (!field)
        return;
    platform::DataSet &rows = DM->QryWagesIn;
    const QString name = field->name();
    if (name.compare(QLatin1String("DeptCode"), Qt::CaseInsensitive) == 0) {
        rows.edit();
        const QString current = rows.fieldByName(name).asString().trimmed();
        const QString picked = wages::PickDepartment(current);
        // An unchanged pick writes nothing to the row.
        if (picked != current)
            rows.setValue(name, picked);
    } else if (name.compare(QLatin1String("PersonnelCode"), Qt::CaseInsensitive) == 0) {
        rows.edit();
        const QString current = rows.fieldByName(name).asString().trimmed();
        const QString picked
            = wages::PickPerson(current, rows.fieldByName(QStringLiteral("DeptCode")).asString().trimmed());
        if (picked != current)
            rows.setValue(name, picked);
    } else if (wages::ItemColumnType(name) == wages::ColumnType::Money
        || wages::ItemColumnType(name) == wages::ColumnType::Rate) {
        // No column check follows the calculator, since CheckColumn has tests only for the two
        // code columns.
        m_calculator.Popup(DBGrid, QStringLiteral("DBGrid"), &rows);
        return;
    } else {
        return;
    }
    // Runs after a pick too, so a newly picked department blanks a person who does not belong to
    // it.
    CheckColumn(name);
}

void TFrmWagesIn::PanCalcClick()
{
    platform::DataSet &rows = DM->QryWagesIn;
    // The calculation works on the database, so the row being typed must be stored first or its
    // new values would be left out.
    if (rows.isEditing())
        rows.post();
    if (rows.isEmpty())
        return;
    try {
        wages::CalculateWages(DM->accountSet(), CurrentWagesListID, MoneyLen);
    } catch (const wages::WagesCalcError &error) {
        wages::Warn(error.message());
    }
    // Reached after an error as well, so the grid shows what the database holds in either case.
    reload();
}

void TFrmWagesIn::FormulaClick()
{
    // The formula window shares CurrentWagesListID. The run is put back afterwards so that the
    // grid stays on the run shown in the box.
    const int run = CurrentWagesListID;
    FormMode = 2;
    WindowRegistry::openWindow(QStringLiteral("TFrmNewWages"));
    CurrentWagesListID = run;
    reload();
}

void TFrmWagesIn::handOverBatchList()
{
    wages::ColumnList list;
    // The two codes must come first: TFrmWagesEdit offers targets from position 2 on. A run with
    // three items hands over five entries, and the three items are the candidates.
    list.captions = { QStringLiteral("部门编码"), QStringLiteral("人员编码") };
    list.fields = { QStringLiteral("DeptCode"), QStringLiteral("PersonnelCode") };
    for (const wages::WageItem &item : wages::RunItems(DM->accountSet(), CurrentWagesListID)) {
        list.captions.append(item.desc);
        list.fields.append(item.field);
    }
    wages::HandOverColumns(list);
}

void TFrmWagesIn::BatchEditClick()
{
    handOverBatchList();
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesEdit"));
    if (ReportColumnCount == QLatin1String("Ok,"))
        reload();
    // Cleared in either case, so that neither the count nor "Ok," is left for the next window that
    // reads this shared string.
    ReportColumnCount.clear();
}

void TFrmWagesIn::FilterClick()
{
    ReportTitle = QStringLiteral("工资数据筛选");
    // FormMode is the number of slots filled below, starting at 1. It must match them, because
    // TFrmWagesFilter lists exactly that many.
    FormMode = 2;
    ReportKind = QStringLiteral("A");
    ReportCaptions[1] = QStringLiteral("部门编码");
    ReportFields[1] = QStringLiteral("DeptCode");
    ReportCaptions[2] = QStringLiteral("人员编码");
    ReportFields[2] = QStringLiteral("PersonnelCode");
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesFilter"));
    // Also runs after a cancelled filter; ReportCondition is then unchanged and the same rows come
    // back.
    reload();
}

void TFrmWagesIn::RefreshClick()
{
    // Refreshing also removes the filter, so the whole run is shown again.
    ReportCondition = {};
    reload();
}

void TFrmWagesIn::NewRowClick()
{
    DM->QryWagesIn.insert();
}

void TFrmWagesIn::DeleteRowClick()
{
    platform::DataSet &rows = DM->QryWagesIn;
    if (rows.isEmpty())
        return;
    // Only the result 1 goes on to delete; every other answer leaves the row.
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    rows.remove();
}

bool TFrmWagesIn::formKeyDown(QKeyEvent *event)
{
    // While a cell editor is open it has the focus, not the grid, so a space typed there stays
    // text and does not open a pick list.
    if (!DBGrid->hasFocus())
        return false;
    if (event->key() == Qt::Key_F5 || (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)) {
        ColumnButtonClick();
        return true;
    }
    if (event->key() == Qt::Key_F4) {
        NewRowClick();
        return true;
    }
    if (event->key() == Qt::Key_F3) {
        DeleteRowClick();
        return true;
    }
    return false;
}

void TFrmWagesIn::closing()
{
    // The condition is shared with the run directory, which saves its own filter before opening
    // this window and restores it afterwards.
    ReportCondition = {};
    if (DM->QryWagesIn.isEditing())
        DM->QryWagesIn.post();
    DM->QryWagesIn.close();
}
