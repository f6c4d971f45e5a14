/*
 * Builds prompt file paths from a base name and a language index, and plays them. Chinese gets no
 * suffix and English adds "_En". Any other language yields an empty path and plays nothing.
 */
#include "settings/soundprompts.h"

#include "app/languagemanager.h"
#include "game/gamecontrol.h"

#include <QDir>

const char *const SoundPrompts::StartTraining = "startTraining";
const char *const SoundPrompts::PauseTraining = "pauseTraining";
const char *const SoundPrompts::StopTraining = "stopTraining";
const char *const SoundPrompts::SitDown = "sitdown";
const char *const SoundPrompts::EmergencyAlarm = "./DependFile/Music/emergency.wav";
const char *const SoundPrompts::SpasmAlarm = "./DependFile/Music/spasmTips.wav";

namespace {

// The sit-down prompts carry an upper-case extension.
QString extension(const QString &base)
{
    // Example: "sitdown" in English gives "./DependFile/Music/sitdown_En.MP3", and "startTraining"
    // in Chinese gives "./DependFile/Music/startTraining.mp3".
    return base == QLatin1String(SoundPrompts::SitDown) ? QStringLiteral(".MP3") : QStringLiteral(".mp3");
}

bool hasPrompts(int language)
{
    return language == E_LANGUAGE_CN || language == E_LANGUAGE_EN;
}

} // namespace

QString SoundPrompts::path(const QString &base)
{
    // Reads the language at each call, so a language switch takes effect on the next prompt.
    return path(base, LanguageManager::getInstance()->getLanguage());
}

QString SoundPrompts::path(const QString &base, int language)
{
    if (!hasPrompts(language))
        return QString();
    const QString suffix = language == E_LANGUAGE_EN ? QStringLiteral("_En") : QString();
    return QStringLiteral("./DependFile/Music/") + base + suffix + extension(base);
}

void SoundPrompts::play(const QString &base)
{
    const QString file = path(base);
    // A language without prompts stops here, before the game control is reached.
    if (file.isEmpty())
        return;
    // The media back end takes no relative file URLs.
    GameControl::getInstance()->playSound(QDir::cleanPath(QDir::current().absoluteFilePath(file)));
}
