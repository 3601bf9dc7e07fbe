#pragma once

#include "core/KvLookUp.h"
#include "core/KvLookUpStatement.h"
#include "core/KvPanel.h"
#include "core/KvQuery.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace platform {
class DataSet;
class DataSetModel;
class Field;
} // namespace platform

// The pick list of TKvLookUp.
class TFormLookUpDialog : public QDialog
{
    Q_OBJECT
public:
    TFormLookUpDialog(const TKvLookUp &lookUp, const QString &baseStatement, const QString &oftenCondition,
        const QString &recordDialogClass, const QVariantList &baseParams, const QVariantList &oftenParams,
        QWidget *parent = nullptr);
    ~TFormLookUpDialog() override;

    QFrame *PanBtn = nullptr;
    TKvPanel *PanAll = nullptr;
    TKvPanel *PanOften = nullptr;
    TKvPanel *PanGood = nullptr;
    TKvPanel *PanChecktAll = nullptr;
    TKvPanel *PanAdd = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanConfirm = nullptr;
    TKvPanel *PanExit = nullptr;
    QLabel *LabItem = nullptr;
    QComboBox *ComboBoxItem = nullptr;
    QLineEdit *EdtItem = nullptr;
    QToolButton *PanFindBtn = nullptr;
    QLabel *LabValue = nullptr;
    QLineEdit *EdtValue = nullptr;
    QTableView *DBGridLookUp = nullptr;
    // Shown over the grid while the list is empty.
    QLabel *LabEmpty = nullptr;
    platform::DataSet *QryLookUp = nullptr;
    platform::DataSetModel *DsLookUp = nullptr;
    TKvQuery *KvQuery = nullptr;

    // The values picked: one entry (single mode) or one per selected row.
    QStringList PickedValues() const { return m_picked; }
    bool OftenMode() const { return m_oftenMode; }
    // The column the chosen search item searches; empty for none.
    QString SearchField() const { return m_searchField; }
    // The text the grid shows in a cell, after the display map and the
    // administrator's mask.
    QString CellText(int row, int column) const;
    // The palette entry a cell is drawn in.
    int CellColorEntry(int row, int column) const;

    void PanAllClick();
    void PanOftenClick();
    void PanGoodClick();
    void PanChecktAllClick();
    void PanAddClick();
    void PanEditClick();
    void PanConfirmClick();
    void ComboBoxItemChange(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormShow();
    bool FormKeyDown(QKeyEvent *event);
    void search();
    LookUpStatementParts statementParts() const;
    void openStatement(const LookUpStatement &statement);
    void openRecordDialog(bool adding);
    bool recordDialogAllowed() const;
    // The key of every listed row, in list order; of every record the full
    // list holds.
    QStringList listedKeys() const;
    QStringList allKeys() const;
    QString keyField() const;
    void fitButtonColumn();
    bool currentRowIsCategory() const;
    QString assignValuesOfCurrentRow() const;
    void refuse(const QString &text);

    const TKvLookUp &m_lookUp;
    QString m_base;
    QString m_often;
    QString m_recordDialogClass;
    QVariantList m_baseParams;
    QVariantList m_oftenParams;
    bool m_oftenMode = false;
    bool m_listHasRecords = false; // the full list, before any search
    bool m_shown = false;
    QString m_searchField;
    QHash<QString, QString> m_searchFields; // caption -> field
    QHash<QString, QString> m_displayTexts; // stored value -> shown text
    QStringList m_picked;
    QVector<bool> m_categoryRows; // by row, when FlagFieldName is set
};
