#pragma once

#include <QString>

// What the scene shows: the game, its run state and the console's last data.
struct SceneState
{
    enum class Run { Waiting, Running, Paused, Stopped };

    int id = 1;
    QString title;
    Run run = Run::Waiting;
    double speed = 0.0;
    double forceLeft = 0.0;
    double forceRight = 0.0;
    int angle = 0;
    // Distance ridden, in scene units at 1920 pixels' width.
    double travelled = 0.0;
};
