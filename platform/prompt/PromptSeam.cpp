/*
 * Keeps the queued answers, the record of prompts and the scripted flag in one process-wide state
 * that every method here works on. A prompt calls take() and gets the oldest answer; with none
 * queued it gets nullopt and has to ask for real, or an exception while scripted.
 */
#include "platform/prompt/PromptSeam.h"

#include <QList>

#include <stdexcept>

namespace platform {

namespace {
struct SeamState
{
    QList<QVariant> answers;
    QList<PromptSeam::Shown> shown;
    bool scripted = false;
};

SeamState &state()
{
    static SeamState s;
    return s;
}
} // namespace

void PromptSeam::queueAnswer(const QVariant &answer)
{
    state().answers.append(answer);
}

bool PromptSeam::hasAnswers()
{
    return !state().answers.isEmpty();
}

std::optional<QVariant> PromptSeam::take(const QString &kind, const QString &text, const QString &detail)
{
    SeamState &s = state();
    if (s.answers.isEmpty()) {
        if (s.scripted) {
            // Recorded before the throw, so shown() lists the unexpected prompt too.
            s.shown.append({kind, text, detail});
            throw std::logic_error("unexpected prompt: " + text.toStdString());
        }
        return std::nullopt;
    }
    s.shown.append({kind, text, detail});
    return s.answers.takeFirst();
}

QList<PromptSeam::Shown> PromptSeam::shown()
{
    return state().shown;
}

QStringList PromptSeam::shownTexts()
{
    QStringList texts;
    for (const Shown &s : state().shown)
        texts << s.text;
    return texts;
}

void PromptSeam::reset()
{
    // This also turns scripted off; a test that needs it sets it again.
    state() = SeamState();
}

void PromptSeam::setScripted(bool scripted)
{
    state().scripted = scripted;
}

bool PromptSeam::scripted()
{
    return state().scripted;
}

} // namespace platform
