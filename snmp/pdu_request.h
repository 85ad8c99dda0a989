#pragma once
// What one request of TSnmpClient asks for: the PDU type, the bindings and the second and third
// INTEGER, and whether the reply's bindings get their texts. The binding list is encoded once per
// request (not again for every retry after a report) and only when first needed, so an invalid
// OID raises where the request would first have encoded it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "snmp/ber.h"
#include "snmp/pdu.h"

namespace velorin::snmp {

// OIDs encoded once as a request's binding list, each with a NULL value: for a caller that asks
// for the same objects again and again (the poll cycle) and need not parse their texts each time.
struct TEncodedOids {
  TBytes Bindings;  // the content of the binding list
  std::size_t Count = 0;
};

// Raises "Ungültige OID: ..." for the first OID that does not encode.
TEncodedOids EncodeOids(const std::vector<std::string>& oids);

class TPduRequest {
 public:
  // From OID texts; values[i] is the complete encoded value of oids[i] (NULL where missing). Both
  // must outlive the request. The reply's bindings get their texts.
  TPduRequest(std::uint8_t pduType, std::span<const std::string> oids, std::span<const TBytes> values,
              std::int32_t second, std::int32_t third);
  // A GET of OIDs encoded beforehand (which must outlive the request); the reply's bindings come
  // without their texts.
  explicit TPduRequest(const TEncodedOids& oids);
  TPduRequest(const TPduRequest&) = delete;
  TPduRequest& operator=(const TPduRequest&) = delete;

  bool Empty() const noexcept { return FCount == 0; }
  TBindTexts Texts() const noexcept { return FTexts; }
  // Encodes the texts on the first call. Raises "Ungültige OID: ...".
  TByteSpan Bindings();
  // The PDU element with this request-id.
  TBytes Build(std::int32_t requestId);

 private:
  std::uint8_t FPduType;
  std::span<const std::string> FOids;
  std::span<const TBytes> FValues;
  std::int32_t FSecond = 0;
  std::int32_t FThird = 0;
  TBindTexts FTexts = TBindTexts::Make;
  std::size_t FCount = 0;
  const TEncodedOids* FPrepared = nullptr;
  TBytes FOwnBindings;  // the texts encoded, once asked for
};

}  // namespace velorin::snmp
