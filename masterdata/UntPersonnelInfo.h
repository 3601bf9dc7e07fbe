/*
 * Declares the dialog that edits one employee. Its widgets are public pointers that start as null,
 * while the codes behind the lookups sit in private strings that callers read through const
 * accessors. TListRecordDialog reaches this class through the protected overrides, which cover
 * saving, display, browsing and the starting field. The private handlers serve the lookups, dates
 * and lists of the form.
 */
#pragma once

#include "masterdata/FormParts.h"
#include "masterdata/ListRecordDialog.h"
#include "masterdata/PersonnelRecord.h"

#include <QLineEdit>
#include <QList>

class QCheckBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TKvLookUp;

namespace masterdata {
class PicturePane;
}

// The staff record: one employee with department, shop, duty, income-tax
// basis, personal data and an optional photo. It also keeps the duty and
// tax-basis lists through the two-field dialog.
class TFrmPersonnelInfo : public masterdata::TListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmPersonnelInfo(QWidget *parent = nullptr);

    TKvPanel *PanPage1 = nullptr;
    TKvPanel *PanPage2 = nullptr;
    QStackedWidget *Notebook = nullptr;
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditDept = nullptr;
    QToolButton *BtnDept = nullptr;
    // Held by value, unlike the plain widgets, so MirrorCombo needs its full definition from an
    // include; a forward declaration would not do here.
    masterdata::MirrorCombo Duty;
    masterdata::MirrorCombo Shop;
    QLineEdit *EditCulture = nullptr;
    QLineEdit *EditEmployDate = nullptr;
    QToolButton *BtnEmployDate = nullptr;
    QCheckBox *CheckTax = nullptr;
    QLabel *LabTaxBasic = nullptr;
    masterdata::MirrorCombo TaxBasic;
    QRadioButton *RadioMale = nullptr;
    QRadioButton *RadioFemale = nullptr;
    QLineEdit *EditBirthday = nullptr;
    QToolButton *BtnBirthday = nullptr;
    QLineEdit *EditIDCard = nullptr;
    QLineEdit *EditBirthplace = nullptr;
    QLineEdit *EditTel = nullptr;
    QLineEdit *EditBP = nullptr;
    QLineEdit *EditAddress = nullptr;
    QLineEdit *EditPostcode = nullptr;
    QLineEdit *EditReMark = nullptr;
    masterdata::PicturePane *Photo = nullptr;
    QLabel *LabPhotoTip1 = nullptr;
    QLabel *LabPhotoTip2 = nullptr;

    // The four accessors return copies, so a caller's string does not follow later changes in the
    // form. Before a choice is made the department code is empty, while the duty and tax-basis
    // codes are "0".
    QString ChosenDeptCode() const { return m_deptCode; }
    QString ChosenDutyCode() const { return m_dutyCode; }
    QString ChosenTaxBasicCode() const { return m_taxCode; }
    QString PhotoPath() const { return m_photoPath; }

    void ComboBoxDutyCodeChange(int index);
    void ComboBoxTaxBasicCodeChange(int index);
    void ShowPage(int page);
    void ChoosePhoto();
    void RemovePhoto();

protected:
    bool SaveRecord() override;
    void ShowMode() override;
    platform::DataSet *BrowserDataSet() const override;
    QString BrowserKeyColumn() const override { return QStringLiteral("PersonnelCode"); }
    // Returns null until EditCode has been assigned.
    QWidget *FirstField() const override { return EditCode; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    void EditDeptExit();
    void OpenDeptLookup();
    void PickDate(QLineEdit *edit);
    void EditEmployDateExit();
    void EditBirthdayExit();
    void CheckTaxClick();
    void FillDutyList();
    void FillTaxBasisList();
    void FillShopList();
    void ChooseDuty();
    void ChooseTaxBasis();
    void setEditable(bool editable);
    masterdata::PersonnelRecord record() const;

    QString m_deptCode;
    QString m_dutyName;
    // Starts at "0" together with index 0; the tax-basis members below start the same way.
    QString m_dutyCode = QStringLiteral("0");
    int m_dutyIndex = 0;
    QString m_taxName;
    QString m_taxCode = QStringLiteral("0");
    int m_taxIndex = 0;
    QString m_photoPath;
    bool m_photoLocked = false;
    bool m_firstShow = true;
    QList<masterdata::ShopEntry> m_shops;
    TKvLookUp *m_deptLookUp = nullptr;
};

// Declares the global pointer without creating a dialog; one source file has to define it.
extern TFrmPersonnelInfo *FrmPersonnelInfo;
