#ifndef MOTIONTYPES_H
#define MOTIONTYPES_H

#include "training/trainingtypes.h"

#include <QHash>
#include <QMetaType>
#include <QString>

// What may move the trainer's motor or stimulate through the FES boxes. One
// drives at a time, and only through the owner of motion (MotionOwner).
enum class MotionDriver : quint8 {
    None = 0,
    Training = 1, // the run page's training (FES cycling included)
    Bci = 2,      // the BCI scene's movements
    PureFes = 3,  // the FES page's treatment
    Lift = 4,     // crank height and one-click boarding
};

// Why a driver stopped.
enum class StopReason : quint8 {
    Button = 0,  // the therapist's stop (the run page, the FES page, the scene)
    Countdown,   // the training's or the treatment's time ran out
    ThirdSpasm,  // the third spasm of a training
    GameEnd,     // the game ended by itself
    OverSpeed,   // the over-speed prompt ran out
    Emergency,   // the emergency button
    PageLeft,    // its page was left
    OtherDriver, // another driver starts
    Quit,        // the console ends
    Back,        // the run page's back button (before the training started)
    LinkLost,    // the device it drives through is gone
};

// A training the run page hands to the owner at its first start.
struct TrainingPlan
{
    ST_BicycleParam param;   // part, mode, time, speed, resistance, direction, spasm settings, torque
    bool fesCycling = false; // every record also goes to the boxes with a configured muscle
    int patientID = 0;       // for the game's data messages
    int gameID = 0;          // the game's share scaling
};

// What the owner tells the pages after every change.
struct MotionState
{
    MotionDriver active = MotionDriver::None;
    bool paused = false;        // the active driver is paused (training, BCI movement)
    bool emergency = false;     // the trainer reports its emergency button pressed
    bool trainerLinkUp = false; // the controller's channel is open
    bool fesLinkUp = false;     // the FES hub's line is open
};

inline uint qHash(MotionDriver driver, uint seed = 0)
{
    return ::qHash(uint(driver), seed);
}

Q_DECLARE_METATYPE(MotionDriver)
Q_DECLARE_METATYPE(StopReason)
Q_DECLARE_METATYPE(TrainingPlan)
Q_DECLARE_METATYPE(MotionState)

namespace MotionTypes {
void registerMetaTypes();
// For the log.
QString driverName(MotionDriver driver);
QString reasonName(StopReason reason);
} // namespace MotionTypes

#endif // MOTIONTYPES_H
