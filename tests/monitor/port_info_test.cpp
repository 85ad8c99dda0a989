/*
 * Checks how TPortInfo turns successive poll readings into rates, error deltas, peaks, sums and a
 * bounded history, and how it builds its display texts and IP sort key. CounterDelta's wrap rules
 * are tested first, since ApplyResult relies on them for byte and error counters. ApplyResult's
 * first valid reading only primes a base; each later valid reading more than 50 ms after the base
 * makes a sample and becomes the new base. ResetCounters and ResetStats clear the two halves of
 * that state separately. The history limit is a global setting, so tests that change it restore it
 * through ScopedHistoryLimit.
 */
#include "monitor/port_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "monitor/counter_delta.h"

namespace velorin::monitor {
namespace {

// The largest Counter32 value, 4,294,967,295.
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;

// Sets the global history limit for one test and restores the earlier value in the destructor, so
// other tests see the usual limit.
class ScopedHistoryLimit {
 public:
  explicit ScopedHistoryLimit(int limit) : saved_(HistoryLimit()) { SetHistoryLimit(limit); }
  ~ScopedHistoryLimit() { SetHistoryLimit(saved_); }

 private:
  int saved_;
};

// A valid reading at `seconds` after an arbitrary origin.
TPollResult Reading(double seconds, std::uint64_t in, std::uint64_t out = 0) {
  TPollResult r;
  r.IfIndex = 1;
  r.Valid = true;
  r.InOctets = in;
  r.OutOctets = out;
  // The nonzero origin keeps ticks away from zero; +0.5 rounds to the nearest tick, and the
  // interval cases below imply 10,000,000 ticks per second.
  r.Tick = 123'456'789 + static_cast<std::int64_t>(seconds * kTicksPerSecond + 0.5);
  // The wall-clock time is only what History entries are stamped with; rates come from Tick.
  r.Time = WallClockTime{std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000))};
  return r;
}

TPollResult WithErrors(TPollResult r, std::uint64_t inErr, std::uint64_t outErr) {
  // Readings from Reading carry no error counters until this marks them valid.
  r.ErrValid = true;
  r.InErrors = inErr;
  r.OutErrors = outErr;
  return r;
}

// ---- CounterDelta ----

struct DeltaCase {
  std::uint64_t prev;
  std::uint64_t cur;
  bool is64;
  std::optional<std::uint64_t> expected;
};

// A 32-bit counter that fell wraps once: 4,294,967,000 to 100 is 295 to the top, 1 to zero and 100
// more, 396. A 64-bit fall, or a 32-bit counter holding a wider value, gives no delta.
TEST(CounterDelta, WrapsOnlyGenuine32BitCounters) {
  const std::vector<DeltaCase> cases = {
      {100, 100, false, 0},
      {100, 250, true, 150},
      {4'294'967'000, 100, false, 396},
      {4'294'967'000, 100, true, std::nullopt},  // 64-bit counters do not wrap in practice
      {5'000'000'000, 100, false, std::nullopt},  // a "32-bit" value above 32 bits
      {kMax32, 0, false, 1},
      {kMax32, kMax32 - 1, false, kMax32},
      {1, 0, false, kMax32},
      {0, std::numeric_limits<std::uint64_t>::max(), true, std::numeric_limits<std::uint64_t>::max()},
      {std::numeric_limits<std::uint64_t>::max(), 0, true, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CounterDelta(c.prev, c.cur, c.is64), c.expected)
        << c.prev << " -> " << c.cur << (c.is64 ? " (64)" : " (32)");
  }
}

// ---- identity texts ----

struct NameCase {
  const char* name;
  const char* descr;
  const char* alias;
  const char* display;
  const char* description;
};

// DisplayName is Name, else Descr; Description is Alias, else Descr unless it equals the display
// name but for ASCII case.
TEST(PortInfo, DisplayNameAndDescription) {
  const std::vector<NameCase> cases = {
      {"", "eth0", "", "eth0", ""},
      {"Gi0/1", "GigabitEthernet0/1", "", "Gi0/1", "GigabitEthernet0/1"},
      {"ETH0", "eth0", "", "ETH0", ""},             // same but for ASCII case
      {"\xC3\x84th0", "\xC3\xA4th0", "", "\xC3\x84th0", "\xC3\xA4th0"},  // Ä/ä are not folded
      {"Gi0/1", "GigabitEthernet0/1", "Uplink", "Gi0/1", "Uplink"},
      {"", "eth0", "Server", "eth0", "Server"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    TPortInfo p;
    p.Name = c.name;
    p.Descr = c.descr;
    p.Alias = c.alias;
    EXPECT_EQ(p.DisplayName(), c.display) << c.name << "|" << c.descr;
    EXPECT_EQ(p.Description(), c.description) << c.name << "|" << c.descr << "|" << c.alias;
  }
}

// Duplicates are compared ignoring ASCII case and the first spelling is kept in insertion order;
// IpText joins with ", " and is empty for no addresses.
TEST(PortInfo, AddIpIgnoresAsciiCaseDuplicates) {
  TPortInfo p;
  EXPECT_EQ(p.IpText(), "");
  p.AddIp("fe80::1/64");
  p.AddIp("10.0.0.1/24");
  p.AddIp("FE80::1/64");
  p.AddIp("10.0.0.1/24");
  p.AddIp("10.0.0.1");  // without prefix it is another text
  EXPECT_EQ(p.IpAddresses, (std::vector<std::string>{"fe80::1/64", "10.0.0.1/24", "10.0.0.1"}));
  EXPECT_EQ(p.IpText(), "fe80::1/64, 10.0.0.1/24, 10.0.0.1");
}

struct SortKeyCase {
  std::vector<std::string> addresses;
  const char* key;
};

// The first address without ':' that splits into exactly four pieces on '.' and '/' gives "4 " and
// each piece zero-padded to three digits, non-numbers and values beyond 32 bits as 0, wider
// numbers unpadded; otherwise "6 " and the first address.
TEST(PortInfo, IpSortKey) {
  const std::vector<SortKeyCase> cases = {
      {{}, ""},
      {{"10.1.2.3/24", "fe80::1/64"}, "4 010.001.002.003"},
      {{"fe80::1/64", "192.168.100.7"}, "4 192.168.100.007"},  // first IPv4 entry wins
      {{"fe80::1/64"}, "6 fe80::1/64"},
      {{"fe80::1/64", "2001:db8::1"}, "6 fe80::1/64"},
      {{"::ffff:1.2.3.4"}, "6 ::ffff:1.2.3.4"},  // has ":" so never IPv4
      {{"1.2.3"}, "6 1.2.3"},                    // three pieces only
      {{"1.2/3"}, "6 1.2/3"},
      {{"1.2.3/24"}, "4 001.002.003.024"},      // "/" splits too: four pieces
      {{"a.b..7"}, "4 000.000.000.007"},         // non-numbers and empty pieces count as 0
      {{"99999999999.1.2.3"}, "4 000.001.002.003"},  // beyond 32 bits: not a number
      {{"1000.1.2.3"}, "4 1000.001.002.003"},
  };
  for (const auto& c : cases) {
    TPortInfo p;
    for (const auto& a : c.addresses) p.AddIp(a);
    EXPECT_EQ(p.IpSortKey(), c.key) << p.IpText();
  }
}

// "4" sorts before "6" and padding makes 9 sort below 10 as text; no address gives the empty key,
// lowest of all.
TEST(PortInfo, SortKeysOrderIpv4NumericallyBeforeIpv6) {
  const std::vector<std::vector<std::string>> ascending = {
      {}, {"9.0.0.1"}, {"10.0.0.1"}, {"10.0.0.20"}, {"192.168.1.2"}, {"2001:db8::1"}, {"fe80::1"}};
  for (std::size_t i = 1; i < ascending.size(); ++i) {
    TPortInfo a, b;
    for (const auto& ip : ascending[i - 1]) a.AddIp(ip);
    for (const auto& ip : ascending[i]) b.AddIp(ip);
    EXPECT_LT(a.IpSortKey(), b.IpSortKey()) << a.IpText() << " vs " << b.IpText();
  }
}

// Percent is rate over SpeedBps times 100, 0 when speed is 0; averages are sums over SampleCount,
// 0 with no samples.
TEST(PortInfo, UtilisationAndAverages) {
  TPortInfo p;
  p.InBps = 150e6;
  p.OutBps = 25e6;
  EXPECT_EQ(p.InPct(), 0.0);  // no speed known
  p.SpeedBps = 100'000'000;
  EXPECT_DOUBLE_EQ(p.InPct(), 150.0);  // not clamped
  EXPECT_DOUBLE_EQ(p.OutPct(), 25.0);
  EXPECT_EQ(p.AvgIn(), 0.0);
  p.SumIn = 300.0;
  p.SumOut = 30.0;
  p.SampleCount = 3;
  EXPECT_DOUBLE_EQ(p.AvgIn(), 100.0);
  EXPECT_DOUBLE_EQ(p.AvgOut(), 10.0);
}

// ---- ApplyResult ----

TEST(ApplyResult, FirstReadingPrimesLaterOnesMakeSamples) {
  TPortInfo p;
  p.ResetCounters();
  p.ApplyResult(Reading(0, 0, 500));
  EXPECT_EQ(p.SampleCount, 0);
  EXPECT_TRUE(p.History.empty());
  // 125,000 bytes in one second is 1,000,000 bit/s; the unchanged out counter gives 0.
  p.ApplyResult(Reading(1, 125'000, 500));
  p.ApplyResult(Reading(2, 250'000, 500));
  EXPECT_DOUBLE_EQ(p.InBps, 1'000'000.0);
  EXPECT_EQ(p.OutBps, 0.0);
  EXPECT_EQ(p.SampleCount, 2);
  EXPECT_DOUBLE_EQ(p.AvgIn(), 1'000'000.0);
  EXPECT_DOUBLE_EQ(p.PeakIn, 1'000'000.0);
  ASSERT_EQ(p.History.size(), 2u);
  // Each History entry carries the time of the reading that completed its sample.
  EXPECT_EQ(p.History[0].Time, Reading(1, 0).Time);
  EXPECT_EQ(p.History[1].Time, Reading(2, 0).Time);
  EXPECT_DOUBLE_EQ(p.History[1].InBps, 1'000'000.0);
}

struct IntervalCase {
  std::int64_t ticks;  // from the stored reading to the new one
  bool sample;
};

// 500,000 ticks is exactly 0.05 s and is not enough: the gap must be strictly greater.
TEST(ApplyResult, OnlyReadingsMoreThanFiftyMillisecondsApartMakeASample) {
  const std::vector<IntervalCase> cases = {
      {400'000, false},   // 0.04 s
      {500'000, false},   // exactly 0.05 s
      {500'001, true},
      {0, false},
      {-10'000'000, false},  // clock went backwards
      {10'000'000, true},
  };
  for (const auto& c : cases) {
    TPortInfo p;
    TPollResult first = Reading(0, 1000, 1000);
    TPollResult second = Reading(0, 2000, 3000);
    second.Tick = first.Tick + c.ticks;
    p.ApplyResult(first);
    p.ApplyResult(second);
    EXPECT_EQ(p.SampleCount, c.sample ? 1 : 0) << c.ticks;
    if (c.sample) {
      const double dt = static_cast<double>(c.ticks) / kTicksPerSecond;
      EXPECT_DOUBLE_EQ(p.InBps, 8000.0 / dt) << c.ticks;
      EXPECT_DOUBLE_EQ(p.OutBps, 16000.0 / dt) << c.ticks;
    }
    // Either way the second reading is the new base.
    TPollResult third = Reading(0, 2000 + 1250, 3000);
    third.Tick = second.Tick + kTicksPerSecond;
    p.ApplyResult(third);
    EXPECT_DOUBLE_EQ(p.InBps, 10'000.0) << c.ticks;
    EXPECT_EQ(p.OutBps, 0.0) << c.ticks;
  }
}

// Neither the huge positive gap nor the later negative one may overflow into a sample.
TEST(ApplyResult, ExtremeTicksDoNotOverflow) {
  TPortInfo p;
  TPollResult a = Reading(0, 0);
  a.Tick = std::numeric_limits<std::int64_t>::min();
  TPollResult b = Reading(0, 1000);
  b.Tick = std::numeric_limits<std::int64_t>::max();
  p.ApplyResult(a);
  p.ApplyResult(b);  // the gap does not fit 64 bits: no sample
  EXPECT_EQ(p.SampleCount, 0);
  p.ApplyResult(a);  // far in the past: no sample
  EXPECT_EQ(p.SampleCount, 0);
}

struct CounterCase {
  bool use64;
  std::uint64_t prevIn, curIn;
  std::uint64_t prevOut, curOut;
  std::optional<double> inBps;  // nullopt: no sample
};

TEST(ApplyResult, CountersWrapOrInvalidateTheSample) {
  // The fourth case: in moves 100 bytes, 800 bit/s, while the out counter wraps. The last: 1000
  // bytes on a 64-bit counter is 8000 bit/s.
  const std::vector<CounterCase> cases = {
      {false, 4'294'967'000, 100, 0, 0, 396 * 8.0},
      {true, 4'294'967'000, 100, 0, 0, std::nullopt},
      {false, 5'000'000'000, 100, 0, 0, std::nullopt},
      {false, 0, 100, 4'294'967'000, 100, 800.0},        // out wraps, in is plain
      {true, 0, 100, 5'000'000'000, 4'000'000'000, std::nullopt},  // out went back
      {true, 5'000'000'000, 5'000'001'000, 0, 0, 8000.0},
  };
  for (const auto& c : cases) {
    TPortInfo p;
    p.Use64 = c.use64;
    p.ApplyResult(Reading(0, c.prevIn, c.prevOut));
    p.ApplyResult(Reading(1, c.curIn, c.curOut));
    if (c.inBps) {
      EXPECT_EQ(p.SampleCount, 1) << c.prevIn << "->" << c.curIn;
      EXPECT_DOUBLE_EQ(p.InBps, *c.inBps) << c.prevIn << "->" << c.curIn;
    } else {
      EXPECT_EQ(p.SampleCount, 0) << c.prevIn << "->" << c.curIn;
      EXPECT_EQ(p.InBps, 0.0);
      // The reading that went backwards is the base of the next sample.
      p.ApplyResult(Reading(2, c.curIn + 1000, c.curOut));
      EXPECT_EQ(p.SampleCount, 1);
      EXPECT_DOUBLE_EQ(p.InBps, 8000.0);
    }
  }
}

// The invalid reading changes neither status nor base, so the next spans four seconds: 400,000
// bytes times 8 over 4 is 800,000 bit/s.
TEST(ApplyResult, InvalidReadingChangesNothingAndTheNextSpansTheGap) {
  TPortInfo p;
  p.OperStatus = 1;
  p.ApplyResult(Reading(0, 0));
  TPollResult lost = Reading(1, 999'999);
  lost.Valid = false;
  lost.OperStatus = 2;
  p.ApplyResult(lost);
  EXPECT_EQ(p.OperStatus, 1);
  EXPECT_EQ(p.SampleCount, 0);
  p.ApplyResult(Reading(4, 400'000));  // four seconds after the last valid reading
  EXPECT_EQ(p.SampleCount, 1);
  EXPECT_DOUBLE_EQ(p.InBps, 800'000.0);
}

TEST(ApplyResult, InvalidReadingDoesNotPrime) {
  TPortInfo p;
  TPollResult lost = Reading(0, 0);
  lost.Valid = false;
  p.ApplyResult(lost);
  p.ApplyResult(Reading(1, 1000));
  EXPECT_EQ(p.SampleCount, 0);  // this one only primed
}

// A nonzero status is taken even from priming or too-close readings; the third reading keeps
// Reading's default status, and the known 1 stays.
TEST(ApplyResult, StatusZeroKeepsTheKnownStatus) {
  TPortInfo p;
  TPollResult r = Reading(0, 0);
  r.OperStatus = 2;
  p.ApplyResult(r);  // taken even while only priming
  EXPECT_EQ(p.OperStatus, 2);
  r = Reading(0.01, 0);  // too close for a sample: the status still counts
  r.OperStatus = 1;
  p.ApplyResult(r);
  EXPECT_EQ(p.OperStatus, 1);
  p.ApplyResult(Reading(1, 0));
  EXPECT_EQ(p.OperStatus, 1);
}

struct ErrorCase {
  bool prevErrValid;
  bool curErrValid;
  std::uint64_t prevInErr, curInErr;
  std::uint64_t prevOutErr, curOutErr;
  std::uint64_t inDelta, outDelta;  // expected, starting from 7 and 9
};

// Deltas start at 7 and 9 and are kept when either reading lacks error counters. kMax32 - 1 to 3
// wraps to 5; a 32-bit value of 5,000,000,000 keeps that side's old delta while the other side is
// still taken.
TEST(ApplyResult, ErrorDeltasNeedBothReadingsAndWrapAt32Bits) {
  const std::vector<ErrorCase> cases = {
      {true, true, 10, 15, 20, 20, 5, 0},
      {false, true, 10, 15, 20, 23, 7, 9},   // stored reading lacked error counters
      {true, false, 10, 15, 20, 23, 7, 9},   // this reading lacks them
      {true, true, kMax32 - 1, 3, 5, 6, 5, 1},          // wrap of a Counter32
      {true, true, 5'000'000'000, 3, 5, 6, 7, 1},       // in invalid, out still taken
      {true, true, 5, 3, 5'000'000'000, 3, kMax32 - 1, 9},
  };
  for (const auto& c : cases) {
    TPortInfo p;
    p.InErrDelta = 7;
    p.OutErrDelta = 9;
    TPollResult first = Reading(0, 0);
    if (c.prevErrValid) first = WithErrors(first, c.prevInErr, c.prevOutErr);
    TPollResult second = Reading(1, 1000);
    if (c.curErrValid) second = WithErrors(second, c.curInErr, c.curOutErr);
    p.ApplyResult(first);
    p.ApplyResult(second);
    ASSERT_EQ(p.SampleCount, 1);
    EXPECT_EQ(p.InErrDelta, c.inDelta) << c.prevInErr << "->" << c.curInErr;
    EXPECT_EQ(p.OutErrDelta, c.outDelta) << c.prevOutErr << "->" << c.curOutErr;
  }
}

// The too-close reading still becomes the base, so the deltas are 5 - 4 and 6 - 4.
TEST(ApplyResult, ErrorDeltasWaitForARateSample) {
  TPortInfo p;
  p.ApplyResult(WithErrors(Reading(0, 0), 0, 0));
  p.ApplyResult(WithErrors(Reading(0.01, 10), 4, 4));  // too close: no sample
  EXPECT_EQ(p.InErrDelta, 0u);
  p.ApplyResult(WithErrors(Reading(1, 20), 5, 6));
  EXPECT_EQ(p.InErrDelta, 1u);  // against the newer base
  EXPECT_EQ(p.OutErrDelta, 2u);
}

TEST(ApplyResult, PeaksSumsAndHistoryMoveTogether) {
  TPortInfo p;
  // Byte steps 1000, 3000 and 500 give 8000, 24,000 and 4000 bit/s; out is half, so its average is
  // 18,000 over 3.
  const std::vector<std::uint64_t> in = {0, 1000, 4000, 4500};  // rates 8000, 24000, 4000
  for (std::size_t i = 0; i < in.size(); ++i)
    p.ApplyResult(Reading(static_cast<double>(i), in[i], in[i] / 2));
  EXPECT_EQ(p.SampleCount, 3);
  EXPECT_DOUBLE_EQ(p.PeakIn, 24'000.0);
  EXPECT_DOUBLE_EQ(p.PeakOut, 12'000.0);
  EXPECT_DOUBLE_EQ(p.SumIn, 36'000.0);
  EXPECT_DOUBLE_EQ(p.AvgOut(), 6'000.0);
  EXPECT_DOUBLE_EQ(p.InBps, 4'000.0);  // current rate is the last, not the peak
  ASSERT_EQ(p.History.size(), 3u);
  EXPECT_DOUBLE_EQ(p.History[1].InBps, 24'000.0);
  EXPECT_DOUBLE_EQ(p.History[1].OutBps, 12'000.0);
}

// 3601 readings make 3600 samples; after lowering the limit the next sample trims to the newest
// 60, those from seconds 3542 to 3601.
TEST(ApplyResult, LoweredHistoryLimitTakesEffectWithTheNextSample) {
  ScopedHistoryLimit limit(3600);
  TPortInfo p;
  for (int i = 0; i <= 3600; ++i) p.ApplyResult(Reading(i, 1000u * static_cast<unsigned>(i)));
  ASSERT_EQ(p.History.size(), 3600u);
  SetHistoryLimit(60);
  EXPECT_EQ(p.History.size(), 3600u);  // nothing happens before the next sample
  p.ApplyResult(Reading(3601, 1000u * 3601u));
  ASSERT_EQ(p.History.size(), 60u);
  EXPECT_EQ(p.History.front().Time, Reading(3542, 0).Time);
  EXPECT_EQ(p.History.back().Time, Reading(3601, 0).Time);
  EXPECT_EQ(p.SampleCount, 3601);  // statistics are not bounded by the history
}

// Limit zero keeps no History entries, but the sample is still counted.
TEST(ApplyResult, HistoryLimitZeroKeepsStatisticsButNoHistory) {
  ScopedHistoryLimit limit(0);
  TPortInfo p;
  p.ApplyResult(Reading(0, 0));
  p.ApplyResult(Reading(1, 1000));
  EXPECT_EQ(p.SampleCount, 1);
  EXPECT_TRUE(p.History.empty());
}

// ---- ResetCounters and ResetStats ----

TEST(Reset, ResetCountersUnprimesButKeepsStatistics) {
  // ResetCounters drops only the base: the next reading primes again, so the million-byte jump
  // gives no rate, and 500 bytes later gives 4000 bit/s.
  TPortInfo p;
  p.ApplyResult(Reading(0, 0));
  p.ApplyResult(Reading(1, 1000));
  p.ResetCounters();
  EXPECT_DOUBLE_EQ(p.InBps, 8000.0);
  EXPECT_EQ(p.SampleCount, 1);
  EXPECT_EQ(p.History.size(), 1u);
  p.ApplyResult(Reading(2, 1'000'000));  // only primes again: no huge rate from the gap
  EXPECT_EQ(p.SampleCount, 1);
  EXPECT_DOUBLE_EQ(p.InBps, 8000.0);
  p.ApplyResult(Reading(3, 1'000'500));
  EXPECT_EQ(p.SampleCount, 2);
  EXPECT_DOUBLE_EQ(p.InBps, 4000.0);
}

// ResetStats zeroes rates, deltas, peaks, sums and history but keeps the base, so the next reading
// samples at once: 500 bytes is 4000 bit/s and errors 3 to 5 give 2.
TEST(Reset, ResetStatsClearsStatisticsButStaysPrimed) {
  TPortInfo p;
  p.ApplyResult(WithErrors(Reading(0, 0), 0, 0));
  p.ApplyResult(WithErrors(Reading(1, 1000, 2000), 3, 4));
  p.ResetStats();
  EXPECT_EQ(p.InBps, 0.0);
  EXPECT_EQ(p.OutBps, 0.0);
  EXPECT_EQ(p.InErrDelta, 0u);
  EXPECT_EQ(p.OutErrDelta, 0u);
  EXPECT_EQ(p.PeakIn, 0.0);
  EXPECT_EQ(p.PeakOut, 0.0);
  EXPECT_EQ(p.SumIn, 0.0);
  EXPECT_EQ(p.SumOut, 0.0);
  EXPECT_EQ(p.SampleCount, 0);
  EXPECT_TRUE(p.History.empty());
  p.ApplyResult(WithErrors(Reading(2, 1500, 2000), 5, 4));  // yields a sample at once
  EXPECT_EQ(p.SampleCount, 1);
  EXPECT_DOUBLE_EQ(p.InBps, 4000.0);
  EXPECT_DOUBLE_EQ(p.PeakIn, 4000.0);
  EXPECT_EQ(p.InErrDelta, 2u);
  EXPECT_EQ(p.History.size(), 1u);
}

}  // namespace
}  // namespace velorin::monitor
