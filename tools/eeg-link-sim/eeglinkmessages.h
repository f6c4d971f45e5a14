#pragma once

#include <QString>
#include <QVector>

// The text lines between the EEG link program and the scene (one message per
// line, "\n" at the end of each).
namespace EegLinkMessages {

constexpr int ElectrodeCount = 10;
constexpr int TargetCount = 3; // 0 upper limbs (10 Hz), 1 lower limbs (12 Hz), 2 both (15 Hz)

// From the scene.
const QString Start = QStringLiteral("START");
const QString Stop = QStringLiteral("STOP");
const QString ImpedanceStart = QStringLiteral("IMPEDANCE START");
const QString ImpedanceStop = QStringLiteral("IMPEDANCE STOP");

// To the scene, without the line end.
QString status(bool connected);
QString target(int index);
// Kilo-ohm with one decimal each.
QString impedance(const QVector<double> &kiloOhm);

} // namespace EegLinkMessages
