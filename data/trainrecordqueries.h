#ifndef TRAINRECORDQUERIES_H
#define TRAINRECORDQUERIES_H

#include <QList>
#include <QStringList>
#include <QVariantMap>

struct ST_PatientMsg;

// The statements the training records page runs on TrainRecordTable, with
// their values bound. A patient's records are listed newest first (by start
// time; of two with the same start time the one saved later first), and only
// the rows of the page shown are read. A failed statement returns false and
// leaves its text in the database layer's getLastError().
class TrainRecordQueries
{
public:
    // How many records the patient has.
    static bool countRecords(qint32 ID, int *count);

    // At most count records of the patient, newest first, skipping the first
    // `first` of them.
    static bool records(qint32 ID, int first, int count, QList<QVariantMap> *rows);

    // Moves the trainings of patient `from` that started at `startTimes` to
    // the patient `to`: their records and their reports (with the patient's
    // name, sex, phone, age and remark), all in one transaction. Nothing
    // moves when a statement fails.
    static bool moveTrainings(qint32 from, const ST_PatientMsg &to, const QStringList &startTimes);
};

#endif // TRAINRECORDQUERIES_H
