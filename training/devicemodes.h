#ifndef DEVICEMODES_H
#define DEVICEMODES_H

#include <QString>

// What the console makes of the mode code the controller reports in each
// real-time record: the tip shown in active-passive trainings, and whether a
// second of training counts as active or passive time.
namespace DeviceModes {

enum class Accounting { Nothing, Active, Passive, Both, ActiveWhenFaster };

Accounting accounting(int code);
// Source text of the tip (empty when the code has none) and its translation.
const char *tipSource(int code);
QString tipText(int code);

} // namespace DeviceModes

#endif // DEVICEMODES_H
