#ifndef TESTINSTALLDIR_H
#define TESTINSTALLDIR_H

#include <QString>
#include <QTemporaryDir>

// A temporary directory laid out like the installation (default configuration,
// style sheet, ...). While it lives it is the working directory, and TMPDIR
// points into it, so that temporary files, lock files and shared-memory keys of
// the code under test (and of processes it starts) stay apart from other tests.
class TestInstallDir
{
public:
    TestInstallDir();
    ~TestInstallDir();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes DependFile/ConfigFile/config.xml with the given elements inside <config>.
    void writeConfig(const QString &elements) const;
    // Writes DependFile/ConfigFile/config.xml with exactly these bytes.
    void writeConfigBytes(const QByteArray &bytes) const;
    void removeFile(const QString &relative) const;
    // Copies a program into the directory, as the installation has its
    // executable at its root; returns the copy's path (empty on failure).
    QString installProgram(const QString &program) const;
    // Installs the demo game as the installation has it: games/demo-game and
    // the links demo-game-1 .. demo-game-4 the catalogue names.
    bool installGames() const;
    // Opens the installation's database with the console's connection and adds
    // the tables it lacks, as start-up does.
    bool openDatabase() const;
    // Points config.xml's controller link at a serial port (a pseudo-terminal
    // link) and reads it into the configuration.
    bool useSerialController(const QString &portName) const;
    // Points the controller link (when a port is given) and the FES hub link
    // (serialPortA) at serial ports and reads the configuration.
    bool useSerialLinks(const QString &controllerPort, const QString &fesHubPort) const;
    // Stores a patient in the open database and makes it the current patient.
    bool addCurrentPatient(quint32 id, const QString &name) const;

    static QString configPath();

private:
    static bool copyTree(const QString &from, const QString &to);
    bool copyTranslations() const;
    bool createDatabase() const;

    QTemporaryDir m_dir;
    QString m_previousDir;
    QByteArray m_previousTmp;
    bool m_valid = false;
};

#endif // TESTINSTALLDIR_H
