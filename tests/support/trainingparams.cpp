#include "trainingparams.h"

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

} // namespace TestTrainings
