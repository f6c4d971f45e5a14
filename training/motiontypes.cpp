/*
 * Registers the four motion types with Qt's meta-type system and turns drivers and stop reasons
 * into short texts for the log.
 */
#include "training/motiontypes.h"

void MotionTypes::registerMetaTypes()
{
    // The function-local static runs its lambda only on the first call, so any number of calls
    // registers each type once, and C++ makes that first initialisation thread-safe.
    static const bool registered = [] {
        qRegisterMetaType<MotionDriver>("MotionDriver");
        qRegisterMetaType<StopReason>("StopReason");
        qRegisterMetaType<TrainingPlan>("TrainingPlan");
        qRegisterMetaType<MotionState>("MotionState");
        return true;
    }();
    Q_UNUSED(registered);
}

QString MotionTypes::driverName(MotionDriver driver)
{
    switch (driver) {
    case MotionDriver::None: return QStringLiteral("none");
    case MotionDriver::Training: return QStringLiteral("training");
    case MotionDriver::Bci: return QStringLiteral("BCI");
    case MotionDriver::PureFes: return QStringLiteral("pure FES");
    case MotionDriver::Lift: return QStringLiteral("lift");
    }
    // Reached only for a value that names no enumerator, such as a MotionDriver built from the raw
    // quint8 7.
    return QStringLiteral("?");
}

QString MotionTypes::reasonName(StopReason reason)
{
    switch (reason) {
    case StopReason::Button: return QStringLiteral("stop button");
    case StopReason::Countdown: return QStringLiteral("time up");
    case StopReason::ThirdSpasm: return QStringLiteral("third spasm");
    case StopReason::GameEnd: return QStringLiteral("game ended");
    case StopReason::OverSpeed: return QStringLiteral("over-speed");
    case StopReason::Emergency: return QStringLiteral("emergency button");
    case StopReason::PageLeft: return QStringLiteral("page left");
    case StopReason::OtherDriver: return QStringLiteral("another driver starts");
    case StopReason::Quit: return QStringLiteral("quit");
    case StopReason::Back: return QStringLiteral("back");
    case StopReason::LinkLost: return QStringLiteral("link lost");
    }
    // As for drivers: only a StopReason value outside the eleven enumerators gets the question
    // mark.
    return QStringLiteral("?");
}
