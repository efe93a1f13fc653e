#pragma once
// The program's one table of flow samples, shared by the download and the chart
// viewer: the download fills it from the meter and saves it, the viewer fills it
// from a file. Row r holds sample (or record) r + 1 as two texts.

#include <QList>
#include <QString>
#include <QtGlobal>

struct FlowLogTable
{
    // The most rows the viewer takes from a file; a download stores at most 16129.
    static constexpr int MaxRows = 16130;

    struct Row
    {
        QString value;  // cell 0: the sample's value (the viewer: converted to its unit)
        QString number; // cell 1: the sample number
    };

    QList<Row> Rows;
    // The unit the values are in: "Hz" as the meter logs them, the viewer's unit
    // once it has converted a file's samples.
    QString Unit;
    // The samples the last download stored, the rows a save writes.
    qint16 FlowSampleCount = 0;
};
