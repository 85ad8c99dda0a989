#pragma once
// TSnmpClient: the blocking SNMP manager towards one agent. Every request waits on the caller's
// thread for the matching reply (per-attempt time-out, retries) and turns every failure it
// detects into an ESnmpError family exception; transport failures arrive as EUdpError, and a
// request whose cancel signal was raised ends with ECancelled. A client belongs to one thread at a
// time; only its cancel signal is raised from elsewhere.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "snmp/ber.h"
#include "snmp/cancel_signal.h"
#include "snmp/pdu_request.h"
#include "snmp/snmp_error.h"
#include "snmp/udp_transport.h"
#include "snmp/usm_crypto.h"
#include "snmp/var_bind.h"

namespace velorin::snmp {

// The ordinals of snmpV1 and snmpV2c are the version numbers sent in their messages.
enum TSnmpVersion : std::uint8_t {
  snmpV1 = 0,
  snmpV2c = 1,
  snmpV3 = 2,
};

// Given one received datagram (exactly its bytes); true when it is the awaited reply. Keeps what
// it needs of the reply in its own captured state.
using TAcceptFunc = std::function<bool(std::span<const std::uint8_t> datagram)>;

// The request-id that follows `last`: +1, wrapping to 1 after 2,147,483,632.
std::int32_t FollowingRequestId(std::int32_t last) noexcept;

class TSnmpClient {
 public:
  // Target port 161, no host, community "kivrel", snmpV2c, 2000 ms, 1 retry, 25 repetitions.
  TSnmpClient();
  // The same with the given transport in place of the UDP socket (tests); null means the socket.
  explicit TSnmpClient(std::unique_ptr<IUdpTransport> transport);
  ~TSnmpClient();
  TSnmpClient(const TSnmpClient&) = delete;
  TSnmpClient& operator=(const TSnmpClient&) = delete;

  // --- requests; each returns the reply's bindings in the order received
  std::vector<TSnmpVarBind> Get(const std::vector<std::string>& Oids);
  std::vector<TSnmpVarBind> GetNext(const std::vector<std::string>& Oids);
  // Non-repeaters 0; AMaxRepetitions passed on unchanged. Raises with snmpV1.
  std::vector<TSnmpVarBind> GetBulk(const std::vector<std::string>& Oids, std::int32_t AMaxRepetitions);
  // One OCTET STRING holding the UTF-8 bytes of Value; the reply's first binding (or an empty one).
  TSnmpVarBind SetString(const std::string& Oid, const std::string& Value);
  // Every binding of the subtree in OID order (at most 100,000).
  std::vector<TSnmpVarBind> Walk(const std::string& RootOid);
  // Get of OIDs encoded beforehand (EncodeOids), for a caller that reads the same objects again
  // and again and only their numbers: the same exchange and errors, but the bindings come without
  // their texts (Oid and StrValue empty).
  std::vector<TSnmpVarBind> GetValues(const TEncodedOids& Oids);

  // --- properties
  const std::string& Host() const noexcept { return FHost; }
  // A different text (compared exactly) forgets the engine ID and the key record.
  void SetHost(const std::string& value);
  std::uint16_t Port() const noexcept { return FPort; }
  void SetPort(std::uint16_t value) noexcept { FPort = value; }
  const std::string& Community() const noexcept { return FCommunity; }
  void SetCommunity(const std::string& value) { FCommunity = value; }
  TSnmpVersion Version() const noexcept { return FVersion; }
  void SetVersion(TSnmpVersion value) noexcept { FVersion = value; }
  std::int32_t Timeout() const noexcept { return FTimeout; }
  void SetTimeout(std::int32_t valueMs) noexcept { FTimeout = valueMs; }
  std::int32_t Retries() const noexcept { return FRetries; }
  void SetRetries(std::int32_t value) noexcept { FRetries = value; }
  std::int32_t MaxRepetitions() const noexcept { return FMaxRepetitions; }
  void SetMaxRepetitions(std::int32_t value) noexcept { FMaxRepetitions = value; }
  const std::string& UserName() const noexcept { return FUserName; }
  void SetUserName(const std::string& value) { FUserName = value; }
  TSnmpAuthProtocol AuthProtocol() const noexcept { return FAuthProtocol; }
  void SetAuthProtocol(TSnmpAuthProtocol value) noexcept { FAuthProtocol = value; }
  const std::string& AuthPassword() const noexcept { return FAuthPassword; }
  void SetAuthPassword(const std::string& value) { FAuthPassword = value; }
  TSnmpPrivProtocol PrivProtocol() const noexcept { return FPrivProtocol; }
  void SetPrivProtocol(TSnmpPrivProtocol value) noexcept { FPrivProtocol = value; }
  const std::string& PrivPassword() const noexcept { return FPrivPassword; }
  void SetPrivPassword(const std::string& value) { FPrivPassword = value; }
  const std::string& ContextName() const noexcept { return FContextName; }
  void SetContextName(const std::string& value) { FContextName = value; }
  const TBytes& EngineId() const noexcept { return FEngineId; }
  // Once `signal` is raised, the request under way ends at once with ECancelled, and so does every
  // later one, before anything is sent. Null: requests run to their end.
  void SetCancelSignal(std::shared_ptr<const TCancelSignal> signal);

  // A parsed version-3 reply.
  struct TV3Response {
    std::uint8_t Flags = 0;
    TBytes EngineId;
    std::int32_t Boots = 0;
    std::int32_t Time = 0;
    bool Authentic = false;
    std::uint8_t PduTag = 0;
    std::int64_t ReqId = 0;
    std::int32_t ErrStatus = 0;
    std::int32_t ErrIndex = 0;
    std::vector<TSnmpVarBind> Binds;
  };

 private:
  // --- exchange core, shared by versions 1/2c and 3
  std::int32_t NextRequestId() noexcept;
  // Raises ECancelled once the cancel signal is raised.
  void ThrowIfCancelled() const;
  // Sends the request up to Retries + 1 times and offers every datagram from the agent to
  // accept; true as soon as one is accepted. Transport errors and ECancelled propagate.
  bool SendAndReceive(std::span<const std::uint8_t> request, const TAcceptFunc& accept);
  ESnmpTimeout CreateTimeoutError() const;
  std::vector<TSnmpVarBind> Execute(TPduRequest request);
  std::vector<TSnmpVarBind> ExecuteV12(std::span<const std::uint8_t> pdu, std::int32_t requestId, TBindTexts texts);

  // --- version 3: message processing, engine discovery and reports
  std::vector<TSnmpVarBind> ExecuteV3(TPduRequest& request);
  // (v3_message.cpp) msgFlags, keys, building a request and accepting its reply
  std::uint8_t SecurityFlags() const noexcept;
  void EnsureKeys();
  TBytes BuildV3Message(std::int32_t msgId, TByteSpan pdu, std::uint8_t flags, TByteSpan engineId,
                        std::int32_t boots, std::int32_t time, const std::string& userName,
                        const std::string& contextName);
  bool ParseV3Response(TByteSpan datagram, std::int32_t msgId, std::uint8_t requestFlags, TV3Response& reply,
                       TBindTexts texts) const;
  // (v3_exchange.cpp) engine discovery, the engine clock and one message exchange
  void DiscoverEngine();
  void SetEngineTime(std::int32_t boots, std::int32_t time);
  std::int32_t EngineTimeNow() const;
  void AdoptEngine(const TBytes& engineId, std::int32_t boots, std::int32_t time);
  TV3Response ExchangeV3(TByteSpan message, std::int32_t msgId, std::uint8_t flags,
                         TBindTexts texts = TBindTexts::Make);
  void HandleReport(const TV3Response& reply);

  std::unique_ptr<IUdpTransport> FUdp;
  std::shared_ptr<const TCancelSignal> FCancel;  // also watched by FUdp
  std::string FHost;
  std::uint16_t FPort = 161;
  std::string FCommunity;
  TSnmpVersion FVersion = snmpV2c;
  std::int32_t FTimeout = 2000;
  std::int32_t FRetries = 1;
  std::int32_t FMaxRepetitions = 25;
  std::int32_t FRequestId = 0;
  std::string FUserName;
  std::string FAuthPassword;
  std::string FPrivPassword;
  std::string FContextName;
  TSnmpAuthProtocol FAuthProtocol = authNone;
  TSnmpPrivProtocol FPrivProtocol = privNone;
  TBytes FEngineId;            // the agent's authoritative engine ID once discovered
  std::int32_t FEngineBoots = 0;
  std::int32_t FEngineTime = 0;
  std::int64_t FEngineSync = 0;  // monotonic 100 ns time stamp of the last time synchronisation
  std::string FKeySig;         // inputs the cached keys were derived from
  TBytes FAuthKey;
  TBytes FPrivKey;
  std::uint64_t FSalt = 0;     // privacy salt counter
};

}  // namespace velorin::snmp
