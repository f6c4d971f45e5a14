// velmorant-dbcopy: copies the installation's SQLite patient database (or the
// file given) into the clinic's database server that config.xml names. Run in
// the installation directory, like the console.

#include "app/languagemanager.h"
#include "app/logfile.h"
#include "data/cdatabaseinterface.h"
#include "data/databasecopy.h"
#include "data/databaselocation.h"

#include <QApplication>
#include <QTextStream>

namespace {
class DbCopyCommand
{
    Q_DECLARE_TR_FUNCTIONS(DbCopyCommand)

public:
    static int run(const QStringList &arguments);
};

int DbCopyCommand::run(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() > 2 || arguments.contains(QStringLiteral("--help"))) {
        out << tr("用法：velmorant-dbcopy [SQLite数据库文件]（在安装目录中运行；默认 %1）\n"
                  "把数据库文件中的患者、训练记录、训练报告和训练参数复制到 config.xml 中配置的数据库服务器。")
                   .arg(QString::fromLatin1(CDatabaseInterface::DatabasePath))
            << '\n';
        return arguments.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    const QString source =
        arguments.size() == 2 ? arguments.at(1) : QString::fromLatin1(CDatabaseInterface::DatabasePath);
    const DatabaseLocation location = DatabaseLocation::fromConfig();
    if (!location.isServer()) {
        err << tr("config.xml 中未配置数据库服务器（dataBase 元素的 IP 和 name），未复制任何数据。") << '\n';
        return 2;
    }
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->open(location)) {
        err << tr("无法连接数据库服务器 %1（%2）").arg(location.describe(), db->getLastError().trimmed()) << '\n';
        return 1;
    }
    DatabaseCopy copy;
    if (!copy.copyFrom(source)) {
        err << tr("复制失败，服务器上的数据未改变：%1").arg(copy.errorString().trimmed()) << '\n';
        return 1;
    }
    out << tr("已把 %1 复制到 %2").arg(source, location.describe()) << '\n';
    for (const QString &line : copy.report())
        out << line << '\n';
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Its own diagnostics file: the console may be writing its log meanwhile.
    LogFile::install(QStringLiteral("./velmorant-dbcopy.log"));
    // The database layer lives among widgets; nothing is ever shown.
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    LanguageManager *language = LanguageManager::getInstance();
    language->switchLanguage(language->getLanguage());
    return DbCopyCommand::run(app.arguments());
}
