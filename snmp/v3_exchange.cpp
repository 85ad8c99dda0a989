// The version-3 exchange of TSnmpClient: engine discovery (RFC 3414 section 4), the engine clock,
// one request with the agent's reports about unknown engines and time windows answered by a
// retry, and the German texts of every other report.
#include <cstdio>
#include <string>

#include "snmp/client.h"
#include "snmp/engine_clock.h"
#include "snmp/engine_id.h"
#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/usm_report.h"
#include "snmp/v3_message.h"

namespace velorin::snmp {
namespace {

// A request ends in a handled report at most this often before the client gives up.
constexpr int kMaxReportedAttempts = 3;

std::string UnexpectedPduText(std::uint8_t tag) {
  char text[64];
  std::snprintf(text, sizeof text, "SNMPv3: Unerwarteter PDU-Typ $%.2X", static_cast<unsigned>(tag));
  return text;
}

}  // namespace

void TSnmpClient::SetEngineTime(std::int32_t boots, std::int32_t time) {
  FEngineBoots = boots;
  FEngineTime = time;
  FEngineSync = MonotonicTicks();
}

std::int32_t TSnmpClient::EngineTimeNow() const { return EngineTimeAfter(FEngineTime, FEngineSync, MonotonicTicks()); }

void TSnmpClient::AdoptEngine(const TBytes& engineId, std::int32_t boots, std::int32_t time) {
  FEngineId = engineId;
  SetEngineTime(boots, time);
}

TSnmpClient::TV3Response TSnmpClient::ExchangeV3(TByteSpan message, std::int32_t msgId, std::uint8_t flags,
                                                 TBindTexts texts) {
  TV3Response reply;
  const TAcceptFunc accept = [this, &reply, msgId, flags, texts](std::span<const std::uint8_t> datagram) {
    try {
      return ParseV3Response(datagram, msgId, flags, reply, texts);
    } catch (const std::exception&) {
      return false;  // malformed, or a ciphertext that does not decrypt: not the reply
    }
  };
  if (!SendAndReceive(message, accept)) throw CreateTimeoutError();
  return reply;
}

void TSnmpClient::DiscoverEngine() {
  const std::int32_t msgId = NextRequestId();
  const std::int32_t requestId = NextRequestId();
  const TBytes pdu = BuildPdu(PduGetRequest, requestId, {}, {}, 0, 0);
  const TBytes message = BuildV3Message(msgId, pdu, MsgFlagReportable, {}, 0, 0, {}, {});
  // Usually a usmStatsUnknownEngineIDs report; a response serves as well.
  const TV3Response reply = ExchangeV3(message, msgId, MsgFlagReportable);
  if (!UsableEngineId(reply.EngineId)) throw ESnmpAuthError("SNMPv3: Der Agent hat keine Engine-ID geliefert.");
  AdoptEngine(reply.EngineId, reply.Boots, reply.Time);
}

void TSnmpClient::HandleReport(const TV3Response& reply) {
  const std::string oid = reply.Binds.empty() ? std::string() : NormalizeOid(reply.Binds.front().Oid);
  if (oid == kUsmStatsUnknownEngineIDs) {
    // The engine we address is not the agent's (it restarted with a new ID): discover it anew.
    // A report naming the engine we already use brings nothing new, and its unauthenticated
    // time must not wind the clock back; an ID no engine can have is not taken either.
    if (UsableEngineId(reply.EngineId) && !BytesEqual(reply.EngineId, FEngineId))
      AdoptEngine(reply.EngineId, reply.Boots, reply.Time);
    return;
  }
  // notInTimeWindow: an authentic report has already set the clock (ExecuteV3); an
  // unauthenticated one may be forged and changes nothing, so the retry fails alike.
  if (oid == kUsmStatsNotInTimeWindows) return;
  throw ESnmpAuthError(UsmReportText(oid));
}

std::vector<TSnmpVarBind> TSnmpClient::ExecuteV3(TPduRequest& request) {
  if (FUserName.empty()) throw ESnmpAuthError("SNMPv3: Kein Benutzername angegeben.");
  if (FPrivProtocol != privNone && FAuthProtocol == authNone)
    throw ESnmpAuthError("SNMPv3: Verschlüsselung (Priv) erfordert Authentifizierung (Auth).");
  if (FEngineId.empty()) {
    request.Bindings();  // an OID error comes before the discovery
    DiscoverEngine();
  }

  for (int attempt = 1;; ++attempt) {
    EnsureKeys();
    const std::int32_t msgId = NextRequestId();
    const std::int32_t requestId = NextRequestId();
    const TBytes pdu = request.Build(requestId);
    const std::uint8_t flags = SecurityFlags();
    const TBytes message =
        BuildV3Message(msgId, pdu, flags, FEngineId, FEngineBoots, EngineTimeNow(), FUserName, FContextName);
    TV3Response reply = ExchangeV3(message, msgId, flags, request.Texts());
    // Authenticated with our key and answering the message just sent (its msgID), so fresh: the
    // agent's clock is taken as it is, lower too, since an agent that lost its state comes back
    // with fewer boots and would otherwise never be reached again. Replays of older messages
    // carry another msgID and are never accepted.
    if (reply.Authentic) SetEngineTime(reply.Boots, reply.Time);
    if (reply.PduTag != PduReport) {
      if (reply.PduTag != PduGetResponse) throw ESnmpError(UnexpectedPduText(reply.PduTag));
      if (reply.ErrStatus != 0) throw ESnmpError::CreateStatus(reply.ErrStatus, reply.ErrIndex);
      return std::move(reply.Binds);
    }
    HandleReport(reply);
    if (attempt == kMaxReportedAttempts) throw ESnmpAuthError(UsmReportText(kUsmStatsNotInTimeWindows));
  }
}

}  // namespace velorin::snmp
