#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

// The one seam that every modal question goes through (message box, pickers,
// date picker). A test queues answers in advance; a prompt that finds an
// answer records what it would have shown and returns the answer without
// opening a window.
class PromptSeam
{
public:
    struct Shown
    {
        QString kind; // which prompt: "msgbox", "date", ...
        QString text;
        QString detail; // what else it shows that a test may check (a message's icon)
    };

    static void queueAnswer(const QVariant &answer);
    static bool hasAnswers();
    // The next queued answer, recording what the prompt shows.
    static std::optional<QVariant> take(const QString &kind, const QString &text, const QString &detail = {});
    static QList<Shown> shown();
    static QStringList shownTexts();
    static void reset();
    // While scripted, a prompt with no queued answer fails the test loudly
    // instead of blocking in a modal loop.
    static void setScripted(bool scripted);
    static bool scripted();
};

} // namespace platform
