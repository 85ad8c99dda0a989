#pragma once
// The process-wide number and time separators taken from a Qt locale, once at the program's start.

#include <QLocale>

#include "monitor/number_format.h"

namespace velorin::app {

// The locale's decimal separator and the separator between hours and minutes of its short time
// format; an unusual locale without either keeps the invariant one.
monitor::FormatSettings FormatSettingsFor(const QLocale& locale);

}  // namespace velorin::app
