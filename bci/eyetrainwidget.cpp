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
    BCIManager::getInstance()->motionOwner()->pageShown(MotionDriver::Bci, true);
    if (QQuickItem *root = scene())
        root->setProperty("pageShown", true);
    QWidget::showEvent(event);
}

void eyeTrainWidget::hideEvent(QHideEvent *event)
{
    if (QQuickItem *root = scene())
        QMetaObject::invokeMethod(root, "onPageHidden");
    BCIManager::getInstance()->motionOwner()->pageShown(MotionDriver::Bci, false);
    QWidget::hideEvent(event);
}

void eyeTrainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->quickWidget->engine()->retranslate();
    QWidget::changeEvent(event);
}
