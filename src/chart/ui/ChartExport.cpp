/*
 * Turns a plot into PNG or PDF bytes in memory and, as a separate step, saves bytes to a chosen
 * path. Both formats draw through the plot's own Render, so they show the view as it is zoomed at
 * that moment.
 */
#include "chart/ui/ChartExport.h"

#include "chart/ui/PlotView.h"
#include "common/FileSave.h"
#include "common/OperatorDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ChartExport {

// Takes its pixel size from the widget on screen.
QByteArray Png(const PlotView &plot)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plot.Image().save(&buffer, "PNG");
    return bytes;
}

QByteArray Pdf(const PlotView &plot, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                     QPageLayout::Millimeter));
    // Drawn at the screen's scale, so text and lines keep the sizes they have there.
    writer.setResolution(96);
    QPainter painter(&writer);
    plot.Render(painter, painter.viewport(), true);
    // Ending the painter completes the PDF in the buffer; it has to come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

bool Save(OperatorDialogs &dialogs, const QString &title, const QString &filter, const QString &name,
          const QByteArray &bytes)
{
    const QString path = FileSave::ChoosePath(dialogs, {title, filter, QDir(FileSave::ProposedFolder()).filePath(name)});
    // An empty path means no file was chosen, so nothing is reported.
    if (path.isEmpty()) return false;
    QString error;
    if (!FileSave::WriteWhole(path, bytes, &error)) {
        dialogs.ReportError(error);
        return false;
    }
    return true;
}

} // namespace ChartExport
