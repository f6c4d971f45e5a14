#ifndef EYETRAINWIDGET_H
#define EYETRAINWIDGET_H

#include <QWidget>

#include <memory>

class QQuickItem;

namespace Ui {
class eyeTrainWidget;
}

// The page of the visual BCI training: hosts the stimulation scene. Building
// it starts the EEG link program, so the scene finds it when it loads. The
// owner of motion hears when the page comes on screen and goes.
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
    // The scene's targets count only while the page is on screen; leaving it
    // ends its training (the owner of motion stops a movement).
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tellShown(bool shown);

    std::unique_ptr<Ui::eyeTrainWidget> ui;
    bool m_toldShown = false;
};

#endif // EYETRAINWIDGET_H
