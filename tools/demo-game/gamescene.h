#pragma once

#include "scenestate.h"

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// The game's window: a cyclist on a road that scrolls with the console's
// speed while the game runs. It draws itself at whatever size it is given,
// since the console embeds it and resizes it.
class GameScene : public QWidget
{
    Q_OBJECT
public:
    GameScene(int id, const QString &title, QWidget *parent = nullptr);

    void setData(double speed, double forceLeft, double forceRight, int angle);
    void setRun(SceneState::Run run);
    void ride(double distance);
    // Renders the scene at the given size into a PNG file.
    bool saveImage(const QString &file, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotFrame();

private:
    SceneState m_state;
    QTimer *m_frameTimer;
    QElapsedTimer m_clock;
};
