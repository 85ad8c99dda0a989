/*
 * Turns successive poll readings into per-port rates and running statistics, and formats the
 * identity fields for display and sorting. ApplyResult drops an invalid reading and only stores
 * the first valid one. For each later valid reading, MakeSample needs a wide enough interval and
 * both octet deltas before it sets rates and error increases and adds to peaks, sums and history.
 * StoreReading then always replaces the stored reading. ResetCounters clears only the primed flag,
 * and ResetStats clears only the statistics, so the two can be used independently.
 */
#include "monitor/port_info.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "monitor/counter_delta.h"
#include "snmp/text_util.h"

namespace velorin::monitor {
namespace {

// Readings closer together than this give no rate: the quotient would be mostly jitter.
constexpr std::int64_t kMinSampleTicks = kTicksPerSecond / 20;

// Seconds from one reading to the next, when far enough apart for a rate.
std::optional<double> SampleInterval(std::int64_t prevTick, std::int64_t tick) {
  std::int64_t elapsed = 0;
  // A difference that overflows, a tick that is not newer, or one exactly kMinSampleTicks newer
  // gives no interval.
  if (__builtin_sub_overflow(tick, prevTick, &elapsed) || elapsed <= kMinSampleTicks)
    return std::nullopt;
  return static_cast<double>(elapsed) / static_cast<double>(kTicksPerSecond);
}

double Percent(double bps, std::uint64_t speed) {
  // 50,000,000 bps on a 100,000,000 bps port gives 50; traffic above the speed gives more than
  // 100.
  return speed == 0 ? 0.0 : bps / static_cast<double>(speed) * 100.0;
}

double Mean(double sum, std::int64_t count) {
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Pieces of an address text split at every "." and "/", empty pieces included.
std::vector<std::string_view> SplitAddress(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.' || text[i] == '/') {
      pieces.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return pieces;
}

// A decimal 32-bit integer, 0 for anything else.
int IntOrZero(std::string_view piece) {
  int value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // An empty piece, a piece with trailing non-digits such as "3a", or an out-of-range value all
  // give 0.
  return ec == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

std::optional<std::string> Ipv4SortKey(std::string_view address) {
  // Any colon rejects the text; pieces after the fourth, such as a prefix length, are ignored.
  if (address.find(':') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> pieces = SplitAddress(address);
  if (pieces.size() < 4) return std::nullopt;
  std::array<char, 64> buffer{};
  // Zero-padding to three digits makes text order follow numeric order, and the "4 " prefix sorts
  // these keys before the "6 " keys of other addresses.
  const int n = std::snprintf(buffer.data(), buffer.size(), "4 %.3d.%.3d.%.3d.%.3d",
                              IntOrZero(pieces[0]), IntOrZero(pieces[1]), IntOrZero(pieces[2]),
                              IntOrZero(pieces[3]));
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string TPortInfo::DisplayName() const { return Name.empty() ? Descr : Name; }

std::string TPortInfo::Description() const {
  if (!Alias.empty()) return Alias;
  // When Name is empty, DisplayName is Descr itself, so this gives "" rather than repeating it.
  if (!text::SameTextAscii(Descr, DisplayName())) return Descr;
  return {};
}

void TPortInfo::AddIp(std::string_view ip) {
  const bool present = std::any_of(IpAddresses.begin(), IpAddresses.end(),
                                   [&](const std::string& a) { return text::SameTextAscii(a, ip); });
  if (!present) IpAddresses.emplace_back(ip);
}

std::string TPortInfo::IpText() const {
  std::string joined;
  for (const std::string& address : IpAddresses) {
    if (!joined.empty()) joined += ", ";
    joined += address;
  }
  return joined;
}

std::string TPortInfo::IpSortKey() const {
  for (const std::string& address : IpAddresses) {
    if (auto key = Ipv4SortKey(address)) return *key;
  }
  // Reached only when no address parses as IPv4, e.g. "fe80::1" gives "6 fe80::1".
  return IpAddresses.empty() ? std::string() : "6 " + IpAddresses.front();
}

double TPortInfo::InPct() const { return Percent(InBps, SpeedBps); }
double TPortInfo::OutPct() const { return Percent(OutBps, SpeedBps); }
double TPortInfo::AvgIn() const { return Mean(SumIn, SampleCount); }
double TPortInfo::AvgOut() const { return Mean(SumOut, SampleCount); }

void TPortInfo::ApplyResult(const TPollResult& r) {
  if (!r.Valid) return;
  // A reading with OperStatus 0 keeps the last known status.
  if (r.OperStatus > 0) OperStatus = r.OperStatus;
  // The sample must come before StoreReading, which overwrites the previous reading it compares
  // against.
  if (FHasPrev) MakeSample(r);
  // Stored even when no sample was made, so a too-close reading or one where CounterDelta gives
  // nothing becomes the new baseline.
  StoreReading(r);
}

void TPortInfo::MakeSample(const TPollResult& r) {
  const std::optional<double> dt = SampleInterval(FPrevTick, r.Tick);
  const auto inDelta = CounterDelta(FPrevIn, r.InOctets, Use64);
  const auto outDelta = CounterDelta(FPrevOut, r.OutOctets, Use64);
  if (!dt || !inDelta || !outDelta) return;
  // 1,250,000 octets over 0.5 s gives 1,250,000 × 8 / 0.5 = 20,000,000 bps.
  InBps = static_cast<double>(*inDelta) * 8.0 / *dt;
  OutBps = static_cast<double>(*outDelta) * 8.0 / *dt;
  TakeErrorDeltas(r);
  AddSample(r, InBps, OutBps);
}

// Error counters are Counter32 on every device, so they always wrap at 32 bits.
void TPortInfo::TakeErrorDeltas(const TPollResult& r) {
  // Both this reading and the stored one need valid error counters; otherwise the previous
  // increases stay.
  if (!r.ErrValid || !FPrevErrValid) return;
  if (const auto in = CounterDelta(FPrevInErr, r.InErrors, false)) InErrDelta = *in;
  if (const auto out = CounterDelta(FPrevOutErr, r.OutErrors, false)) OutErrDelta = *out;
}

void TPortInfo::AddSample(const TPollResult& r, double inBps, double outBps) {
  PeakIn = std::max(PeakIn, inBps);
  PeakOut = std::max(PeakOut, outBps);
  SumIn += inBps;
  SumOut += outBps;
  ++SampleCount;
  // The limit is read on every sample, so a new SetHistoryLimit applies on the next append; it is
  // never negative, so the cast cannot wrap.
  History.Append({r.Time, inBps, outBps}, static_cast<std::size_t>(HistoryLimit()));
}

void TPortInfo::StoreReading(const TPollResult& r) {
  FPrevIn = r.InOctets;
  FPrevOut = r.OutOctets;
  FPrevInErr = r.InErrors;
  FPrevOutErr = r.OutErrors;
  FPrevErrValid = r.ErrValid;
  FPrevTick = r.Tick;
  FHasPrev = true;
}

void TPortInfo::ResetCounters() { FHasPrev = false; }

void TPortInfo::ResetStats() {
  // The stored reading is kept, so the next valid reading still yields a sample.
  InBps = OutBps = 0.0;
  InErrDelta = OutErrDelta = 0;
  PeakIn = PeakOut = 0.0;
  SumIn = SumOut = 0.0;
  SampleCount = 0;
  History.Clear();
}

}  // namespace velorin::monitor
