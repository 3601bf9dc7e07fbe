/*
 * Finds texts that a window shows in less width than they need, and windows too large for a small
 * screen or reaching off their own. ClippedTexts hands one Report through the checks, which search
 * the window's children by widget type, pass over those not shown, and compare the width the font
 * asks for with the room the widget or its style leaves. Sizes are read as they stand, so the
 * window has to be laid out and filled beforehand. An empty result means that no check found
 * anything.
 */
#include "tests/app/ClippedTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>

namespace road {

namespace {

// A caption as it is drawn: a mnemonic's "&" is no character, "&&" is one.
QString drawnCaption(const QString &text)
{
    // "&Save" becomes "Save" and "A && B" becomes "A & B". An "&" at the very end has nothing to
    // mark and is kept.
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// Text with line breaks needs only the width of its longest line; empty text needs 0.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The search for children also reaches into dialogs owned by the window, which the first test
// drops. isVisibleTo answers as if the window itself were shown, so widgets on hidden pages are
// left out even before it is on screen.
bool shownIn(const QWidget *widget, const QWidget *window)
{
    return widget->window() == window && widget->isVisibleTo(window) && widget->width() > 0;
}

// An editor a grid opens over a cell is the grid's, not the window's.
bool insideGrid(const QWidget *widget)
{
    // An editor's parent is the grid's viewport, not the grid, so the whole chain of parents is
    // walked. It ends at the enclosing window: a grid beyond that does not count.
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(up))
            return true;
    return false;
}

// Widgets without an object name are reported by their class.
QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Gathers the findings, each headed by the window's class and title, so that lines from several
// windows can be told apart.
class Report
{
public:
    explicit Report(QWidget *window)
        : m_name(QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') + window->windowTitle())
    {
    }

    // A finding about a width reads like: button okButton "Save" in 40 pixels, wants 52.
    void add(const QWidget *widget, const QString &kind, const QString &text, int room, int wanted)
    {
        lines << QStringLiteral("%1: %2 %3 \"%4\" in %5 pixels, wants %6")
                     .arg(m_name, kind, nameOf(widget), text)
                     .arg(room)
                     .arg(wanted);
    }
    void add(const QString &line) { lines << m_name + QStringLiteral(": ") + line; }

    // In the order of the checks; ClippedTexts returns it as it is.
    QStringList lines;

private:
    QString m_name;
};

void checkSize(QWidget *window, Report &report)
{
    // A widget's minimum size leaves out the title bar, so its height is taken off the small
    // screen first.
    const QSize room(SmallScreen.width(), SmallScreen.height() - TitleBarHeight);
    // A window without a layout cannot be made smaller than it is built.
    const QSize smallest = window->layout() ? window->minimumSizeHint().expandedTo(window->minimumSize())
                                            : window->minimumSize().expandedTo(window->size());
    if (smallest.width() > room.width() || smallest.height() > room.height())
        report.add(QStringLiteral("needs at least %1×%2").arg(smallest.width()).arg(smallest.height()));
    // This looks at the screen the window is really on. frameGeometry includes the title bar and
    // borders, so here nothing is deducted for them.
    const QRect screen = window->screen()->availableGeometry();
    if (!screen.contains(window->frameGeometry()))
        report.add(QStringLiteral("runs off the screen at %1,%2 %3×%4")
                       .arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y())
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height()));
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!shownIn(button, window) || insideGrid(button))
            continue;
        // A button's position is relative to its parent, which may be a nested panel, so it is
        // mapped to the window first. One that sticks out only in part is reported too.
        const QRect where(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!window->rect().contains(where))
            report.add(QStringLiteral("button %1 \"%2\" lies outside the window").arg(nameOf(button), button->text()));
    }
}

void checkLabels(QWidget *window, Report &report)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Wrapped labels break their lines to fit, and the width of rich text cannot be had from
        // its source with its tags, so neither is measured.
        if (!shownIn(label, window) || label->wordWrap() || label->text().isEmpty()
            || Qt::mightBeRichText(label->text()))
            continue;
        // QLabel treats "&" as a mnemonic only if it has a buddy; without one the character is
        // drawn and takes up width.
        const QString text = label->buddy() ? drawnCaption(label->text()) : label->text();
        // The margin lies on both sides, the indent on one. A negative indent, Qt's default,
        // counts as 0: a width of 100 with margin 2 leaves 96, and with an indent of 5 it leaves
        // 91.
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        const int wanted = widestLine(label->fontMetrics(), text);
        if (wanted > room)
            report.add(label, QStringLiteral("label"), text, room, wanted);
    }
}

// The room for a button's caption: what its style leaves inside the frame
// (and beside the box of a check or radio button), less its icon.
int captionRoom(QAbstractButton *button)
{
    // initFrom fills in only what all widgets share, such as state, rectangle and font; the
    // caption and icon have to be set by hand for the style to see them.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    // Check and radio buttons are not QPushButtons. Without their own elements they would fall to
    // the last branch, which counts the space of the box as room for the caption.
    if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton *>(button))
        return button->contentsRect().width();
    int room = button->style()->subElementRect(element, &option, button).width();
    // A push button's icon lies inside its contents rectangle: 80 pixels with a 16 pixel icon
    // leave 80 - (16 + 4) = 60 for the caption.
    if (!button->icon().isNull() && element == QStyle::SE_PushButtonContents)
        room -= button->iconSize().width() + 4;
    return room;
}

void checkButtons(QWidget *window, Report &report)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!shownIn(button, window) || button->text().isEmpty() || insideGrid(button))
            continue;
        // Measured as drawn; with its mnemonic mark a caption would seem one character too wide.
        const QString text = drawnCaption(button->text());
        const int room = captionRoom(button);
        const int wanted = widestLine(button->fontMetrics(), text);
        if (wanted > room)
            report.add(button, QStringLiteral("button"), text, room, wanted);
    }
}

void checkHeaders(QWidget *window, Report &report)
{
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !shownIn(header, window) || !header->model())
            continue;
        // The style's header margin is kept free on both sides of a title.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Sections are counted by logical index, which the size, hidden and title calls all take,
        // so titles still match their widths after columns were moved.
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
            const int wanted = widestLine(header->fontMetrics(), title) + margin;
            if (wanted > header->sectionSize(section))
                report.add(header, QStringLiteral("column"), title, header->sectionSize(section), wanted);
        }
    }
}

void checkCells(QWidget *window, Report &report)
{
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!shownIn(grid, window) || !grid->model() || insideGrid(grid))
            continue;
        const QAbstractItemModel *model = grid->model();
        // At most the first 30 rows are measured, which bounds the work on long tables.
        for (int row = 0; row < std::min(model->rowCount(), 30); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (grid->isColumnHidden(column) || grid->columnWidth(column) == 0)
                    continue;
                const QString text = model->index(row, column).data().toString();
                if (text.isEmpty())
                    continue;
                // With 6 pixels of padding, a text 95 pixels wide wants 101 and is reported in a
                // column of 100.
                const int wanted = grid->fontMetrics().horizontalAdvance(text) + 6;
                if (wanted > grid->columnWidth(column))
                    report.add(grid, QStringLiteral("cell"), text, grid->columnWidth(column), wanted);
            }
        }
    }
}

void checkFields(QWidget *window, Report &report)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        // Only read-only fields are measured, since the text of an editable one changes with the
        // typing. The line edit inside an editable combo box is left to the second loop, which
        // would otherwise report the same text again.
        if (!shownIn(edit, window) || !edit->isReadOnly() || edit->text().isEmpty() || insideGrid(edit)
            || qobject_cast<QComboBox *>(edit->parentWidget()))
            continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        // A field without a frame has line width 0, so that the style takes nothing off for a
        // border.
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        // Qt's field keeps two pixels on either side of its text.
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
            - margins.left() - margins.right() - 4;
        // displayText is what is drawn; under an echo mode that masks the input it differs from
        // the stored text.
        const int wanted = edit->fontMetrics().horizontalAdvance(edit->displayText());
        if (wanted > room)
            report.add(edit, QStringLiteral("field"), edit->displayText(), room, wanted);
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!shownIn(combo, window) || combo->currentText().isEmpty() || insideGrid(combo))
            continue;
        // The style works out the text's rectangle from these settings, so they have to match the
        // combo box for the room to be right.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        int room
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        // A list that only drops down under a field of its own shows no text.
        if (room <= 0)
            continue;
        // An editable combo box shows its text in a line edit, which keeps the same two pixels on
        // either side as above.
        if (combo->isEditable())
            room -= 4;
        const int wanted = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (wanted > room)
            report.add(combo, QStringLiteral("list"), combo->currentText(), room, wanted);
    }
}

// Group titles over their frames, and the tabs of a page row.
void checkGroupsAndTabs(QWidget *window, Report &report)
{
    for (QGroupBox *group : window->findChildren<QGroupBox *>()) {
        if (!shownIn(group, window) || group->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.lineWidth = 1;
        const QString text = drawnCaption(group->title());
        const int wanted = group->fontMetrics().horizontalAdvance(text);
        // The style's left layout margin is kept free at both ends: a group 200 pixels wide with a
        // margin of 9 has room for 182.
        const int room = group->width() - 2 * group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, group);
        if (wanted > room)
            report.add(group, QStringLiteral("group"), text, room, wanted);
    }
    for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
        if (!shownIn(tabs, window))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = drawnCaption(tabs->tabText(i));
            const int wanted = tabs->fontMetrics().horizontalAdvance(text);
            // The whole tab rectangle counts as room, with no padding taken off, so a tab is
            // reported only when its text is wider than the tab itself.
            const int room = tabs->tabRect(i).width();
            if (wanted > room)
                report.add(tabs, QStringLiteral("tab"), text, room, wanted);
        }
    }
}

} // namespace

// The checks only read the window and append to the report, so none depends on another; their
// order is just the order of the findings.
QStringList ClippedTexts(QWidget *window)
{
    Report report(window);
    checkSize(window, report);
    checkLabels(window, report);
    checkButtons(window, report);
    checkHeaders(window, report);
    checkFields(window, report);
    checkGroupsAndTabs(window, report);
    checkCells(window, report);
    return report.lines;
}

} // namespace road
