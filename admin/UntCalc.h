#pragma once

#include "admin/DeskCalcEngine.h"
#include "core/FormHelpers.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The desk calculator with memory, tape and the tax keys. Modal; Value goes
// in before exec() and comes back after OK.
class TFrmCalc : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCalc(QWidget *parent = nullptr);

    long double Value = 0;

    const DeskCalcEngine &engine() const { return m_engine; }
    QListWidget *tapeList() const { return ListTape; }
    // The key button of that caption ("＋", "税金", "返  回", ...).
    QPushButton *keyButton(const QString &caption) const { return m_buttons.value(caption); }

    // Returns the value after OK, nullopt after cancel.
    static std::optional<double> Open(double value);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QPushButton *addKey(const QString &caption, int x, int y, int w, int h, std::function<void()> action);
    void runKey(const std::function<void()> &action);
    void refresh();
    void ReturnClick();
    void TapeDblClick(QListWidgetItem *item);

    DeskCalcEngine m_engine;
    WindowDrag m_drag;
    QHash<QString, QPushButton *> m_buttons;
    QLabel *LabTitle = nullptr;
    QLabel *LabIcon = nullptr;
    QLabel *PanDisplay = nullptr;
    QLabel *PanMemory = nullptr;
    QLabel *LabRateCaption = nullptr;
    QLabel *PanRate = nullptr;
    QLabel *LabHint = nullptr;
    QListWidget *ListTape = nullptr;
};
