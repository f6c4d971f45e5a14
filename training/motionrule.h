#ifndef MOTIONRULE_H
#define MOTIONRULE_H

#include "training/motiontypes.h"

// What the owner of motion does to the driver that drives when something
// happens: the one table behind every emergency, stop, page left, quit, lost
// link and over-speed. Nothing here touches a device; the owner carries the
// actions out.
class MotionRule
{
public:
    enum class Situation {
        EmergencyPressed, // the trainer reports its emergency button
        Stop,             // a stop of any kind asked for the driver (button, time, spasm, game end)
        PageLeft,         // the driver's page is no more on screen
        OtherDriver,      // another driver starts
        Quit,             // the console ends
        OverSpeedRunOut,  // the over-speed prompt ran out
        TrainerLinkLost,  // the controller's channel went down
        FesLinkLost,      // the FES hub's line went down
    };

    struct Actions
    {
        bool stopMotor = false;      // the trainer is sent the driver's stop (a run command's stop,
                                     // the end of boarding), kept while its link is down
        bool switchOffBoxes = false; // every channel off, and no real-time frame after it
        bool endTraining = false;    // the training's countdown ends and its figures are made
        bool cancelBci = false;     // the scene is told its movement and stimulation ended
        bool release = false;       // the driver drives no more
        bool tellTherapist = false; // a notice says what happened
    };

    static Actions decide(Situation situation, MotionDriver driver);
};

#endif // MOTIONRULE_H
