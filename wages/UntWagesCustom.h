#pragma once

#include "wages/WageForms.h"
#include "wages/WagesItems.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class TKvPanel;

// The report column chooser: the report's name and its columns in order,
// and for the summaries their key columns, for the kind in ReportKind.
class TFrmWagesCustom : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesCustom(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    QLineEdit *EdtName = nullptr;
    QListWidget *ListAvailable = nullptr;
    QListWidget *ListChosen = nullptr;
    QList<QCheckBox *> KeyBoxes;
    QComboBox *ComboBoxDirection = nullptr;
    // >, >>, <, <<, up and down.
    QList<TKvPanel *> MoveButtons;

    void PanOkClick();
    void MoveRight();
    void MoveAllRight();
    void MoveLeft();
    void MoveAllLeft();
    void MoveUp();
    void MoveDown();
    void DirectionChosen(int index);

private:
    void refreshButtons();
    void fill(QListWidget *list, const wages::ColumnList &columns);
    wages::ColumnList columnsOf(const QListWidget *list) const;

    QString m_kind;
    wages::ColumnList m_keys;
};
