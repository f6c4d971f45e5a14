#ifndef PATIENTQUERIES_H
#define PATIENTQUERIES_H

#include "data/datarecords.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The statements the patient page and the patient form run on PatientTable,
// with their values bound. A failed statement returns false and leaves its
// text in the database layer's getLastError().
class PatientQueries
{
public:
    // The patient with this number; *found tells whether there is one.
    static bool findPatient(quint32 ID, ST_PatientMsg *patient, bool *found);

    // The highest patient number in the table; 0 for an empty table.
    static bool highestPatientID(quint32 *ID);
};

#endif // PATIENTQUERIES_H
