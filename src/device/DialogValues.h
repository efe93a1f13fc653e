#pragma once
// What the Device Properties dialog shows of a parameter, for the readers of a
// record who know the meter by that dialog (the commissioning report): the name it
// goes by there and its value as the control shows it. The captions, pages and
// controls come from the DeviceParameterMap; this only reads them.

#include "device/DeviceParameterMap.h"

#include <QString>

struct DeviceConfig;

namespace DialogValues {

// A caption as a name: without the accelerator mark, the trailing colon and doubled
// blanks ("&Engineering Units" gives "Engineering Units", "Maximum  Flow:" gives
// "Maximum Flow"). The wording itself stays the dialog's.
QString AsName(QLatin1String caption);
// A page's tab caption without its trailing dots ("General").
QString PageName(DialogPage page);

// The name a parameter goes by in the dialog: its box's caption, its list's frame,
// the frames of the option groups or of the totalizer that show it; a write-only
// copy by the name of what it copies. Parameters the dialog never shows keep their
// field name.
QString Name(Param id, bool tenths);

// `value` as the parameter's control shows it: the number in a box (Maximum Flow
// with one decimal in TenthsMode, the Data Log Pointer in hexadecimal), the entry of
// a list, the chosen options of the two option groups, the totalizer's count in all
// its digits.
QString Text(Param id, qint32 value, bool tenths);
// The user unit's box: the characters before the first zero byte.
QString UserUnitText(const QString &characters);

// What the control of a parameter shows for the configuration copy now.
QString Shown(const DeviceConfig &config, Param id);
// The option an option group shows for these flags ("Sensor", "Enabled", ...).
QString OptionText(const OutputFlagOption &group, qint32 flags);

} // namespace DialogValues
