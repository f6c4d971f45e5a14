#include "app/startup.h"
#include "app/touchlists.h"

#include "app/logcategories.h"
#include "app/logfile.h"
#include "app/cmainwindow.h"
#include "app/devicelinkbanner.h"
#include "app/devices.h"
#include "app/dialograiser.h"
#include "app/languagemanager.h"
#include "app/loginwidget.h"
#include "bci/bcimanager.h"
#include "comm/ccommunicateapi.h"
#include "comm/configreader.h"
#include "comm/trainerlink.h"
#include "data/cdatabaseinterface.h"
#include "data/databaselocation.h"
#include "data/databasestartcheck.h"
#include "data/fesboxqueries.h"
#include "fes/fescontroldialog.h"
#include "fes/feshublink.h"
#include "fes/fesframes.h"
#include "settings/noticedialog.h"
#include "training/motionowner.h"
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
    TouchLists::install();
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

// One console per installation: the installation (the working directory)
// is part of the key, so that a second installation on the same PC (a clinic
// trying its database server with two consoles) may run beside the first.
QString StartUp::instanceKey()
{
    const QByteArray installation = QDir::current().canonicalPath().toUtf8();
    return QString::fromLatin1(InstanceKey) + QLatin1Char('.')
           + QString::fromLatin1(QCryptographicHash::hash(installation, QCryptographicHash::Sha256).toHex().left(16));
}

// The device side starts before any window: a trainer still moving from a
// console that crashed is stopped at once, and the therapist told.
Devices *StartUp::startDevices()
{
    Devices *devices = Devices::instance();
    MotionOwner *owner = devices->owner();
    // The first records may have come before anybody listened: asked once
    // now and at every word, told once.
    const auto tell = [owner] {
        if (owner->takeMotionAtStartup())
            NoticeDialog::showNotice(tr("提示"), tr("控制台启动时训练器仍在运动，已向训练器发送停止指令。请查看患者和训练器。"));
    };
    QObject::connect(owner, &MotionOwner::signalMotionAtStartup, qApp, tell, Qt::QueuedConnection);
    tell();
    return devices;
}

// The strip that tells a lost or unopened link to the trainer or the hub.
void StartUp::showLinkTroubles(Devices *devices, DeviceLinkBanner *banner)
{
    ST_SerialPortConfig hub;
    banner->setFesConfigured(ConfigReader::getInstance()->getSerialPortAConfig(hub));
    CCommunicateAPI *trainer = devices->trainerApi();
    QObject::connect(trainer, &CCommunicateAPI::signalLinkChanged, banner, &DeviceLinkBanner::slotTrainerLinkChanged);
    QObject::connect(trainer, &CCommunicateAPI::signalOpenTrouble, banner, &DeviceLinkBanner::slotTrainerOpenTrouble);
    // The port was tried while the device side was built.
    TrainerLink *link = devices->trainer();
    if (link->hasTransport() && link->lastOpenTrouble() >= 0)
        banner->slotTrainerOpenTrouble(link->lastOpenTrouble());
    QObject::connect(devices->fesHub(), &FesHubLink::signalLinkChanged, banner, &DeviceLinkBanner::slotFesLinkChanged,
                     Qt::QueuedConnection);
    QObject::connect(devices->fesHub(), &FesHubLink::signalOpenTrouble, banner,
                     &DeviceLinkBanner::slotFesOpenTrouble, Qt::QueuedConnection);
}

// The box table the hub's link connects boxes by.
QMap<QByteArray, int> StartUp::knownFesBoxes()
{
    QList<ST_BLEDeviceMsg> rows;
    if (!FesBoxQueries::readBoxes(&rows))
        qCWarning(lcFes) << "FES link: the box table cannot be read";
    QMap<QByteArray, int> boxes;
    for (const ST_BLEDeviceMsg &row : qAsConst(rows)) {
        const QByteArray address = FesFrames::addressFromText(row.deviceMac);
        if (!address.isEmpty())
            boxes.insert(address, row.deviceNo);
    }
    return boxes;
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

    Devices *devices = startDevices();
    watchDeviceLink();
    DeviceLinkBanner linkBanner;
    showLinkTroubles(devices, &linkBanner);
    // Building the main window builds every page; they ask the device side.
    auto *login = new LoginWidget;
    auto *mainWindow = new CMainWindow(devices);
    FesControlDialog::getInstance();
    devices->openFesLink(knownFesBoxes());

    QObject::connect(mainWindow, &CMainWindow::signalShowCompleted, login, &LoginWidget::slotShowCompleted);
    login->setWindowModality(Qt::WindowModal);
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
    // Every driver stopped, the boxes switched off and all of it written out
    // (the event loop no longer writes), before the windows go.
    devices->shutDown(QuitFlushMs);
    delete mainWindow;
    delete login;
    InputMethod::releaseWindows();
    guard.release();
    qCInfo(lcApp) << "single-instance guard released, exit code" << exitCode;
    return exitCode;
}
