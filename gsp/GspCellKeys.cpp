/*
 * Keeps illegal characters out of a grid's cell editors, which come and go with each edit, by
 * watching the viewport they are created in.
 */
#include "gsp/GspCellKeys.h"

#include "core/Keys.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QLineEdit>

namespace {

class CellEditorWatch : public QObject
{
public:
    explicit CellEditorWatch(QWidget *viewport)
        : QObject(viewport)
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildPolished comes after the editor is fully constructed; at ChildAdded the cast to
        // QLineEdit could still fail.
        if (event->type() == QEvent::ChildPolished) {
            auto *edit = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child());
            if (edit && !edit->property("gspCellFiltered").toBool()) {
                // A reused editor can be polished again; the mark keeps its filter single.
                edit->setProperty("gspCellFiltered", true);
                InstallIllegalCharFilter(edit);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FilterIllegalCharsInCells(QAbstractItemView *grid)
{
    new CellEditorWatch(grid->viewport());
}
