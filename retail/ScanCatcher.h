#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A bar-code scanner types its code faster than any hand and ends it with
// Enter. The catcher watches the keys of one window: a burst that ends with
// Enter and that isScan accepts is taken back from the field it went into
// and handed to onScan instead, wherever the focus was. Keys typed by hand
// are left alone.
class TScanCatcher : public QObject
{
public:
    TScanCatcher(QWidget *window, QWidget *scanField);
    ~TScanCatcher() override;

    std::function<bool(const QString &text)> isScan;
    std::function<void(const QString &text)> onScan;

    // Keys closer together than this belong to one burst.
    static constexpr int BurstGapMs = 30;
    static constexpr int ShortestScan = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreTarget();

    QWidget *m_window;
    QPointer<QWidget> m_scanField;
    QString m_burst;
    QElapsedTimer m_lastKey;
    QPointer<QWidget> m_target;
    QString m_targetText; // the field's text before the burst
    bool m_targetWasEditing = false;
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};
