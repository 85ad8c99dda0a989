/*
 * Runs the requests of TSnmpClient. Each public request becomes a TPduRequest, and Execute passes
 * it either to ExecuteV3 or to the version 1/2c path here. SendAndReceive sends up to Retries + 1
 * times and hands each datagram from the agent to an accept callback, which parses it and keeps
 * the reply in captured state. No accepted reply ends in a timeout error, and a nonzero error
 * status becomes an ESnmpError. Walk repeats GetNext or GetBulk from the last OID received until
 * the subtree ends.
 */
#include "snmp/client.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "snmp/oid.h"
#include "snmp/pdu.h"
#include "snmp/random.h"
#include "snmp/v12_message.h"

namespace velorin::snmp {
namespace {

// Upper bound on the bindings a Walk collects.
constexpr std::size_t kWalkLimit = 100000;

std::int64_t ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

std::string TimeoutText(TSnmpVersion version, const std::string& host, std::uint16_t port) {
  const char* format = version == snmpV3
                           ? "Zeitüberschreitung: keine Antwort von %s:%d (Host, SNMP-Version, Benutzer, "
                             "Protokolle und Passwörter prüfen)"
                           : "Zeitüberschreitung: keine Antwort von %s:%d (Host, Community und SNMP-Version prüfen)";
  // A null buffer makes snprintf only measure; the second call writes into the string, whose size
  // + 1 includes the terminator slot std::string provides.
  const int n = std::snprintf(nullptr, 0, format, host.c_str(), static_cast<int>(port));
  std::string text(static_cast<std::size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, format, host.c_str(), static_cast<int>(port));
  return text;
}

}  // namespace

// e.g. 0x7FFFFFEF becomes 0x7FFFFFF0, and 0x7FFFFFF0 becomes 1.
std::int32_t FollowingRequestId(std::int32_t last) noexcept { return last < 0x7FFFFFF0 ? last + 1 : 1; }

TSnmpClient::TSnmpClient() : TSnmpClient(CreateUdpTransport()) {}

TSnmpClient::TSnmpClient(std::unique_ptr<IUdpTransport> transport)
    : FUdp(transport ? std::move(transport) : CreateUdpTransport()), FCommunity("kivrel") {
  // The first request-id sent is one more than this start value.
  FRequestId = static_cast<std::int32_t>(RandomBelow(100000)) + 1;
  const std::uint64_t high = RandomBelow(2147483647u);
  const std::uint64_t low = RandomBelow(2147483647u);
  // The salt is built from two RandomBelow values, one in the high half and one in the low half.
  FSalt = (high << 32) | low;
}

TSnmpClient::~TSnmpClient() = default;

void TSnmpClient::SetCancelSignal(std::shared_ptr<const TCancelSignal> signal) {
  // The transport gets the signal before it is stored; a null signal is passed on too.
  FUdp->WatchCancel(signal);
  FCancel = std::move(signal);
}

void TSnmpClient::ThrowIfCancelled() const {
  if (FCancel) FCancel->ThrowIfSignalled();
}

void TSnmpClient::SetHost(const std::string& value) {
  // Clearing the engine ID and key record keeps cached v3 state of the old agent from being
  // reused.
  if (value != FHost) {
    FEngineId.clear();
    FKeySig.clear();
  }
  FHost = value;
}

std::vector<TSnmpVarBind> TSnmpClient::Get(const std::vector<std::string>& Oids) {
  return Execute(TPduRequest(PduGetRequest, Oids, {}, 0, 0));
}

std::vector<TSnmpVarBind> TSnmpClient::GetNext(const std::vector<std::string>& Oids) {
  return Execute(TPduRequest(PduGetNextRequest, Oids, {}, 0, 0));
}

std::vector<TSnmpVarBind> TSnmpClient::GetBulk(const std::vector<std::string>& Oids, std::int32_t AMaxRepetitions) {
  if (FVersion == snmpV1) throw ESnmpError("GETBULK ist mit SNMP v1 nicht möglich");
  return Execute(TPduRequest(PduGetBulkRequest, Oids, {}, 0, AMaxRepetitions));
}

TSnmpVarBind TSnmpClient::SetString(const std::string& Oid, const std::string& Value) {
  const TByteSpan utf8(reinterpret_cast<const std::uint8_t*>(Value.data()), Value.size());
  const TBytes value = EncodeTlv(TagOctetString, utf8);
  // Spans of one OID and one encoded value.
  std::vector<TSnmpVarBind> reply = Execute(TPduRequest(PduSetRequest, {&Oid, 1}, {&value, 1}, 0, 0));
  return reply.empty() ? TSnmpVarBind{} : std::move(reply.front());
}

std::vector<TSnmpVarBind> TSnmpClient::GetValues(const TEncodedOids& Oids) { return Execute(TPduRequest(Oids)); }

std::vector<TSnmpVarBind> TSnmpClient::Walk(const std::string& RootOid) {
  const std::string root = NormalizeOid(RootOid);
  std::string current = root;
  std::vector<TSnmpVarBind> result;
  while (true) {
    std::vector<TSnmpVarBind> batch;
    try {
      // Version 1 has no GETBULK, so GetNext is used there.
      batch = FVersion == snmpV1 ? GetNext({current}) : GetBulk({current}, FMaxRepetitions);
    } catch (const ESnmpAuthError&) {
      throw;
    } catch (const ESnmpError& e) {
      if (e.ErrorStatus() != 2) throw;  // noSuchName: a v1 agent's end of the view
    }
    // After noSuchName the batch stays empty, so the walk returns what it has.
    if (batch.empty()) return result;
    for (TSnmpVarBind& bind : batch) {
      // Ends at endOfMibView, at the first OID outside the root, at an OID not after the last one
      // (which would otherwise repeat forever), or at the limit.
      if (bind.ValueType == TagEndOfMibView || !IsUnderOid(bind.Oid, root) || CompareOids(bind.Oid, current) <= 0 ||
          result.size() >= kWalkLimit)
        return result;
      current = bind.Oid;
      result.push_back(std::move(bind));
    }
  }
}

std::int32_t TSnmpClient::NextRequestId() noexcept {
  FRequestId = FollowingRequestId(FRequestId);
  return FRequestId;
}

bool TSnmpClient::SendAndReceive(std::span<const std::uint8_t> request, const TAcceptFunc& accept) {
  // Summed in 64 bits, so the largest Retries value cannot overflow.
  const std::int64_t attempts = static_cast<std::int64_t>(FRetries) + 1;
  for (std::int64_t attempt = 0; attempt < attempts; ++attempt) {
    ThrowIfCancelled();  // nothing goes out once the request is cancelled
    const TUdpPeer agent = FUdp->Send(FHost, FPort, request);
    const auto start = std::chrono::steady_clock::now();
    while (true) {
      // Each attempt's time-out runs from its send; datagrams from other senders still use up that
      // time.
      const std::int64_t remaining = FTimeout - ElapsedMs(start);
      if (remaining <= 0) break;
      ThrowIfCancelled();  // for a transport that does not watch the signal itself
      std::optional<TUdpDatagram> datagram = FUdp->Receive(static_cast<std::int32_t>(remaining));
      // No datagram before the time-out ends this attempt.
      if (!datagram) break;
      // Checked before anything else, so another host can neither end the wait early (with an
      // empty datagram) nor have its datagram taken as the reply.
      if (datagram->Sender != agent) continue;
      // An empty datagram from the agent ends the attempt early, and the request is sent again.
      if (datagram->Data.empty()) break;
      // A rejected datagram, such as a late reply with another request-id, keeps the wait going
      // within the same attempt.
      if (accept(datagram->Data)) return true;
    }
  }
  return false;
}

ESnmpTimeout TSnmpClient::CreateTimeoutError() const { return ESnmpTimeout(TimeoutText(FVersion, FHost, FPort)); }

std::vector<TSnmpVarBind> TSnmpClient::Execute(TPduRequest request) {
  // An empty request sends nothing.
  if (request.Empty()) return {};
  if (FVersion == snmpV3) return ExecuteV3(request);
  // The same request-id goes into the PDU and is demanded of the reply.
  const std::int32_t requestId = NextRequestId();
  return ExecuteV12(request.Build(requestId), requestId, request.Texts());
}

std::vector<TSnmpVarBind> TSnmpClient::ExecuteV12(std::span<const std::uint8_t> pdu, std::int32_t requestId,
                                                  TBindTexts texts) {
  const TBytes message = BuildV12Message(static_cast<std::int32_t>(FVersion), FCommunity, pdu);
  TSnmpPdu reply;
  // Parse exceptions count as a non-matching datagram, so a malformed packet does not end the
  // wait.
  const TAcceptFunc accept = [&reply, requestId, texts](std::span<const std::uint8_t> datagram) {
    try {
      return ParseV12Response(datagram, requestId, reply, texts);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (!SendAndReceive(message, accept)) throw CreateTimeoutError();
  // The error status is checked only after a reply is accepted.
  if (reply.ErrStatus != 0) throw ESnmpError::CreateStatus(reply.ErrStatus, reply.ErrIndex);
  return std::move(reply.Binds);
}

}  // namespace velorin::snmp
