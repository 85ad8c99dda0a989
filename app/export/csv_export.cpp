#include "app/export/csv_export.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace velorin::app {
namespace {

constexpr std::array<const char*, 10> kCsvColumns = {
    "Zeit",          "IfIndex",    "Name",        "Beschreibung", "IP-Adressen",
    "Speed (bit/s)", "In (bit/s)", "Out (bit/s)", "In %",         "Out %"};

std::string Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

std::string Percent(double bps, std::uint64_t speed, const TCsvFormat& format) {
  if (speed == 0) return {};
  return monitor::FormatFloat("0.00", bps / static_cast<double>(speed) * 100.0, format.PercentDecimalSeparator);
}

constexpr std::size_t kChunkBytes = 64 * 1024;

// A short write is retried, so that the error of the failing write (disk full, file too large)
// is the one reported.
void WriteBytes(QIODevice& out, std::string_view bytes) {
  while (!bytes.empty()) {
    const qint64 written = out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written <= 0) throw std::runtime_error("Schreibfehler: " + out.errorString().toStdString());
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Collects lines and hands them to the device in large pieces.
class TChunkWriter {
 public:
  explicit TChunkWriter(QIODevice& out) : FOut(out) { FChunk.reserve(kChunkBytes + 1024); }
  void Line(std::string_view text) {
    FChunk += text;
    FChunk += '\n';
    if (FChunk.size() >= kChunkBytes) Flush();
  }
  void Flush() {
    WriteBytes(FOut, FChunk);
    FChunk.clear();
  }

 private:
  QIODevice& FOut;
  std::string FChunk;
};

[[noreturn]] void ThrowFileError(const char* what, const QString& fileName, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Die Datei \"%1\" %2:\n%3")
                               .arg(fileName, QString::fromUtf8(what), reason)
                               .toStdString());
}

// Writing a device through a temporary file would put a regular file in the device's place.
bool IsSpecialFile(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && !info.isFile() && !info.isDir();
}

// Writes the whole export into an open file; a failed write raises the error text with the file's.
void WriteWhole(QFileDevice& file, const QString& fileName, TPortSpan ports, const TCsvFormat& format) {
  try {
    WriteCsv(file, ports, format);
  } catch (const std::exception&) {
    ThrowFileError("konnte nicht geschrieben werden", fileName, file.errorString());
  }
  if (!file.flush()) ThrowFileError("konnte nicht geschrieben werden", fileName, file.errorString());
}

void SaveDirect(const QString& fileName, TPortSpan ports, const TCsvFormat& format) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    ThrowFileError("kann nicht angelegt werden", fileName, file.errorString());
  WriteWhole(file, fileName, ports, format);
}

// False when everything was written but the finished file could not take the old one's place.
bool SaveReplacing(const QString& fileName, TPortSpan ports, const TCsvFormat& format) {
  QSaveFile file(fileName);
  // A writable file in a folder that takes no new files is still written, in place.
  file.setDirectWriteFallback(true);
  // Unbuffered: our own pieces go straight to the file, so every failed write is seen here (a
  // short write left in Qt's buffer would only fail at commit, which then still renames).
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    ThrowFileError("kann nicht angelegt werden", fileName, file.errorString());
  // Leaving without commit() discards the temporary file and keeps the old one.
  WriteWhole(file, fileName, ports, format);
  if (file.commit()) return true;
  if (file.error() == QFileDevice::RenameError) return false;
  ThrowFileError("konnte nicht geschrieben werden", fileName, file.errorString());
}

}  // namespace

TCsvFormat MakeCsvFormat(QChar separator, const monitor::FormatSettings& locale) {
  TCsvFormat format;
  format.Separator = static_cast<char>(separator.toLatin1());
  format.Locale = locale;
  format.PercentDecimalSeparator = format.Separator == ',' ? "." : locale.DecimalSeparator;
  return format;
}

std::string CsvQuote(std::string_view S) {
  std::string quoted;
  quoted.reserve(S.size() + 2);
  quoted += '"';
  for (const char c : S) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvHeader(char separator) {
  std::string line;
  for (const char* column : kCsvColumns) {
    if (!line.empty()) line += separator;
    line += column;
  }
  return line;
}

std::string FormatCsvTime(monitor::WallClockTime time, const monitor::FormatSettings& locale) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "?";
  const std::string& sep = locale.TimeSeparator;
  return Digits(local.tm_year + 1900, 4) + '-' + Digits(local.tm_mon + 1, 2) + '-' + Digits(local.tm_mday, 2) + ' ' +
         Digits(local.tm_hour, 2) + sep + Digits(local.tm_min, 2) + sep + Digits(local.tm_sec, 2);
}

std::string CsvLine(const monitor::TPortInfo& port, const monitor::TTrafficSample& sample,
                    const TCsvFormat& format) {
  const std::string& dec = format.Locale.DecimalSeparator;
  const std::array<std::string, 10> fields = {
      FormatCsvTime(sample.Time, format.Locale),
      std::to_string(port.IfIndex),
      CsvQuote(port.DisplayName()),
      CsvQuote(port.Description()),
      CsvQuote(port.IpText()),
      std::to_string(port.SpeedBps),
      monitor::FormatFloat("0", sample.InBps, dec),
      monitor::FormatFloat("0", sample.OutBps, dec),
      Percent(sample.InBps, port.SpeedBps, format),
      Percent(sample.OutBps, port.SpeedBps, format),
  };
  std::string line = fields[0];
  for (std::size_t i = 1; i < fields.size(); ++i) {
    line += format.Separator;
    line += fields[i];
  }
  return line;
}

void WriteCsv(QIODevice& out, TPortSpan ports, const TCsvFormat& format) {
  TChunkWriter writer(out);
  writer.Line(std::string(kCsvByteOrderMark) + CsvHeader(format.Separator));
  for (const auto& port : ports)
    for (const monitor::TTrafficSample& sample : port->History) writer.Line(CsvLine(*port, sample, format));
  writer.Flush();
}

void SaveCsvFile(const QString& fileName, TPortSpan ports, const TCsvFormat& format) {
  // A file the user may write but not replace (another owner's file in a folder with the sticky
  // bit) is written in place, as is a file in a folder that takes no new files.
  if (IsSpecialFile(fileName) || !SaveReplacing(fileName, ports, format)) SaveDirect(fileName, ports, format);
}

QString SuggestedCsvFileName(const QDateTime& now) {
  return QStringLiteral("snmp_traffic_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
}

}  // namespace velorin::app
