#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The little searching picture of the notice window.
class TNoticeAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit TNoticeAnimation(QWidget *parent = nullptr);
    void start();
    void stop();
    bool running() const;
    int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
};

// The notice window long operations show while they run: "系统提示" with a
// short text and a small animation. One is kept for the whole run.
class TFrmPrintProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrintProgress(QWidget *parent = nullptr);

    QLabel *LabHint = nullptr;
    TNoticeAnimation *Animate1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

extern TFrmPrintProgress *FrmPrintProgress;

// Shows the notice window with text while it lives and keeps owner disabled
// meanwhile, as long operations do: construct before the work, and the
// window closes and owner is enabled again however the work ends.
class TWaitNotice
{
public:
    TWaitNotice(QWidget *owner, const QString &text);
    ~TWaitNotice();
    TWaitNotice(const TWaitNotice &) = delete;
    TWaitNotice &operator=(const TWaitNotice &) = delete;

private:
    QWidget *m_owner;
};
