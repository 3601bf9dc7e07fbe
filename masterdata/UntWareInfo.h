/*
 * Holds the screen state of one ware while it is entered or changed: the widgets it is typed into,
 * and the picture's path, which has no edit field of its own. The overrides fit the ware into the
 * record dialog's steps of showing, checking and saving. A WareRecord is what checkWare judges and
 * saveWare stores, so a new field has to be carried by both record and showRecord.
 */
#pragma once

#include "masterdata/RecordDialog.h"
#include "masterdata/WareRecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class TMiniCalc;

namespace masterdata {
class WarePicturePane;
}

// The record dialog of a ware: code, names and basic data on the first page,
// cost method, rates, the seven prices and stock limits on the second, and
// the ware's picture beside them while pictures are switched on.
class TFrmWareInfo : public TRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmWareInfo(QWidget *parent = nullptr);

    TKvPanel *PanPage1 = nullptr;
    TKvPanel *PanPage2 = nullptr;
    QStackedWidget *Pages = nullptr;
    QGroupBox *GroupBasic = nullptr;
    QGroupBox *GroupPrice = nullptr;
    QGroupBox *GroupStock = nullptr;
    QLineEdit *EditWareName = nullptr;
    // Saved as at most 8 GBK bytes; saveWare cuts off what goes beyond.
    QLineEdit *EditShortName = nullptr;
    QLineEdit *EditAuthorizeCode = nullptr;
    QLineEdit *EditBarCode = nullptr;
    QLineEdit *EditTrademark = nullptr;
    QLineEdit *EditValidTicket = nullptr;
    QLineEdit *EditStandard = nullptr;
    QLineEdit *EditHome = nullptr;
    QLineEdit *EditUnit = nullptr;
    QLineEdit *EditType = nullptr;
    QLineEdit *EditUsefulLife = nullptr;
    QLineEdit *EditSingleMax = nullptr;
    masterdata::MirrorCombo PriceMethod;
    // Typed in percent, while WareRecord keeps a fraction: 17 here is 0.17 there.
    QLineEdit *EditCess = nullptr;
    QLineEdit *EditAgioRate = nullptr;
    QLineEdit *EditBuyPrice = nullptr;
    QLineEdit *EditRetailPrice = nullptr;
    QLineEdit *EditTradePrice = nullptr;
    QLineEdit *EditPrice1 = nullptr;
    QLineEdit *EditPrice2 = nullptr;
    QLineEdit *EditPrice3 = nullptr;
    QLineEdit *EditPrice4 = nullptr;
    QLabel *LabMaxNumber = nullptr;
    QLabel *LabMinNumber = nullptr;
    // An update keeps the stored limits of a ware whose MaxMinAlert is 1, whatever is typed here.
    QLineEdit *EditMaxNumber = nullptr;
    QLineEdit *EditMinNumber = nullptr;
    QLineEdit *EditReMark = nullptr;
    masterdata::WarePicturePane *PicturePane = nullptr;
    TMiniCalc *MiniCalc = nullptr;

    void ShowPage(int page);
    // Picture commands (the pane's double click or F6, Ctrl+D).
    void ChoosePicture();
    void RemovePicture();
    QString imagePath() const { return m_imagePath; }
    bool pictureShown() const;

protected:
    void showMode() override;
    masterdata::CheckResult check() override;
    void save() override;
    // checkWare names columns in its refusals, such as WareName, but checkWareRates names widgets,
    // such as EditCess.
    QWidget *fieldFor(const QString &column) override;
    void afterSaveAndNew() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void buildUi();
    masterdata::WareRecord record() const;
    void showRecord(const masterdata::WareRecord &ware);
    void setPicture(const QString &path);
    void EditWareNameExit();
    void rateChanged(QLineEdit *edit, bool resetToZero);
    void stepRate(QLineEdit *edit, int step);

    bool m_firstNew = true;
    bool m_withPictures = false;
    // Empty means the ware has no picture, which the pane words differently from a path whose file
    // does not load.
    QString m_imagePath;
};

extern TFrmWareInfo *FrmWareInfo;
