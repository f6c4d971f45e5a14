/*
 * Prepares an installed copy of the program for tests. cmake installs the build tree into a
 * directory, and two simulators start on pseudo-terminals under its tools folder. The installed
 * config.xml is then rewritten to name those terminals. startDevices does this in order and stops
 * at the first step that fails.
 */
#include "installation.h"

#include "simulatorprocess.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>

bool Installation::install(const QString &dir)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.setStandardOutputFile(QProcess::nullDevice());
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(VELMORANT_BINARY_DIR),
                                            QStringLiteral("--prefix"), dir});
    // Fails on a two-minute timeout, a crash or a non-zero exit code. cmake's standard output is
    // discarded while its errors reach the test's stderr.
    return install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}

bool Installation::pointConfigAt(const QString &configPath, const QString &trainer, const QString &hub)
{
    QFile file(configPath);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return false;
    file.close();
    // Each edit changes only the first element with that tag.
    doc.elementsByTagName(QStringLiteral("communicateType")).item(0).toElement().setAttribute(QStringLiteral("type"), 0);
    doc.elementsByTagName(QStringLiteral("serialPort")).item(0).toElement().setAttribute(QStringLiteral("portName"), trainer);
    doc.elementsByTagName(QStringLiteral("serialPortA")).item(0).toElement().setAttribute(QStringLiteral("portName"), hub);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(doc.toByteArray());
    return true;
}

bool Installation::startDevices(const QString &root, std::unique_ptr<SimulatorProcess> &trainer,
                                std::unique_ptr<SimulatorProcess> &hub)
{
    const QDir dir(root);
    const QString trainerPty = dir.filePath(QStringLiteral("tools/ttyTrainer"));
    const QString hubPty = dir.filePath(QStringLiteral("tools/ttyFesHub"));
    trainer = std::make_unique<SimulatorProcess>(dir.filePath(QStringLiteral("tools/trainer-sim")));
    hub = std::make_unique<SimulatorProcess>(dir.filePath(QStringLiteral("tools/fes-hub-sim")));
    // The && chain starts the hub only after the trainer has started, and rewrites the config only
    // once both are up. That way both terminals exist before config.xml names them.
    return trainer->start({QStringLiteral("--pty"), trainerPty, QStringLiteral("--rate"), QStringLiteral("20")}) &&
           hub->start({QStringLiteral("--pty"), hubPty}) &&
           pointConfigAt(dir.filePath(QStringLiteral("DependFile/ConfigFile/config.xml")), trainerPty, hubPty);
}
