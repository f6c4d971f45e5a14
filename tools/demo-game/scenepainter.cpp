/*
 * Renders one frame of the scene into a QPainter at any size, scaling a 1920 by 1080 design
 * through px() with a single factor so nothing is stretched. paint() draws back to front (sky,
 * clouds, two hill layers, grass, trees, road, cyclist, then the readout panels), so each layer
 * covers the ones before it. Every moving layer takes its offset from the state's travelled
 * distance times its own pace factor, so they move at different speeds and suggest depth.
 * drawCyclist fills the joint members that drawFrame, drawRider and drawCrank read, so those
 * helpers must run after it sets them. The painter keeps references to the QPainter and the
 * SceneState, so both must outlive it.
 */
#include "scenepainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The scene is designed at 1920 x 1080 units and scaled to fit.
constexpr double DesignWidth = 1920.0;
// A 1280 by 1080 target gives a unit of min(1280/1920, 1080/1080) = 0.667, so the width decides
// and the scene keeps its shape with spare height.
constexpr double DesignHeight = 1080.0;

// Bike and body sizes in design units; each goes through px() before it is drawn, and thigh plus
// shin (252) bounds how far a leg can reach.
constexpr double WheelRadius = 90.0;
constexpr double CrankLength = 42.0;
constexpr double ThighLength = 128.0;
constexpr double ShinLength = 124.0;
constexpr double Margin = 28.0;
// Share of the width on each side that the console's run page covers.
constexpr double SideBand = 0.235;

// An alpha of 170 lets the scene show faintly through every panel.
const QColor Panel(20, 28, 40, 170);
const QColor PanelText(245, 247, 250);
const QColor DimText(190, 200, 215);
const QColor LeftColour(64, 156, 255);
const QColor RightColour(255, 146, 48);
const QColor Jersey(40, 104, 214);
const QColor JerseyFar(28, 74, 156);
const QColor Shorts(34, 36, 44);
const QColor ShortsFar(20, 21, 26);
const QColor Skin(240, 196, 160);
const QColor SkinFar(200, 156, 124);
const QColor Helmet(255, 206, 60);

// Zero degrees points straight up and angles grow clockwise, because screen y grows downward; for
// example 90 degrees at radius 10 lands 10 to the right of the centre.
QPointF fromAngle(const QPointF &centre, double degrees, double radius)
{
    const double radians = qDegreesToRadians(degrees);
    return centre + QPointF(std::sin(radians) * radius, -std::cos(radians) * radius);
}

// The knee of a leg from hip to foot, bent forward (to the right).
QPointF kneeOf(const QPointF &hip, const QPointF &foot, double thigh, double shin)
{
    const QPointF span = foot - hip;
    const double reach = std::hypot(span.x(), span.y());
    // Keeps the reach strictly between the difference and the sum of the two lengths, so the acos
    // argument stays inside [-1, 1] even when the foot is out of reach or on the hip.
    const double distance = std::clamp(reach, std::abs(thigh - shin) + 1e-3, thigh + shin - 1e-3);
    const double toFoot = std::atan2(span.y(), span.x());
    const double bend = std::acos((thigh * thigh + distance * distance - shin * shin) / (2.0 * thigh * distance));
    const QPointF a = hip + QPointF(std::cos(toFoot - bend), std::sin(toFoot - bend)) * thigh;
    const QPointF b = hip + QPointF(std::cos(toFoot + bend), std::sin(toFoot + bend)) * thigh;
    // Of the two mirror-image knee positions, the one further right wins, so the knee always bends
    // forward.
    return a.x() > b.x() ? a : b;
}

// A value outside the four enumerators gives an empty string, which leaves the badge without text.
QString runText(SceneState::Run run)
{
    switch (run) {
    case SceneState::Run::Waiting:
        return QStringLiteral("WAITING");
    case SceneState::Run::Running:
        return QStringLiteral("RUNNING");
    case SceneState::Run::Paused:
        return QStringLiteral("PAUSED");
    case SceneState::Run::Stopped:
        return QStringLiteral("STOPPED");
    }
    return QString();
}

// A value outside the four enumerators falls back to gray.
QColor runColour(SceneState::Run run)
{
    switch (run) {
    case SceneState::Run::Waiting:
        return QColor(232, 168, 32);
    case SceneState::Run::Running:
        return QColor(46, 176, 90);
    case SceneState::Run::Paused:
        return QColor(96, 120, 150);
    case SceneState::Run::Stopped:
        return QColor(208, 64, 56);
    }
    return Qt::gray;
}

} // namespace

// Width and height are raised to at least one pixel, so the scale and every layout fraction stay
// above zero for an empty size.
ScenePainter::ScenePainter(QPainter &painter, const QSize &size, const SceneState &state)
    : m_painter(painter)
    , m_width(std::max(size.width(), 1))
    , m_height(std::max(size.height(), 1))
    , m_unit(std::min(m_width / DesignWidth, m_height / DesignHeight))
    , m_state(state)
    , m_palette(paletteFor(state.id))
{
    // Layout in fractions of the height; at 1080 pixels high the horizon is at 648 and the road
    // runs from about 821 to 1015.
    m_horizonY = m_height * 0.60;
    m_roadTop = m_height * 0.76;
    m_roadBottom = m_height * 0.94;
}

void ScenePainter::paint()
{
    // The save and restore pair returns the caller's painter with its pen, brush, font and hints
    // as they were before.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    drawSky();
    drawClouds();
    drawHills(m_horizonY, px(150), 0.12, m_palette.hillFar);
    drawHills(m_horizonY + px(30), px(80), 0.3, m_palette.hillNear);
    drawGround();
    drawTrees();
    drawRoad();
    drawCyclist();
    drawTitlePanel();
    drawStateBadge();
    drawSpeedPanel();
    drawForcePanel();
    drawNotice();
    m_painter.restore();
}

// Sky and grass colours per game, so the four games are told apart at a glance.
ScenePainter::Palette ScenePainter::paletteFor(int id)
{
    // Games 2, 3 and 4 have their own palettes; every other ID, including 1, gets the default one.
    switch (id) {
    case 2:
        return {QColor(84, 160, 226), QColor(255, 222, 178), QColor(150, 170, 200), QColor(96, 150, 84),
                QColor(120, 180, 80), QColor(70, 130, 54), QColor(30, 150, 140)};
    case 3:
        return {QColor(36, 22, 84), QColor(214, 106, 160), QColor(86, 60, 130), QColor(46, 90, 110),
                QColor(52, 120, 116), QColor(24, 64, 70), QColor(120, 220, 255)};
    case 4:
        return {QColor(60, 150, 214), QColor(196, 236, 255), QColor(120, 170, 196), QColor(60, 140, 160),
                QColor(214, 196, 140), QColor(170, 150, 100), QColor(240, 90, 120)};
    default:
        return {QColor(74, 150, 230), QColor(206, 234, 255), QColor(130, 164, 196), QColor(84, 150, 92),
                QColor(118, 186, 84), QColor(64, 136, 58), QColor(214, 64, 46)};
    }
}

// Screen offset in [0, period) of something that moves past at `factor`
// times the road's pace.
double ScenePainter::scrolled(double factor, double period) const
{
    // std::fmod keeps the sign of its first argument, so a negative distance gives a negative
    // remainder and adding one period brings it back into range; travelled 1234 at unit 1, factor
    // 1 and period 180 gives 154.
    const double offset = std::fmod(px(m_state.travelled) * factor, period);
    return offset < 0.0 ? offset + period : offset;
}

QFont ScenePainter::font(double units, bool bold) const
{
    QFont result(QStringLiteral("DejaVu Sans"));
    // The pixel size never drops below 8, however small the window.
    result.setPixelSize(std::max(8, qRound(px(units))));
    result.setBold(bold);
    return result;
}

void ScenePainter::drawSky()
{
    QLinearGradient sky(0, 0, 0, m_horizonY);
    sky.setColorAt(0, m_palette.skyTop);
    sky.setColorAt(1, m_palette.skyBottom);
    m_painter.fillRect(QRectF(0, 0, m_width, m_horizonY + 1), sky);

    // The sun sits at 62% of the width and 16% of the height, with a glow that fades to fully
    // transparent at a radius of 150 units.
    const QPointF sun(m_width * 0.62, m_height * 0.16);
    QRadialGradient glow(sun, px(150));
    glow.setColorAt(0, QColor(255, 250, 220, 230));
    glow.setColorAt(0.35, QColor(255, 240, 180, 200));
    glow.setColorAt(1, QColor(255, 240, 180, 0));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(glow);
    m_painter.drawEllipse(sun, px(150), px(150));
}

void ScenePainter::drawClouds()
{
    // The period is the width plus 500 units and each cloud is placed 250 units left of its slot,
    // so a cloud (about 90 units left and 200 units right of its anchor) wraps around only while
    // it is fully off screen; at 0.04 of the road's pace the clouds drift slowest of all layers.
    const double period = m_width + px(500);
    const double shift = scrolled(0.04, period);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(255, 255, 255, 210));
    const double starts[] = {0.05, 0.42, 0.78};
    const double heights[] = {0.12, 0.24, 0.08};
    for (int i = 0; i < 3; ++i) {
        // Adding one period before the modulo keeps the argument positive, since the shift is
        // always below the period.
        double x = std::fmod(starts[i] * period - shift + period, period) - px(250);
        const double y = m_height * heights[i];
        m_painter.drawEllipse(QPointF(x, y), px(90), px(34));
        m_painter.drawEllipse(QPointF(x + px(60), y - px(22)), px(60), px(40));
        m_painter.drawEllipse(QPointF(x + px(120), y), px(80), px(30));
    }
}

void ScenePainter::drawHills(double baseY, double amplitude, double factor, const QColor &colour)
{
    // The shift is not wrapped because sine repeats on its own; dividing by px(1) turns screen x
    // back into design units, so the hill outline is the same at every window size.
    const double shift = px(m_state.travelled) * factor;
    // Points are at least 4 pixels apart, which caps the number of vertices on a very wide window.
    const double step = std::max(4.0, px(12));
    QPainterPath hills(QPointF(0, m_height));
    for (double x = 0; x <= m_width + step; x += step) {
        const double u = (x + shift) / px(1);
        // The wave stays between 0.1 and 1.0, so each crest rises between a tenth and the full
        // amplitude above the base line.
        const double wave = 0.55 + 0.3 * std::sin(u / 260.0) + 0.15 * std::sin(u / 97.0 + 1.3);
        hills.lineTo(x, baseY - amplitude * wave);
    }
    // The path starts at the bottom-left corner, runs along the crests one step past the right
    // edge and closes through the bottom-right corner, so the fill reaches the bottom of the
    // window.
    hills.lineTo(m_width, m_height);
    hills.closeSubpath();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawPath(hills);
}

void ScenePainter::drawGround()
{
    QLinearGradient grass(0, m_horizonY, 0, m_height);
    grass.setColorAt(0, m_palette.grassTop);
    grass.setColorAt(1, m_palette.grassBottom);
    // The grass is drawn after both hill layers and starts 20 units below the horizon, so it
    // covers the lower edges of the hills.
    m_painter.fillRect(QRectF(0, m_horizonY + px(20), m_width, m_height), grass);
}

void ScenePainter::drawTrees()
{
    // One tree every 420 units at 0.85 of the road's pace; the loop starts at or left of zero and
    // runs one period past the right edge, so a tree sliding in from either side is already drawn.
    const double period = px(420);
    const double first = -scrolled(0.85, period);
    for (double x = first; x < m_width + period; x += period)
        drawTree(x + px(60), m_roadTop - px(4));
}

void ScenePainter::drawTree(double x, double baseY)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(0, 0, 0, 40));
    m_painter.drawEllipse(QPointF(x, baseY), px(46), px(8));
    // The crown takes the near-hill colour darkened, which sets it apart from the hills behind it.
    m_painter.setBrush(QColor(110, 74, 44));
    m_painter.drawRect(QRectF(x - px(8), baseY - px(70), px(16), px(70)));
    m_painter.setBrush(m_palette.hillNear.darker(130));
    m_painter.drawEllipse(QPointF(x, baseY - px(110)), px(52), px(56));
    m_painter.setBrush(m_palette.hillNear.darker(110));
    m_painter.drawEllipse(QPointF(x - px(22), baseY - px(130)), px(34), px(36));
}

void ScenePainter::drawRoad()
{
    const QRectF road(0, m_roadTop, m_width, m_roadBottom - m_roadTop);
    QLinearGradient asphalt(0, road.top(), 0, road.bottom());
    asphalt.setColorAt(0, QColor(92, 96, 104));
    asphalt.setColorAt(1, QColor(64, 67, 74));
    m_painter.fillRect(road, asphalt);
    // The bottom kerb is drawn 12 units above the road's lower edge, so both kerbs lie inside the
    // road band.
    drawKerb(m_roadTop);
    drawKerb(m_roadBottom - px(12));

    // Dashes 100 units long every 180 units move at the road's own pace, the same pace the wheels
    // roll at.
    const double period = px(180);
    const double centre = (m_roadTop + m_roadBottom) / 2.0;
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(246, 240, 220));
    for (double x = -scrolled(1.0, period); x < m_width; x += period)
        m_painter.drawRoundedRect(QRectF(x, centre - px(5), px(100), px(10)), px(3), px(3));
}

void ScenePainter::drawKerb(double y)
{
    const double block = px(60);
    // The scroll period is two blocks, so a red block stays red when the offset wraps; with one
    // block the colours would swap at every wrap.
    const double first = -scrolled(1.0, 2 * block);
    int index = 0;
    for (double x = first; x < m_width; x += block, ++index) {
        const QColor colour = index % 2 == 0 ? QColor(220, 52, 44) : QColor(245, 245, 245);
        // Each block is one pixel wider than its step, so neighbours at fractional positions
        // overlap instead of leaving a seam.
        m_painter.fillRect(QRectF(x, y, block + 1, px(12)), colour);
    }
}

void ScenePainter::drawCyclist()
{
    // The contact point sits at 40% of the width and 74% down the road band; axles are one wheel
    // radius above it so the tyres touch it, 336 units apart.
    const QPointF ground(m_width * 0.40, m_roadTop + (m_roadBottom - m_roadTop) * 0.74);
    const double axleY = ground.y() - px(WheelRadius);
    m_rearAxle = QPointF(ground.x() - px(168), axleY);
    m_frontAxle = QPointF(ground.x() + px(168), axleY);
    m_bracket = QPointF(ground.x() - px(24), axleY + px(12));
    m_saddle = QPointF(ground.x() - px(88), axleY - px(160));
    m_bars = QPointF(ground.x() + px(118), axleY - px(178));
    m_hip = m_saddle + QPointF(px(6), -px(14));
    m_shoulder = QPointF(ground.x() + px(36), axleY - px(300));
    m_nearPedal = fromAngle(m_bracket, m_state.angle, px(CrankLength));
    // The far pedal is the near one turned by 180 degrees, as on a real crank.
    m_farPedal = fromAngle(m_bracket, m_state.angle + 180, px(CrankLength));

    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(0, 0, 0, 60));
    m_painter.drawEllipse(QPointF(ground.x(), ground.y() + px(4)), px(280), px(14));

    // Far leg and far crank go first and the near crank and leg last, so the near side covers the
    // wheels, frame and body.
    drawLeg(m_hip, m_farPedal, ShortsFar, SkinFar);
    drawCrank(m_farPedal, QColor(60, 60, 66));
    drawWheel(m_rearAxle);
    drawWheel(m_frontAxle);
    drawFrame();
    drawRider();
    drawCrank(m_nearPedal, QColor(150, 154, 162));
    drawLeg(m_hip, m_nearPedal, Shorts, Skin);
}

// The wheels turn with the distance ridden, so they roll with the road.
void ScenePainter::drawWheel(const QPointF &centre)
{
    const double radius = px(WheelRadius);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(QColor(30, 30, 34), px(12)));
    m_painter.drawEllipse(centre, radius - px(6), radius - px(6));
    m_painter.setPen(QPen(QColor(190, 194, 200), px(4)));
    m_painter.drawEllipse(centre, radius - px(14), radius - px(14));

    // Arc length over radius gives the turn in radians, so a rim point moves as far as the road
    // does; 1234 units ridden gives 1234/90 ≈ 13.71 radians, about 785.6 degrees.
    const double turn = qRadiansToDegrees(m_state.travelled / WheelRadius);
    m_painter.setPen(QPen(QColor(210, 214, 220), std::max(1.0, px(2))));
    for (int spoke = 0; spoke < 12; ++spoke)
        m_painter.drawLine(centre, fromAngle(centre, turn + spoke * 30.0, radius - px(16)));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(80, 84, 90));
    m_painter.drawEllipse(centre, px(9), px(9));
}

void ScenePainter::drawLeg(const QPointF &hip, const QPointF &foot, const QColor &thigh, const QColor &shin)
{
    // The knee is solved in pixels, so the leg keeps its proportions at any size.
    const QPointF knee = kneeOf(hip, foot, px(ThighLength), px(ShinLength));
    m_painter.setPen(QPen(thigh, px(30), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(hip, knee);
    m_painter.setPen(QPen(shin, px(20), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(knee, foot);
    m_painter.setPen(QPen(QColor(40, 40, 46), px(14), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(foot + QPointF(-px(10), 0), foot + QPointF(px(22), 0));
}

void ScenePainter::drawCrank(const QPointF &pedal, const QColor &colour)
{
    m_painter.setPen(QPen(colour, px(9), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(m_bracket, pedal);
    m_painter.setPen(QPen(QColor(30, 30, 34), px(6), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(pedal + QPointF(-px(14), 0), pedal + QPointF(px(14), 0));
}

void ScenePainter::drawFrame()
{
    const QPointF headTop = m_bars + QPointF(-px(6), px(34));
    m_painter.setPen(QPen(m_palette.frame, px(12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.setBrush(Qt::NoBrush);
    // Rear triangle from rear axle to bracket to saddle, then the front triangle through the head
    // tube top, then the fork down to the front axle.
    m_painter.drawPolyline(QPolygonF({m_rearAxle, m_bracket, m_saddle, m_rearAxle}));
    m_painter.drawPolyline(QPolygonF({m_saddle, headTop, m_bracket}));
    m_painter.drawLine(headTop, m_frontAxle);
    m_painter.setPen(QPen(QColor(40, 40, 46), px(10), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(headTop, m_bars);
    m_painter.drawLine(m_bars, m_bars + QPointF(px(30), px(8)));
    m_painter.drawLine(m_saddle + QPointF(-px(30), -px(6)), m_saddle + QPointF(px(28), -px(6)));

    m_painter.setPen(QPen(QColor(60, 60, 66), px(5)));
    m_painter.setBrush(QColor(150, 154, 162));
    // The bottom-bracket disc is drawn last so it covers the ends of the tubes that meet there.
    m_painter.drawEllipse(m_bracket, px(26), px(26));
}

void ScenePainter::drawRider()
{
    const QPointF elbow = (m_shoulder + m_bars) / 2.0 + QPointF(px(10), px(18));
    m_painter.setPen(QPen(JerseyFar, px(16), Qt::SolidLine, Qt::RoundCap));
    // The far arm is drawn first, in the darker jersey colour, so the torso covers its shoulder
    // end.
    m_painter.drawPolyline(QPolygonF({m_shoulder, elbow + QPointF(-px(8), 0), m_bars + QPointF(-px(6), 0)}));
    m_painter.setPen(QPen(Jersey, px(46), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(m_hip, m_shoulder);
    m_painter.setPen(QPen(Jersey, px(18), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawPolyline(QPolygonF({m_shoulder, elbow, m_bars}));

    const QPointF head = m_shoulder + QPointF(px(36), -px(44));
    m_painter.setPen(QPen(Skin, px(16), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(m_shoulder, head);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(Skin);
    m_painter.drawEllipse(head, px(30), px(30));
    m_painter.setBrush(Helmet);
    // Qt gives chord angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this helmet spans 10 to 180 degrees over the top of the head.
    m_painter.drawChord(QRectF(head.x() - px(36), head.y() - px(40), px(72), px(64)), 10 * 16, 170 * 16);
}

void ScenePainter::drawPanel(const QRectF &rect)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(Panel);
    m_painter.drawRoundedRect(rect, px(18), px(18));
}

// The console lays its side panels over the left and right edges of the
// game; the game's own panels keep to the middle band.
double ScenePainter::hudLeft() const
{
    // At 1920 pixels wide with a unit of 1 this is max(28, 451.2) = 451.2; the margin wins only
    // when 23.5% of the width is under 28 units.
    return std::max(px(Margin), m_width * SideBand);
}

double ScenePainter::hudRight() const
{
    return m_width - hudLeft();
}

void ScenePainter::drawTitlePanel()
{
    const QFont titleFont = font(34, true);
    // The panel is as wide as the title's advance plus 28 units of padding on each side.
    const double width = QFontMetricsF(titleFont).horizontalAdvance(m_state.title) + px(56);
    const QRectF rect(hudLeft(), px(Margin), width, px(112));
    drawPanel(rect);
    m_painter.setPen(PanelText);
    m_painter.setFont(titleFont);
    m_painter.drawText(rect.adjusted(px(28), px(14), 0, 0), Qt::AlignLeft | Qt::AlignTop, m_state.title);
    m_painter.setPen(DimText);
    m_painter.setFont(font(24));
    m_painter.drawText(rect.adjusted(px(28), 0, 0, -px(14)), Qt::AlignLeft | Qt::AlignBottom,
                       QStringLiteral("Game ID %1  \u00b7  demo game").arg(m_state.id));
}

void ScenePainter::drawStateBadge()
{
    // A corner radius of half the height turns the badge into a pill, right-aligned to the inner
    // edge of the band.
    const QRectF rect(hudRight() - px(250), px(Margin), px(250), px(72));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(runColour(m_state.run));
    m_painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    m_painter.setPen(Qt::white);
    m_painter.setFont(font(30, true));
    m_painter.drawText(rect, Qt::AlignCenter, runText(m_state.run));
}

void ScenePainter::drawSpeedPanel()
{
    // The speed panel starts 20 units below the 112-unit title panel.
    const QRectF rect(hudLeft(), px(Margin + 132), px(420), px(190));
    drawPanel(rect);
    m_painter.setPen(DimText);
    m_painter.setFont(font(22));
    m_painter.drawText(QRectF(rect.left() + px(28), rect.top() + px(16), px(220), px(30)), Qt::AlignLeft,
                       QStringLiteral("SPEED"));
    m_painter.setPen(PanelText);
    m_painter.setFont(font(76, true));
    m_painter.drawText(QRectF(rect.left() + px(24), rect.top() + px(44), px(240), px(100)),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_state.speed, 'f', 1));
    m_painter.setPen(DimText);
    m_painter.setFont(font(22));
    m_painter.drawText(QRectF(rect.left() + px(28), rect.bottom() - px(46), px(220), px(30)), Qt::AlignLeft,
                       QStringLiteral("last value received"));
    drawDial(QPointF(rect.right() - px(92), rect.center().y() - px(8)), px(64));
}

// A small crank dial: the console's angle, 0 degrees at the top, clockwise.
void ScenePainter::drawDial(const QPointF &centre, double radius)
{
    // The needle uses fromAngle, so it points the same way as the cyclist's near crank.
    m_painter.setPen(QPen(DimText, px(4)));
    m_painter.setBrush(QColor(255, 255, 255, 30));
    m_painter.drawEllipse(centre, radius, radius);
    m_painter.setPen(QPen(Helmet, px(8), Qt::SolidLine, Qt::RoundCap));
    m_painter.drawLine(centre, fromAngle(centre, m_state.angle, radius - px(10)));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(PanelText);
    m_painter.drawEllipse(centre, px(8), px(8));
    m_painter.setPen(PanelText);
    m_painter.setFont(font(22));
    m_painter.drawText(QRectF(centre.x() - radius, centre.y() + radius + px(2), 2 * radius, px(30)),
                       Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("%1\u00b0").arg(m_state.angle));
}

void ScenePainter::drawForcePanel()
{
    const QRectF rect(hudRight() - px(300), px(Margin + 96), px(300), px(330));
    drawPanel(rect);
    m_painter.setPen(DimText);
    m_painter.setFont(font(22));
    m_painter.drawText(QRectF(rect.left(), rect.top() + px(14), rect.width(), px(30)), Qt::AlignHCenter,
                       QStringLiteral("FORCE  L / R"));

    const double total = m_state.forceLeft + m_state.forceRight;
    // A zero or negative total gives both bars half, so there is no division by zero; forces of 28
    // and 42 give shares of 0.4 and 0.6, shown as 40% and 60%.
    const double leftShare = total > 0.0 ? m_state.forceLeft / total : 0.5;
    const double barTop = rect.top() + px(96);
    const double barHeight = px(170);
    drawForceBar(QRectF(rect.left() + px(60), barTop, px(64), barHeight), leftShare, LeftColour,
                 QStringLiteral("L"), m_state.forceLeft);
    drawForceBar(QRectF(rect.right() - px(124), barTop, px(64), barHeight), 1.0 - leftShare, RightColour,
                 QStringLiteral("R"), m_state.forceRight);
}

void ScenePainter::drawForceBar(const QRectF &bar, double share, const QColor &colour, const QString &label,
                                double raw)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(255, 255, 255, 40));
    m_painter.drawRoundedRect(bar, px(10), px(10));
    // The fill height is clamped to the bar, while the percentage label uses the share as given.
    const double filled = bar.height() * std::clamp(share, 0.0, 1.0);
    m_painter.setBrush(colour);
    m_painter.drawRoundedRect(QRectF(bar.left(), bar.bottom() - filled, bar.width(), filled), px(10), px(10));

    m_painter.setPen(PanelText);
    m_painter.setFont(font(26, true));
    const QRectF above(bar.left() - px(30), bar.top() - px(44), bar.width() + px(60), px(36));
    m_painter.drawText(above, Qt::AlignCenter, QStringLiteral("%1%").arg(qRound(share * 100)));
    m_painter.setPen(DimText);
    m_painter.setFont(font(20));
    const QRectF below(bar.left() - px(30), bar.bottom() + px(8), bar.width() + px(60), px(30));
    m_painter.drawText(below, Qt::AlignCenter, QStringLiteral("%1 %2").arg(label).arg(raw, 0, 'f', 1));
}

void ScenePainter::drawNotice()
{
    // Only the waiting and paused states get a notice; every other state draws nothing here.
    QString text;
    if (m_state.run == SceneState::Run::Waiting)
        text = QStringLiteral("Waiting for the console to start");
    else if (m_state.run == SceneState::Run::Paused)
        text = QStringLiteral("Paused");
    else
        return;
    const QFont noticeFont = font(44, true);
    const double width = QFontMetricsF(noticeFont).horizontalAdvance(text) + px(96);
    // Centred horizontally, 100 units high, centred at 34% of the height.
    const QRectF rect(m_width / 2 - width / 2, m_height * 0.34 - px(50), width, px(100));
    drawPanel(rect);
    m_painter.setPen(PanelText);
    m_painter.setFont(noticeFont);
    m_painter.drawText(rect, Qt::AlignCenter, text);
}
