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
    // The character that makes the next "%", "_" or itself literal in a
    // search pattern.
    static constexpr QChar LikeEscape = QLatin1Char('\\');

    // The patient with this number; *found tells whether there is one.
    static bool findPatient(quint32 ID, ST_PatientMsg *patient, bool *found);

    // The maxRows patients with the highest numbers, highest first.
    static bool newestPatients(int maxRows, QList<QVariantMap> *rows);

    // Patients whose name or number contains text, character for character
    // (a "%" or "_" in the text is no wildcard); the first maxRows of them in
    // the order of their numbers.
    static bool searchPatients(const QString &text, int maxRows, QList<QVariantMap> *rows);

    // The LIKE pattern of the rows containing text literally.
    static QString containingPattern(const QString &text);

    // The highest patient number in use: in the patient table, and in the
    // trainings, reports and prescriptions a deleted patient left behind (so a
    // new patient never takes over someone else's trainings); 0 when none.
    static bool highestPatientID(quint32 *ID);

    // How often a new patient is offered the next number when another
    // console took it first.
    static constexpr int MaxNumberAttempts = 20;

    // Stores a new patient under the next free number: patient->ID when that
    // is free and above every number in use, else the highest in use + 1, at
    // least firstID. patient->ID is the number stored.
    static bool addPatient(ST_PatientMsg *patient, quint32 firstID);

private:
    static bool insertUnderNextNumber(ST_PatientMsg *patient, quint32 firstID);
};

#endif // PATIENTQUERIES_H
