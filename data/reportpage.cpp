/*
 * Lays out and paints one training report page through QPainter: a header, three item sections,
 * result tiles and pies, with the signature and footer placed from the page bottom. paint() stores
 * the page rectangle and resolution in members that the const helpers read, so it must run before
 * any helper draws. Each block helper takes its top y and returns the y where the next block
 * starts, so the blocks stack in the order paint() calls them. Item values come from the report
 * through ReportFigures, and the header comes from an INI file read by headerFromSettings().
 */
#include "data/reportpage.h"

#include "app/productinfo.h"
#include "data/reportfigures.h"
#include "training/trainingtypes.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>

namespace {

// A relative path, so it is resolved against the process's working directory.
const char *const SettingsPath = "./DependFile/conf/platform.ini";
// If this family is not installed, Qt substitutes another, which changes the text widths the
// layout measures.
const char *const FontFamily = "WenQuanYi Micro Hei";
const QColor InkColor(0x1f, 0x2d, 0x3d);
const QColor CaptionColor(0x5f, 0x6b, 0x7a);
const QColor RuleColor(0xc9, 0xd3, 0xdf);
const QColor AccentColor(0x1e, 0x5a, 0x9c);
const QColor AlarmColor(0xc6, 0x28, 0x28);
const QColor TileColor(0xf2, 0xf5, 0xf9);

// Margins of the page, millimetres.
constexpr double SideMargin = 18;
constexpr double TopMargin = 15;
constexpr double BottomMargin = 15;
// Heights of the blocks, millimetres.
constexpr double ItemRow = 8;
constexpr double TileHeight = 19;
constexpr double PieBlock = 78;
constexpr double PieDiameter = 48;

QFont pageFont(double points, bool bold = false)
{
    QFont font(QString::fromLatin1(FontFamily));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString orDash(const QString &text)
{
    // Empty values are drawn as a dash so that a cell is never left blank.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

ReportPage::ReportPage(const ST_TrainReport &report, const Figures &figures, const Header &header)
    : m_report(report)
    , m_figures(figures)
    , m_header(header)
{
}

ReportPage::Header ReportPage::headerFromSettings()
{
    // A missing file or key gives empty strings. Trimming makes a blank entry count as empty, so
    // the header falls back to the product name.
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    Header header;
    header.clinicName = settings.value(QStringLiteral("Report/clinicName")).toString().trimmed();
    header.clinicAddress = settings.value(QStringLiteral("Report/clinicAddress")).toString().trimmed();
    return header;
}

void ReportPage::paint(QPainter &painter, const QRectF &page, int dotsPerInch) const
{
    // paint() is const, yet it stores these for the helpers below, so they are set before the
    // first draw call.
    m_page = page;
    m_dpi = dotsPerInch;
    // save and restore leave the caller's painter state unchanged once the page is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each call returns the y below its block, so reordering these lines reorders the page.
    double y = drawHeader(painter, m_page.top() + mm(TopMargin));
    y = drawSectionTitle(painter, y, tr("患者信息"));
    y = drawItems(painter, y, patientItems(), 3);
    y = drawSectionTitle(painter, y, tr("训练信息"));
    y = drawItems(painter, y, trainingItems(), 3);
    y = drawSectionTitle(painter, y, tr("设定参数"));
    y = drawItems(painter, y, settingItems(), 3);
    y = drawSectionTitle(painter, y, tr("训练结果"));
    y = drawTiles(painter, y, resultItems());
    drawPies(painter, y);
    // The signature block is placed from the bottom margin, independent of where the pies end.
    drawSignature(painter);
    painter.restore();
}

double ReportPage::drawHeader(QPainter &painter, double y) const
{
    const double left = m_page.left() + mm(SideMargin);
    const double width = m_page.width() - 2 * mm(SideMargin);
    // A configured clinic name replaces the product name in the first header line.
    const QString clinic = m_header.clinicName.isEmpty() ? ProductInfo::name() : m_header.clinicName;
    painter.setPen(AccentColor);
    painter.setFont(pageFont(15, true));
    // Heights come from font metrics of the paint device, so the vertical layout follows that
    // device's resolution.
    const double clinicHeight = QFontMetricsF(painter.font(), painter.device()).height();
    painter.drawText(QRectF(left, y, width, clinicHeight), Qt::AlignLeft | Qt::AlignVCenter, clinic);
    y += clinicHeight;
    // Without an address no line is reserved, so the title moves up.
    if (!m_header.clinicAddress.isEmpty()) {
        painter.setPen(CaptionColor);
        painter.setFont(pageFont(9));
        const double height = QFontMetricsF(painter.font(), painter.device()).height();
        painter.drawText(QRectF(left, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, m_header.clinicAddress);
        y += height;
    }
    y += mm(4);
    painter.setPen(InkColor);
    painter.setFont(pageFont(18, true));
    const double titleHeight = QFontMetricsF(painter.font(), painter.device()).height();
    painter.drawText(QRectF(left, y, width, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, tr("康复训练报告"));
    y += titleHeight + mm(1.5);
    painter.setPen(QPen(AccentColor, mm(0.6)));
    painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    return y + mm(3);
}

double ReportPage::drawSectionTitle(QPainter &painter, double y, const QString &title) const
{
    const double left = m_page.left() + mm(SideMargin);
    painter.setFont(pageFont(11.5, true));
    const double height = QFontMetricsF(painter.font(), painter.device()).height();
    // The accent bar covers the middle 70% of the title's text height, starting 15% below its top.
    painter.fillRect(QRectF(left, y + height * 0.15, mm(1.2), height * 0.7), AccentColor);
    painter.setPen(AccentColor);
    painter.drawText(QRectF(left + mm(3), y, m_page.width(), height), Qt::AlignLeft | Qt::AlignVCenter, title);
    return y + height + mm(1);
}

// Caption and value pairs, `columns` to a row; an item whose value needs
// more room takes the whole row.
double ReportPage::drawItems(QPainter &painter, double y, const QList<Item> &items, int columns) const
{
    const double left = m_page.left() + mm(SideMargin) + mm(3);
    const double width = m_page.width() - 2 * mm(SideMargin) - mm(3);
    const double columnWidth = width / columns;
    const QFont captionFont = pageFont(9.5);
    const QFont valueFont = pageFont(10.5, true);
    int column = 0;
    for (const Item &item : items) {
        const bool wide = item.wide;
        // A wide item met in the middle of a row first closes that row, so it always starts at the
        // left edge.
        if (wide && column > 0) {
            column = 0;
            y += mm(ItemRow);
        }
        const double x = left + column * columnWidth;
        const double cellWidth = wide ? width : columnWidth;
        painter.setFont(captionFont);
        painter.setPen(CaptionColor);
        const QString caption = item.caption + tr("：");
        // The caption is measured so the value starts right after it, whatever the caption's
        // length.
        const double captionWidth = QFontMetricsF(captionFont, painter.device()).horizontalAdvance(caption);
        painter.drawText(QRectF(x, y, captionWidth, mm(ItemRow)), Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter.setFont(valueFont);
        painter.setPen(item.alarm ? AlarmColor : InkColor);
        const QRectF valueRect(x + captionWidth + mm(1), y, cellWidth - captionWidth - mm(2), mm(ItemRow));
        // Values too long for the cell are cut with a trailing ellipsis instead of running into
        // the next column.
        const QString value = QFontMetricsF(valueFont, painter.device())
                                  .elidedText(orDash(item.value), Qt::ElideRight, valueRect.width());
        painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, value);
        // Setting column to columns after a wide item forces the row break below.
        column = wide ? columns : column + 1;
        if (column >= columns) {
            column = 0;
            y += mm(ItemRow);
        }
    }
    // A partly filled last row still takes a full row height.
    if (column > 0)
        y += mm(ItemRow);
    return y + mm(2.5);
}

// The figures as tiles, four to a row: the value large, its caption above.
double ReportPage::drawTiles(QPainter &painter, double y, const QList<Item> &items) const
{
    constexpr int PerRow = 4;
    const double left = m_page.left() + mm(SideMargin);
    const double width = m_page.width() - 2 * mm(SideMargin);
    const double gap = mm(3);
    const double tileWidth = (width - (PerRow - 1) * gap) / PerRow;
    for (int i = 0; i < items.size(); ++i) {
        // Tile i sits in column i % 4 and row i / 4, so the sixth item (i = 5) goes to column 1 of
        // the second row.
        const QRectF tile(left + (i % PerRow) * (tileWidth + gap), y + (i / PerRow) * (mm(TileHeight) + gap),
                          tileWidth, mm(TileHeight));
        painter.setPen(Qt::NoPen);
        painter.setBrush(TileColor);
        painter.drawRoundedRect(tile, mm(2), mm(2));
        painter.setBrush(Qt::NoBrush);
        painter.setFont(pageFont(9));
        painter.setPen(CaptionColor);
        // The caption takes the upper half of the tile, and the value below starts at 42% of its
        // height.
        painter.drawText(tile.adjusted(0, mm(1.5), 0, -tile.height() / 2), Qt::AlignCenter, items.at(i).caption);
        painter.setFont(pageFont(15, true));
        painter.setPen(AccentColor);
        painter.drawText(tile.adjusted(0, tile.height() * 0.42, 0, -mm(1)), Qt::AlignCenter, items.at(i).value);
    }
    // Rounded up: 6 items need 2 rows, and so do 8.
    const int rows = (items.size() + PerRow - 1) / PerRow;
    return y + rows * (mm(TileHeight) + gap) + mm(2);
}

double ReportPage::drawPies(QPainter &painter, double y) const
{
    struct Pie
    {
        int pie;
        QString title;
        ReportFigures::PieWeights weights;
    };
    QList<Pie> pies;
    // The balance pie is optional, and without it the other two pies are centred.
    if (m_figures.balance)
        pies.append({ReportFigures::E_PIE_BALANCE, tr("平衡度"), ReportFigures::balanceWeights(m_report)});
    pies.append({ReportFigures::E_PIE_TIME, tr("主被动时间占比"), ReportFigures::timeWeights(m_report)});
    pies.append({ReportFigures::E_PIE_DISTANCE, tr("主被动距离占比"), ReportFigures::distanceWeights(m_report)});
    const double left = m_page.left() + mm(SideMargin);
    const double width = (m_page.width() - 2 * mm(SideMargin)) / 3;
    // Three pies give offset 0. Two give half a column, so with a column width of 50 the pair
    // starts 25 in and sits centred.
    const double offset = (3 - pies.size()) * width / 2;
    for (int i = 0; i < pies.size(); ++i) {
        const Pie &pie = pies.at(i);
        const ReportFigures::PieStyle &style = ReportFigures::pieStyle(pie.pie);
        const QString names[2] = {ReportFigures::sliceName(style.firstName), ReportFigures::sliceName(style.secondName)};
        const QColor colors[2] = {style.firstColor, style.secondColor};
        drawPie(painter, QRectF(left + offset + i * width, y, width, mm(PieBlock)), pie.title, names, colors,
                pie.weights.first, pie.weights.second, ReportFigures::pieStartAngle(pie.pie, pie.weights));
    }
    return y + mm(PieBlock);
}

// startAngle: where the first slice starts, degrees clockwise from the top;
// the slices follow clockwise.
void ReportPage::drawPie(QPainter &painter, const QRectF &area, const QString &title, const QString names[2],
                         const QColor colors[2], double first, double second, double startAngle) const
{
    painter.setFont(pageFont(10.5, true));
    painter.setPen(InkColor);
    const double titleHeight = QFontMetricsF(painter.font(), painter.device()).height();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, title);
    const double diameter = mm(PieDiameter);
    const QRectF circle(area.center().x() - diameter / 2, area.top() + titleHeight + mm(2), diameter, diameter);
    const double total = first + second;
    const double values[2] = {first, second};
    // QPainter counts sixteenths of a degree counter-clockwise from three o'clock.
    double angle = startAngle;
    for (int i = 0; i < 2; ++i) {
        // With a zero total the first slice gets nothing and the second fills the circle, so an
        // empty pie is drawn in the second colour.
        const double span = total > 0 ? 360.0 * values[i] / total : (i == 0 ? 0.0 : 360.0);
        if (span > 0) {
            // White borders separate the slices; a full circle is drawn without a border, so no
            // line appears at its start.
            painter.setPen(span < 360.0 ? QPen(Qt::white, mm(0.4)) : QPen(Qt::NoPen));
            painter.setBrush(colors[i]);
            // Converts clockwise-from-top into Qt's counter-clockwise-from-three-o'clock start: 90
            // − angle − span. A slice starting at 0 with a span of 90 (top to three o'clock) gives
            // a start of 0 and a span of 1440 sixteenths.
            painter.drawPie(circle, qRound((90.0 - angle - span) * 16), qRound(span * 16));
        }
        // Advanced even for an empty slice, so the second slice always starts where the first
        // would end.
        angle += span;
    }
    painter.setBrush(Qt::NoBrush);
    // The legend: a swatch, the name and the share of each slice.
    painter.setFont(pageFont(9));
    const double rowHeight = mm(5);
    double legendY = circle.bottom() + mm(3);
    for (int i = 0; i < 2; ++i) {
        const QString text = names[i] + QStringLiteral("  ") + ReportFigures::percentText(values[i], total);
        const double textWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
        // The swatch and its text are centred together under the pie, with the text starting after
        // the swatch.
        const double x = area.center().x() - (textWidth + mm(5)) / 2;
        painter.fillRect(QRectF(x, legendY + mm(1.2), mm(3), mm(3)), colors[i]);
        painter.setPen(InkColor);
        painter.drawText(QRectF(x + mm(5), legendY, textWidth + mm(1), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        legendY += rowHeight;
    }
}

void ReportPage::drawSignature(QPainter &painter) const
{
    const double left = m_page.left() + mm(SideMargin);
    const double width = m_page.width() - 2 * mm(SideMargin);
    // The signature and footer are measured up from the bottom margin, so they stay at the foot of
    // the page whatever the blocks above take.
    const double bottom = m_page.bottom() - mm(BottomMargin);
    const double lineY = bottom - mm(12);
    painter.setPen(InkColor);
    painter.setFont(pageFont(10.5));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString signature = tr("治疗师签名：");
    const QString date = tr("日期：");
    const double half = width / 2;
    // drawText at a point uses that point as the left end of the baseline, and the lines below are
    // drawn just under that baseline.
    painter.drawText(QPointF(left, lineY), signature);
    painter.drawText(QPointF(left + half + mm(10), lineY), date);
    painter.setPen(QPen(InkColor, mm(0.3)));
    const double signatureStart = left + metrics.horizontalAdvance(signature) + mm(2);
    // The signature line ends short of the middle, and the date label starts past it, leaving a
    // gap between the two.
    painter.drawLine(QPointF(signatureStart, lineY + mm(1)), QPointF(left + half - mm(5), lineY + mm(1)));
    const double dateStart = left + half + mm(10) + metrics.horizontalAdvance(date) + mm(2);
    painter.drawLine(QPointF(dateStart, lineY + mm(1)), QPointF(left + width, lineY + mm(1)));

    painter.setPen(QPen(RuleColor, mm(0.3)));
    painter.drawLine(QPointF(left, bottom - mm(6)), QPointF(left + width, bottom - mm(6)));
    painter.setPen(CaptionColor);
    painter.setFont(pageFont(8));
    const QRectF footer(left, bottom - mm(5.5), width, mm(5));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, ProductInfo::name());
    // The printed date is the current date when painting, not the training's date.
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                     tr("打印日期：%1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
}

QList<ReportPage::Item> ReportPage::patientItems() const
{
    return {{tr("患者编号"), QString::number(m_report.ID)},
            {tr("姓名"), m_report.name},
            {tr("性别"), ReportFigures::sexText(m_report.sex)},
            {tr("年龄"), ReportFigures::ageText(m_report.age, false)},
            {tr("电话"), m_report.phone},
            {tr("备注"), m_report.markMsg, false, true}};
}

QList<ReportPage::Item> ReportPage::trainingItems() const
{
    return {{tr("开始时间"), m_report.startTimeStr},
            {tr("训练时长(min:s)"), ReportFigures::timeText(m_report.trainTime)},
            {tr("操作员"), m_report.operatorName},
            {tr("训练部位"), ReportFigures::partName(m_report.bodyIndex)},
            {tr("训练模式"), TrainingTypes::trainModeName(m_report.trainMode)},
            {tr("结束方式"), ReportFigures::endText(m_report.endReason), m_report.endReason == E_END_EMERGENCY, true}};
}

// A report stored before the settings were kept shows none.
QList<ReportPage::Item> ReportPage::settingItems() const
{
    // Settings are only known from report version 1 on; older reports show every setting empty,
    // which is drawn as a dash.
    const bool known = m_report.reportVersion >= 1;
    const auto shown = [known](const QString &text) { return known ? text : QString(); };
    QString level;
    // Spasm levels other than 1 to 3 give an empty text.
    switch (m_report.spasmLevel) {
    case 1: level = tr("低"); break;
    case 2: level = tr("中"); break;
    case 3: level = tr("高"); break;
    default: break;
    }
    return {{tr("设定速度(r/min)"), shown(QString::number(m_report.setSpeed))},
            {tr("设定阻力(档)"), shown(QString::number(m_report.setResistance))},
            {tr("转向"), shown(m_report.trainDirection == 1 ? tr("正向") : tr("逆向"))},
            {tr("痉挛保护"), shown(m_report.spasmProtect != 0 ? tr("开") : tr("关"))},
            {tr("痉挛等级"), shown(m_report.spasmProtect != 0 ? level : QString())}};
}

QList<ReportPage::Item> ReportPage::resultItems() const
{
    QList<Item> items = {
        {tr("训练距离(m)"), ReportFigures::lengthText(m_report.upLimpLength, m_report.downLimpLength)},
        {tr("痉挛次数"), QString::number(m_report.spasmTimes)},
        {tr("平均速度(r/min)"), QString::number(m_report.averageSpeed)},
        {tr("最大速度(r/min)"), QString::number(m_report.maxSpeed)},
        {tr("主动时间(min:s)"), ReportFigures::timeText(m_report.activeTime)},
        {tr("被动时间(min:s)"), ReportFigures::timeText(m_report.passiveTime)},
    };
    // When the figures ask for them, two resistance tiles are added to the six, still filling two
    // rows of four.
    if (m_figures.resistance) {
        items.append({tr("最大阻力(档)"), ReportFigures::resistanceText(m_report.maxResistance)});
        items.append({tr("平均阻力(档)"), ReportFigures::resistanceText(m_report.averangeResistance)});
    }
    return items;
}
