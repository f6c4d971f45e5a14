#ifndef BRAINTRAIN_H
#define BRAINTRAIN_H

#include <QWidget>

#include <memory>

namespace Ui {
class brainTrain;
}

// The BCI menu page: the visual training (the only one with an action), the
// attention training and the combined training, parted by dashed lines.
class brainTrain : public QWidget
{
    Q_OBJECT
public:
    explicit brainTrain(QWidget *parent = nullptr);
    ~brainTrain() override;

private slots:
    void on_startTrain_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::brainTrain> ui;
};

#endif // BRAINTRAIN_H
