#ifndef SOUNDPROMPTS_H
#define SOUNDPROMPTS_H

#include <QString>

// The voice prompts and alarm sounds under "./DependFile/Music/". A prompt is
// named by its base name ("startTraining") and played in the interface
// language: Chinese plays "<base>.mp3", English "<base>_En.mp3".
class SoundPrompts
{
public:
    // Base names of the prompts.
    static const char *const StartTraining; // start and resume of a training
    static const char *const PauseTraining;
    static const char *const StopTraining;
    static const char *const SitDown;       // a training is about to start

    // The looping alarms of the emergency-stop and spasm dialogs.
    static const char *const EmergencyAlarm; // "./DependFile/Music/emergency.wav"
    static const char *const SpasmAlarm;     // "./DependFile/Music/spasmTips.wav"

    // The prompt file for the current interface language; empty for a
    // language that has no prompts.
    static QString path(const QString &base);
    // The same for a given language index (0 Chinese, 1 English).
    static QString path(const QString &base, int language);

    // Plays the prompt (by its absolute path) through the game control's
    // prompt player, replacing the one that is playing; does nothing when the
    // language has no prompts.
    static void play(const QString &base);
};

#endif // SOUNDPROMPTS_H
