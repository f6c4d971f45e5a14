/*
 * The BCI menu page's widget. It builds its designer form after the compiled-in pictures are
 * registered, and its start button switches the console to the vision page through the page
 * control. Its paint handler draws two vertical dashed separators.
 */
#include "bci/braintrain.h"
#include "ui_braintrain.h"

#include "app/mainwindowpagecontrol.h"
#include "app/pagenames.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int SeparatorWidth = 4;
constexpr int SeparatorTop = 108;
constexpr int SeparatorBottom = 838;
const int SeparatorXs[] = {639, 1280};

} // namespace

// The pictures are compiled into the static library; their initialiser must
// be called by name (and outside any namespace), or the linker drops it.
static void registerBciResources()
{
    Q_INIT_RESOURCE(bci);
    Q_INIT_RESOURCE(qml);
}

brainTrain::brainTrain(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::brainTrain)
{
    // The static local runs the resource initialisers only once per process, when the first page
    // is built. The comma expression yields true, so the call can sit in a static initialiser.
    static const bool registered = (registerBciResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    // Without this attribute a plain QWidget subclass does not paint its style-sheet background.
    setAttribute(Qt::WA_StyledBackground);
}

brainTrain::~brainTrain() = default;

void brainTrain::on_startTrain_clicked()
{
    MainWindowPageControl::getInstance()->switchPage(VISION_PAGE);
}

void brainTrain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QPen pen(QColor(0xc9, 0xd4, 0xdf), SeparatorWidth, Qt::DashLine);
    painter.setPen(pen);
    // Each x in the array gets one line from y 108 down to y 838, so there are two lines.
    for (const int x : SeparatorXs)
        painter.drawLine(x, SeparatorTop, x, SeparatorBottom);
}

void brainTrain::changeEvent(QEvent *event)
{
    // The designer texts are reset on a language change so that they follow the newly installed
    // translator.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
