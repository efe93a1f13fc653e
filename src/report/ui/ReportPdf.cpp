#include "report/ui/ReportPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

const QUrl ChartUrl(QStringLiteral("report:chart"));

QString Cell(const QString &text)
{
    return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
}

QString HeaderRow(const QStringList &titles)
{
    QString row = QStringLiteral("<tr>");
    for (const QString &title : titles) row += QStringLiteral("<th align=\"left\">") + title.toHtmlEscaped() + QStringLiteral("</th>");
    return row + QStringLiteral("</tr>");
}

QString Row(const QStringList &cells)
{
    QString row = QStringLiteral("<tr>");
    for (const QString &cell : cells) row += Cell(cell);
    return row + QStringLiteral("</tr>");
}

QString Table(const QString &rows)
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">") + rows
        + QStringLiteral("</table>");
}

QString Heading(const QString &text)
{
    return QStringLiteral("<h3>") + text.toHtmlEscaped() + QStringLiteral("</h3>");
}

QString Paragraph(const QString &text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString Html(const ReportContent &content)
{
    QString html = QStringLiteral("<h2>Commissioning Report</h2>");
    html += Table(Row({QStringLiteral("Date"), content.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))})
                  + Row({QStringLiteral("Program version"), content.version})
                  + Row({QStringLiteral("Port"), content.port})
                  + Row({QStringLiteral("Line settings"), content.settings})
                  + Row({QStringLiteral("Interface"), content.interface}));

    html += Heading(QStringLiteral("Meter configuration"));
    if (!content.configurationRead) {
        html += Paragraph(QStringLiteral("The configuration has not been read from the meter in this run."));
    } else {
        QString rows = HeaderRow({QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Unit")});
        for (const ReportContent::Parameter &parameter : content.configuration)
            rows += Row({parameter.name, parameter.value, parameter.unit});
        html += Table(rows);
    }

    html += Heading(QStringLiteral("Writes made"));
    if (content.writes.isEmpty()) {
        html += Paragraph(QStringLiteral("No write has been made to the meter in this run."));
    } else {
        QString rows = HeaderRow({QStringLiteral("Time"), QStringLiteral("Parameter"), QStringLiteral("Before"),
                                  QStringLiteral("After"), QStringLiteral("Result")});
        for (const ReportContent::Write &write : content.writes)
            rows += Row({write.time, write.parameter, write.before.isEmpty() ? QStringLiteral("unknown") : write.before,
                         write.after, write.confirmed ? QStringLiteral("confirmed") : QStringLiteral("not confirmed")});
        html += Table(rows);
    }

    html += Heading(QStringLiteral("Last reading"));
    html += Table(Row({QStringLiteral("Reading"), content.reading}) + Row({QStringLiteral("Total"), content.total}));

    if (content.chart) {
        html += Heading(content.chart->title);
        html += QStringLiteral("<p><img src=\"") + ChartUrl.toString() + QStringLiteral("\" width=\"520\"></p>");
    }
    return html;
}

} // namespace

QImage ReportPdf::ChartImage(const ReportContent::Chart &chart)
{
    QImage image(1600, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(140, 30, image.width() - 170, image.height() - 100);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(plot);
    if (chart.points.isEmpty()) return image;

    double minY = chart.points.first().y(), maxY = minY;
    double minX = chart.points.first().x(), maxX = minX;
    for (const QPointF &point : chart.points) {
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
    }
    // A flat series still gets a line in the middle, not a division by zero.
    if (maxY == minY) {
        minY -= 1;
        maxY += 1;
    }
    if (maxX == minX) maxX = minX + 1;
    const auto place = [&](const QPointF &point) {
        return QPointF(plot.left() + (point.x() - minX) / (maxX - minX) * plot.width(),
                       plot.bottom() - (point.y() - minY) / (maxY - minY) * plot.height());
    };
    QPainterPath path(place(chart.points.first()));
    for (const QPointF &point : chart.points) path.lineTo(place(point));
    painter.setPen(QPen(QColor(0, 70, 170), 3));
    painter.drawPath(path);

    QFont font = painter.font();
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, plot.top() - 15, plot.left() - 10, 30), Qt::AlignRight | Qt::AlignVCenter, QString::number(maxY));
    painter.drawText(QRectF(0, plot.bottom() - 15, plot.left() - 10, 30), Qt::AlignRight | Qt::AlignVCenter, QString::number(minY));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 10, 300, 40), Qt::AlignLeft, QString::number(minX));
    painter.drawText(QRectF(plot.right() - 300, plot.bottom() + 10, 300, 40), Qt::AlignRight, QString::number(maxX));
    return image;
}

QByteArray ReportPdf::Render(const ReportContent &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Commissioning Report"));
        writer.setCreator(QStringLiteral("KAVRIN Terminal ") + content.version);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSize(9);
        // No ligatures: the report's text is searched and copied as written
        // ("confirmed", "HighFreqCutoff"), not with one glyph for "fi" or "ff".
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        if (content.chart) document.addResource(QTextDocument::ImageResource, ChartUrl, ChartImage(*content.chart));
        document.setHtml(Html(content));
        document.print(&writer);
    }
    buffer.close();
    return bytes;
}
