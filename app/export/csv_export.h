#pragma once
// The CSV export of every port's history: one file, UTF-8 with a byte-order mark, LF line ends,
// a header line and one line per history sample. Texts are UTF-8 bytes throughout.

#include <QString>

#include <string>
#include <string_view>

#include "app/grid/port_filter.h"
#include "monitor/number_format.h"
#include "monitor/port_info.h"
#include "monitor/time_stamp.h"

class QDateTime;
class QIODevice;

namespace velorin::app {

inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// How numbers and times are written: the field separator, the user's format settings for the
// time, the rates and (except with the comma separator) the percentages.
struct TCsvFormat {
  char Separator = ';';
  monitor::FormatSettings Locale;
  std::string PercentDecimalSeparator = ".";
};

// The percentages take a decimal point when the separator is the comma, so that a spreadsheet
// does not split them; otherwise everything follows `locale`.
TCsvFormat MakeCsvFormat(QChar separator, const monitor::FormatSettings& locale);

// A double quote, S with each double quote doubled, a double quote; nothing else is escaped.
std::string CsvQuote(std::string_view S);

// The ten column titles joined by the separator (no line end).
std::string CsvHeader(char separator);

// "yyyy-mm-dd hh:nn:ss" in local time; each colon is the time separator.
std::string FormatCsvTime(monitor::WallClockTime time, const monitor::FormatSettings& locale);

// The ten fields of one sample of `port`, joined (no line end). The percentages use the port's
// current speed and are empty when it is 0.
std::string CsvLine(const monitor::TPortInfo& port, const monitor::TTrafficSample& sample,
                    const TCsvFormat& format);

// Byte-order mark, header and one line per sample, port by port in list order. Throws
// std::runtime_error as soon as a write fails.
void WriteCsv(QIODevice& out, TPortSpan ports, const TCsvFormat& format);

// Writes the whole export to `fileName`. A regular file (or a new one) is written to a temporary
// file first and put in place only when every byte has been written, so a failed export leaves an
// existing file as it was; a device or pipe is written directly, and so is a file that may be
// written but not replaced (another owner's file in a folder with the sticky bit). Throws std::runtime_error with a
// German text naming the file when it cannot be created or written.
void SaveCsvFile(const QString& fileName, TPortSpan ports, const TCsvFormat& format);

// "snmp_traffic_yyyymmdd_hhnnss.csv" for the given local time.
QString SuggestedCsvFileName(const QDateTime& now);

}  // namespace velorin::app
