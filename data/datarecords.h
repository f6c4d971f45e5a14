#ifndef DATARECORDS_H
#define DATARECORDS_H

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "training/trainingtypes.h"

// One patient (PatientTable).
struct ST_PatientMsg
{
    quint32 ID = 0;
    QString name;
    QString phone;
    quint32 sex = 0;
    QDate birthday;
    qint32 bodyIndex = 0;
    QString markMsg;
    quint32 age = 0;
};

// How a training ended, as its report and record keep it. Stored as numbers:
// keep the values.
enum E_TRAIN_END {
    E_END_UNKNOWN = 0,   // stored before the way it ended was kept
    E_END_STOP = 1,      // the therapist's stop
    E_END_TIME_UP = 2,   // the training time ran out
    E_END_SPASM = 3,     // the third spasm
    E_END_GAME = 4,      // the game ended by itself
    E_END_OVERSPEED = 5, // the over-speed prompt ran out
    E_END_EMERGENCY = 6, // the emergency stop
};

// One finished and saved training, as the records list shows it (TrainRecordTable).
struct ST_TrainRecord
{
    QString UUID;
    quint32 ID = 0;
    QDateTime startTime;
    QString startTimeStr;
    qint32 trainTime = 0;
    qint32 score = 0;
    QString bodyPart;
    QString trainMode;
    qint32 endReason = E_END_UNKNOWN;
};

// The figures of one training (TrainReportTable); also the in-memory report the
// run page hands to the report dialog.
struct ST_TrainReport
{
    QString UUID;
    qint32 ID = 0;
    QString name;
    qint32 sex = 0;
    QString phone;
    quint32 age = 0;
    qint32 trainMode = 0;
    qint32 bodyIndex = 0;
    QString markMsg;
    qint32 trainTime = 0;
    qint32 leftBalance = 0;
    qint32 rightBalance = 0;
    float upLimpLength = 0;
    float downLimpLength = 0;
    qint32 activeTime = 0;
    qint32 passiveTime = 0;
    qint32 spasmTimes = 0;
    float maxResistance = 0;
    float averangeResistance = 0;
    float minResistance = 0;
    QString startTimeStr;
    qint32 averageSpeed = 0;
    qint32 maxSpeed = 0;

    // What a report of this console keeps beyond the figures above; a report
    // stored before (version 0) has none of it, and in its lower-limb figures
    // leftBalance and rightBalance were stored the other way round (the
    // conversion from a row puts them right).
    static constexpr qint32 CurrentVersion = 1;
    qint32 reportVersion = CurrentVersion;
    qint32 endReason = E_END_UNKNOWN;
    QString operatorName; // who was logged in
    // The parameters set when the training ended.
    qint32 setSpeed = 0;
    qint32 setResistance = 0;
    qint32 trainDirection = 0; // 1 forward, 0 reverse
    qint32 spasmProtect = 0;
    qint32 spasmLevel = 0;
};

// A stimulation box known to the system (BLEDeviceMsg); only read.
struct ST_BLEDeviceMsg
{
    qint32 deviceNo = 0;
    QString deviceMac;
};

Q_DECLARE_METATYPE(ST_PatientMsg)
Q_DECLARE_METATYPE(ST_TrainRecord)
Q_DECLARE_METATYPE(ST_TrainReport)

// Conversions between the records and database rows (column name to value).
// Rows of TrainRecordTable and TrainReportTable always get a new UUID.
// A report just read from a row stored before version 1: its lower-limb sides
// are put the right way round. Called once per read.
void putStoredSidesRight(ST_TrainReport &report);
ST_PatientMsg variantMapToPatientMsg(const QVariantMap &row);
QVariantMap patientMsgToVariantMap(const ST_PatientMsg &patient);
ST_TrainRecord variantMapToTrainRecord(const QVariantMap &row);
QVariantMap trainRecordToVariantMap(const ST_TrainRecord &record);
ST_TrainReport variantMapToTrainReport(const QVariantMap &row);
QVariantMap trainReportToVariantMap(const ST_TrainReport &report);
ST_TrainParam variantMapToTrainParam(const QVariantMap &row);
QVariantMap trainParamToVariantMap(const ST_TrainParam &param);
ST_BLEDeviceMsg variantMapToBLEDeviceMsg(const QVariantMap &row);

// A fresh identifier: a random UUID as 32 hexadecimal digits.
QString newRecordUuid();

#endif // DATARECORDS_H
