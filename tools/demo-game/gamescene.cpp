#include "gamescene.h"

#include "scenepainter.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int FrameMs = 33;
// Scene units travelled per second for one unit of the console's speed.
constexpr double UnitsPerSpeed = 60.0;

} // namespace

GameScene::GameScene(int id, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_frameTimer(new QTimer(this))
{
    m_state.id = id;
    m_state.title = title;
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frameTimer->setInterval(FrameMs);
    connect(m_frameTimer, &QTimer::timeout, this, &GameScene::slotFrame);
    m_frameTimer->start();
    m_clock.start();
}

void GameScene::setData(double speed, double forceLeft, double forceRight, int angle)
{
    m_state.speed = speed;
    m_state.forceLeft = forceLeft;
    m_state.forceRight = forceRight;
    m_state.angle = angle;
    update();
}

void GameScene::setRun(SceneState::Run run)
{
    m_state.run = run;
    update();
}

void GameScene::ride(double distance)
{
    m_state.travelled += distance;
    update();
}

bool GameScene::saveImage(const QString &file, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    ScenePainter(painter, size, m_state).paint();
    painter.end();
    return image.save(file, "PNG");
}

void GameScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ScenePainter(painter, size(), m_state).paint();
}

// The road moves only while the game runs; the scene repaints only when
// something moved or new data came in.
void GameScene::slotFrame()
{
    const double seconds = m_clock.restart() / 1000.0;
    if (m_state.run == SceneState::Run::Running && m_state.speed > 0.0)
        ride(m_state.speed * UnitsPerSpeed * seconds);
}
