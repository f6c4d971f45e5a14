#include "training/motionrule.h"

namespace {

using Actions = MotionRule::Actions;
using Situation = MotionRule::Situation;

// The driver stops and everything it had on goes off.
Actions stopAll(MotionDriver driver)
{
    Actions actions;
    actions.release = driver != MotionDriver::None;
    switch (driver) {
    case MotionDriver::Training:
        actions.stopMotor = true;
        actions.switchOffBoxes = true;
        actions.endTraining = true;
        break;
    case MotionDriver::Bci:
        actions.stopMotor = true;
        actions.cancelBci = true;
        break;
    case MotionDriver::PureFes: actions.switchOffBoxes = true; break;
    case MotionDriver::Lift: actions.stopMotor = true; break;
    case MotionDriver::None: break;
    }
    return actions;
}

// The motor runs away: it is stopped whoever drives it, or none; the
// therapist is told where no page of the driver shows it. Stimulation
// without the motor goes on.
Actions overSpeedRunOut(MotionDriver driver)
{
    Actions actions;
    if (driver != MotionDriver::PureFes)
        actions = stopAll(driver);
    actions.stopMotor = true;
    actions.tellTherapist = driver != MotionDriver::Training;
    return actions;
}

// A training goes on (its time passes; stop stays at hand and is sent once
// the link is back). What moves by itself stops, and the stop waits for the
// link.
Actions trainerLinkLost(MotionDriver driver)
{
    if (driver != MotionDriver::Bci && driver != MotionDriver::Lift)
        return Actions{};
    Actions actions = stopAll(driver);
    actions.tellTherapist = true;
    return actions;
}

// The boxes cannot be reached: their stimulation ends here (a training goes
// on without it), and they are switched off as soon as the hub is back.
Actions fesLinkLost(MotionDriver driver)
{
    Actions actions;
    if (driver != MotionDriver::PureFes && driver != MotionDriver::Training)
        return actions;
    actions.switchOffBoxes = true;
    actions.release = driver == MotionDriver::PureFes;
    actions.tellTherapist = true;
    return actions;
}

} // namespace

MotionRule::Actions MotionRule::decide(Situation situation, MotionDriver driver)
{
    Actions actions = stopAll(driver);
    switch (situation) {
    case Situation::EmergencyPressed:
        // Whatever drives, and whatever a dialog left on (a channel's current
        // being tried), goes off; the controller stops its motor by itself and
        // is told so again.
        // The training's figures are kept for its report.
        actions.switchOffBoxes = true;
        return actions;
    case Situation::Stop:
        // A stop asked for by the BCI scene itself needs no word back.
        actions.cancelBci = false;
        return actions;
    case Situation::PageLeft:
    case Situation::OtherDriver: return actions;
    case Situation::Quit: actions.switchOffBoxes = true; return actions;
    case Situation::OverSpeedRunOut: return overSpeedRunOut(driver);
    case Situation::TrainerLinkLost: return trainerLinkLost(driver);
    case Situation::FesLinkLost: return fesLinkLost(driver);
    }
    return actions;
}
