#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class TKvPanel;

// What the two edits of the two-field dialog take, chosen by FormKind and
// DutyDialogMode.
enum class DutyDialogKind {
    Search, // account code and name of the cash and bank list
    AmountLimits, // upper and lower amount of a cash or bank account
    StockLimits, // upper and lower stock of wares
    Plain // duties, tax bases, card boxes
};
DutyDialogKind DutyDialogKindOf(const QString &formKind, const QString &dutyDialogMode);
// The limit modes refuse an upper value not above the lower one, unless
// both are 0.
std::optional<QString> DutyLimitRefusal(DutyDialogKind kind, const QString &upper, const QString &lower);

// A small modal dialog with an upper and a lower labelled edit. It stores
// nothing: the caller sets caption, labels, rows and texts, shows it and
// reads the edits back after OK.
class TFrmDuty : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDuty(QWidget *parent = nullptr);

    QWidget *PanelName = nullptr;
    QLabel *LblName = nullptr;
    QLineEdit *EditName = nullptr;
    QFrame *ShapeName = nullptr;
    QWidget *PanelBegining = nullptr;
    QLabel *LblBegining = nullptr;
    QLineEdit *EditBegining = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *ShapeBegining = nullptr;
    TKvPanel *PanelOk = nullptr;
    TKvPanel *PanelCancel = nullptr;

    // "Find" or "MaxMin" from the warning list; empty otherwise.
    QString DutyDialogMode;

    // A one-field dialog: the lower row hidden, the upper row 18 pixels down.
    void HideLowerRow();
    // Framed edits in the entry colour, equally wide, without underlines.
    void UseFramedEdits();

    DutyDialogKind Kind() const;

    void PanelOkClick();
    void PanelCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void EditNameExit();
    void EditBeginingExit();
};

extern TFrmDuty *FrmDuty;
