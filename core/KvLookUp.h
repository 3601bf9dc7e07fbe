#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The code lookup behind every code field with a pick button. Its
// properties, set where the field is laid out, say which columns to list,
// which to search and which to return; the caller gives the statement.
class TKvLookUp : public QObject
{
    Q_OBJECT
public:
    explicit TKvLookUp(QObject *owner = nullptr)
        : QObject(owner)
    {
    }

    QString AssignField; // field(s) returned, comma separated; the list's order
    // FormKind while the record dialog is open; it names the master file
    // whose browser command governs 新增 and 修改 (none: both are denied).
    QString FormName;
    QString Caption; // the dialog's caption
    QString DatabaseName; // kept from the layouts; the account set is always used
    QString FieldNames; // columns shown, comma separated
    QString FieldCaptions;
    QString FieldTypes; // "ftChar", "ftNumber", "ftDate" per field, for the condition dialog
    QString SearchFieldNames;
    QString SearchFieldCaptions;
    // Kept from the layouts: the statement is wrapped as a subquery, so a
    // search never depends on whether it has a WHERE of its own.
    bool ExistWhere = false;
    QString FlagFieldName; // false marks a category: it cannot be picked or changed
    QString KeyFieldName; // the key handed to the record dialog for a change
    bool ExistDisplay = false;
    int CountIndex = 0; // the column shown through FactText/DisplayText
    QString FactText;
    QString DisplayText;
    QString BtnAll; // "查找全部"
    QString BtnOften; // "查找常用"
    QString BtnGood; // "条件查询"
    QString BtnCheckAll; // "全部选定"
    QString BtnAdd; // "新增"
    QString BtnEdit; // "修改"
    QString BtnConfirm; // "确定"
    QString BtnExit; // "退出"
    bool ExistMulti = false;
    bool ExistSize = false;

    // Shows the pick list on baseStatement (a complete select of the listed
    // columns; its values in baseParams). oftenCondition, appended to it,
    // keeps the often-used records (values in oftenParams); empty when the
    // caller has none. recordDialogClass names the master-data record dialog
    // opened (through the window registry) to add or change a record; empty
    // for none. With OK result holds the AssignField values of the chosen
    // row joined with ","; otherwise initialValue.
    void Execute(const QString &initialValue, const QString &baseStatement, const QString &oftenCondition,
        const QString &recordDialogClass, QString &result, const QVariantList &baseParams = {},
        const QVariantList &oftenParams = {});
    // The multi-pick variant: with OK the values of every selected row are
    // added to list, in the list's row order.
    void ExecuteMulti(QStringList &list, const QString &baseStatement, const QString &oftenCondition,
        const QString &recordDialogClass, const QVariantList &baseParams = {}, const QVariantList &oftenParams = {});

private:
    // Runs the pick list; m_picked holds what OK returned, empty otherwise.
    void pick(const QString &baseStatement, const QString &oftenCondition, const QString &recordDialogClass,
        const QVariantList &baseParams, const QVariantList &oftenParams);

    QStringList m_picked;
};
