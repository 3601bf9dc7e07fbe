#include "core/Sound.h"

#include "core/GlobalSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

std::array<bool, 7> SoundFlag {};
std::array<int, 7> SoundType {};

QString ActionSoundFile(int event)
{
    if (event < 1 || event > 6 || !SoundFlag[event])
        return {};
    const QString path = SoundFileOf(SoundType[event]);
    return QFileInfo::exists(path) ? path : QString();
}

QString SoundFileOf(int number)
{
    return SoundDir + QStringLiteral("sound%1.wav").arg(number);
}

void PlaySoundFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // One effect per file, kept for the run: loading a wave each click would
    // lag behind the click. Playing does not block the window.
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

void PlayActionSound(int event)
{
    PlaySoundFile(ActionSoundFile(event));
}
