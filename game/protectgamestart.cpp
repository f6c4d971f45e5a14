#include "game/protectgamestart.h"
#include "ui_protectgamestart.h"

#include "app/logcategories.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMovie>

namespace {
const char WaitingAnimation[] = "./DependFile/Source/dialog/waiting.gif";
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
} // namespace

// The background picture is compiled into the static library; its initialiser
// must be called by name, outside any namespace, or the linker drops it.
static void registerWaitingResources()
{
    Q_INIT_RESOURCE(advanced);
}

ProtectGameStart::ProtectGameStart(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ProtectGameStart)
{
    static const bool registered = (registerWaitingResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(ScreenWidth, ScreenHeight);
}

ProtectGameStart::~ProtectGameStart() = default;

void ProtectGameStart::closeShownScreens()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *screen = qobject_cast<ProtectGameStart *>(widget);
        if (screen && screen->isVisible()) {
            qCDebug(lcGame) << "the waiting screen closes";
            screen->close();
        }
    }
}

// The animation is read from the file as it is on first use; a missing or
// unreadable file leaves the label empty.
bool ProtectGameStart::prepareMovie()
{
    if (m_movie)
        return true;
    const QString path = QString::fromLatin1(WaitingAnimation);
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcGame) << "waiting animation missing:" << path;
        return false;
    }
    auto *movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        qCDebug(lcGame) << "waiting animation unreadable:" << path;
        delete movie;
        return false;
    }
    movie->setScaledSize(ui->gif_Label->size());
    ui->gif_Label->setMovie(movie);
    m_movie = movie;
    return true;
}

void ProtectGameStart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (prepareMovie())
        m_movie->start();
}

void ProtectGameStart::hideEvent(QHideEvent *event)
{
    if (m_movie)
        m_movie->stop();
    QWidget::hideEvent(event);
}

void ProtectGameStart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
