/*
 * Draws the program's pictures as vector shapes on a small square grid, so one drawing serves
 * several pixel sizes. Render supplies the transparent pixmap, the smoothing and the scale; the
 * drawing functions paint on the QPainter they are given. Later shapes cover earlier ones, so the
 * order of calls inside a drawing decides what lies in front. Pen and brush stay on the painter
 * from one helper to the next, so a helper sets its own before it paints. The functions in Icons
 * pair a drawing with its grid: 24 units for the toolbar, 32 for the port indicator and the
 * emblem.
 */
#include "program/ui/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

// One palette for every picture so the toolbar reads as one set.
const QColor Ink(0x2f, 0x37, 0x42);
const QColor Paper(0xfc, 0xfc, 0xfa);
const QColor PaperLine(0xa9, 0xb4, 0xc0);
const QColor FolderBack(0xd9, 0x9a, 0x22);
const QColor FolderFront(0xf4, 0xc2, 0x4f);
// Green and Red carry meaning in the badges and the port indicator: green for open or start, red
// for close or closed.
const QColor Green(0x2e, 0x9d, 0x4f);
const QColor Red(0xd6, 0x45, 0x41);
const QColor Blue(0x2f, 0x6f, 0xc0);
const QColor Steel(0x73, 0x80, 0x8e);
const QColor Gold(0xe0, 0xaa, 0x2a);
const QColor Screen(0x1d, 0x35, 0x57);

// Every toolbar drawing works on a 24 x 24 grid; Render scales it to the size asked.
using Drawing = std::function<void(QPainter &)>;

// The grid passed here must be the one the drawing was made for. A 32-unit drawing rendered with
// the default 24 would come out a third too large and lose its right and lower parts.
QPixmap Render(const Drawing &draw, int size, qreal grid = 24.0)
{
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The grid is a qreal, so the division keeps its fraction: 16 pixels give 16 / 24 = 0.67,
    // where whole numbers would give 0. Pen widths scale along with the shapes.
    p.scale(size / grid, size / grid);
    draw(p);
    return pixmap;
}

QIcon IconFrom(const Drawing &draw)
{
    QIcon icon;
    // Each size is drawn afresh from the shapes instead of shrinking one bitmap, which keeps the
    // edges sharp.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(Render(draw, size));
    return icon;
}

// The width is in grid units: 1.2 becomes 0.8 pixels in a 16-pixel icon and 2.4 in a 48-pixel one.
QPen Outline(qreal width = 1.2)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A round badge in the lower right corner: green with an arrow for "open/start",
// red with a cross for "close".
void OpenBadge(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Green);
    // Radius 5.2 plus half the white border reaches 18 + 5.8 = 23.8, just inside the 24-unit grid.
    // The border sets the badge off from the picture below it, so the badge has to be drawn last.
    p.drawEllipse(QPointF(18, 18), 5.2, 5.2);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(15.6, 18), QPointF(20.2, 18));
    p.drawPolyline(QPolygonF({QPointF(18.2, 15.8), QPointF(20.4, 18), QPointF(18.2, 20.2)}));
}

void CloseBadge(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Red);
    p.drawEllipse(QPointF(18, 18), 5.2, 5.2);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(20, 20));
    p.drawLine(QPointF(20, 16), QPointF(16, 20));
}

// The part both folder pictures share, with its tab at the upper left. It goes first because the
// sheet and the front panel lie over it.
void FolderBackPanel(QPainter &p)
{
    QPainterPath back;
    back.moveTo(1.5, 5);
    back.lineTo(8.5, 5);
    back.lineTo(10.5, 7);
    back.lineTo(20.5, 7);
    back.lineTo(20.5, 19.5);
    back.lineTo(1.5, 19.5);
    back.closeSubpath();
    p.setPen(Outline());
    p.setBrush(FolderBack);
    p.drawPath(back);
}

void DrawOpenFolder(QPainter &p)
{
    FolderBackPanel(p);
    // A log sheet standing in the open folder.
    p.setPen(Outline(1.0));
    p.setBrush(Paper);
    p.drawRect(QRectF(5, 3, 12, 12));
    p.setPen(QPen(PaperLine, 1.0));
    // The flap drawn next starts at y = 11 and hides the sheet's lower part, which makes the sheet
    // seem to stand inside the folder.
    for (qreal y : {6.0, 8.5, 11.0}) p.drawLine(QPointF(7, y), QPointF(15, y));
    // The front flap tilted open.
    QPolygonF flap({QPointF(1.5, 19.5), QPointF(5, 11), QPointF(23, 11), QPointF(20.5, 19.5)});
    p.setPen(Outline());
    p.setBrush(FolderFront);
    p.drawPolygon(flap);
}

void DrawClosedFolder(QPainter &p)
{
    FolderBackPanel(p);
    p.setPen(Outline());
    p.setBrush(FolderFront);
    // Shares its sides and lower edge with the back panel but starts at y = 9.5, so the tab and a
    // strip of the darker back stay visible above it.
    p.drawRect(QRectF(1.5, 9.5, 19, 10));
    CloseBadge(p);
}

// A sheet with a flow curve: the data log file.
void DrawChartSheet(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(13, 1.5);
    sheet.lineTo(17.5, 6);
    sheet.lineTo(17.5, 21.5);
    sheet.lineTo(3.5, 21.5);
    sheet.closeSubpath();
    p.setPen(Outline());
    p.setBrush(Paper);
    p.drawPath(sheet);
    // The folded corner: two strokes that close the triangle left by the slanted edge. A polyline
    // is not filled, so the paper brush does not matter here.
    p.drawPolyline(QPolygonF({QPointF(13, 1.5), QPointF(13, 6), QPointF(17.5, 6)}));
    p.setPen(QPen(PaperLine, 1.0));
    p.drawLine(QPointF(6, 9), QPointF(6, 18));
    p.drawLine(QPointF(6, 18), QPointF(15, 18));
    p.setPen(QPen(Blue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6.5, 15.5), QPointF(9, 12), QPointF(11, 14),
                              QPointF(13.5, 9.5), QPointF(15, 11)}));
}

void DrawPlayPause(QPainter &p)
{
    p.setPen(QPen(Green.darker(130), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Green);
    // The triangle's point ends at x = 13 and the first bar starts at 14.5; both signs span y =
    // 4.5 to 19.5, so they read as one pair.
    p.drawPolygon(QPolygonF({QPointF(2.5, 4.5), QPointF(13, 12), QPointF(2.5, 19.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Steel);
    p.drawRoundedRect(QRectF(14.5, 4.5, 3, 15), 0.8, 0.8);
    p.drawRoundedRect(QRectF(19.5, 4.5, 3, 15), 0.8, 0.8);
}

// Two chasing arrows: synchronise with the meter.
void DrawSync(QPainter &p)
{
    const QRectF circle(4, 4, 16, 16);
    p.setPen(QPen(Blue, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arcs run from 30 to 160 and from 210 to 340 degrees, leaving two gaps of 50 degrees for the
    // arrow heads.
    p.drawArc(circle, 30 * 16, 130 * 16);
    p.drawArc(circle, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    auto head = [&](qreal degrees) {
        // Arrow head at the end of an arc running counter-clockwise up to 'degrees'.
        const qreal a = qDegreesToRadians(degrees);
        // The point where the arc ends, on the circle of radius 8 around (12, 12). The sine is
        // subtracted because y grows downwards on the painter. For 160 degrees this gives about
        // (4.5, 9.3).
        const QPointF tip(12 + 8 * qCos(a), 12 - 8 * qSin(a));
        const QPointF along(-qSin(a), -qCos(a)); // direction of travel
        const QPointF across(qCos(a), -qSin(a));
        // The arc's end is the middle of the head's base; the point of the arrow lies 3.6 units
        // further along the direction of travel. The base is 6.4 wide against the arc's 2.4.
        p.drawPolygon(QPolygonF({tip + along * 3.6, tip + across * 3.2, tip - across * 3.2}));
    };
    // These angles are the ends of the two arcs above, start plus span, and must change with them.
    head(160);
    head(340);
}

void DrawKey(QPainter &p)
{
    QPainterPath key;
    key.addEllipse(QPointF(7, 12), 5, 5);
    key.addRect(QRectF(11.5, 10.5, 11, 3));
    key.addRect(QRectF(16.5, 13, 2.4, 3.5));
    key.addRect(QRectF(20, 13, 2.5, 4.5));
    // The ring, the shaft and the two bits overlap slightly. Merging them gives one outline
    // without inner seams; under the path's default odd-even rule the overlaps would otherwise
    // stay unfilled.
    key = key.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(6, 12), 1.8, 1.8);
    p.setPen(Outline(1.1));
    p.setBrush(Gold);
    // Subtracting the hole leaves it transparent, so the toolbar shows through it.
    p.drawPath(key.subtracted(hole));
}

void DrawGear(QPainter &p)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal radius = i % 2 == 0 ? 10.5 : 7.8;
        // A step is 360 / 16 = 22.5 degrees, and half of it times 0.62 is about 7 degrees. A tooth
        // or valley is therefore about 14 degrees wide, and the remaining 8.5 degrees become the
        // slanted flank to the next one.
        const qreal half = M_PI / (teeth * 2) * 0.62;
        const qreal mid = 2 * M_PI * i / (teeth * 2);
        for (qreal a : {mid - half, mid + half}) {
            const QPointF point(12 + radius * qCos(a), 12 + radius * qSin(a));
            // The first point has to open the outline with moveTo; a lineTo on an empty path would
            // draw from the origin.
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.setPen(Outline(1.0));
    p.setBrush(Steel);
    p.drawPath(gear.subtracted(hole));
}

void DrawMonitor(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(Steel.lighter(150));
    p.drawRoundedRect(QRectF(1.5, 2.5, 21, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Screen);
    // Leaves a bezel of two units on each side of the case.
    p.drawRect(QRectF(3.5, 4.5, 17, 11));
    p.setPen(QPen(QColor(0x5c, 0xf0, 0x8a), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 10), QPointF(7, 10), QPointF(8.5, 6.5), QPointF(10.5, 13.5),
                              QPointF(12.5, 8), QPointF(14, 10), QPointF(19.5, 10)}));
    p.setPen(Outline());
    p.setBrush(Steel);
    p.drawRect(QRectF(10, 17.5, 4, 2.5));
    p.drawRoundedRect(QRectF(6.5, 20, 11, 2), 1, 1);
}

void DrawRecord(QPainter &p)
{
    // The gradient's centre lies up and left of the disc's centre, which gives the highlight of a
    // ball. Beyond its radius of 9 the colour stays plain Red.
    QRadialGradient shade(QPointF(10, 9), 9);
    shade.setColorAt(0, Red.lighter(135));
    shade.setColorAt(1, Red);
    p.setPen(QPen(Red.darker(140), 1.0));
    p.setBrush(shade);
    p.drawEllipse(QPointF(12, 12), 8, 8);
}

void DrawStop(QPainter &p)
{
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(QColor(0x4a, 0x55, 0x62));
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
}

// The port indicator on a 32 x 32 grid: a socket on the left, a plug on the right,
// each with its cable. Joined and green while the port is open; pulled apart and red
// with a spark gap while it is closed.
void DrawPlug(QPainter &p, bool connected)
{
    const QColor body = connected ? Green : Red;
    const QColor dark = body.darker(150);
    // The gap separates the socket's edge from the plug's origin. When closed, the socket ends at
    // 11.5 and the plug's origin is 18.5, so its prongs start at 17 and its body at 20.5.
    const qreal gap = connected ? 0 : 7;
    const qreal socketRight = connected ? 15 : 11.5;
    const qreal plugLeft = socketRight + gap;

    p.setPen(QPen(Ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1, 16), QPointF(5, 16));
    p.drawLine(QPointF(plugLeft + 10, 16), QPointF(31, 16));

    p.setPen(QPen(dark, 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4.5, 9, socketRight - 4.5, 14), 2.5, 2.5);
    p.drawRoundedRect(QRectF(plugLeft + 2, 10, 8.5, 12), 2, 2);

    // Prongs: hidden in the socket when joined.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc9, 0xcf, 0xd6));
    if (!connected) {
        p.drawRect(QRectF(plugLeft - 1.5, 12, 3.5, 2.2));
        p.drawRect(QRectF(plugLeft - 1.5, 17.8, 3.5, 2.2));
    }
    // Socket holes.
    p.setBrush(dark);
    if (!connected) {
        // The holes share the prongs' heights, y = 12 and 17.8, so the two halves visibly fit each
        // other.
        p.drawRect(QRectF(socketRight - 2, 12, 1.5, 2.2));
        p.drawRect(QRectF(socketRight - 2, 17.8, 1.5, 2.2));
        p.setPen(QPen(Red, 1.2, Qt::SolidLine, Qt::RoundCap));
        // About halfway between the socket's edge at 11.5 and the prong tips at 17: 11.5 + 3.5 -
        // 0.8 = 14.2.
        const qreal x = socketRight + gap / 2 - 0.8;
        p.drawLine(QPointF(x - 1.5, 5.5), QPointF(x - 0.3, 8));
        p.drawLine(QPointF(x + 1.5, 5), QPointF(x + 1.5, 7.8));
        p.drawLine(QPointF(x - 1.5, 26.5), QPointF(x - 0.3, 24));
        p.drawLine(QPointF(x + 1.5, 27), QPointF(x + 1.5, 24.2));
    } else {
        // A highlight line across the joint.
        p.setPen(QPen(body.lighter(150), 1.0));
        p.drawLine(QPointF(7, 11), QPointF(socketRight - 1.5, 11));
    }
}

void DrawDial(QPainter &p)
{
    // 32 x 32 grid.
    QLinearGradient rim(0, 0, 32, 32);
    rim.setColorAt(0, Blue.lighter(130));
    rim.setColorAt(1, Blue.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(QPointF(16, 16), 15, 15);
    p.setBrush(Paper);
    // The face covers the rim's middle and leaves a ring three units wide.
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(Ink, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i <= 8; ++i) {
        // Nine marks spread over 270 degrees, 33.75 apart: mark 0 at 225 degrees (lower left),
        // mark 4 at 90 (top) and mark 8 at -45 (lower right).
        const qreal a = qDegreesToRadians(225.0 - i * 270.0 / 8);
        const QPointF dir(qCos(a), -qSin(a));
        p.drawLine(QPointF(16, 16) + dir * 8.5, QPointF(16, 16) + dir * 10.8);
    }
    const qreal needle = qDegreesToRadians(40.0);
    p.setPen(QPen(Red, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16 + 9 * qCos(needle), 16 - 9 * qSin(needle)));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Drawn after the needle so that the hub covers its root.
    p.drawEllipse(QPointF(16, 16), 2, 2);
    p.setPen(QPen(Green, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
}

} // namespace

namespace Icons {

// The pairing of button and picture is decided here and not by the enumerator's name: HangUpPhone,
// for example, shows the key and TransmitTextFile the monitor. The icon is drawn anew on every
// call.
QIcon ToolbarIcon(ToolButton button)
{
    switch (button) {
    case ToolButton::OpenLogFile: return IconFrom(DrawOpenFolder);
    case ToolButton::CloseLogFile: return IconFrom(DrawClosedFolder);
    case ToolButton::ALogO: return IconFrom([](QPainter &p) { DrawChartSheet(p); OpenBadge(p); });
    case ToolButton::ALogC: return IconFrom([](QPainter &p) { DrawChartSheet(p); CloseBadge(p); });
    case ToolButton::StartAS: return IconFrom(DrawPlayPause);
    case ToolButton::DialPhoneNumber: return IconFrom(DrawSync);
    case ToolButton::HangUpPhone: return IconFrom(DrawKey);
    case ToolButton::Properties: return IconFrom(DrawGear);
    case ToolButton::TransmitTextFile: return IconFrom(DrawMonitor);
    case ToolButton::RStart: return IconFrom(DrawRecord);
    case ToolButton::RStop: return IconFrom(DrawStop);
    }
    // Reached for a value without a case above; the caller then gets a null icon.
    return {};
}

QPixmap ConnectedImage(int size)
{
    return Render([](QPainter &p) { DrawPlug(p, true); }, size, 32);
}

QPixmap NotConnectedImage(int size)
{
    return Render([](QPainter &p) { DrawPlug(p, false); }, size, 32);
}

QPixmap ProgramImage(int size)
{
    return Render(DrawDial, size, 32);
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Larger sizes than the toolbar's, as this icon also stands for the whole window.
    for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(ProgramImage(size));
    return icon;
}

} // namespace Icons
