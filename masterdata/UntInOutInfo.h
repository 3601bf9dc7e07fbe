/*
 * Declares a record dialog that plugs into TListRecordDialog through overrides for showing, saving
 * and browsing. The widgets are public, while the chosen subject and kind are kept apart from them
 * and read through accessors.
 */
#pragma once

#include "masterdata/FormParts.h"
#include "masterdata/InOutRecord.h"
#include "masterdata/ListRecordDialog.h"

#include <QLineEdit>

class QGroupBox;
class QLabel;
class QToolButton;
class TKvLookUp;

// The record dialog of the income items, the expense items and the payment
// methods; FormKind names the list.
class TFrmInOutInfo : public masterdata::TListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmInOutInfo(QWidget *parent = nullptr);

    QGroupBox *GroupCode = nullptr;
    QGroupBox *GroupSubject = nullptr;
    QGroupBox *GroupReMark = nullptr;
    QLabel *LabCode = nullptr;
    QLabel *LabName = nullptr;
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditSubject = nullptr;
    QToolButton *BtnSubject = nullptr;
    QLabel *LabKind = nullptr;
    masterdata::MirrorCombo Kind;
    QLineEdit *EditReMark = nullptr;

    QString ChosenSubjectCode() const { return m_subjectCode; }
    QString ChosenKind() const { return m_kind; }

protected:
    bool SaveRecord() override;
    void ShowMode() override;
    platform::DataSet *BrowserDataSet() const override;
    QString BrowserKeyColumn() const override { return QStringLiteral("InOutCode"); }
    QWidget *FirstField() const override { return EditCode; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void ApplyList();
    void EditSubjectExit();
    void OpenSubjectLookup();
    void KindChange(int index);
    void ShowKind();

    // Null until ApplyList has run; points at the entry that decides labels, visible groups and
    // table.
    const masterdata::InOutListInfo *m_list = nullptr;
    // The code to be saved; EditSubject shows the subject's name in its place when it has no
    // focus.
    QString m_subjectCode;
    // New records start with "A", also in lists that do not show the kind.
    QString m_kind = QStringLiteral("A");
    TKvLookUp *m_subjectLookUp = nullptr;
};

extern TFrmInOutInfo *FrmInOutInfo;
