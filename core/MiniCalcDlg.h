#pragma once

#include "core/FormHelpers.h"
#include "core/MiniCalcEngine.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

class QFrame;
class QLineEdit;

namespace platform {
class DataSet;
}

// A picture button of the calculator: the normal picture at rest, the
// pressed one while the mouse button is down.
class TMiniCalcImage : public QLabel
{
    Q_OBJECT
public:
    TMiniCalcImage(const QPixmap &normal, const QPixmap &pressed, QWidget *parent);
    void showPressed(bool pressed);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_normal;
    QPixmap m_pressed;
};

// The pop-up calculator. It stays on top, is never modal, writes every key
// straight into its target field and frees itself when it closes (after
// "=", Esc, or a click elsewhere).
class TFrmMiniCalc : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmMiniCalc(QWidget *parent = nullptr);

    // Kind "Edit": the edit's text is the starting value and takes every
    // change of the display.
    void SetEditTarget(QLineEdit *edit);
    // Kind "DBGrid": the field of the data set's current row; placed at the
    // mouse position.
    void SetGridTarget(platform::DataSet *dataSet, const QString &fieldName, const QPoint &mousePosition);

    QString Kind() const { return m_kind; }
    TMiniCalcEngine &engine() { return m_engine; }

    QFrame *Panel1 = nullptr;   // dark background
    QFrame *Shape1 = nullptr;   // frame
    QFrame *Shape2 = nullptr;   // title strip
    QFrame *Panel2 = nullptr;   // the buttons
    QLineEdit *EdtDisplay = nullptr;
    // Image0 to Image9 are the digits, then clear, back space, point, change
    // sign, add, subtract, multiply, divide.
    QVector<TMiniCalcImage *> Images;
    TMiniCalcImage *ImageEqual = nullptr;
    // Two pictures (normal, pressed) per numbered button: entries 2n, 2n+1.
    QVector<QPixmap> ImageList1;
    QPixmap ImageEqual2;

    // The screen position the calculator takes for its target.
    QPoint PlacementFor(const QRect &screen) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void ImageClick(int index);
    void ImageEqualClick();
    void writeToTarget(const QString &text);
    TMiniCalcImage *imageForKey(const QKeyEvent *event) const;

    TMiniCalcEngine m_engine;
    QString m_kind;
    QPointer<QLineEdit> m_edit;
    QPointer<platform::DataSet> m_dataSet;
    QString m_fieldName;
    QRect m_targetRect; // the edit's client rectangle on screen
    QPoint m_mouse;
    WindowDrag m_drag;
};
