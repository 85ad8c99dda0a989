/*
 * Builds the device line's text and picks the port to select after a load. DeviceLineText joins
 * the system name, the formatted uptime and a flattened, length-capped description with one
 * separator. InitialSelection keeps the order of the list it is given.
 */
#include "app/window/load_display.h"

#include "monitor/display_format.h"

namespace velorin::app {

namespace {

// The OperStatus value counted as up; any other value is passed over by InitialSelection.
constexpr std::int32_t kOperStatusUp = 1;

QString CleanDescription(const std::string& descr) {
  QString text = QString::fromStdString(descr);
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  // For example, a 200-unit description keeps 140 units plus "...", 143 in all; one of exactly 140
  // is returned unchanged.
  if (text.size() <= kMaxDeviceDescrLength) return text;
  qsizetype cut = kMaxDeviceDescrLength;
  // Half a character would show as a replacement sign; keep the pair out whole.
  if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate()) --cut;
  return text.left(cut) + QStringLiteral("...");
}

}  // namespace

QString DeviceLineText(const monitor::TDeviceInfo& device) {
  const QString separator = QStringLiteral("   |   ");
  QString line = QStringLiteral("Gerät: ") + QString::fromStdString(device.SysName);
  // An uptime of 0 is left out of the line rather than shown as zero.
  if (device.UptimeTicks != 0)
    line += separator + QStringLiteral("Uptime: ") + QString::fromStdString(monitor::FormatUptime(device.UptimeTicks));
  const QString descr = CleanDescription(device.SysDescr);
  if (!descr.isEmpty()) line += separator + descr;
  return line;
}

// Returns a pointer into the list, valid only while the list keeps its ports.
monitor::TPortInfo* InitialSelection(TPortSpan ports) {
  for (const auto& port : ports)
    if (port->OperStatus == kOperStatusUp) return port.get();
  return ports.empty() ? nullptr : ports.front().get();
}

}  // namespace velorin::app
