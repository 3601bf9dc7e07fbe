#pragma once

#include <QDialog>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TKvPanel;

// The frame every administration window shares: its heading, the palette
// colours when shown, a row of buttons, and the operation-log row begun
// when it is created and stamped when it closes.
class TAdminWindow : public QDialog
{
    Q_OBJECT
public:
    TAdminWindow(const QString &objectName, const QString &caption, const QString &heading, bool logged,
        QWidget *parent = nullptr);
    ~TAdminWindow() override;

    QLabel *Heading = nullptr;

    void done(int result) override;

protected:
    QVBoxLayout *body() const { return m_body; }
    TKvPanel *addButton(const QString &caption, const QString &name);
    void showEvent(QShowEvent *event) override;

private:
    void endLog();

    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    int m_logId = 0;
    bool m_logged = false;
};
