/*
 * Tries out the searching a window offers and writes down what goes wrong. Windows arrive at
 * handle, which sorts them: messages are answered, pick lists searched, criteria dialogs filled,
 * and the outermost window explored. Exploring clicks and presses keys that open further windows,
 * and these come back through handle while the step that opened them is still under way. The steps
 * therefore share state: m_step and m_window name the current place for the fault texts, m_depth
 * keeps inner windows from being explored, and m_inRightsCheck changes what counts as a fault. The
 * size of the error log is compared around the steps.
 */
#include "tests/app/SearchWalker.h"

#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace road {

namespace {

const QStringList CriteriaDialogs { QStringLiteral("TFrmBlurQue"), QStringLiteral("TFrmStockQue"),
    QStringLiteral("TFrmStatQue"), QStringLiteral("TFrmSearchItem"), QStringLiteral("TFrmSearchDate") };

// Holds no blank, double quote or vertical bar, so the search box takes it whole.
const QString NoSuchValue = QStringLiteral("查无此值");
// Compared with the whole message text, so it must match the program's wording to the last
// character.
const QString Denied = QStringLiteral("你没有此项操作的权限！");

QString classOf(const QWidget *window)
{
    return QString::fromLatin1(window->metaObject()->className());
}

bool isMessage(const QWidget *window)
{
    return window->inherits("TFrmMessage") || window->inherits("QMessageBox");
}

// A pick button of a field, not the arrow of a spin box, a tab bar or a box.
bool isPickButton(QToolButton *button, QWidget *window)
{
    if (!button->isVisibleTo(window) || !button->isEnabled())
        return false;
    // The button may sit several levels deep inside a spin box or calendar, so the parents are
    // checked up to the window itself.
    for (QWidget *up = button->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox *>(up) || qobject_cast<QComboBox *>(up) || up->inherits("QTabBar")
            || up->inherits("QCalendarWidget") || qobject_cast<QAbstractItemView *>(up))
            return false;
    }
    return button->arrowType() == Qt::NoArrow;
}

// What can be typed of a listed value: the search box refuses the blank, the
// double quote and the vertical bar, so the part before the first of them.
QString typable(const QString &value)
{
    // "AB 12" gives "AB" and "1234567890" gives "123456". A value that starts with a refused
    // character gives an empty string, which the caller takes as nothing to search for.
    const qsizetype cut = value.indexOf(QRegularExpression(QStringLiteral("[\" |]")));
    return (cut < 0 ? value : value.left(cut)).left(6);
}

// The caption must match in full, accelerator included. Hidden and disabled buttons are passed
// over, and nullptr means that the window offers no such button now.
TKvPanel *buttonCalled(QWidget *window, const QStringList &captions)
{
    for (TKvPanel *button : window->findChildren<TKvPanel *>()) {
        if (button->isVisibleTo(window) && button->isEnabled() && captions.contains(button->text()))
            return button;
    }
    return nullptr;
}

} // namespace

void TypeText(QWidget *widget, const QString &text)
{
    // Letters and digits are keys; Chinese comes from the input method.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(ch));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        // sendEvent delivers before it returns, so the event may live on the stack.
        QApplication::sendEvent(widget, &commit);
    }
}

SearchWalker::SearchWalker(
    RoadDriver &driver, std::function<qint64()> errorLogSize, std::function<QString(qint64)> errorTail)
    : m_driver(driver)
    , m_errorLogSize(std::move(errorLogSize))
    , m_errorTail(std::move(errorTail))
{
}

void SearchWalker::handle(QWidget *window)
{
    // Messages come first because they can appear during a step of any kind, the rights check
    // included, and the step goes on only once they are answered.
    if (isMessage(window)) {
        answerMessage(window);
        return;
    }
    if (auto *list = qobject_cast<TFormLookUpDialog *>(window)) {
        walkList(list);
        // Picking a record may already have closed the list; one that was only searched, or
        // skipped, is still open and is left here.
        if (list->isVisible())
            list->reject();
        return;
    }
    const QString className = classOf(window);
    // While the rights check runs, the record buttons should bring up no more than a refusal, so
    // another window here means that the right was not asked for.
    if (m_inRightsCheck) {
        faults << QStringLiteral("%1 / %2: %3 opened without the right").arg(m_window, m_step, className);
        window->close();
        return;
    }
    if (CriteriaDialogs.contains(className)) {
        fillCriteria(window);
        return;
    }
    // Zero means that no window is being explored, so this one is the outermost. Windows opened
    // from it arrive with a depth of 1 and are closed below.
    if (m_depth == 0) {
        explore(window);
        return;
    }
    // A date picker, calculator or record dialog on the way: nothing to search.
    window->close();
}

void SearchWalker::answerMessage(QWidget *window)
{
    const QString text = RoadDriver::messageText(window);
    // Three cases: a message during a search is a fault, the refusal expected in a rights check is
    // passed over, and anything else is noted as a refusal for the test to judge.
    if (m_step.startsWith(QLatin1String("search")))
        faults << QStringLiteral("%1 / %2: message %3").arg(m_window, m_step, text);
    else if (!(m_inRightsCheck && text == Denied))
        refusals << QStringLiteral("%1 / %2: %3").arg(m_window, m_step, text);
    // A window that asks to save half-entered data is left without saving.
    const bool asksToSave = text.contains(QStringLiteral("是否存盘"));
    // Panel2 is the answer that does not save. Other messages get Panel1, a plain QMessageBox gets
    // Ok, and a window with none of these is closed.
    auto *second = window->findChild<TKvPanel *>(QStringLiteral("Panel2"));
    if (asksToSave && second && second->isVisible())
        second->click();
    else if (auto *first = window->findChild<TKvPanel *>(QStringLiteral("Panel1")))
        first->click();
    else if (auto *box = qobject_cast<QMessageBox *>(window))
        box->done(QMessageBox::Ok);
    else
        window->close();
}

// The step is passed in because windows answered in the meantime can change m_step. The size must
// have been read before the action, or its log records would be missed.
void SearchWalker::checkErrorLog(const QString &step, qint64 before)
{
    if (m_errorLogSize() != before)
        faults << QStringLiteral("%1 / %2: Error.log %3").arg(m_window, step, m_errorTail(before).simplified());
}

void SearchWalker::explore(QWidget *window)
{
    // A click may close and delete the window; the QPointer then turns null and the remaining
    // stages are skipped.
    QPointer<QWidget> guarded(window);
    // Raised before the first click, so that the windows these clicks open are not explored in
    // turn.
    ++m_depth;
    m_window = window->windowTitle();
    clickPickButtons(window);
    if (guarded)
        openGridLookups(window);
    if (guarded)
        runCriteria(window);
    --m_depth;
    m_step.clear();
    if (guarded)
        guarded->close();
}

void SearchWalker::clickPickButtons(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (!guarded)
            return;
        if (!isPickButton(button, window))
            continue;
        m_step = QStringLiteral("button %1").arg(button->objectName());
        // Read before the click, so that whatever is logged until the click returns counts against
        // this button.
        const qint64 before = m_errorLogSize();
        QTest::mouseClick(button, Qt::LeftButton);
        checkErrorLog(m_step, before);
    }
}

void SearchWalker::openGridLookups(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!guarded)
            return;
        if (!grid->isVisibleTo(window) || !grid->isEnabled() || !grid->model()
            || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        QPointer<QTableView> view(grid);
        grid->setFocus();
        QApplication::processEvents();
        // An empty grid has no cell to look up from, so a line is added with F4. The flag
        // remembers this, because only a line made here may be deleted afterwards.
        const bool added = view && grid->model()->rowCount() == 0;
        if (added)
            QTest::keyClick(grid, Qt::Key_F4); // the first line
        // The grid may have refused the new line or gone away; without a row there is nothing to
        // press F5 on.
        if (!view || grid->model()->rowCount() == 0)
            continue;
        // With no current cell the row is -1, which becomes row 0.
        const int row = qMax(0, grid->currentIndex().row());
        // Both guards are tested again for each column, since a lookup can close the window or
        // remove the grid.
        for (int column = 0; view && guarded && column < grid->model()->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            m_step = QStringLiteral("grid %1 column %2")
                         .arg(grid->objectName(), grid->model()->headerData(column, Qt::Horizontal).toString());
            const qint64 before = m_errorLogSize();
            // The key goes to the grid and not to a cell, so the cell must be made current first.
            grid->setCurrentIndex(grid->model()->index(row, column));
            QTest::keyClick(grid, Qt::Key_F5);
            checkErrorLog(m_step, before);
        }
        // The line made for the walk goes again (F3), so that the window closes.
        if (added && view && guarded && grid->model()->rowCount() > 0) {
            m_step = QStringLiteral("grid %1 delete line").arg(grid->objectName());
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F3);
        }
    }
}

void SearchWalker::runCriteria(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    // The finder of saved records.
    if (TKvPanel *find = buttonCalled(window, { QStringLiteral("查 询(&F)") })) {
        m_step = QStringLiteral("finder");
        const qint64 before = m_errorLogSize();
        QTest::mouseClick(find, Qt::LeftButton);
        checkErrorLog(m_step, before);
    }
    // The criteria dialog, once per field and once empty.
    for (int run = 0; run < 40 && guarded; ++run) {
        TKvPanel *criteria = buttonCalled(window, { QStringLiteral("模糊查询(&O)") });
        if (!criteria)
            return;
        const int runsBefore = criteriaRun.size();
        m_step = QStringLiteral("criteria");
        QTest::mouseClick(criteria, Qt::LeftButton);
        // No new entry in criteriaRun means that the click brought up no criteria dialog, so
        // another try would not help.
        if (criteriaRun.size() == runsBefore || criteriaRun.last().endsWith(QLatin1String("(none)")))
            return;
    }
}

void SearchWalker::fillCriteria(QWidget *dialog)
{
    QPointer<QWidget> guarded(dialog);
    // The dialog is a new object at each run, so progress is counted by window title, class and
    // dialog title instead of by pointer.
    const QString key = m_window + QLatin1Char('/') + classOf(dialog) + QLatin1Char('/') + dialog->windowTitle();
    QList<QWidget *> fields;
    for (QWidget *field : dialog->findChildren<QWidget *>()) {
        if (!field->isVisibleTo(dialog) || !field->isEnabled())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            // Combo boxes and spin boxes hold a line edit of their own, which would otherwise be
            // counted as a separate field.
            if (!edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget())
                && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                fields << edit;
        } else if (auto *box = qobject_cast<QComboBox *>(field)) {
            // With fewer than two entries the Down key below could not change the choice.
            if (box->count() > 1 && !box->isEditable())
                fields << box;
        }
    }
    // An unknown key gives 0, the first field. Once the count reaches the number of fields, the
    // dialog is run with nothing filled in.
    const int next = m_criteriaNext.value(key);
    m_criteriaNext[key] = next + 1;
    QString filled = QStringLiteral("(none)");
    if (next < fields.size()) {
        QWidget *field = fields.at(next);
        filled = field->objectName();
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            // A field that already shows a date such as 2031-01-31 gets the same date typed again,
            // as "1" would be no valid date there; other fields get "1".
            const QString value = date.match(edit->text()).hasMatch() ? edit->text() : QStringLiteral("1");
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClicks(edit, value);
        } else if (auto *box = qobject_cast<QComboBox *>(field)) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    const QString step = QStringLiteral("criteria %1 field %2").arg(dialog->windowTitle(), filled);
    // Noted before the button is clicked; runCriteria reads the last entry and its ending to
    // decide whether to go on.
    criteriaRun << m_window + QStringLiteral(" / ") + step;
    m_step = step;
    const qint64 before = m_errorLogSize();
    if (TKvPanel *ok = buttonCalled(dialog, { QStringLiteral("确 定(&O)"), QStringLiteral("确定(&O)") }))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        faults << QStringLiteral("%1 / %2: no 确定 button").arg(m_window, step);
    checkErrorLog(step, before);
    m_step = QStringLiteral("criteria");
    // A refused run leaves the dialog open.
    if (guarded && guarded->isVisible())
        static_cast<QDialog *>(guarded.data())->reject();
}

void SearchWalker::walkList(TFormLookUpDialog *dialog)
{
    const QString list = dialog->windowTitle();
    // A skipped list stays open here, and handle rejects it.
    if (!m_onlyLists.isEmpty() && !m_onlyLists.contains(list))
        return;
    listsWalked << m_window + QStringLiteral(" / ") + list;
    if (qEnvironmentVariableIsSet("ROAD_DEBUG"))
        qWarning("walker: list %s, %d items, step %s", qPrintable(list), int(dialog->ComboBoxItem->count()),
            qPrintable(m_step));
    // checkDenied and search both clear m_step, so the step that opened the list is kept and put
    // back for the caller's later messages and log check.
    const QString outerStep = m_step;
    if (m_denyExpected)
        checkDenied(dialog);
    if (dialog->ComboBoxItem->isHidden()) {
        m_step = outerStep;
        return;
    }
    // The values to look for come from the list as it opened.
    QStringList values;
    // Item 0 is left out, so the value for item n is stored at n - 1. All values are read before
    // the first search, because a search changes the rows they come from.
    for (int item = 1; item < dialog->ComboBoxItem->count(); ++item) {
        dialog->ComboBoxItem->setCurrentIndex(item);
        const QString field = dialog->SearchField();
        QString value;
        // A search item whose column is missing throws. The fault is noted and an empty value is
        // still appended, which keeps the positions in step; that item is then searched only for
        // the absent value.
        try {
            platform::DataSet *rows = dialog->QryLookUp;
            for (rows->first(); !rows->eof() && value.isEmpty(); rows->next())
                value = typable(rows->fieldByName(field).asString().trimmed());
            rows->first();
        } catch (const std::exception &error) {
            faults << QStringLiteral("%1 / %2: search item %3 is no column of the list (%4)")
                          .arg(m_window, list, dialog->ComboBoxItem->itemText(item), QString::fromUtf8(error.what()));
        }
        values << value;
    }
    for (int item = 1; item < dialog->ComboBoxItem->count(); ++item) {
        if (!values.at(item - 1).isEmpty())
            search(dialog, item, values.at(item - 1), true);
        search(dialog, item, NoSuchValue, false);
    }
    m_step = outerStep;
    // The first record is picked, so that the lists of the next fields and
    // columns (a ware's batches) have what they depend on.
    if (!dialog->PanAll->isVisibleTo(dialog) || dialog->PanChecktAll->isVisibleTo(dialog))
        return;
    // The last search was for a value that should not be there and may have left no rows, so the
    // list is widened again before a row is picked.
    dialog->ComboBoxItem->setCurrentIndex(0);
    QTest::mouseClick(dialog->PanAll, Qt::LeftButton);
    if (qEnvironmentVariableIsSet("ROAD_DEBUG"))
        qWarning("walker: picking in %s, %d rows", qPrintable(list), int(dialog->DsLookUp->rowCount()));
    for (int row = 0; row < dialog->DsLookUp->rowCount(); ++row) {
        if (dialog->CellColorEntry(row, 1) == 17)
            continue; // a category
        QTableView *grid = dialog->DBGridLookUp;
        // An item view takes its mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the click must go there and not to the grid.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(dialog->DsLookUp->index(row, 0)).center());
        QTest::mouseClick(dialog->PanConfirm, Qt::LeftButton);
        return;
    }
}

void SearchWalker::search(TFormLookUpDialog *dialog, int item, const QString &value, bool mustFind)
{
    const QString list = dialog->windowTitle();
    dialog->ComboBoxItem->setCurrentIndex(item);
    const QString caption = dialog->ComboBoxItem->itemText(item);
    dialog->EdtValue->setFocus();
    dialog->EdtValue->clear();
    TypeText(dialog->EdtValue, value);
    // Set before Return is pressed: answerMessage recognises a search by this first word and then
    // treats a message as a fault.
    m_step = QStringLiteral("search %1 by %2 for \"%3\"").arg(list, caption, value);
    const qint64 before = m_errorLogSize();
    QTest::keyClick(dialog->EdtValue, Qt::Key_Return);
    checkErrorLog(m_step, before);
    // For the absent value an empty result is right, so that search is judged by messages and the
    // error log alone.
    if (mustFind && dialog->QryLookUp->isEmpty())
        faults << QStringLiteral("%1 / %2: found nothing").arg(m_window, m_step);
    m_step.clear();
}

void SearchWalker::checkDenied(TFormLookUpDialog *dialog)
{
    const bool adds = dialog->PanAdd->isVisibleTo(dialog);
    const bool changes = dialog->PanEdit->isVisibleTo(dialog);
    // A list that shows neither button has no rights to check and is not counted in deniedChecked.
    if (!adds && !changes)
        return;
    ++deniedChecked;
    const QString list = dialog->windowTitle();
    if (adds && dialog->PanAdd->isEnabled())
        faults << QStringLiteral("%1 / %2: 新增 is enabled without the right").arg(m_window, list);
    if (changes && dialog->PanEdit->isEnabled())
        faults << QStringLiteral("%1 / %2: 修改 is enabled without the right").arg(m_window, list);
    // From here to the reset below, handle reports a window that opens as a fault, and
    // answerMessage lets the refusal text pass.
    m_inRightsCheck = true;
    m_step = QStringLiteral("%1 新增").arg(list);
    QTest::mouseClick(dialog->PanAdd, Qt::LeftButton);
    // A disabled button swallows the mouse click, so the handler is also called directly to see
    // that it refuses by itself.
    dialog->PanAddClick();
    // Changing needs a record to work on, so an empty list is tried for adding only.
    if (!dialog->QryLookUp->isEmpty()) {
        m_step = QStringLiteral("%1 修改").arg(list);
        dialog->PanEditClick();
    }
    m_inRightsCheck = false;
    m_step.clear();
}

} // namespace road
