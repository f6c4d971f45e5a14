/*
 * Builds the fixed training parameter sets the tests share, and makes sure a real patient is
 * current before a training starts.
 */
#include "trainingparams.h"

#include "data/currentuserdata.h"

#include <QtTest>

namespace TestTrainings {

ST_BicycleParam passiveLowerLimb(int minutes)
{
    ST_BicycleParam param;
    param.trainLimp = E_PART_LOWER;
    param.trainMode = E_MODE_PASSIVE;
    param.trainDirection = 1;
    param.trainSpeed = 12;
    param.trainResistance = 3;
    param.spasmProtect = 1;
    param.spasmLevel = 2;
    // quint8 wraps values above 255, so 300 minutes would become 44.
    param.trainTime = quint8(minutes);
    return param;
}

ST_TrainParam storedParam(qint32 ID, int speed)
{
    ST_TrainParam param;
    param.ID = ID;
    param.trainMode = 1;
    param.trainTime = 20;
    param.trainSpeed = speed;
    param.trainResistance = 3;
    return param;
}

bool chooseTrainingPatient()
{
    CurrentUserData *current = CurrentUserData::getInstance();
    // The page's timer (half a second) may still be to come; a patient chosen
    // before stays.
    static_cast<void>(QTest::qWaitFor([current] { return current->isUnassigned(); }, 3000));
    // An ID of 0 is taken as no patient installed at all.
    if (current->getCurrentUserMsg().ID == 0)
        return false;
    // A patient chosen earlier, other than the unassigned one, is kept.
    if (!current->isUnassigned())
        return true;
    ST_PatientMsg patient;
    patient.ID = 100001;
    patient.name = QStringLiteral("测试患者");
    current->setCurrentUserMsg(patient);
    return true;
}

} // namespace TestTrainings
