#pragma once

#include "admin/CardStore.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The editor of one business card, front and back. It always ends with OK,
// so the card file refreshes the box after every use.
class TFrmCard : public QDialog
{
    Q_OBJECT
public:
    TFrmCard();

    QString CardMode = QStringLiteral("New"); // "New" or "Edit"
    int BoxId = 0;
    int CardId = 0; // the card changed, or after a save the card saved last
    // name, post, employer, address, telephone, fax, e-mail, postcode, trade,
    // region, business scope, account number, tax number, bank, remark
    QStringList PrintValues;

    // The field of that card column ("CardName", "Tel", ...).
    QWidget *field(const QString &column) const;
    void setFieldText(const QString &column, const QString &text);
    bool backShown() const;

    void NewClick();
    void OkClick();
    void FlipClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    QString fieldText(int index) const;
    bool save();
    void showFront();
    void updatePrintValues();

    std::array<QWidget *, CardFieldCount> m_fields {};
    QStackedWidget *Sides = nullptr;
    QPushButton *BtnFlip = nullptr;
    QPushButton *BtnPrint = nullptr;
};
