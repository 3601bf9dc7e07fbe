/*
 * Opens the pop-up calculator on an edit or a grid cell and keeps track of the one that is open.
 * Popup checks the target, closes an earlier calculator, and sets the new one's target before
 * showing it, because the window places itself by that target.
 */
#include "core/MiniCalc.h"

#include "core/MiniCalcDlg.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QCursor>
#include <QLineEdit>
#include <QTableView>

// The cast holds because Popup stores nothing but TFrmMiniCalc objects; the QPointer turns null
// when the window is destroyed.
TFrmMiniCalc *TMiniCalc::Calculator() const
{
    return static_cast<TFrmMiniCalc *>(m_calculator.data());
}

void TMiniCalc::Popup(QWidget *control, const QString &kind, platform::DataSet *dataSet)
{
    if (!control)
        return;
    if (kind == QLatin1String("Edit")) {
        auto *edit = qobject_cast<QLineEdit *>(control);
        if (!edit)
            return;
        if (m_calculator)
            m_calculator->close();
        auto *calculator = new TFrmMiniCalc(control->window());
        m_calculator = calculator;
        calculator->SetEditTarget(edit);
        edit->setFocus();
        calculator->show();
        return;
    }
    if (kind == QLatin1String("DBGrid")) {
        auto *grid = qobject_cast<QTableView *>(control);
        auto *model = grid ? qobject_cast<platform::DataSetModel *>(grid->model()) : nullptr;
        if (!model)
            return;
        const int column = grid->currentIndex().column();
        if (column < 0 || column >= model->columns().size())
            return;
        platform::DataSet *target = dataSet ? dataSet : model->dataSet();
        // The calculator writes to a field only while the data set is in edit state, so that state
        // is entered first.
        if (!target->isEditing())
            target->edit();
        if (m_calculator)
            m_calculator->close();
        auto *calculator = new TFrmMiniCalc(control->window());
        m_calculator = calculator;
        calculator->SetGridTarget(target, model->columns().at(column).fieldName, QCursor::pos());
        calculator->show();
    }
}
