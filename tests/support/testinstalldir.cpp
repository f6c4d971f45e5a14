/*
 * Builds a throwaway copy of the installation for one test. The constructor copies the install
 * resources and the compiled translations, makes tmp and the database folder, and creates the
 * SQLite database from the schema and the FES boxes file; m_valid is true only if every step
 * succeeded. Only a valid directory becomes the working directory and the TMPDIR target, and the
 * destructor puts both back. Tests then rewrite config.xml, install programs or games, open the
 * database through the console's singleton and set the current patient, all through paths inside
 * the directory.
 */
#include "testinstalldir.h"

#include "comm/configreader.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/datarecords.h"
#include "data/mysqldatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

TestInstallDir::TestInstallDir()
    : m_previousDir(QDir::currentPath())
    , m_previousTmp(qgetenv("TMPDIR"))
{
    // The && chain stops at the first failing step, so later steps never run on a half-made tree;
    // the order matters because createDatabase needs the DependFile/DBFile folder made just before
    // it.
    m_valid = m_dir.isValid()
        && copyTree(QStringLiteral(VELMORANT_SOURCE_DIR "/resources/install"), m_dir.path())
        && copyTranslations()
        && QDir(m_dir.path()).mkpath(QStringLiteral("tmp"))
        && QDir(m_dir.path()).mkpath(QStringLiteral("DependFile/DBFile"))
        && createDatabase();
    // On failure neither the working directory nor TMPDIR is changed, so the destructor's restore
    // puts back the same values.
    if (!m_valid)
        return;
    QDir::setCurrent(m_dir.path());
    // Temporary files of this process, and of child processes started afterwards that inherit the
    // environment, land in <dir>/tmp.
    qputenv("TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
}

TestInstallDir::~TestInstallDir()
{
    QDir::setCurrent(m_previousDir);
    // An empty saved value is treated as unset, so TMPDIR is removed rather than set to an empty
    // string.
    if (m_previousTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_previousTmp);
}

QString TestInstallDir::configPath()
{
    // Relative, so it resolves against the working directory, which is the test directory while
    // the object lives; writeConfigBytes makes it absolute through filePath.
    return QStringLiteral("DependFile/ConfigFile/config.xml");
}

void TestInstallDir::writeConfig(const QString &elements) const
{
    // For example, elements "<a/>" yield the XML declaration, then <config>, <a/> and </config>
    // each on its own line.
    writeConfigBytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n%1\n</config>\n")
                         .arg(elements)
                         .toUtf8());
}

void TestInstallDir::writeConfigBytes(const QByteArray &bytes) const
{
    QFile file(filePath(configPath()));
    // A file that cannot be opened is skipped without any report, so callers learn of it only from
    // whatever reads the file afterwards.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void TestInstallDir::removeFile(const QString &relative) const
{
    QFile::remove(filePath(relative));
}

bool TestInstallDir::copyTranslations() const
{
    // Both files come from the build tree because they are compiled; any copy that fails,
    // including one whose target already exists, fails the whole setup.
    for (const char *name : {"Velmorant_CN.qm", "Velmorant_EN.qm"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(QStringLiteral(VELMORANT_BINARY_DIR "/resources/") + file, m_dir.filePath(file)))
            return false;
    }
    return true;
}

QString TestInstallDir::installProgram(const QString &program) const
{
    // The copy keeps the program's file name at the directory root; the old copy is removed first
    // because QFile::copy does not overwrite.
    const QString target = m_dir.filePath(QFileInfo(program).fileName());
    QFile::remove(target);
    return QFile::copy(program, target) ? target : QString();
}

bool TestInstallDir::installGames() const
{
    const QString games = m_dir.filePath(QStringLiteral("games"));
    // The binary is copied once and the four numbered names are symbolic links with the relative
    // target demo-game, so they resolve inside games/ wherever the directory sits; a second call
    // returns false, since neither copy nor link replaces an existing file.
    if (!QDir().mkpath(games) || !QFile::copy(QStringLiteral(DEMO_GAME_PATH), games + QStringLiteral("/demo-game")))
        return false;
    for (int id = 1; id <= 4; ++id) {
        if (!QFile::link(QStringLiteral("demo-game"), games + QStringLiteral("/demo-game-%1").arg(id)))
            return false;
    }
    return true;
}

// The installation makes the database from the schema; so does the fixture,
// on a connection of its own that is gone before the test starts.
bool TestInstallDir::createDatabase() const
{
    // A connection name of its own keeps this setup away from the console's default connection.
    const QString connection = QStringLiteral("testinstalldir-schema");
    bool made = false;
    {
        // The database and query objects live in this block so they are destroyed before
        // removeDatabase, which warns when the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("DependFile/DBFile/Velmo.db")));
        made = db.open();
        QSqlQuery query(db);
        // Once one statement fails, made stays false and the && skips exec for every later
        // statement.
        for (const QString &statement : MySqlDataBase::schemaStatements())
            made = made && query.exec(statement);
        // The installation's FES boxes, as the installation adds them.
        const QStringList boxes =
            MySqlDataBase::fileStatements(QStringLiteral(VELMORANT_SOURCE_DIR "/resources/schema/fesboxes.sql"));
        // An empty or unreadable boxes file counts as failure, so a test never starts without the
        // FES boxes.
        made = made && !boxes.isEmpty();
        for (const QString &statement : boxes)
            made = made && query.exec(statement);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return made;
}

bool TestInstallDir::openDatabase() const
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // ensureSchema runs only when openDB succeeded, because of the &&.
    return db->openDB(QString::fromLatin1(CDatabaseInterface::DatabasePath),
                      QString::fromLatin1(CDatabaseInterface::DriverName))
           && db->ensureSchema();
}

bool TestInstallDir::useSerialController(const QString &portName) const
{
    return useSerialLinks(portName, QString());
}

bool TestInstallDir::useSerialLinks(const QString &controllerPort, const QString &fesHubPort) const
{
    QString elements;
    // With both ports empty, <config> is written empty; the controller port also sets
    // communicateType 0, and both links are fixed at 115200 baud. For example, ("/dev/pts/3", "")
    // writes only communicateType and serialPort.
    if (!controllerPort.isEmpty())
        elements += QStringLiteral("<communicateType type=\"0\"/><serialPort portName=\"%1\" baud=\"115200\"/>")
                        .arg(controllerPort);
    if (!fesHubPort.isEmpty())
        elements += QStringLiteral("<serialPortA portName=\"%1\" baud=\"115200\"/>").arg(fesHubPort);
    writeConfig(elements);
    // The configuration singleton rereads the new file at once, and its result is returned.
    return ConfigReader::getInstance()->readConfigFile();
}

bool TestInstallDir::addCurrentPatient(quint32 id, const QString &name) const
{
    ST_PatientMsg patient;
    patient.ID = id;
    patient.name = name;
    // The current patient is set only after the insert succeeded, so a failed insert leaves the
    // current patient unchanged.
    if (!CDatabaseInterface::getInstance()->insertRowTable(QStringLiteral("PatientTable"),
                                                           patientMsgToVariantMap(patient)))
        return false;
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    return true;
}

bool TestInstallDir::copyTree(const QString &from, const QString &to)
{
    // Only files are listed, recursively; folders are made as each file needs them, so empty
    // source folders are not reproduced.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // For example, <from>/DependFile/ConfigFile/config.xml becomes
        // <to>/DependFile/ConfigFile/config.xml.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}
