/*
 * Turns a menu command's parameter string into the globals a window reads as it opens.
 * ApplyMenuParameters matches each name exactly, case included, and returns the names it could not
 * place.
 */
#include "core/MainMenuParameters.h"

#include <QStringList>

int FormMode = 0;
QString FormKind;
int BusinessHistoryFlag = -1;
WindowHandOver MenuHandOver;

QStringList ApplyMenuParameters(const QString &parameters)
{
    // Fields a command leaves out fall back to their defaults here, while FormMode and FormKind
    // keep their earlier values unless this string names them.
    MenuHandOver = WindowHandOver();
    QStringList unknown;
    for (const QString &pair : parameters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf(QLatin1Char('='));
        // Without an equals sign the position is -1 and left() returns the whole pair, so the name
        // still counts, with an empty value that toInt reads as 0.
        const QString name = pair.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        if (name == QLatin1String("FormMode"))
            FormMode = value.toInt();
        else if (name == QLatin1String("FormKind"))
            FormKind = value;
        else if (name == QLatin1String("BillListType"))
            MenuHandOver.BillListType = value;
        else if (name == QLatin1String("RetailOrderKind"))
            MenuHandOver.RetailOrderKind = value;
        else if (name == QLatin1String("RetailViewMode"))
            MenuHandOver.RetailViewMode = value.toInt();
        else if (name == QLatin1String("GspKind"))
            MenuHandOver.GspKind = value.toInt();
        else if (name == QLatin1String("GspTitle"))
            MenuHandOver.GspTitle = value;
        else if (name == QLatin1String("GspType"))
            MenuHandOver.GspType = value;
        else if (name == QLatin1String("NotebookPage"))
            MenuHandOver.NotebookPage = value.toInt();
        else if (name == QLatin1String("CaptionLabel"))
            MenuHandOver.CaptionLabel = value;
        else if (name == QLatin1String("HelpContext"))
            MenuHandOver.HelpContext = value.toInt();
        else
            unknown << name;
    }
    return unknown;
}
