#include "app/format_locale.h"

namespace velorin::app {

namespace {

// The characters between the hour field and the next field of a time pattern such as "HH:mm".
QString TimeSeparatorOf(const QString& pattern) {
  qsizetype i = 0;
  while (i < pattern.size() && pattern[i] != u'h' && pattern[i] != u'H') ++i;
  while (i < pattern.size() && (pattern[i] == u'h' || pattern[i] == u'H')) ++i;
  const qsizetype start = i;
  while (i < pattern.size() && !pattern[i].isLetter() && pattern[i] != u'\'') ++i;
  return pattern.mid(start, i - start).trimmed();
}

}  // namespace

monitor::FormatSettings FormatSettingsFor(const QLocale& locale) {
  monitor::FormatSettings settings;
  const QString decimal = locale.decimalPoint();
  if (!decimal.isEmpty()) settings.DecimalSeparator = decimal.toStdString();
  const QString time = TimeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
  if (!time.isEmpty()) settings.TimeSeparator = time.toStdString();
  return settings;
}

}  // namespace velorin::app
