#pragma once

#include "tests/app/RoadDriver.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TFormLookUpDialog;

namespace road {

// Types text into the widget as a user does: keys, and the input method's
// commits for Chinese.
void TypeText(QWidget *widget, const QString &text);

// Walks what a window offers for searching, with real keys and clicks: every
// pick button and every grid column's lookup, the finder and the criteria
// dialog. In every pick list it searches once by each search item, for a
// value the list holds and for one it does not; in every criteria dialog it
// fills each field once and runs it. What went wrong is written down in
// faults.
class SearchWalker
{
public:
    // errorLogSize reads the size of "Error.log": a record written while a
    // search or a criteria run is under way is a fault of that step.
    SearchWalker(RoadDriver &driver, std::function<qint64()> errorLogSize, std::function<QString(qint64)> errorTail);

    // As an operator without the right to the lists' master files: every
    // 新增 and 修改 must be disabled and refused.
    void expectRecordDialogsDenied(bool denied) { m_denyExpected = denied; }
    // Only pick lists whose caption is one of these are walked (all when empty).
    void onlyLists(const QStringList &captions) { m_onlyLists = captions; }

    // The driver's action for every window without one of its own.
    void handle(QWidget *window);

    QStringList faults;
    QStringList listsWalked; // "window / list caption" of every pick list searched
    QStringList criteriaRun; // "window / dialog / field" of every criteria run
    QStringList refusals; // messages the program answered a step with (its checks)
    int deniedChecked = 0; // pick lists whose record buttons were checked as denied

private:
    void explore(QWidget *window);
    void clickPickButtons(QWidget *window);
    void openGridLookups(QWidget *window);
    void runCriteria(QWidget *window);
    void walkList(TFormLookUpDialog *dialog);
    void checkDenied(TFormLookUpDialog *dialog);
    void search(TFormLookUpDialog *dialog, int item, const QString &value, bool mustFind);
    void fillCriteria(QWidget *dialog);
    void answerMessage(QWidget *window);
    void checkErrorLog(const QString &step, qint64 before);

    RoadDriver &m_driver;
    std::function<qint64()> m_errorLogSize;
    std::function<QString(qint64)> m_errorTail;
    bool m_denyExpected = false;
    QStringList m_onlyLists;
    int m_depth = 0; // windows being explored
    QString m_step; // what is being done, for the faults
    QString m_window; // the title of the window explored
    QHash<QString, int> m_criteriaNext; // next field to fill, by dialog
    QHash<QString, int> m_criteriaFields; // fields of each dialog
    bool m_inRightsCheck = false;
};

} // namespace road
