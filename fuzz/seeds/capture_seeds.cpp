// Writes the fuzz targets' seed corpus: real replies captured from a Net-SNMP agent started by the
// test fixture (v1, v2c and v3 with every user of v3_users.h at its fixed engine ID, so the v3
// replies verify and decrypt under the keys the targets derive), plus a few settings files and
// OID and address texts. Run by hand when a target's input format changes:
//
//   cmake --build build/<dir> --target velorin_fuzz_seeds
//   rm -r fuzz/corpus && build/<dir>/fuzz/seeds/velorin_fuzz_seeds fuzz/corpus
//
// Each target's folder gets a handful of small files named after what they hold.

#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/v3_users.h"
#include "monitor/ip_address_table.h"
#include "monitor/port_info.h"
#include "snmp/ber.h"
#include "snmp/client.h"
#include "snmp/snmp_error.h"
#include "snmp/udp_transport.h"
#include "snmpd_fixture.h"

namespace {

using namespace velorin;
using snmp::TByteSpan;
using snmp::TBytes;

namespace fs = std::filesystem;

// The OIDs the capture requests ask for, in the dotted text the client's Get, GetNext, GetBulk and
// Walk take; kIfDescr and kIpAddrTable serve as walk or bulk roots, the others as single
// instances.
constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
constexpr const char* kSysObjectId = "1.3.6.1.2.1.1.2.0";
constexpr const char* kSysUpTime = "1.3.6.1.2.1.1.3.0";
constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
constexpr const char* kMissing = "1.3.6.1.2.1.1.99.0";
constexpr const char* kIfDescr = "1.3.6.1.2.1.2.2.1.2";
constexpr const char* kIfHCInOctets1 = "1.3.6.1.2.1.31.1.1.1.6.1";
constexpr const char* kIpAddrTable = "1.3.6.1.2.1.4.20";
constexpr const char* kBeyondTheMib = "1.3.6.1.6.3.999";

// Every datagram the client received, in order.
class TRecordingTransport final : public snmp::IUdpTransport {
 public:
  // Keeps only a reference to log, so the caller's vector must outlive this transport and the
  // client that owns it; in ClientFor's callers both live in the same scope.
  explicit TRecordingTransport(std::vector<TBytes>& log) : FLog(log) {}
  // Requests go out unchanged and unrecorded, so the log holds only what the agent sent back.
  snmp::TUdpPeer Send(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> data) override {
    return FReal->Send(host, port, data);
  }
  std::optional<snmp::TUdpDatagram> Receive(std::int32_t timeoutMs) override {
    // A datagram is appended before the client sees it, so the log keeps receipt order and holds
    // every received datagram whatever the client then makes of it; a timeout adds nothing.
    std::optional<snmp::TUdpDatagram> datagram = FReal->Receive(timeoutMs);
    if (datagram) FLog.push_back(datagram->Data);
    return datagram;
  }

 private:
  // Each recording transport opens its own real UDP transport, so every client made by ClientFor
  // talks over a separate one.
  std::unique_ptr<snmp::IUdpTransport> FReal = snmp::CreateUdpTransport();
  std::vector<TBytes>& FLog;
};

// Writes seed files as root/target/name, creating each target's folder on first use and keeping
// one file per distinct byte content within a target.
class TCorpus {
 public:
  explicit TCorpus(fs::path root) : FRoot(std::move(root)) {}
  // A seed with the same bytes as an earlier one of the target is left out.
  void Write(const std::string& target, const std::string& name, TByteSpan bytes) const {
    // The set's insert reports false for bytes already written to this target, so a repeat is
    // dropped; the same bytes may still go to two different targets.
    if (!FWritten[target].insert(TBytes(bytes.begin(), bytes.end())).second) return;
    fs::create_directories(FRoot / target);
    std::ofstream out(FRoot / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws, which main turns into a message and exit code 1.
    if (!out) throw std::runtime_error("cannot write " + (FRoot / target / name).string());
  }
  void Write(const std::string& target, const std::string& name, const std::string& text) const {
    // The string's bytes are passed as they are, with its full size, so NUL bytes inside it stay
    // part of the seed.
    Write(target, name, TByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  fs::path FRoot;
  // Mutable because Write is const and the corpus is handed around as a const reference.
  mutable std::map<std::string, std::set<TBytes>> FWritten;
};

// Concatenates the parts in order, used here to put a leading mode or user byte in front of a
// captured message.
TBytes Cat(std::initializer_list<TByteSpan> parts) {
  TBytes out;
  for (TByteSpan p : parts) snmp::AppendBytes(out, p);
  return out;
}

// Leaves the outer SEQUENCE's length unused so the position steps into it, then adds the lengths
// of the version INTEGER and the community OCTET STRING to step over them, ending at the PDU's
// header.
std::size_t SkipV12Header(TByteSpan data) {
  std::size_t pos = 0;
  snmp::ExpectTag(data, pos, snmp::TagSequence);
  pos += snmp::ExpectTag(data, pos, snmp::TagInteger);
  pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
  return pos;
}

// The scoped PDU (plaintext, or the encrypted OCTET STRING) behind a v3 message's headers.
std::size_t SkipV3Header(TByteSpan data) {
  // Steps into the message SEQUENCE, then steps over msgVersion, the whole header-data SEQUENCE
  // and the security-parameters OCTET STRING.
  std::size_t pos = 0;
  snmp::ExpectTag(data, pos, snmp::TagSequence);
  pos += snmp::ExpectTag(data, pos, snmp::TagInteger);
  pos += snmp::ExpectTag(data, pos, snmp::TagSequence);
  pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
  return pos;
}

// The PDU behind a scoped PDU's context engine ID and context name.
std::size_t SkipScopedHeader(TByteSpan data) {
  // Steps into the scoped PDU's SEQUENCE and over its two OCTET STRINGs.
  std::size_t pos = 0;
  snmp::ExpectTag(data, pos, snmp::TagSequence);
  pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
  pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
  return pos;
}

// One answer of the address walk target: error status, two-byte length, binding list content.
TBytes WalkAnswer(TByteSpan reply) {
  std::size_t pos = SkipV12Header(reply);
  std::uint8_t tag = 0;
  std::size_t length = 0;
  // Reads the PDU header whatever its tag and steps into it; the request-id INTEGER is then
  // skipped.
  snmp::ReadHeader(reply, pos, tag, length);
  pos += snmp::ExpectTag(reply, pos, snmp::TagInteger);
  const std::size_t n = snmp::ExpectTag(reply, pos, snmp::TagInteger);
  // The error status is kept as a single byte of its decoded value.
  const auto status = static_cast<std::uint8_t>(snmp::DecodeSigned(reply, pos, n));
  pos += n;
  pos += snmp::ExpectTag(reply, pos, snmp::TagInteger);
  const std::size_t listLength = snmp::ExpectTag(reply, pos, snmp::TagSequence);
  // The list length goes out big-endian in two bytes: a list of 300 bytes gives 0x01 then 0x2C,
  // followed by those 300 bytes of bindings.
  TBytes answer{status, static_cast<std::uint8_t>(listLength >> 8), static_cast<std::uint8_t>(listLength)};
  snmp::AppendBytes(answer, reply.subspan(pos, listLength));
  return answer;
}

std::unique_ptr<snmp::TSnmpClient> ClientFor(const test::SnmpdFixture& agent, std::vector<TBytes>& log) {
  // Each call makes a fresh client with its own transport and log, so one request's replies never
  // mix with another's.
  auto client = std::make_unique<snmp::TSnmpClient>(std::make_unique<TRecordingTransport>(log));
  client->SetHost(agent.Host());
  client->SetPort(agent.Port());
  client->SetCommunity("public");
  client->SetTimeout(3000);
  // One retry with a 3000 ms timeout per attempt.
  client->SetRetries(1);
  client->SetMaxRepetitions(4);  // several GETBULK rounds, each reply small
  return client;
}

// Runs one request; an error reply is as welcome a seed as any other.
void Try(const std::function<void()>& request) {
  // Only ESnmpError is swallowed; the datagrams already received stay in the log and any other
  // exception reaches main.
  try {
    request();
  } catch (const snmp::ESnmpError&) {
  }
}

// For v1 and v2c, runs each step on a fresh client and files its replies both as whole datagrams
// and cut down to the PDU.
void CaptureV12(const test::SnmpdFixture& agent, const TCorpus& corpus) {
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    const std::string v = version == snmp::snmpV1 ? "v1" : "v2c";
    struct TStep {
      std::string Name;
      std::function<void(snmp::TSnmpClient&)> Run;
    };
    const std::vector<TStep> steps = {
        {"get-system", [](snmp::TSnmpClient& c) { c.Get({kSysDescr, kSysObjectId, kSysUpTime, kSysName}); }},
        {"get-missing", [](snmp::TSnmpClient& c) { c.Get({kSysDescr, kMissing}); }},
        {"get-counter64", [](snmp::TSnmpClient& c) { c.Get({kIfHCInOctets1}); }},
        {"next-beyond-mib", [](snmp::TSnmpClient& c) { c.GetNext({kBeyondTheMib}); }},
        {"walk-ifdescr", [](snmp::TSnmpClient& c) { c.Walk(kIfDescr); }},
        {"walk-ipaddrtable", [](snmp::TSnmpClient& c) { c.Walk(kIpAddrTable); }},
    };
    for (const TStep& step : steps) {
      std::vector<TBytes> log;
      auto client = ClientFor(agent, log);
      client->SetVersion(version);
      Try([&] { step.Run(*client); });
      // The first reply of each step, and the last of a walk.
      for (std::size_t i = 0; i < log.size(); i += (log.size() > 1 ? log.size() - 1 : 1)) {
        // The loop advances by log.size() - 1 when there are several replies: with 5 replies it
        // visits 0 and 4, with 2 it visits 0 and 1, with 1 only 0, and with none nothing; the
        // later one is named with "-last".
        const std::string name = v + "-" + step.Name + (i == 0 ? "" : "-last");
        corpus.Write("v12_response", name, log[i]);
        // The PDU seed starts at the PDU's tag, past version and community.
        corpus.Write("pdu", name, TByteSpan(log[i]).subspan(SkipV12Header(log[i])));
      }
    }
  }
}

// Walks the address table once per version through MergeIpAddresses and files every reply of that
// walk, in order, as one seed.
void CaptureAddressWalk(const test::SnmpdFixture& agent, const TCorpus& corpus) {
  for (snmp::TSnmpVersion version : {snmp::snmpV1, snmp::snmpV2c}) {
    std::vector<TBytes> log;
    auto client = ClientFor(agent, log);
    client->SetVersion(version);
    std::map<std::int32_t, monitor::TPortInfo> owned;
    monitor::TPortIndexMap ports;
    // Pointers into the std::map stay valid while later entries are added, so ports can point at
    // owned's values as they are created for ifIndex 1 to 8.
    for (std::int32_t ifIndex = 1; ifIndex <= 8; ++ifIndex) ports[ifIndex] = &owned[ifIndex];
    // What the merge writes into owned is not used; only the replies it makes the client record
    // matter here.
    monitor::MergeIpAddresses(*client, ports);
    // The seed starts with 1 for v1 and 0 for v2c, followed by one WalkAnswer per recorded reply.
    TBytes input{static_cast<std::uint8_t>(version == snmp::snmpV1 ? 1 : 0)};
    for (const TBytes& reply : log) snmp::AppendBytes(input, WalkAnswer(reply));
    corpus.Write("address_walk", version == snmp::snmpV1 ? "v1-merge" : "v2c-merge", input);
  }
}

void CaptureV3(const test::SnmpdFixture& agent, const TCorpus& corpus) {
  // Names for the three log entries in order: index 0 the discovery report, 1 the GET reply, 2 the
  // GETBULK reply.
  const char* what[] = {"discovery-report", "get", "getbulk"};
  std::vector<TBytes> plaintexts;  // scoped PDUs of the levels without privacy: get, getbulk, ...
  for (std::size_t u = 0; u < fuzz::kFuzzUsers.size(); ++u) {
    const fuzz::TFuzzUser& user = fuzz::kFuzzUsers[u];
    const std::string name = test::UserNameFor(std::string(user.NetSnmpAuth), std::string(user.NetSnmpPriv));
    std::vector<TBytes> log;
    // Get and GetBulk run outside Try, so any error for a user stops the whole capture.
    auto client = ClientFor(agent, log);
    client->SetVersion(snmp::snmpV3);
    client->SetUserName(name);
    client->SetAuthProtocol(user.Auth);
    client->SetPrivProtocol(user.Priv);
    client->SetAuthPassword(std::string(fuzz::kFuzzAuthPassword));
    client->SetPrivPassword(std::string(fuzz::kFuzzPrivPassword));
    client->Get({kSysDescr, kSysUpTime});
    client->GetBulk({kIfDescr}, 3);
    // log: the discovery report (the same for every user), the GET's and the GETBULK's reply.
    if (log.size() != std::size(what)) throw std::runtime_error("unexpected exchange for " + name);
    // For later users the loop starts at 1; each seed leads with the user's index in kFuzzUsers,
    // which is where the version-3 reply target reads its mode byte and user.
    for (std::size_t i = u == 0 ? 0 : 1; i < log.size(); ++i)
      corpus.Write("v3_response", name + "-" + what[i], Cat({TBytes{static_cast<std::uint8_t>(u)}, log[i]}));
    // Only users without privacy send a scoped PDU in plaintext, so only their logs can be cut
    // down further.
    if (user.Priv != snmp::privNone) continue;
    for (std::size_t i = 0; i < log.size(); ++i) {
      const TByteSpan scoped = TByteSpan(log[i]).subspan(SkipV3Header(log[i]));
      // Collects the GET and GETBULK scoped PDUs of each such user in user order, two per user, so
      // even indices hold GET replies and odd ones GETBULK replies.
      if (i > 0) plaintexts.emplace_back(scoped.begin(), scoped.end());
      // Written only when the first user is one without privacy, and only for its discovery
      // report.
      if (u == 0 && i == 0) corpus.Write("v3_scoped_pdu", name + "-" + what[i], Cat({TBytes{0}, scoped}));
      // The PDU seeds are cut past the context engine ID and context name.
      if (u == 0) corpus.Write("pdu", std::string("v3-") + what[i], scoped.subspan(SkipScopedHeader(scoped)));
    }
  }
  // Every user gets one of the plaintexts, which the target encrypts and signs with its keys.
  for (std::size_t u = 0; u < fuzz::kFuzzUsers.size(); ++u) {
    const std::string name = test::UserNameFor(std::string(fuzz::kFuzzUsers[u].NetSnmpAuth),
                                               std::string(fuzz::kFuzzUsers[u].NetSnmpPriv));
    // Because plaintexts alternates GET and GETBULK, u modulo its size has the same parity as u:
    // with four plaintexts, user 5 gets index 1, a GETBULK, and the name what[1 + 5 % 2] is
    // "getbulk" too.
    const TBytes& plain = plaintexts.at(u % plaintexts.size());
    corpus.Write("v3_scoped_pdu", name + "-" + what[1 + u % 2], Cat({TBytes{static_cast<std::uint8_t>(u)}, plain}));
  }
  // The agent's reports to a user it does not know and to a wrong password.
  struct TStranger {
    std::string Name;
    std::size_t User;
    std::string AuthPassword;
  };
  // Both reports are filed with user index 2 as their leading byte.
  for (const TStranger& s : {TStranger{"unknown-user", 2, std::string(fuzz::kFuzzAuthPassword)},
                             TStranger{test::UserNameFor("SHA", "AES"), 2, "not-the-password"}}) {
    std::vector<TBytes> log;
    auto client = ClientFor(agent, log);
    client->SetVersion(snmp::snmpV3);
    // The "unknown-user" case asks as "nobody".
    client->SetUserName(s.Name == "unknown-user" ? "nobody" : s.Name);
    client->SetAuthProtocol(snmp::authSHA1);
    client->SetPrivProtocol(snmp::privAES128);
    client->SetAuthPassword(s.AuthPassword);
    client->SetPrivPassword(std::string(fuzz::kFuzzPrivPassword));
    Try([&] { client->Get({kSysDescr}); });
    // log[0] is the discovery report and log[1] the agent's answer to the GET, so fewer than two
    // datagrams mean the wanted report never came.
    if (log.size() < 2) throw std::runtime_error("no report for " + s.Name);
    const std::string name = s.Name == "unknown-user" ? "report-unknown-user" : "report-wrong-digest";
    corpus.Write("v3_response", name, Cat({TBytes{static_cast<std::uint8_t>(s.User)}, log[1]}));
  }
}

// Converts UTF-8 text with iconv to the named encoding, which writes no byte-order mark of its
// own; the callers add it.
TBytes Utf16(const std::string& utf8, const char* encoding) {
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv");
  // iconv takes a non-const input pointer, hence the copy.
  std::string in = utf8;
  // Four output bytes per input byte plus four is more than UTF-16 ever needs for UTF-8 input.
  TBytes out(4 * in.size() + 4);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // Both a failed open and a failed conversion throw, ending the run through main.
  if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
  // Trims the buffer to the bytes iconv actually produced.
  out.resize(out.size() - outLeft);
  return out;
}

void WriteIniSeeds(const TCorpus& corpus) {
  // An unreadable or empty settings file is refused rather than filed as an empty seed.
  std::ifstream in(VELORIN_FRESH_SETTINGS_INI, std::ios::binary);
  const std::string fresh{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (fresh.empty()) throw std::runtime_error("cannot read " VELORIN_FRESH_SETTINGS_INI);
  corpus.Write("ini", "fresh-utf8-bom", fresh);
  // Drops the first three bytes, the length of a UTF-8 byte-order mark, to give the same file
  // without one.
  corpus.Write("ini", "fresh-utf8", fresh.substr(3));
  // Hand-made text with CRLF breaks covering a comment, a key before any section, non-ASCII UTF-8
  // in a value, a line without an equals sign, a hexadecimal number, a section repeated in other
  // case, the smallest 32-bit integer, a plus-signed bool, an empty section name and an empty key.
  const std::string odd =
      "; written by hand\r\nbefore=any section\r\n[SNMP]\r\nHost = Z\xC3\xBCrich \xE6\x97\xA5\xE6\x9C\xAC "
      "\xF0\x9F\x98\x80\r\nno equals sign\r\nTimeoutMs=0x7FFFFFFF\r\n[snmp]\r\nHost=repeated\r\n"
      "[Optionen]\r\nTimeoutMs=-2147483648\r\nAutoStart=+1\r\n[]\r\n=\r\n";
  // The same text in three encodings, the UTF-16 forms led by the byte-order mark for their byte
  // order.
  corpus.Write("ini", "odd-utf16le", Cat({TBytes{0xFF, 0xFE}, Utf16(odd, "UTF-16LE")}));
  corpus.Write("ini", "odd-utf16be", Cat({TBytes{0xFE, 0xFF}, Utf16(odd, "UTF-16BE")}));
  corpus.Write("ini", "odd-utf8", odd);
}

void WriteTextSeeds(const TCorpus& corpus) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL inside the string, and it is written as \000 because an octal
  // escape takes up to three digits, so the following 1 stays a separate character; each seed is
  // two texts with a NUL between them.
  corpus.Write("oid", "column-row", "1.3.6.1.2.1.2.2.1.10.3\0001.3.6.1.2.1.2.2.1.10"s);
  corpus.Write("oid", "blanks-dots", " ..1.3.6.1.2.1.31.1.1.1.18.5 \000.1.3.6.1.2.1.31.1.1.1.18"s);
  corpus.Write("oid", "large-arcs", "2.4294967295.2147483647\0004294967296.1"s);
  corpus.Write("oid", "empty-parts", "1.3..6.\000.1"s);
  corpus.Write("address_text", "ipaddress-ipv6",
               "1.3.6.1.2.1.4.34.1.3.2.16.254.128.0.0.0.0.0.0.0.252.0.255.254.0.0.1\0001.3.6.1.2.1.4.34.1.3"s);
  corpus.Write("address_text", "ipaddress-ipv4", "1.3.6.1.2.1.4.34.1.3.1.4.192.0.2.2\0001.3.6.1.2.1.4.34.1.3"s);
  corpus.Write("address_text", "mask", "255.255.255.0\0001.4.10.0.0.1"s);
  // Ends with the NUL, leaving the second text empty.
  corpus.Write("address_text", "zone-index", "4.20.254.128.0.0.0.0.0.0.0.252.0.255.254.0.0.1.0.0.0.4\000"s);
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on wrong usage and 1 on any std::exception during capture.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  try {
    const TCorpus corpus{fs::path(argv[1])};
    test::SnmpdOptions options;
    // A fixed engine ID, so the v3 replies match the engine the fuzz targets expect.
    options.engineIdHex = std::string(fuzz::kFuzzEngineIdHex);
    // Texts of our own instead of this machine's, so the seeds do not depend on where they were taken.
    options.extraConfigLines = {"sysdescr Velorin fuzz seed agent", "sysname fuzz-seeds"};
    // Registers each fuzz user with the agent so every v3 exchange has an account behind it.
    for (const fuzz::TFuzzUser& user : fuzz::kFuzzUsers)
      options.users.push_back(test::MakeUser(std::string(user.NetSnmpAuth), std::string(user.NetSnmpPriv)));
    // The agent lives through all captures; the settings and text seeds need no agent but share
    // the same error handling.
    const test::SnmpdFixture agent(options);
    CaptureV12(agent, corpus);
    CaptureAddressWalk(agent, corpus);
    CaptureV3(agent, corpus);
    WriteIniSeeds(corpus);
    WriteTextSeeds(corpus);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velorin_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
