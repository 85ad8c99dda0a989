// BER codec cost of one polling cycle's worth of work: a GET of 40 counters and its reply, each
// once from OID texts with every binding text (what Get does) and once the polling thread's way
// (OIDs encoded beforehand, numbers only).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "snmp/ber.h"
#include "snmp/pdu.h"
#include "snmp/pdu_request.h"
#include "snmp/v12_message.h"

namespace velorin::snmp {
namespace {

constexpr int kBindings = 40;

// Twenty interface indexes, 1 to 20, each giving its in and out counter OID in turn, make up the
// 40 bindings.
std::vector<std::string> CounterOids() {
  std::vector<std::string> oids;
  for (int i = 1; i <= kBindings / 2; ++i) {
    oids.push_back("1.3.6.1.2.1.31.1.1.1.6." + std::to_string(i));   // ifHCInOctets
    oids.push_back("1.3.6.1.2.1.31.1.1.1.10." + std::to_string(i));  // ifHCOutOctets
  }
  return oids;
}

// Builds the GetResponse an agent would send for these OIDs, with one Counter64 per binding, so
// decoding is timed on a realistic message.
TBytes Reply(const std::vector<std::string>& oids, std::int32_t requestId) {
  TBytes list;
  std::uint64_t counter = 0x0123456789ABCDEFull;
  for (const std::string& oid : oids) {
    // Byte 0 stays zero and bytes 1 to 8 hold the counter big-endian: b=8 takes shift 0 (the low
    // byte) and b=1 takes shift 56 (the top byte).
    TBytes value(9, 0);
    for (int b = 8; b >= 1; --b) value[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(counter >> (8 * (8 - b)));
    // Each binding gets a different value.
    counter += 0x1F2E3D4C;
    TBytes bind = EncodeOid(oid);
    AppendBytes(bind, EncodeTlv(TagCounter64, value));
    AppendBytes(list, EncodeTlv(TagSequence, bind));
  }
  TBytes pdu = EncodeInteger(requestId);
  // Error-status and error-index are both zero, so the reply reads as a success.
  AppendBytes(pdu, EncodeInteger(0));
  AppendBytes(pdu, EncodeInteger(0));
  AppendBytes(pdu, EncodeTlv(TagSequence, list));
  // In the SNMP message header, version field 1 means v2c.
  return BuildV12Message(1, "public", EncodeTlv(PduGetResponse, pdu));
}

void BM_EncodeGet40(benchmark::State& state) {
  const std::vector<std::string> oids = CounterOids();
  // Each message gets a new request-id.
  std::int32_t id = 1000;
  for (auto _ : state) {
    // Every iteration encodes all 40 OID texts anew.
    const TBytes message = BuildV12Message(1, "public", BuildPdu(PduGetRequest, ++id, oids, {}, 0, 0));
    benchmark::DoNotOptimize(message.data());
  }
  state.SetItemsProcessed(state.iterations() * kBindings);
}
BENCHMARK(BM_EncodeGet40);

void BM_EncodePreparedGet40(benchmark::State& state) {
  // The OIDs are encoded once, outside the timed loop, so only PDU and message assembly is
  // measured.
  const TEncodedOids oids = EncodeOids(CounterOids());
  std::int32_t id = 1000;
  for (auto _ : state) {
    const TBytes message = BuildV12Message(1, "public", BuildPdu(PduGetRequest, ++id, oids.Bindings, 0, 0));
    benchmark::DoNotOptimize(message.data());
  }
  state.SetItemsProcessed(state.iterations() * kBindings);
}
BENCHMARK(BM_EncodePreparedGet40);

void BM_DecodeResponse40(benchmark::State& state) {
  // The parse expects the same request-id 4711, so the reply is accepted.
  const TBytes reply = Reply(CounterOids(), 4711);
  for (auto _ : state) {
    TSnmpPdu pdu;
    const bool accepted = ParseV12Response(reply, 4711, pdu);
    benchmark::DoNotOptimize(accepted);
    benchmark::DoNotOptimize(pdu.Binds.data());
  }
  state.SetItemsProcessed(state.iterations() * kBindings);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_DecodeResponse40);

void BM_DecodeResponseValues40(benchmark::State& state) {
  const TBytes reply = Reply(CounterOids(), 4711);
  for (auto _ : state) {
    TSnmpPdu pdu;
    // Skip leaves out the binding texts and decodes only the values.
    const bool accepted = ParseV12Response(reply, 4711, pdu, TBindTexts::Skip);
    benchmark::DoNotOptimize(accepted);
    benchmark::DoNotOptimize(pdu.Binds.data());
  }
  state.SetItemsProcessed(state.iterations() * kBindings);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_DecodeResponseValues40);

}  // namespace
}  // namespace velorin::snmp

BENCHMARK_MAIN();
