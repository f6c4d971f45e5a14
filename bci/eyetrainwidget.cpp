#include "bci/eyetrainwidget.h"
#include "ui_eyetrainwidget.h"

#include "app/logcategories.h"
#include "bci/bcimanager.h"
#include "training/motionowner.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

const char *const eyeTrainWidget::SceneSource = "qrc:/DependFile/QML/Ssvep.qml";

static void registerSceneResources()
{
    Q_INIT_RESOURCE(bci);
    Q_INIT_RESOURCE(qml);
}

eyeTrainWidget::eyeTrainWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::eyeTrainWidget)
{
    static const bool registered = (registerSceneResources(), true);
    Q_UNUSED(registered);
    // Registered at start-up already; a page built elsewhere needs them too.
    BCIManager::registerType();
    ui->setupUi(this);
    setObjectName(QStringLiteral("eyeTrainWidget"));
    resize(1920, 980);
    const QUrl source(QString::fromLatin1(SceneSource));
    ui->quickWidget->setSource(source);
    BCIManager::getInstance()->startLinkerPrograme();
    // Loaded again, the scene's start-up runs with the link program launched.
    ui->quickWidget->setSource(source);
    for (const QQmlError &error : ui->quickWidget->errors())
        qCWarning(lcBci).noquote() << "scene:" << error.toString();
}

// The scene is told first, while its parts still exist.
eyeTrainWidget::~eyeTrainWidget()
{
    if (QQuickItem *root = scene()) {
        QVariant told;
        QMetaObject::invokeMethod(root, "onExit", Q_RETURN_ARG(QVariant, told));
        if (!told.toBool())
            QMetaObject::invokeMethod(root, "onConnectAndExit");
    }
}

QQuickItem *eyeTrainWidget::scene() const
{
    return ui->quickWidget->rootObject();
}

void eyeTrainWidget::showEvent(QShowEvent *event)
{
    tellShown(true);
    QWidget::showEvent(event);
}

void eyeTrainWidget::hideEvent(QHideEvent *event)
{
    tellShown(false);
    QWidget::hideEvent(event);
}

// Once per change: a window's own show and hide events (mapped, unmapped)
// come on top of the page's.
void eyeTrainWidget::tellShown(bool shown)
{
    if (shown == m_toldShown)
        return;
    m_toldShown = shown;
    QQuickItem *root = scene();
    if (root && shown)
        root->setProperty("pageShown", true);
    else if (root)
        QMetaObject::invokeMethod(root, "onPageHidden");
    BCIManager::getInstance()->motionOwner()->pageShown(MotionDriver::Bci, shown);
}

void eyeTrainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->quickWidget->engine()->retranslate();
    QWidget::changeEvent(event);
}
