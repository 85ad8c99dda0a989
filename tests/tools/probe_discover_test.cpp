// snmp_probe discover against a scripted agent: the exact lines it prints and its failure exit.

#include "probe_discover.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fake_agent.h"
#include "tests/monitor/format_settings_guard.h"
#include "snmp/ber.h"

namespace velorin::probe {
namespace {

using test::Integer;
using test::OctetString;
using test::Typed;

// The format guard sets "," as the separator that appears as the decimal mark in "2,5 Gbit/s".
TEST(ProbeDiscover, PrintsTheDeviceLineAndOneLinePerInterface) {
  monitor::testing::ScopedFormatSettings comma(",");
  test::TFakeMib mib;
  // The CR LF in sysDescr shows as two spaces in the device line.
  mib.Add(OctetString("1.3.6.1.2.1.1.1.0", "Fake OS\r\nrev 2"));
  mib.Add(OctetString("1.3.6.1.2.1.1.5.0", "sw1"));
  // 0x015F90 is 90000 hundredths of a second, printed as 0 days 00:15:00.
  mib.Add(Typed("1.3.6.1.2.1.1.3.0", snmp::TagTimeTicks, {0x01, 0x5F, 0x90}));  // 90000 = 15 minutes
  mib.Add(OctetString("1.3.6.1.2.1.2.2.1.2.2", "eth1"));
  mib.Add(OctetString("1.3.6.1.2.1.2.2.1.2.10", "Gi0/10"));
  mib.Add(Typed("1.3.6.1.2.1.2.2.1.5.2", snmp::TagGauge32, {0x05, 0xF5, 0xE1, 0x00}));  // 100 Mbit/s
  mib.Add(Integer("1.3.6.1.2.1.2.2.1.8.2", 1));
  mib.Add(Integer("1.3.6.1.2.1.2.2.1.8.10", 2));
  mib.Add(Integer("1.3.6.1.2.1.4.20.1.2.10.0.0.1", 2));
  mib.Add(Typed("1.3.6.1.2.1.4.20.1.3.10.0.0.1", snmp::TagIpAddress, {255, 255, 255, 0}));
  // Only interface 10 has ifXTable entries. Its ifName gi10 and alias Uplink are printed, an
  // ifHCInOctets entry gives it 64, and ifHighSpeed 2500 gives 2,5 Gbit/s. Interface 2 shows eth1
  // from ifDescr, 32, and 100 Mbit/s from ifSpeed.
  mib.Add(OctetString("1.3.6.1.2.1.31.1.1.1.1.10", "gi10"));
  mib.Add(OctetString("1.3.6.1.2.1.31.1.1.1.18.10", "Uplink"));
  mib.Add(Typed("1.3.6.1.2.1.31.1.1.1.6.10", snmp::TagCounter64, {0x01}));
  mib.Add(Typed("1.3.6.1.2.1.31.1.1.1.15.10", snmp::TagGauge32, {0x09, 0xC4}));  // 2500 Mbit/s
  test::TFakeAgent agent([&mib](const test::TFakeRequest& r) { return mib.Answer(r); });

  std::ostringstream out, err;
  ASSERT_EQ(RunProbe({"-t", "1000", "discover", "127.0.0.1:" + std::to_string(agent.Port())}, out, err), 0)
      << err.str();
  EXPECT_EQ(out.str(),
            "Gerät: sw1   |   Uptime: 0 Tage 00:15:00   |   Fake OS  rev 2\n"
            "2\teth1\t\t100 Mbit/s\tup\t32\t10.0.0.1/24\n"
            "10\tgi10\tUplink\t2,5 Gbit/s\tdown\t64\t\n");
  EXPECT_TRUE(err.str().empty());
}

// An OID after discover is a usage error with exit 2. An agent with an empty MIB yields exit 1,
// the empty-ifTable message, and nothing on out.
TEST(ProbeDiscover, UsageAndFailures) {
  std::ostringstream out, err;
  EXPECT_EQ(RunProbe({"discover", "127.0.0.1", "1.3.6"}, out, err), 2);
  EXPECT_NE(err.str().find("discover takes no OID"), std::string::npos);

  test::TFakeMib empty;
  test::TFakeAgent agent([&empty](const test::TFakeRequest& r) { return empty.Answer(r); });
  std::ostringstream none, failure;
  EXPECT_EQ(RunProbe({"discover", "127.0.0.1:" + std::to_string(agent.Port())}, none, failure), 1);
  EXPECT_EQ(failure.str(),
            "snmp_probe: Das Gerät liefert keine Interfaces (ifTable leer oder nicht freigegeben).\n");
  EXPECT_TRUE(none.str().empty());
}

}  // namespace
}  // namespace velorin::probe
