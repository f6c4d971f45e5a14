#ifndef DATABASECOPY_H
#define DATABASECOPY_H

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Copies a console's SQLite database (patients, trainings, reports, last
// parameters) into the database the console has open, a clinic's server, in
// one transaction: all of it or nothing. A patient whose number the server
// already gives to someone else gets the next free number, with his
// trainings; a patient the server already has (same number, name and
// birthday) and trainings it already has (same UUID) are not copied twice,
// so the copy can run again. The stimulation boxes stay with their trainer.
class DatabaseCopy
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseCopy)

public:
    static const char *const SourceConnectionName; // "velmorant-copy-source"

    struct Summary
    {
        int patients = 0;        // copied
        int patientsPresent = 0; // already on the server
        int records = 0;
        int reports = 0;
        int params = 0;
        int skipped = 0;                  // trainings already on the server
        QHash<qint64, qint64> renumbered; // old number -> new number
    };

    // The console's database must be open; the source is opened read-only.
    bool copyFrom(const QString &sqlitePath);
    Summary summary() const { return m_summary; }
    QString errorString() const { return m_error; }
    // The summary as lines for the service engineer.
    QStringList report() const;

private:
    bool openSource(const QString &path);
    bool readSourceRows(const QString &table, QList<QVariantMap> *rows);
    bool readTargetNumbers();
    bool planNumbers(const QList<QVariantMap> &patients, const QList<QVariantMap> &trainings);
    bool readTargetTrainings(const QString &table);
    // The server's number of a patient copied before: the number his
    // trainings have there; 0 when none of them is there.
    qint64 copiedBefore(qint64 number, const QList<QVariantMap> &trainings) const;
    bool copyPatients(const QList<QVariantMap> &patients);
    bool copyTrainings(const QString &table, const QList<QVariantMap> &rows, int *copied);
    bool copyParams(const QList<QVariantMap> &rows);
    // The first column of every row, as text.
    bool readTargetColumn(const QString &statement, QSet<QString> *values);
    qint64 mapped(const QVariant &ID) const;
    bool fail(const QString &what);

    QSqlDatabase m_source;
    Summary m_summary;
    QString m_error;
    QHash<qint64, QVariantMap> m_targetPatients; // number -> name and birthday
    QSet<qint64> m_targetNumbers;                // every number in use on the server
    QHash<QString, qint64> m_targetTrainings;    // UUID of a record or report -> number
    QHash<qint64, qint64> m_numbers;             // source number -> target number
    qint64 m_nextNumber = 0;
};

#endif // DATABASECOPY_H
