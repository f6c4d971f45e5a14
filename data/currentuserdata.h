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

    ST_PatientMsg getCurrentUserMsg() const { return m_currentUser; }
    void setCurrentUserMsg(const ST_PatientMsg &patient);

signals:
    void signalUserChanged();

private:
    explicit CurrentUserData(QObject *parent = nullptr);

    ST_PatientMsg m_currentUser;
};

#endif // CURRENTUSERDATA_H
