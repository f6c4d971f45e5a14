#ifndef INSTALLATION_H
#define INSTALLATION_H

#include <QString>

#include <memory>

class SimulatorProcess;

// A whole installation for the tests that run the installed console: laid
// out by `cmake --install` from the build, and its config.xml pointed at
// the simulated devices.
namespace Installation {

// Lays out the installation in dir; true when cmake says it did.
bool install(const QString &dir);
// Points config.xml's trainer link (serial) and FES hub at these ports.
bool pointConfigAt(const QString &configPath, const QString &trainer, const QString &hub);
// Starts trainer-sim (20 frames a second) and fes-hub-sim from the
// installation at root on their pseudo-terminals in tools/, and points the
// installation's config.xml at them.
bool startDevices(const QString &root, std::unique_ptr<SimulatorProcess> &trainer,
                  std::unique_ptr<SimulatorProcess> &hub);

} // namespace Installation

#endif // INSTALLATION_H
