#ifndef CURRENTUSERDATA_H
#define CURRENTUSERDATA_H

#include "data/datarecords.h"

#include <QObject>

// The patient every training is done for, held for the whole process.
// Replaced only through setCurrentUserMsg, which announces the change.
class CurrentUserData : public QObject
{
    Q_OBJECT
public:
    static CurrentUserData *getInstance();

    // The number the trainings of no chosen patient are kept under; no
    // patient made on this console gets it.
    static constexpr quint32 DefaultPatientID = 100000;

    ST_PatientMsg getCurrentUserMsg() const { return m_currentUser; }
    // unassigned: no patient was chosen; the trainings go to the default
    // patient, listed as unassigned, and can be moved to a patient later.
    void setCurrentUserMsg(const ST_PatientMsg &patient, bool unassigned = false);
    bool isUnassigned() const { return m_unassigned; }

signals:
    void signalUserChanged();

private:
    explicit CurrentUserData(QObject *parent = nullptr);

    ST_PatientMsg m_currentUser;
    bool m_unassigned = false;
};

#endif // CURRENTUSERDATA_H
