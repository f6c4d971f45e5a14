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
    case MotionDriver::PureFes:
        actions.switchOffBoxes = true;
        break;
    case MotionDriver::Lift:
        actions.stopMotor = true;
        break;
    case MotionDriver::None:
        break;
    }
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
        actions.switchOffBoxes = true;
        actions.clearActivePassive = driver == MotionDriver::Training;
        return actions;
    case Situation::Stop:
        // A stop asked for by the BCI scene itself needs no word back.
        actions.cancelBci = false;
        return actions;
    case Situation::PageLeft:
    case Situation::OtherDriver:
        return actions;
    case Situation::Quit:
        actions.switchOffBoxes = true;
        return actions;
    case Situation::OverSpeedRunOut:
        // The motor runs away: it is stopped whoever drives it, or none.
        // Stimulation without the motor goes on.
        if (driver == MotionDriver::PureFes)
            return Actions{true, false, false, false, false, false, true};
        actions.stopMotor = true;
        actions.tellTherapist = driver != MotionDriver::Training;
        return actions;
    case Situation::TrainerLinkLost:
        // A training goes on (its time passes; stop stays at hand and is sent
        // once the link is back). What moves by itself stops.
        if (driver == MotionDriver::Bci || driver == MotionDriver::Lift) {
            actions.tellTherapist = true;
            return actions;
        }
        return Actions{};
    case Situation::FesLinkLost:
        // The boxes cannot be reached: their stimulation ends here, and they
        // are switched off as soon as the hub is back.
        if (driver == MotionDriver::PureFes)
            return Actions{false, true, false, false, false, true, true};
        if (driver == MotionDriver::Training)
            return Actions{false, true, false, false, false, false, true};
        return Actions{};
    }
    return actions;
}
