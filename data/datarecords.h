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
