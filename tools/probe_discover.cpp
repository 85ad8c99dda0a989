/*
 * Converts a probe command line into the monitor's connection settings, runs the monitor's
 * interface discovery and prints what it found. RunDiscover builds the settings with ProbeSettings
 * and lets DiscoverInterfaces fill the device info and return the port list. It then writes one
 * device line followed by one line per port, in the list's order.
 */
#include "probe_discover.h"

#include <algorithm>
#include <ostream>

#include "monitor/display_format.h"

namespace velorin::probe {

monitor::TSnmpSettings ProbeSettings(const TProbeArgs& args) {
  monitor::TSnmpSettings s;
  s.Host = args.Host;
  s.Port = args.Port;
  s.Community = args.Community;
  s.Version = args.Version;
  s.TimeoutMs = args.TimeoutMs;
  s.Retries = args.Retries;
  s.UserName = args.UserName;
  s.AuthProtocol = args.AuthProtocol;
  s.AuthPassword = args.AuthPassword;
  s.PrivProtocol = args.PrivProtocol;
  s.PrivPassword = args.PrivPassword;
  s.ContextName = args.ContextName;
  s.MaxRepetitions = args.MaxRepetitions;
  return s;
}

std::string FormatDeviceLine(const monitor::TDeviceInfo& device) {
  std::string descr = device.SysDescr;
  // Carriage returns and line feeds become blanks, so a multi-line system description still leaves
  // the device report on a single output line.
  std::replace(descr.begin(), descr.end(), '\r', ' ');
  std::replace(descr.begin(), descr.end(), '\n', ' ');
  std::string line = "Gerät: " + device.SysName;
  // An uptime of zero counts as no data and is left out, as is an empty description.
  if (device.UptimeTicks != 0) line += "   |   Uptime: " + monitor::FormatUptime(device.UptimeTicks);
  if (!descr.empty()) line += "   |   " + descr;
  return line;
}

std::string FormatPortLine(const monitor::TPortInfo& port) {
  return std::to_string(port.IfIndex) + "\t" + port.DisplayName() + "\t" + port.Description() + "\t" +
         monitor::FormatSpeed(port.SpeedBps) + "\t" + monitor::OperStatusText(port.OperStatus) + "\t" +
         (port.Use64 ? "64" : "32") + "\t" + port.IpText();
}

void RunDiscover(const TProbeArgs& args, std::ostream& out) {
  monitor::TDeviceInfo device;
  const monitor::TPortList ports = monitor::DiscoverInterfaces(ProbeSettings(args), device);
  out << FormatDeviceLine(device) << "\n";
  for (const auto& port : ports) out << FormatPortLine(*port) << "\n";
}

}  // namespace velorin::probe
