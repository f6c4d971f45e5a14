#ifndef EYETRAINWIDGET_H
#define EYETRAINWIDGET_H

#include <QWidget>

#include <memory>

class QQuickItem;

namespace Ui {
class eyeTrainWidget;
}

// The page of the visual BCI training: hosts the stimulation scene. Building
// it starts the EEG link program, so the scene finds it when it loads.
class eyeTrainWidget : public QWidget
{
    Q_OBJECT
public:
    static const char *const SceneSource; // "qrc:/DependFile/QML/Ssvep.qml"

    explicit eyeTrainWidget(QWidget *parent = nullptr);
    ~eyeTrainWidget() override;

    // The scene's root item, or null when the scene did not load.
    QQuickItem *scene() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::eyeTrainWidget> ui;
};

#endif // EYETRAINWIDGET_H
