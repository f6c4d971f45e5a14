/*
 * Opens the patient database at start and sorts the outcome into a Finding. open sends a server
 * location to openServer and a file to the file path, storing both the location and the finding.
 * tellOperator is called afterwards: it shows a notice for any finding but Ready and, for a locked
 * file, probes once more after the operator confirms.
 */
#include "data/databasestartcheck.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/databaselinkwatch.h"
#include "data/pendingreports.h"
#include "settings/noticedialog.h"

#include <QFileInfo>

DatabaseStartCheck::Finding DatabaseStartCheck::open(const DatabaseLocation &location)
{
    // Kept for tellOperator, which chooses between the server and the file wording by it.
    m_location = location;
    if (location.isServer())
        return m_finding = openServer(location);
    return open(location.filePath, location.driver);
}

// The console starts without its server too: trainings go on, their reports
// are kept on this PC, and the link is tried again until it answers.
DatabaseStartCheck::Finding DatabaseStartCheck::openServer(const DatabaseLocation &location)
{
    CDatabaseInterface *database = CDatabaseInterface::getInstance();
    DatabaseLinkWatch *watch = DatabaseLinkWatch::getInstance();
    // Trainings kept by an earlier run are saved as soon as the link is up.
    PendingReports *pending = PendingReports::getInstance();
    // Watching starts before the first open, so knocks go on even when the server cannot be
    // reached now.
    watch->watchServer(location.host, location.port);
    // An open that succeeds can still find the server gone, so the probe is asked as well.
    if (!database->open(location) || database->probeAccess() == DatabaseAccess::Unreachable) {
        m_detail = database->getLastError().trimmed();
        qCWarning(lcData).noquote() << "the database server cannot be reached:" << m_detail;
        // Marks the link lost at once, so the banner shows and answered knocks start asking for
        // reconnects.
        watch->reportLost();
        return Finding::ServerUnreachable;
    }
    // A reachable server that will not take the schema is a refusal, not a lost link.
    if (!database->ensureSchema()) {
        m_detail = database->getLastError().trimmed();
        qCWarning(lcData).noquote() << "the database server refuses the console:" << m_detail;
        return Finding::ServerRefused;
    }
    // Kept reports are saved only once the tables are known to exist.
    const int saved = pending->saveKept();
    if (saved > 0)
        qCInfo(lcData) << saved << "trainings kept on this PC were saved";
    return Finding::Ready;
}

DatabaseStartCheck::Finding DatabaseStartCheck::open(const QString &path, const QString &driver)
{
    CDatabaseInterface *database = CDatabaseInterface::getInstance();
    // Checked before openDB, because opening an SQLite file that does not exist creates it.
    const bool existed = QFileInfo::exists(path);
    if (!database->openDB(path, driver)) {
        qCWarning(lcData).noquote() << "Velmo.db open failed!" << database->getLastError();
        return m_finding = Finding::CannotOpen;
    }
    switch (database->probeAccess()) {
    case DatabaseAccess::Locked:
        qCWarning(lcData).noquote() << "another program holds the patient database:"
                                    << database->getLastError();
        return m_finding = Finding::Locked;
    case DatabaseAccess::Damaged:
    // Listed only so that every value of the switch is handled.
    case DatabaseAccess::Unreachable: // a file is always within reach
        qCWarning(lcData).noquote() << "the patient database is damaged:" << database->getLastError();
        return m_finding = Finding::Damaged;
    case DatabaseAccess::Ready:
        break;
    }
    // The finding from preparing the tables becomes the final one.
    return m_finding = prepareTables(existed);
}

// A database file without its tables (first run, a deleted file) would make
// every save fail: create what is missing, touch nothing else.
DatabaseStartCheck::Finding DatabaseStartCheck::prepareTables(bool existed)
{
    CDatabaseInterface *database = CDatabaseInterface::getInstance();
    if (!database->ensureSchema()) {
        qCWarning(lcData).noquote() << "cannot create the database tables:" << database->getLastError();
        return Finding::Damaged;
    }
    // Tables made in a new file mean the patients held before are gone; the operator is told by
    // Created.
    if (!existed) {
        qCWarning(lcData) << "the patient database was missing; an empty one was made";
        return Finding::Created;
    }
    return Finding::Ready;
}

void DatabaseStartCheck::tellOperator()
{
    // Ready needs no notice.
    if (m_finding == Finding::Ready)
        return;
    NoticeDialog notice;
    // Server findings use the server text with its detail; file findings use the fixed text of
    // each finding.
    notice.setNotice(title(m_finding), m_location.isServer() ? serverText() : text(m_finding));
    notice.exec();
    // Only a locked file is worth a second look after the operator has answered.
    if (m_finding != Finding::Locked)
        return;
    if (CDatabaseInterface::getInstance()->probeAccess() == DatabaseAccess::Ready) {
        qCInfo(lcData) << "the patient database is free again";
        // The file was there all along, so passing true keeps a successful preparation Ready
        // rather than Created.
        m_finding = prepareTables(true);
    } else {
        qCWarning(lcData) << "the patient database is still locked; reading it waits for the lock";
    }
}

QString DatabaseStartCheck::title(Finding finding)
{
    // Created gets a plain notice title; every other finding but Ready gets a warning title.
    switch (finding) {
    case Finding::Ready:
        return QString();
    case Finding::Created:
        return tr("提示");
    default:
        return tr("警告");
    }
}

QString DatabaseStartCheck::serverText() const
{
    // Any server finding other than ServerUnreachable gets the refusal text.
    if (m_finding == Finding::ServerUnreachable)
        return tr("无法连接数据库服务器 %1（%2）。\n"
                  "控制台会自动重试。训练可以照常进行，训练报告会暂存在本机，连接恢复后自动保存。")
            .arg(m_location.describe(), m_detail);
    return tr("数据库服务器 %1 拒绝了控制台的请求（%2）。\n"
              "请联系维护人员检查服务器上的数据库和用户权限。")
        .arg(m_location.describe(), m_detail);
}

QString DatabaseStartCheck::text(Finding finding)
{
    switch (finding) {
    case Finding::Ready:
        return QString();
    case Finding::CannotOpen:
        return tr("患者数据库无法打开，患者资料和训练报告既不能读取也不能保存。\n"
                  "请联系维护人员检查数据库文件 DependFile/DBFile/Velmo.db。");
    case Finding::Damaged:
        return tr("患者数据库已损坏，无法读取。训练仍可进行，但报告无法保存。\n"
                  "请联系维护人员用备份恢复数据库文件 DependFile/DBFile/Velmo.db。");
    case Finding::Locked:
        return tr("患者数据库正被其他程序占用。\n请关闭该程序，然后点击“确定”。");
    case Finding::Created:
        return tr("未找到患者数据库，已新建一个空数据库。\n"
                  "如果本机原有患者资料，请联系维护人员恢复数据库文件 DependFile/DBFile/Velmo.db。");
    case Finding::ServerUnreachable:
    case Finding::ServerRefused:
        return QString(); // told with the server's own words, see serverText()
    }
    // Reached only by a value outside the listed findings.
    return QString();
}
