#ifndef DATABASESTARTCHECK_H
#define DATABASESTARTCHECK_H

#include "data/databaselocation.h"

#include <QCoreApplication>
#include <QString>

// Opens the patient database at start-up and finds out what the operator must
// be told about it: a file that cannot be opened, is damaged, is held by
// another program, or was missing and has been made anew; a clinic's server
// that cannot be reached or refuses the console. Opening never waits for
// another program's lock; the tables are made once the database answers. A
// server's link is watched from then on, and trainings kept on this PC while
// it was away are saved.
class DatabaseStartCheck
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseStartCheck)

public:
    enum class Finding {
        Ready,
        CannotOpen,
        Damaged,
        Locked,
        Created, // the file was missing: an empty database was made
        ServerUnreachable, // retried until it answers
        ServerRefused,     // the server answers but will not serve the console
    };

    Finding open(const DatabaseLocation &location);

    // Opens path with the given driver; creates the missing tables when the
    // database answers.
    Finding open(const QString &path, const QString &driver);
    // Tells the operator what open() found, in a notice he answers (nothing
    // when all is well). A locked database is tried again once he has
    // answered, and its tables made if it answers then.
    void tellOperator();

    Finding finding() const { return m_finding; }
    // The notice's texts for a finding; empty for Ready.
    static QString title(Finding finding);
    static QString text(Finding finding);

private:
    Finding openServer(const DatabaseLocation &location);
    Finding prepareTables(bool existed);
    QString serverText() const;

    Finding m_finding = Finding::Ready;
    DatabaseLocation m_location;
    QString m_detail;
};

#endif // DATABASESTARTCHECK_H
