#pragma once
// The configuration table file (.epr): Latin-1 text, no header and no trailer, one
// line per record: the five fields in double quotes, separated by single commas, the
// line ended by a carriage return and a line feed. Pure functions over bytes.

#include "configfile/ConfigTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace ConfigTableFile {

// The file's bytes for these records, in their order. The format has no escape: a
// double quote, carriage return or line feed inside a field (only the user unit
// text of the value column can hold one) would end the field or the line, so it is
// left out.
QByteArray Write(const QList<ConfigTableRecord> &records);

struct Contents
{
    QList<ConfigTableRecord> records;
    // The file ended inside its last record: a field, or the closing quote of one, is
    // missing. A last line without its line end is whole when its value is.
    bool lastCutShort = false;
};

// The records of a file, in file order, read leniently: each record is five fields
// read in sequence; a field between double quotes is taken without its quotes (what
// follows the closing quote up to the separator is dropped), an unquoted field ends at
// the next comma or line end with leading blanks skipped. Lines may end with CR LF,
// LF or CR. Blank lines between records are passed over; a record cut short by the
// end of the file keeps what it has, and says so. At most ConfigTable::RecordCount + 1
// records are read: one beyond the table tells that the file is too long. Nothing
// outside `bytes` is ever read.
Contents Read(QByteArrayView bytes);

} // namespace ConfigTableFile
