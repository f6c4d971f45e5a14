/*
 * Keeps one process-wide CurrentUserData made on first use; each setCurrentUserMsg call stores the
 * patient and flag and emits signalUserChanged, even when nothing changed.
 */
#include "data/currentuserdata.h"

CurrentUserData *CurrentUserData::getInstance()
{
    static CurrentUserData *instance = new CurrentUserData;
    return instance;
}

CurrentUserData::CurrentUserData(QObject *parent)
    : QObject(parent)
{
}

void CurrentUserData::setCurrentUserMsg(const ST_PatientMsg &patient, bool unassigned)
{
    m_currentUser = patient;
    m_unassigned = unassigned;
    emit signalUserChanged();
}
