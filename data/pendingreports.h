#ifndef PENDINGREPORTS_H
#define PENDINGREPORTS_H

#include "data/trainingstore.h"

#include <QObject>
#include <QString>

// Trainings whose report could not reach the clinic's database server, kept
// on this PC, one file per training named by its report's UUID, until they
// are saved: when the link to the server comes back, and at start-up. A file
// goes only once its training is in the database.
class PendingReports : public QObject
{
    Q_OBJECT
public:
    static const char *const Folder; // "./DependFile/DBFile/pending"

    static PendingReports *getInstance();

    bool keep(const TrainingStore::Training &training);
    int keptCount() const;
    // Saves the kept trainings, oldest first; returns how many were saved.
    // Those that fail stay for the next time.
    int saveKept();
    QString lastError() const { return m_lastError; }

signals:
    // Some kept trainings were saved.
    void signalKeptSaved(int count);

private:
    PendingReports();

    static QVariantMap readRow(const QJsonObject &object);

    QString m_lastError;
    bool m_saving = false;
};

#endif // PENDINGREPORTS_H
