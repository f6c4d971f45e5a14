#pragma once

#include "scenestate.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;

// Draws one frame of the game's scene with QPainter: sky, hills, trees and a
// road scrolled by the distance ridden, a cyclist whose cranks follow the
// console's angle, and the readouts (title, ID, state, speed, force shares).
// Everything is laid out relative to the given size.
class ScenePainter
{
public:
    ScenePainter(QPainter &painter, const QSize &size, const SceneState &state);

    void paint();

private:
    struct Palette
    {
        QColor skyTop, skyBottom, hillFar, hillNear, grassTop, grassBottom, frame;
    };

    static Palette paletteFor(int id);
    double px(double units) const { return units * m_unit; }
    double hudLeft() const;
    double hudRight() const;
    double scrolled(double factor, double period) const;
    QFont font(double units, bool bold = false) const;

    void drawSky();
    void drawClouds();
    void drawHills(double baseY, double amplitude, double factor, const QColor &colour);
    void drawGround();
    void drawTrees();
    void drawTree(double x, double baseY);
    void drawRoad();
    void drawKerb(double y);

    void drawCyclist();
    void drawWheel(const QPointF &centre);
    void drawLeg(const QPointF &hip, const QPointF &foot, const QColor &thigh, const QColor &shin);
    void drawCrank(const QPointF &pedal, const QColor &colour);
    void drawFrame();
    void drawRider();

    void drawPanel(const QRectF &rect);
    void drawTitlePanel();
    void drawStateBadge();
    void drawSpeedPanel();
    void drawDial(const QPointF &centre, double radius);
    void drawForcePanel();
    void drawForceBar(const QRectF &bar, double share, const QColor &colour, const QString &label, double raw);
    void drawNotice();

    QPainter &m_painter;
    const double m_width;
    const double m_height;
    const double m_unit;
    const SceneState &m_state;
    const Palette m_palette;

    // Layout of the current frame, fixed by the size.
    double m_horizonY = 0.0;
    double m_roadTop = 0.0;
    double m_roadBottom = 0.0;

    // The cyclist's joints for the current frame.
    QPointF m_rearAxle, m_frontAxle, m_bracket, m_saddle, m_bars, m_hip, m_shoulder;
    QPointF m_nearPedal, m_farPedal;
};
