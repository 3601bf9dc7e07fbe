/*
 * Declares a dialog that keeps an agenda page and an event page, built by separate methods and
 * switched in one stacked widget. The period, the sort and the loaded events are members, so
 * loading, sorting and filling the grid work on shared state. Callers can drive the dialog through
 * its public click methods and read the result through the accessors.
 */
#pragma once

#include "admin/RemindAgenda.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTimeEdit;

// The operator's agenda: a month calendar, the events of a period and the
// page of one event.
class TFrmRemind : public QDialog
{
    Q_OBJECT
public:
    TFrmRemind();

    // Today for the views; tests set their own.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // The accessors return the dialog's own widgets, not copies, so a change made through one
    // shows on screen at once. The pointers last no longer than the dialog.
    QTableWidget *grid() const { return GridRemind; }
    QLabel *viewLabel() const { return LabView; }
    QStackedWidget *pages() const { return Pages; }
    // A reference to the live list: it follows later changes to m_events, so copy it if the rows
    // must outlast a reload.
    const QList<RemindEvent> &events() const { return m_events; }
    QLineEdit *fromDate() const { return EdtFromDate; }
    QLineEdit *toDate() const { return EdtToDate; }
    QCalendarWidget *calendar() const { return Calendar; }

    // The detail page's fields.
    QLineEdit *simpleEdit() const { return EdtSimple; }
    QLineEdit *eventDate() const { return EdtEventDate; }
    QTimeEdit *eventTime() const { return TimEvent; }
    QCheckBox *remindCheck() const { return ChkRemind; }
    QLineEdit *remindDate() const { return EdtRemindDate; }
    QTimeEdit *remindTime() const { return TimRemind; }
    QRadioButton *ownMatter() const { return RadOwn; }
    QRadioButton *everyonesMatter() const { return RadEveryone; }

    void ShowView(AgendaView view);
    void ShowAll();
    void ShowDates();
    void PriorMonthClick();
    void NextMonthClick();
    void TitleClick(int column);
    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void OkClick();
    void CancelClick();
    // QDialog sends both Escape and the window's close button here.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // QDialog's accept() and reject() both end in this call, which makes it the common point for
    // work on closing.
    void done(int result) override;

private:
    void buildUi();
    QWidget *buildAgendaPage();
    QWidget *buildDetailPage();
    // The period is optional, so std::nullopt can be passed where there are no bounds to give.
    void loadPeriod(const std::optional<AgendaPeriod> &period, bool resetTitles);
    void reload();
    void fillGrid();
    void setTodayCaption();
    void clearDetail();
    void chooseType(int index);
    void RemindCheckClick();
    void CalendarClick(const QDate &day);
    void syncYearMonth();
    void showMonth(int year, int month);
    void pickDate(QLineEdit *edit);
    bool FormKeyDown(QKeyEvent *event);
    int currentId() const;

    // The widget pointers stay null until the pages are built.
    QStackedWidget *Pages = nullptr;
    QLineEdit *EdtYear = nullptr;
    QLineEdit *EdtMonth = nullptr;
    QCalendarWidget *Calendar = nullptr;
    QLineEdit *EdtFromDate = nullptr;
    QLineEdit *EdtToDate = nullptr;
    QTableWidget *GridRemind = nullptr;
    QLabel *LabView = nullptr;
    QMenu *MenuView = nullptr;
    QPushButton *BtnViewMenu = nullptr;
    QLabel *LabTitle = nullptr;
    QButtonGroup *GroupType = nullptr;
    QLineEdit *EdtSimple = nullptr;
    QLineEdit *EdtEventDate = nullptr;
    QTimeEdit *TimEvent = nullptr;
    QPlainTextEdit *MemDetail = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPeople = nullptr;
    QCheckBox *ChkRemind = nullptr;
    QLineEdit *EdtRemindDate = nullptr;
    QTimeEdit *TimRemind = nullptr;
    QRadioButton *RadOwn = nullptr;
    QRadioButton *RadEveryone = nullptr;

    // Empty until a period is assigned, so test it before reading its dates.
    std::optional<AgendaPeriod> m_period;
    AgendaSort m_sort;
    QList<RemindEvent> m_events;
    bool m_adding = false;
    bool m_syncing = false;
    int m_logId = 0;
    bool m_closed = false;
};
