#pragma once
// The community-based message of SNMP versions 1 and 2c.

#include <cstdint>
#include <string>

#include "snmp/ber.h"
#include "snmp/pdu.h"

namespace velorin::snmp {

// SEQUENCE { INTEGER version, OCTET STRING community (ANSI code page), PDU }.
TBytes BuildV12Message(std::int32_t versionNumber, const std::string& community, TByteSpan pdu);

// True when the datagram is a GetResponse carrying requestId; then reply holds it. Version and
// community of the reply are not compared. A datagram that does not decode gives false.
bool ParseV12Response(TByteSpan datagram, std::int64_t requestId, TSnmpPdu& reply,
                      TBindTexts texts = TBindTexts::Make);

}  // namespace velorin::snmp
