#ifndef REPORTPAGE_H
#define REPORTPAGE_H

#include "data/datarecords.h"

#include <QCoreApplication>
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// A training report as a clinic files it: one A4 page in portrait with the
// clinic's header, the patient, the training (start, length, operator, part,
// mode, how it ended), the parameters set, the figures, the pies and a
// signature line. Everything is drawn as text and shapes in the interface
// language.
class ReportPage
{
    Q_DECLARE_TR_FUNCTIONS(ReportPage)
public:
    struct Header
    {
        QString clinicName;    // "[Report] clinicName" of platform.ini; the product's name without it
        QString clinicAddress; // "[Report] clinicAddress"
    };

    // The figures the report's card shows.
    struct Figures
    {
        bool balance = true;
        bool resistance = true;
    };

    ReportPage(const ST_TrainReport &report, const Figures &figures, const Header &header);

    // The clinic's header from platform.ini.
    static Header headerFromSettings();

    // Paints the page into `page` (device pixels of `painter`'s device, at
    // `dotsPerInch`).
    void paint(QPainter &painter, const QRectF &page, int dotsPerInch) const;

private:
    struct Item
    {
        QString caption;
        QString value;
        bool alarm = false;
        bool wide = false; // takes a row of its own
    };

    double mm(double millimetres) const { return millimetres * m_dpi / 25.4; }
    double drawHeader(QPainter &painter, double y) const;
    double drawSectionTitle(QPainter &painter, double y, const QString &title) const;
    double drawItems(QPainter &painter, double y, const QList<Item> &items, int columns) const;
    double drawTiles(QPainter &painter, double y, const QList<Item> &items) const;
    double drawPies(QPainter &painter, double y) const;
    void drawPie(QPainter &painter, const QRectF &area, const QString &title, const QString names[2],
                 const QColor colors[2], double first, double second, double startAngle) const;
    void drawSignature(QPainter &painter) const;

    QList<Item> patientItems() const;
    QList<Item> trainingItems() const;
    QList<Item> settingItems() const;
    QList<Item> resultItems() const;

    ST_TrainReport m_report;
    Figures m_figures;
    Header m_header;
    // Set while painting.
    mutable QRectF m_page;
    mutable int m_dpi = 1200;
};

#endif // REPORTPAGE_H
