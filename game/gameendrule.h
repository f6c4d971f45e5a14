#ifndef GAMEENDRULE_H
#define GAMEENDRULE_H

#include <QCoreApplication>
#include <QString>

// What the run page does when its game ends without the console having asked
// it to stop: the game reported its end by itself, or its process or window
// went. The therapist is always told.
//
// A game that ends by itself while the trainer is driven (a training runs or
// is paused) ends the training as the stop button does: the trainer gets the
// stop, the report follows, and only then does the run page close. A game
// that died leaves the training running without it: the page stays usable and
// closes after the therapist's stop. Without a driven trainer the page closes.
class GameEndRule
{
    Q_DECLARE_TR_FUNCTIONS(GameEndRule)
public:
    enum class End {
        Reported, // the game said it has ended
        Vanished  // its process or its window went
    };

    enum class Notice {
        EndedTrainingStopped,
        Ended,
        VanishedTrainingGoesOn,
        Vanished
    };

    struct Actions
    {
        bool stopTraining = false; // stop as the stop button does; the page closes after it
        bool closePage = false;    // close the run page now
        Notice notice = Notice::Ended;
    };

    static Actions decide(End end, bool trainerDriven);

    static QString noticeTitle();
    // What the therapist is told, with what to do.
    static QString noticeText(Notice notice);
};

#endif // GAMEENDRULE_H
