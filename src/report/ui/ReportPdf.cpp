/*
 * Turns a ReportContent into the bytes of a PDF. Compose walks the content and adds blocks to a
 * Column, which measures each one and keeps a closure that can paint it later. PageFlow::Paginate
 * then sees the heights alone and says which block goes where, and Render runs the closures page
 * by page and adds the footers. Measuring and painting use the same device, fonts and widths; if
 * one changes without the other, text no longer fits its block.
 */
#include "report/ui/ReportPdf.h"

#include "device/Units.h"
#include "report/PdfInfo.h"
#include "report/ui/PageFlow.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Dots per inch. Render sets the writer to the same value, so Mm, the font metrics and the painter
// share one unit.
constexpr int Dpi = 600;
double Mm(double mm)
{
    // An inch is 25.4 mm, so Mm(25.4) is 600 dots and Mm(1.5) about 35.4.
    return mm * Dpi / 25.4;
}

const QColor Ink(0x20, 0x24, 0x2a);
const QColor Rule(0xb8, 0xc0, 0xc8);
const QColor Shade(0xec, 0xef, 0xf3);
const QColor Changed(0xff, 0xf4, 0xcc);
const QColor Series(0x00, 0x46, 0xaa);

QFont Font(double points, bool bold = false)
{
    // The size is in points, so its height in dots depends on the device the font is measured or
    // painted on. The style hint steers Qt to another sans-serif font where this family is not
    // installed.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: the report's text is searched and copied as written
    // ("confirmed", "Cutoff"), not with one glyph for "fi" or "ff".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A block's painting, given the block's area on its page.
using Paint = std::function<void(QPainter &, const QRectF &)>;

// The report as a column of blocks, each measured as it is added.
class Column
{
public:
    // The device is kept by reference and has to outlive the column.
    Column(QPaintDevice &device, double width) : device_(device), width_(width) {}

    double Width() const { return width_; }
    const QList<PageFlow::Block> &Blocks() const { return blocks_; }
    const QList<Paint> &Paints() const { return paints_; }

    double TextHeight(const QFont &font, double width, const QString &text) const
    {
        // Metrics for the device itself; without it they would be those of the screen, and the
        // heights would be wrong for the page.
        const QFontMetricsF metrics(font, &device_);
        // An empty text still takes one line, which keeps blank lines in the remarks and empty
        // table cells from collapsing.
        if (text.isEmpty()) return metrics.height();
        // The rectangle is in effect endless downwards, so only the width decides where the text
        // wraps. Callers pass the width they later paint with.
        return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }

    void Add(double height, Paint paint, bool keepWithNext = false, int table = -1, bool header = false)
    {
        // The two lists grow together: the index Paginate returns for a block also finds its
        // painting. A painting runs only after the composing is done, so it has to hold copies of
        // what it needs, not references to locals.
        blocks_.append({height, keepWithNext, table, header});
        paints_.append(std::move(paint));
    }

    void Heading(const QString &text, bool major)
    {
        const QFont font = Font(major ? 13 : 10.5, true);
        const double before = Mm(major ? 6 : 3.5), after = Mm(1.5);
        // The space before the heading is part of its block, and the painting skips it again from
        // the top. It therefore also remains when the heading starts a page. Being kept with its
        // next block, a heading does not end up alone at the foot of a page.
        Add(before + TextHeight(font, width_, text) + after,
            [font, text, before](QPainter &painter, const QRectF &area) {
                painter.setFont(font);
                painter.setPen(Ink);
                painter.drawText(area.adjusted(0, before, 0, 0), Qt::TextWordWrap, text);
            },
            true);
    }

    void Paragraph(const QString &text, bool keepWithNext = false)
    {
        const QFont font = Font(9);
        const double after = Mm(1.5);
        Add(TextHeight(font, width_, text) + after,
            [font, text](QPainter &painter, const QRectF &area) {
                painter.setFont(font);
                painter.setPen(Ink);
                painter.drawText(area, Qt::TextWordWrap, text);
            },
            keepWithNext);
    }

    // Labelled values, one block each; an empty value is a line to write on.
    void Fields(const QList<ReportContent::Field> &fields)
    {
        const QFont label = Font(9, true), value = Font(9);
        const double labelWidth = Mm(48), valueWidth = width_ - labelWidth;
        for (const ReportContent::Field &field : fields) {
            // An empty value gets a flat 8 mm, room for handwriting. Otherwise the taller of label
            // and value counts, as either may wrap, with 1.8 mm to the next field.
            const double height = field.value.isEmpty() ? Mm(8)
                                                        : std::max(TextHeight(label, labelWidth, field.label),
                                                                   TextHeight(value, valueWidth, field.value)) + Mm(1.8);
            // Capturing by value copies the field itself, although the loop variable is a
            // reference.
            Add(height, [=](QPainter &painter, const QRectF &area) {
                painter.setPen(Ink);
                painter.setFont(label);
                // Beside a line to write on, the label is set from the bottom: taking the ascent
                // off puts its baseline 1.5 mm above the block's end, half a millimetre above the
                // line drawn below. A printed value starts at the top, level with its label.
                const double top = field.value.isEmpty() ? area.bottom() - Mm(1.5) - QFontMetricsF(label, painter.device()).ascent()
                                                         : area.top();
                painter.drawText(QRectF(area.left(), top, labelWidth, area.height()), Qt::TextWordWrap, field.label);
                if (field.value.isEmpty()) {
                    painter.setPen(QPen(Ink, Mm(0.2)));
                    painter.drawLine(QPointF(area.left() + labelWidth, area.bottom() - Mm(1)),
                                     QPointF(area.right(), area.bottom() - Mm(1)));
                    return;
                }
                painter.setFont(value);
                painter.drawText(QRectF(area.left() + labelWidth, area.top(), valueWidth, area.height()), Qt::TextWordWrap,
                                 field.value);
            });
        }
    }

    struct Row
    {
        QStringList cells;
        bool marked = false; // shaded and the second cell in bold
    };

    // A table whose columns share the width by `shares`; its header row goes with its
    // first row and comes again on each page the table runs onto.
    void Table(const QList<double> &shares, const QStringList &header, const QList<Row> &rows)
    {
        // Numbers start at 1 and are not used twice in a column, so they cannot clash with the -1
        // of blocks outside a table, and Paginate finds the right header row for each table.
        const int table = ++tables_;
        double total = 0;
        for (double share : shares) total += share;
        QList<double> widths;
        // Shares are relative and need not add up to 100. On A4 the column is 172 mm wide, so a
        // share of 31 out of 100 gives 53.3 mm.
        for (double share : shares) widths.append(width_ * share / total);
        // With no rows to follow, the header row is kept with whatever block is added after the
        // table.
        addRow(widths, {header, false}, true, table);
        for (const Row &row : rows) addRow(widths, row, false, table);
    }

private:
    // A row is as tall as its tallest wrapped cell plus the padding above and below. It must not
    // hold more cells than there are widths.
    void addRow(const QList<double> &widths, const Row &row, bool header, int table)
    {
        const double pad = Mm(1.2);
        const QFont font = Font(8.5, header), marked = Font(8.5, true);
        double height = 0;
        for (int c = 0; c < row.cells.size(); ++c) {
            // Measured in the font it is painted in: bold runs wider and may need one line more.
            const QFont &cellFont = row.marked && c == 1 ? marked : font;
            height = std::max(height, TextHeight(cellFont, widths[c] - 2 * pad, row.cells[c]));
        }
        height += 2 * pad;
        // The header flag is passed on twice, first to keep the row with the one after it, then to
        // mark it as the row Paginate repeats.
        Add(height,
            [=](QPainter &painter, const QRectF &area) {
                if (header || row.marked) painter.fillRect(area, header ? Shade : Changed);
                double x = area.left();
                for (int c = 0; c < row.cells.size(); ++c) {
                    const QRectF cell(x, area.top(), widths[c], area.height());
                    painter.setPen(QPen(Rule, Mm(0.15)));
                    painter.drawRect(cell);
                    painter.setPen(Ink);
                    painter.setFont(row.marked && c == 1 ? marked : font);
                    painter.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap, row.cells[c]);
                    x += widths[c];
                }
            },
            header, table, header);
    }

    QPaintDevice &device_;
    double width_;
    int tables_ = 0;
    QList<PageFlow::Block> blocks_;
    QList<Paint> paints_;
};

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts`.
double NiceStep(double range, int parts)
{
    // The range must be above zero, as the logarithm has no finite value at zero; PaintChart sees
    // to that before it calls. For a range of 12 in 5 parts raw is 2.4 and power 1, so 1 and 2 are
    // too small and the step is 5.
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power) return factor * power;
    // Reached when raw lies above 5 times the power: 7.4 gives 10.
    return 10 * power;
}

QString Number(double value, double step)
{
    // Just enough decimals to tell neighbouring steps apart: for 0.05 the negated logarithm is
    // 1.3, rounded up to 2 decimals, while steps of 1 and more need none.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return QString::number(value, 'f', decimals);
}

QString AxisTitle(const ReportContent::Chart &chart)
{
    return QStringLiteral("Flow rate [") + chart.unit + u']';
}

// The flow log's chart: its title, the value axis with its title and unit above it,
// the sample axis below, the samples as one line.
void PaintChart(QPainter &painter, const QRectF &area, const ReportContent::Chart &chart)
{
    const QFont title = Font(10, true), label = Font(8), axis = Font(8.5, true);
    const QFontMetricsF labels(label, painter.device());
    painter.setPen(Ink);
    painter.setFont(title);
    const double titleHeight = QFontMetricsF(title, painter.device()).height();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignHCenter, chart.title);
    painter.setFont(axis);
    const double axisHeight = QFontMetricsF(axis, painter.device()).height();
    painter.drawText(QRectF(area.left(), area.top() + titleHeight + Mm(1), area.width(), axisHeight), Qt::AlignLeft,
                     AxisTitle(chart));

    const std::optional<ReportContent::Chart::Statistics> stats = chart.Stats();
    // A log without samples gets an axis from 0 to 1, so that the empty chart can still be drawn.
    double low = stats ? stats->minimum : 0, high = stats ? stats->maximum : 1;
    // A flat log has no range to divide by, so it is widened by 1 each way: a steady 4.2 becomes
    // 3.2 to 5.2.
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    const double yStep = NiceStep(high - low, 5);
    // Both ends move outwards to whole steps, so that the grid starts and ends on the frame.
    // Samples from 3.1 to 15.1 have a step of 5 and get an axis from 0 to 20.
    low = std::floor(low / yStep) * yStep;
    high = std::ceil(high / yStep) * yStep;
    const double first = stats ? stats->firstSample : 0;
    // A single sample would make the axis zero wide and place() divide by zero, so it is given a
    // width of 1.
    const double last = stats && stats->lastSample > stats->firstSample ? stats->lastSample : first + 1;

    double labelWidth = 0;
    // The widest number decides how far the plot moves in from the left. The half step added to
    // the limit keeps the top value in the loop when repeated adding has drifted a little past it;
    // the grid loop below uses the same limit, so it draws exactly the numbers measured here.
    for (double y = low; y <= high + yStep / 2; y += yStep) labelWidth = std::max(labelWidth, labels.horizontalAdvance(Number(y, yStep)));
    // What is left after the titles above and the numbers on the left. Below the plot remain two
    // label heights and 3 mm, for the sample numbers and the title under them; on the right 2 mm
    // stay free.
    const QRectF plot(area.left() + labelWidth + Mm(2), area.top() + titleHeight + axisHeight + Mm(3),
                      area.width() - labelWidth - Mm(4), area.height() - titleHeight - axisHeight - 2 * labels.height() - Mm(6));
    // Maps a sample number and a flow value to a point in the plot. The height is taken off the
    // bottom because y grows downwards on the page: on an axis from 0 to 20 the value 5 lies a
    // quarter of the way up.
    const auto place = [&](double x, double y) {
        return QPointF(plot.left() + (x - first) / (last - first) * plot.width(),
                       plot.bottom() - (y - low) / (high - low) * plot.height());
    };

    painter.setFont(label);
    for (double y = low; y <= high + yStep / 2; y += yStep) {
        const QPointF at = place(first, y);
        painter.setPen(QPen(Shade.darker(110), Mm(0.1)));
        painter.drawLine(QPointF(plot.left(), at.y()), QPointF(plot.right(), at.y()));
        painter.setPen(Ink);
        painter.drawText(QRectF(area.left(), at.y() - labels.height() / 2, labelWidth, labels.height()),
                         Qt::AlignRight | Qt::AlignVCenter, Number(y, yStep));
    }
    // Samples are counted in whole numbers, so the step does not go below 1 even for a short log.
    // Samples 1 to 101 give 100 / 8 = 12.5, rounded up to 20.
    const double xStep = std::max(1.0, NiceStep(last - first, 8));
    // Starts at the first multiple of the step inside the range, so samples 1 to 101 are marked at
    // 20, 40, 60, 80 and 100.
    for (double x = std::ceil(first / xStep) * xStep; x <= last; x += xStep) {
        const QPointF at = place(x, low);
        painter.setPen(QPen(Ink, Mm(0.15)));
        painter.drawLine(at, at + QPointF(0, Mm(1)));
        painter.drawText(QRectF(at.x() - Mm(10), plot.bottom() + Mm(1.2), Mm(20), labels.height()), Qt::AlignHCenter,
                         Number(x, xStep));
    }
    painter.setPen(QPen(Ink, Mm(0.2)));
    painter.drawRect(plot);
    painter.setFont(axis);
    painter.drawText(QRectF(plot.left(), plot.bottom() + Mm(1.5) + labels.height(), plot.width(), axisHeight),
                     Qt::AlignHCenter, QStringLiteral("Sample number"));

    // The axes are already drawn at this point; an empty log has no first point to start the path
    // from.
    if (chart.points.isEmpty()) return;
    QPainterPath path(place(chart.points.first().x(), chart.points.first().y()));
    for (const QPointF &point : chart.points) path.lineTo(place(point.x(), point.y()));
    // The clip keeps the thick line inside the frame. Restoring the painter lifts it again,
    // otherwise the blocks and the footer painted afterwards would be cut off too.
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(QPen(Series, Mm(0.25)));
    painter.drawPath(path);
    painter.restore();
}

QString ChartSummary(const ReportContent::Chart &chart)
{
    const std::optional<ReportContent::Chart::Statistics> stats = chart.Stats();
    QString text = chart.source + QStringLiteral(". ");
    if (!stats) return text + QStringLiteral("The log holds no samples.");
    const QString unit = u' ' + chart.unit;
    // Only the literal goes through arg(); the source is put in front of the result, so a percent
    // sign in it is left alone. The three values with their unit are filled in by one call for the
    // same reason: none is searched for markers left by another.
    return text
        + QStringLiteral("Samples %1 to %2 (%3 samples). Minimum %4, maximum %5, mean %6.")
              .arg(stats->firstSample)
              .arg(stats->lastSample)
              .arg(chart.points.size())
              .arg(Units::FormatFlowValue(stats->minimum) + unit, Units::FormatFlowValue(stats->maximum) + unit,
                   Units::FormatFlowValue(stats->mean) + unit);
}

QString ReadingState(const ReportContent::Reading &reading)
{
    switch (reading.state) {
    case ReportContent::Reading::State::None: return QStringLiteral("nothing read in this run");
    case ReportContent::Reading::State::Live: return QStringLiteral("live: Update is polling the meter");
    case ReportContent::Reading::State::UpdateOff: return QStringLiteral("not live: the last value read, Update is off");
    case ReportContent::Reading::State::PortLost: return QStringLiteral("not live: the last value read before the port was lost");
    }
    // Reached only by a value outside the named states; Fields would print the empty text as a
    // line to write on.
    return {};
}

// Adds the result, the remarks and the signature lines. Each block but the last is kept with its
// next one, and the heading before them too, so the whole sign-off moves to a new page together
// when it fits on one page but not on the rest of the current one.
void SignOff(Column &column, const JobDetails &job)
{
    const QFont label = Font(9, true), body = Font(9), tick = Font(11);
    const double labelWidth = Mm(48);
    // Without a chosen result both comparisons fail and both boxes stay empty, to be ticked by
    // hand.
    const auto box = [](bool ticked) { return ticked ? QStringLiteral("\u2612") : QStringLiteral("\u2610"); };
    const QString result = box(job.result == JobDetails::Result::Passed) + QStringLiteral(" Passed       ")
                         + box(job.result == JobDetails::Result::NeedsAttention) + QStringLiteral(" Needs attention");
    const double resultHeight = column.TextHeight(tick, column.Width(), result) + Mm(2);
    column.Add(resultHeight,
               [=](QPainter &painter, const QRectF &area) {
                   painter.setPen(Ink);
                   painter.setFont(label);
                   painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Result"));
                   painter.setFont(tick);
                   painter.drawText(area.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, result);
               },
               true);

    // Remarks as given, one block per line so that long remarks run on over pages,
    // or three lines to write them on.
    const double remarksWidth = column.Width() - labelWidth;
    // Splitting an empty string would give a list with one empty line; an empty list is what tells
    // the code below to draw lines instead.
    const QStringList remarks = job.remarks.isEmpty() ? QStringList() : job.remarks.split(u'\n');
    // Runs once even without remarks, for the block with the three lines.
    for (int r = 0; r < std::max<qsizetype>(1, remarks.size()); ++r) {
        const QString text = remarks.isEmpty() ? QString() : remarks[r];
        const bool last = r + 1 >= remarks.size();
        // 24 mm hold the lines drawn at 7.5, 15 and 22.5 mm. For given remarks only the last line
        // adds space below, so the others follow each other closely.
        const double height = remarks.isEmpty() ? Mm(24) : column.TextHeight(body, remarksWidth, text) + (last ? Mm(3) : 0);
        column.Add(height,
                   [=](QPainter &painter, const QRectF &area) {
                       painter.setPen(Ink);
                       // The label stands beside the first line only.
                       if (r == 0) {
                           painter.setFont(label);
                           painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Remarks"));
                       }
                       if (!remarks.isEmpty()) {
                           painter.setFont(body);
                           painter.drawText(area.adjusted(labelWidth, 0, 0, 0), Qt::TextWordWrap, text);
                           return;
                       }
                       painter.setPen(QPen(Ink, Mm(0.2)));
                       for (int line = 1; line <= 3; ++line) {
                           const double y = area.top() + line * Mm(7.5);
                           painter.drawLine(QPointF(area.left() + labelWidth, y), QPointF(area.right(), y));
                       }
                   },
                   true);
    }

    // Two columns of name, signature and date lines: the technician's and the customer's.
    const double gap = Mm(8), each = (column.Width() - labelWidth - gap) / 2;
    const QStringList parties{QStringLiteral("Technician"), QStringLiteral("Customer")};
    // In the same order as the parties, since both lists are read with the same index.
    const QStringList names{job.technician, job.customer};
    column.Add(Mm(9), [=](QPainter &painter, const QRectF &area) {
        painter.setPen(Ink);
        painter.setFont(label);
        for (int p = 0; p < 2; ++p)
            painter.drawText(QRectF(area.left() + labelWidth + p * (each + gap), area.top(), each, area.height()),
                             Qt::AlignLeft | Qt::AlignBottom, parties[p]);
    }, true);
    const QStringList lines{QStringLiteral("Name"), QStringLiteral("Signature"), QStringLiteral("Date")};
    for (int l = 0; l < lines.size(); ++l) {
        // The signature gets 14 mm, more than the name and the date.
        column.Add(l == 1 ? Mm(14) : Mm(9),
                   [=](QPainter &painter, const QRectF &area) {
                       const double y = area.bottom() - Mm(1.5);
                       painter.setPen(Ink);
                       painter.setFont(label);
                       painter.drawText(QRectF(area.left(), area.top(), labelWidth, y - area.top()), Qt::AlignLeft | Qt::AlignBottom,
                                        lines[l]);
                       for (int p = 0; p < 2; ++p) {
                           const double x = area.left() + labelWidth + p * (each + gap);
                           // A known name is printed just above its line; without one the line
                           // stays free for writing.
                           if (l == 0 && !names[p].isEmpty()) {
                               painter.setPen(Ink);
                               painter.setFont(body);
                               painter.drawText(QRectF(x, area.top(), each, y - area.top() - Mm(0.5)), Qt::AlignLeft | Qt::AlignBottom,
                                                names[p]);
                           }
                           painter.setPen(QPen(Ink, Mm(0.2)));
                           painter.drawLine(QPointF(x, y), QPointF(x + each, y));
                       }
                   },
                   l + 1 < lines.size());
    }
}

// Sets the order of the report: blocks reach the pages in the order they are added here. Sections
// without data still get their heading and a sentence saying so, apart from the flow log, which is
// left out altogether.
void Compose(Column &column, const ReportContent &content)
{
    const QFont title = Font(18, true);
    column.Add(column.TextHeight(title, column.Width(), QStringLiteral("Commissioning Report")) + Mm(3),
               [title](QPainter &painter, const QRectF &area) {
                   painter.setPen(Ink);
                   painter.setFont(title);
                   painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Commissioning Report"));
               });
    // Customer, site, meter tag and technician may be empty, and then become lines to write on.
    column.Fields({{QStringLiteral("Program"), content.program + QStringLiteral(" version ") + content.version},
                   {QStringLiteral("Date and time"), CommissioningReport::Stamp(content.created)},
                   {QStringLiteral("Customer"), content.job.customer},
                   {QStringLiteral("Site"), content.job.site},
                   {QStringLiteral("Meter tag"), content.job.meterTag},
                   {QStringLiteral("Technician"), content.job.technician}});

    column.Heading(QStringLiteral("Meter"), true);
    column.Fields(content.meter);

    column.Heading(QStringLiteral("Configuration (Device Properties)"), true);
    if (!content.configurationRead) {
        column.Paragraph(QStringLiteral("The configuration has not been read from the meter in this run."));
    } else {
        // Kept with the first page's heading, which in turn holds on to the table's header row and
        // first row.
        column.Paragraph(QStringLiteral("Each page of the Device Properties dialog with its values as the dialog shows them. "
                                        "A value changed in this run is marked and shows its value before."),
                         true);
        for (const ReportContent::Page &page : content.configuration) {
            column.Heading(page.name, false);
            QList<Column::Row> rows;
            // A value from before the run fills the last cell and also marks the row, so text and
            // shading agree; without one the cell is empty.
            for (const ReportContent::Parameter &parameter : page.parameters)
                rows.append({{parameter.name, parameter.value, parameter.unit,
                              parameter.before ? QStringLiteral("changed, was ") + *parameter.before : QString()},
                             parameter.before.has_value()});
            column.Table({31, 21, 26, 22},
                         {QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Unit"),
                          QStringLiteral("Before this run")},
                         rows);
        }
    }

    column.Heading(QStringLiteral("Writes made"), true);
    if (content.writes.isEmpty()) {
        column.Paragraph(QStringLiteral("No write has been made to the meter in this run."));
    } else {
        QList<Column::Row> rows;
        for (const ReportContent::Write &write : content.writes)
            rows.append({{write.time, write.parameter, write.before, write.after,
                          write.confirmed ? QStringLiteral("confirmed") : QStringLiteral("not confirmed")}});
        column.Table({23, 29, 16, 16, 16},
                     {QStringLiteral("Time"), QStringLiteral("Parameter"), QStringLiteral("Before"), QStringLiteral("After"),
                      QStringLiteral("Result")},
                     rows);
    }

    column.Heading(QStringLiteral("Last reading"), true);
    const ReportContent::Reading &reading = content.reading;
    const bool read = reading.state != ReportContent::Reading::State::None;
    // The words "none" and "not read" are needed because Fields would turn an empty value into a
    // line to write on.
    column.Fields({{QStringLiteral("Flow reading"), read ? reading.flow : QStringLiteral("none")},
                   {QStringLiteral("Totalizer"), read ? reading.total : QStringLiteral("none")},
                   {QStringLiteral("Read at"), reading.readAt.isValid() ? CommissioningReport::Stamp(reading.readAt)
                                                                         : QStringLiteral("not read")},
                   {QStringLiteral("State"), ReadingState(reading)}});

    if (content.chart) {
        column.Heading(QStringLiteral("Flow log"), true);
        const ReportContent::Chart chart = *content.chart;
        // Of the 85 mm the lowest 2 stay blank as a gap to the summary, with which the chart is
        // kept on one page.
        column.Add(Mm(85), [chart](QPainter &painter, const QRectF &area) { PaintChart(painter, area.adjusted(0, 0, 0, -Mm(2)), chart); },
                   true);
        column.Paragraph(ChartSummary(chart));
    }

    column.Heading(QStringLiteral("Sign-off"), true);
    SignOff(column, content.job);
}

void PaintFooter(QPainter &painter, const QRectF &foot, const QString &meter, int page, int pages)
{
    const QFont font = Font(8);
    painter.setPen(QPen(Rule, Mm(0.2)));
    painter.drawLine(foot.topLeft(), foot.topRight());
    painter.setPen(Ink);
    painter.setFont(font);
    const QRectF text = foot.adjusted(0, Mm(1.5), 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, meter);
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, QStringLiteral("page %1 of %2").arg(page).arg(pages));
}

} // namespace

QByteArray ReportPdf::Render(const ReportContent &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer live in a scope of their own. They are destroyed at its end, the
        // painter first, which completes the document before the bytes are used below.
        QPdfWriter writer(&buffer);
        writer.setResolution(Dpi);
        writer.setTitle(content.Title());
        writer.setCreator(content.program + u' ' + content.version);
        // The margins are zero so that the writer's width and height are those of the whole sheet;
        // the real margins are taken off below.
        writer.setPageLayout(QPageLayout(QPageSize(content.paper == ReportContent::Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        const QRectF page(0, 0, writer.width(), writer.height());
        // On A4 this leaves a body of 172 by 255 mm. Of the 24 mm below it, 6 are a gap, 8 the
        // footer and 10 the margin.
        const QRectF body = page.adjusted(Mm(20), Mm(18), -Mm(18), -Mm(24));
        const QRectF foot(body.left(), body.bottom() + Mm(6), body.width(), Mm(8));

        // Composed and paginated before the painter starts, since the footer needs the total
        // number of pages from page one on.
        Column column(writer, body.width());
        Compose(column, content);
        const QList<PageFlow::Page> pages = PageFlow::Paginate(column.Blocks(), body.height());

        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int p = 0; p < pages.size(); ++p) {
            // The writer opens with its first page in place, so a new one is asked for only from
            // the second on.
            if (p > 0) writer.newPage();
            for (const PageFlow::Placed &placed : pages[p]) {
                const QRectF area(body.left(), body.top() + placed.top, body.width(), column.Blocks()[placed.block].height);
                // A repeated header row runs the same painting once per page, so paintings set
                // their own pen and font and rely on nothing left by the one before.
                column.Paints()[placed.block](painter, area);
            }
            PaintFooter(painter, foot, content.Footer(), p + 1, static_cast<int>(pages.size()));
        }
    }
    buffer.close();
    return PdfInfo::WithAuthor(bytes, content.Author());
}
