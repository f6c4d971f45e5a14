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

void CurrentUserData::setCurrentUserMsg(const ST_PatientMsg &patient)
{
    m_currentUser = patient;
    emit signalUserChanged();
}
