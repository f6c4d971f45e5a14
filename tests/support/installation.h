#ifndef INSTALLATION_H
#define INSTALLATION_H

#include <QString>

// A whole installation for the tests that run the installed console: laid
// out by `cmake --install` from the build, and its config.xml pointed at
// the simulated devices.
namespace Installation {

// Lays out the installation in dir; true when cmake says it did.
bool install(const QString &dir);
// Points config.xml's trainer link (serial) and FES hub at these ports.
bool pointConfigAt(const QString &configPath, const QString &trainer, const QString &hub);

} // namespace Installation

#endif // INSTALLATION_H
