#ifndef TRAININGPARAMS_H
#define TRAININGPARAMS_H

#include "training/trainingtypes.h"

namespace TestTrainings {

// The usual training of the run-page tests: passive lower limb, forward, 12 r/min,
// resistance 3, spasm protection at level 2.
ST_BicycleParam passiveLowerLimb(int minutes = 20);

// A patient's last parameters as a saved training leaves them: active, 20
// minutes, resistance 3, at the given speed.
ST_TrainParam storedParam(qint32 ID, int speed = 30);

// A whole console's patient page installs the default (unassigned) patient a
// moment after it is built; this waits for it (a few seconds at most) and,
// when the current patient is the unassigned one, chooses a patient, as a
// therapist does before a training. False when no patient was ever installed.
bool chooseTrainingPatient();

} // namespace TestTrainings

#endif // TRAININGPARAMS_H
