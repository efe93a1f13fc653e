#pragma once
// A chart taken out of the program: as a PNG image as it shows on screen, as a PDF
// page drawn dark on white for paper, and saved under a name the operator chooses
// (asked to replace a file that exists, written whole or not at all).

#include <QByteArray>
#include <QString>

class OperatorDialogs;
class PlotView;

namespace ChartExport {

QByteArray Png(const PlotView &plot);
// One landscape A4 page.
QByteArray Pdf(const PlotView &plot, const QString &title);

// Chooses a path (proposing `name` in the user's folder) and writes `bytes` there.
// False when cancelled or the file could not be written (the operator has been told).
bool Save(OperatorDialogs &dialogs, const QString &title, const QString &filter, const QString &name,
          const QByteArray &bytes);

} // namespace ChartExport
