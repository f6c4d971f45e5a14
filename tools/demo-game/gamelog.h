#pragma once

#include <QByteArray>
#include <QString>

// The game's diagnostic lines on stdout, flushed one by one: tests and the
// person running the game read them from a pipe. A game started by the
// console has no pipe to read; when DEMO_GAME_LOG names a file, the lines are
// appended to it as well.
namespace GameLog {
void line(const QString &text);
void line(const QByteArray &text);
} // namespace GameLog
