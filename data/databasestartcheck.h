#ifndef DATABASESTARTCHECK_H
#define DATABASESTARTCHECK_H

#include <QCoreApplication>
#include <QString>

// Opens the patient database at start-up and finds out what the operator must
// be told about it: a file that cannot be opened, is damaged, is held by
// another program, or was missing and has been made anew. Opening never waits
// for another program's lock; the tables are made once the database answers.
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
    };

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
    Finding prepareTables(bool existed);

    Finding m_finding = Finding::Ready;
};

#endif // DATABASESTARTCHECK_H
