#pragma once

#include "masterdata/OpeningDialog.h"

class QLineEdit;
class QTableView;
class QToolButton;
class TCodeField;
class TKvPanel;

namespace platform {
class DataSetModel;
}

// The opening fixed assets of one fixed-asset subject: its opening cards,
// added and changed through the asset-card window, and on closing the
// subject's total net value as its hub entry.
class TFrmInitFixedInfo : public TFrmInitEntryDialog
{
    Q_OBJECT
public:
    explicit TFrmInitFixedInfo(QWidget *parent = nullptr);

    QLineEdit *EdtSubject = nullptr;
    QToolButton *BtnSubject = nullptr;
    QTableView *DBGrid = nullptr;
    TKvPanel *PanNew = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanDelete = nullptr;
    TKvPanel *PanExit = nullptr;

    TCodeField *subjectField() const { return m_subject; }
    QString chosenSubject() const;
    bool readOnly() const { return m_readOnly; }

    void PanNewClick();
    void PanEditClick();
    void PanDeleteClick();
    void PanExitClick();
    void done(int result) override;

private:
    void FormShow() override;
    void loadCards(const QString &keepCard = {});
    bool needSubject();
    void openCardWindow(int mode, const QString &card);

    TCodeField *m_subject = nullptr;
    platform::DataSetModel *m_model = nullptr;
    bool m_readOnly = false;
    bool m_closed = false;
};
