#pragma once

#include <QDialog>

class QLabel;
class TKvPanel;

// The window behind ShowMsgBox: a borderless ellipse with an icon, the text
// and one or two buttons.
class TFrmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMessage(QWidget *parent = nullptr);

    // Fills the window as ShowMsgBox asks (see there).
    void setMessage(const QString &icon, const QString &text, const QString &firstButton, const QString &secondButton);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    TKvPanel *Panel1 = nullptr;
    TKvPanel *Panel2 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildUi();
    void Panel1Click();
    void Panel2Click();
    void layOut();
};
