#include "app/startup.h"
#include "app/touchcombos.h"

#include "app/logcategories.h"
#include "app/logfile.h"
#include "app/cmainwindow.h"
#include "app/dialograiser.h"
#include "app/languagemanager.h"
#include "app/loginwidget.h"
#include "bci/bcimanager.h"
#include "comm/ccommunicateapi.h"
#include "comm/configreader.h"
#include "data/cdatabaseinterface.h"
#include "data/databaselocation.h"
#include "data/databasestartcheck.h"
#include "fes/fescontroldialog.h"
#include "game/gamecontrol.h"
#include "platform/inputmethod.h"
#include "platform/singleinstanceguard.h"
#include "platform/terminationsignals.h"
#include "training/trainingtypes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <memory>

const char *const StartUp::InstanceKey = "main_Window";
const char *const StartUp::StyleSheetPath = "./DependFile/QSS/app.txt";

void StartUp::prepareEnvironment()
{
    // Before anything starts a thread: every thread inherits the mask.
    TerminationSignals::block();
    LogFile::install();
    InputMethod::select();
}

bool StartUp::readConfiguration()
{
    if (ConfigReader::getInstance()->readConfigFile())
        return true;
    qCCritical(lcApp).noquote() << QStringLiteral("配置文件读取失败");
    return false;
}

void StartUp::applyStyleSheet(QApplication &app)
{
    QFile file(QString::fromLatin1(StyleSheetPath));
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(nullptr, tr("warning"), tr("totalqss Open failed"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        return;
    }
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    file.close();
    TouchCombos::install();
}

void StartUp::applyStoredLanguage()
{
    // The settings page applies the stored choice again when it is built.
    LanguageManager *language = LanguageManager::getInstance();
    language->switchLanguage(language->getLanguage());
}

void StartUp::watchDeviceLink()
{
    CCommunicateAPI *link = CCommunicateAPI::getInstance();
    // Every reconnect attempt reports its error again: a text is logged when
    // it changes, not at every attempt.
    auto lastText = std::make_shared<QString>();
    QObject::connect(link, &CCommunicateAPI::signalCommunicateChanged, qApp, [lastText](const QString &text) {
        if (text == *lastText)
            return;
        *lastText = text;
        if (!text.isEmpty())
            qCWarning(lcComm).noquote() << "controller link:" << text;
    });
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = QObject::connect(link, &CCommunicateAPI::signalReadyRead, qApp,
                                   [firstFrame](const QByteArray &) {
                                       qCInfo(lcComm) << "controller link: frames are arriving";
                                       QObject::disconnect(*firstFrame);
                                   });
}

// The event loop has ended: commands sent on the way out (a training's stop)
// are still in the link's buffer, which only the event loop writes out.
// One console per installation: the installation (the working directory)
// is part of the key, so that a second installation on the same PC (a clinic
// trying its database server with two consoles) may run beside the first.
QString StartUp::instanceKey()
{
    const QByteArray installation = QDir::current().canonicalPath().toUtf8();
    return QString::fromLatin1(InstanceKey) + QLatin1Char('.')
           + QString::fromLatin1(QCryptographicHash::hash(installation, QCryptographicHash::Sha256).toHex().left(16));
}

void StartUp::flushDeviceLink()
{
    if (CCommunicateAPI::getInstance()->flush(QuitFlushMs))
        qCInfo(lcComm) << "controller link: every command written out at quit";
}

int StartUp::run(int &argc, char **argv)
{
    prepareEnvironment();
    QApplication app(argc, argv);
    // The stimulation scene's own element types.
    BCIManager::registerType();
    TerminationSignals::install();
    // Boxes of the start-up come over the windows, also without a window manager.
    DialogRaiser::install();
    TrainingTypes::registerMetaTypes();
    applyStoredLanguage();

    DatabaseStartCheck databaseCheck;
    databaseCheck.open(DatabaseLocation::fromConfig());
    if (!readConfiguration())
        return ExitConfigUnreadable;

    GameControl::getInstance()->readGameConfig();
    applyStyleSheet(app);

    SingleInstanceGuard guard(instanceKey());
    const SingleInstanceGuard::State state = guard.acquire();
    if (state == SingleInstanceGuard::State::OtherInstanceRunning) {
        qCInfo(lcApp) << "another console runs: this one ends";
        QMessageBox::warning(nullptr, tr("Warning"), tr("不可重复开启进程"), QMessageBox::Ok);
        return ExitOtherInstance;
    }
    if (state == SingleInstanceGuard::State::Failed) {
        qCCritical(lcApp) << "single-instance guard failed:" << guard.errorString();
        QMessageBox::critical(nullptr, tr("Warning"), tr("程序无法启动：单实例保护创建失败。"), QMessageBox::Ok);
        return ExitGuardFailed;
    }

    // Told once the copy is known to be the only one, before any page reads.
    databaseCheck.tellOperator();

    // Building the main window builds every page, the run page with the
    // device link among them.
    auto *login = new LoginWidget;
    auto *mainWindow = new CMainWindow;
    watchDeviceLink();

    QObject::connect(mainWindow, &CMainWindow::signalShowCompleted, login, &LoginWidget::slotShowCompleted);
    login->setWindowModality(Qt::WindowModal);
    // Stimulation stops whenever the program ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { FesControlDialog::closeAllDevices(); });
    qCInfo(lcApp) << "start-up complete, showing the login dialog";
    // Only a successful login opens the main window: the login's own exits
    // (hidden exit, shutdown) end it without one.
    const int loginResult = login->exec();
    int exitCode = 0;
    if (loginResult == 1 && !TerminationSignals::requested()) {
        mainWindow->show();
        qCInfo(lcApp) << "running the event loop";
        exitCode = app.exec();
    }
    flushDeviceLink();
    delete mainWindow;
    delete login;
    InputMethod::releaseWindows();
    guard.release();
    qCInfo(lcApp) << "single-instance guard released, exit code" << exitCode;
    return exitCode;
}
