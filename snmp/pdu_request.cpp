/*
 * Builds the request PDUs for TSnmpClient, either from OID texts or from a binding list encoded
 * earlier by EncodeOids. Bindings returns the prepared list when there is one. Otherwise it
 * encodes the texts into FOwnBindings on its first call and reuses them after that. Build can
 * therefore be called once per retry, each time with a new request-id.
 */
#include "snmp/pdu_request.h"

namespace velorin::snmp {

// The empty values span gives every OID a NULL value.
TEncodedOids EncodeOids(const std::vector<std::string>& oids) { return {EncodeBindings(oids, {}), oids.size()}; }

TPduRequest::TPduRequest(std::uint8_t pduType, std::span<const std::string> oids, std::span<const TBytes> values,
                         std::int32_t second, std::int32_t third)
    : FPduType(pduType), FOids(oids), FValues(values), FSecond(second), FThird(third), FCount(oids.size()) {}

TPduRequest::TPduRequest(const TEncodedOids& oids)
    : FPduType(PduGetRequest), FTexts(TBindTexts::Skip), FCount(oids.Count), FPrepared(&oids) {}

TByteSpan TPduRequest::Bindings() {
  if (FPrepared) return FPrepared->Bindings;
  // Never empty once encoded: an empty request is never built.
  if (FOwnBindings.empty()) FOwnBindings = EncodeBindings(FOids, FValues);
  return FOwnBindings;
}

TBytes TPduRequest::Build(std::int32_t requestId) { return BuildPdu(FPduType, requestId, Bindings(), FSecond, FThird); }

}  // namespace velorin::snmp
