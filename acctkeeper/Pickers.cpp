/*
 * Asks the user for a date or a backup file and returns the choice as text, or nothing on cancel.
 * Both functions first ask PromptSeam for a ready answer and open a window only when it has none.
 */
#include "acctkeeper/Pickers.h"

#include "core/GlobalSettings.h"
#include "core/UntDate.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QFileDialog>

namespace acctkeeper {

std::optional<QString> pickDate(const QString &current)
{
    // An empty or unreadable field starts at today; the dereference below relies on this text
    // being a date.
    const QString start = ParseDateText(current) ? current : GetTodayText();
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("date"), start)) {
        // A null answer counts as cancel, just as closing the window does.
        if (answer->isNull())
            return std::nullopt;
        return answer->toString();
    }
    TFrmDate window;
    window.SetDate(*ParseDateText(start));
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return DateText(window.GetDate());
}

std::optional<QString> pickBackupFile(const QString &startFolder)
{
    const QString title = QStringLiteral("恢复帐套");
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("file"), title)) {
        if (answer->isNull())
            return std::nullopt;
        return answer->toString();
    }
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder, QStringLiteral("备份文件(*.dat)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    // The list is checked too, since first() needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace acctkeeper
