#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The up-down control beside the year: two arrows that step a year between
// 1000 and 3000 without wrapping; it never takes the focus.
class TYearUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TYearUpDown(QWidget *parent = nullptr);
    int value() const { return m_value; }
    void setValue(int value);
    void stepBy(int steps);

signals:
    void valueChanged(int value);

private:
    int m_value = 2000;
};

// The program's calendar dialog.
class TFrmDate : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDate(QWidget *parent = nullptr);

    void SetDate(const QDate &date);
    QDate GetDate() const;

    QFrame *Bevel1 = nullptr;
    QToolButton *PrevMonthBtn = nullptr;
    QToolButton *NextMonthBtn = nullptr;
    QLineEdit *EdtYear = nullptr;
    TYearUpDown *UpDown1 = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QCalendarWidget *Calendar1 = nullptr;
    QMenu *Menu1 = nullptr;

    // Previous and next month, as the buttons and Page Up / Page Down do.
    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    // A month chosen from the month menu (1 to 12).
    void MonthMenuClick(int month);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    void Calendar1Change();
    void EdtYearOrMonthChange();
    void showMonth();

    bool m_updating = false;
};

// Opens the date picker on dateText (today when it is not a date). After OK
// result is the picked date as "YYYY-MM-DD"; otherwise the input text, or
// today's date text when the input was not a date.
void SelectDate(const QString &dateText, QString &result);
// The same picker; the picked date, none when it was cancelled.
std::optional<QString> PickDateText(const QString &dateText);

int MonthDayCount(int year, int month);
