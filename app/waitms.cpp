#include "app/waitms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {
constexpr qint64 SliceMs = 100;

// Runs a local event loop for one slice; it sleeps while nothing happens.
void runSlice(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    for (qint64 left = ms - timer.elapsed(); left > 0; left = ms - timer.elapsed())
        runSlice(static_cast<int>(std::min(left, SliceMs)));
}
