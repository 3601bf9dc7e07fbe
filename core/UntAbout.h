#pragma once

#include <QDialog>

class QLabel;
class QTimer;
class TKvPanel;

// The about box of the help menu.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    QLabel *LabTitle = nullptr;
    QLabel *LabMaker = nullptr;
    QLabel *LabContact = nullptr;
    QLabel *LabMemory = nullptr;
    TKvPanel *PanOk = nullptr;
    QTimer *Timer1 = nullptr;

    bool figureShown() const { return m_figureShown; }
    double turningAngle() const { return m_angle; }

    // Esc while the figure is shown brings the normal view back.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    void Timer1Timer();
    void showFigure();
    void showNormalView();

    QString m_letters;
    bool m_figureShown = false;
    double m_angle = 0.25;
};

// Total physical memory of the computer in kilobytes.
qint64 PhysicalMemoryKb();
