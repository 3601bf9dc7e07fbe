#pragma once

#include "core/FormHelpers.h"
#include "core/KvQueryCondition.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QFrame;
class QPushButton;
class QTableWidget;

// The condition builder: a grid of field, operator, value and connector.
class TFrmQueryDialog : public QDialog
{
    Q_OBJECT
public:
    TFrmQueryDialog(const QString &fieldCaptions, const QString &fieldNames, const QString &fieldTypes,
                    QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QTableWidget *SGrdQuery = nullptr;
    QComboBox *CBxFields = nullptr;
    QComboBox *CBxOperator = nullptr;
    QComboBox *CBxJoin = nullptr;
    QPushButton *BtnAddRow = nullptr;
    QPushButton *BtnReset = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // The built condition and its values after OK.
    QString Condition() const { return m_condition; }
    QVariantList Values() const { return m_values; }

    // Lays the list of the cell's column over it (field, operator and
    // connector columns), as a click on the cell does.
    void SGrdQuerySelectCell(int row, int column);
    void BtnAddRowClick();
    void BtnResetClick();
    void BtnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildUi();
    QComboBox *listOfColumn(int column) const;
    void listLeft(QComboBox *list);
    QList<TKvQueryRow> rows() const;
    void showStandardMessage(const QString &text);

    QList<TKvQueryField> m_fields;
    QHash<QPair<int, int>, int> m_lastChosen; // (row, column) -> item index
    QPair<int, int> m_listCell{-1, -1};
    QString m_condition;
    QVariantList m_values;
    WindowDrag m_drag;
};
