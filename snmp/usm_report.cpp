/*
 * Maps the OID of an SNMPv3 report's first binding to a German message text. It does a linear
 * search over a fixed table of eight known report OIDs and falls back to a generic text that names
 * the OID.
 */
#include "snmp/usm_report.h"

#include <array>
#include <utility>

namespace velorin::snmp {

std::string UsmReportText(std::string_view oid) {
  // The unknown-context and unavailable-context entries share this one text.
  static constexpr std::string_view kContextText = "SNMPv3: Unbekannter oder nicht verfügbarer Kontext.";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTexts{{
      {kUsmStatsUnsupportedSecLevels,
       "SNMPv3: Die Sicherheitsstufe wird für diesen Benutzer nicht unterstützt (Auth-/Priv-Einstellung prüfen)."},
      {kUsmStatsUnknownUserNames, "SNMPv3: Unbekannter Benutzername."},
      {kUsmStatsWrongDigests, "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch."},
      {kUsmStatsDecryptionErrors,
       "SNMPv3: Entschlüsselung fehlgeschlagen - Privacy-Passwort oder Privacy-Protokoll falsch."},
      {kUsmStatsNotInTimeWindows, "SNMPv3: Zeitsynchronisation mit dem Agenten fehlgeschlagen (notInTimeWindow)."},
      {kUsmStatsUnknownEngineIDs, "SNMPv3: Engine-ID des Agenten unbekannt."},
      {kSnmpUnknownContexts, kContextText},
      {kSnmpUnavailableContexts, kContextText},
  }};
  // The comparison is exact on the string, so an OID not in normalised form, for example without
  // the trailing ".0", falls through to the generic text.
  for (const auto& [reportOid, text] : kTexts)
    if (reportOid == oid) return std::string(text);
  // An empty oid, which HandleReport passes for a report without bindings, gives this text with
  // nothing between "Report " and ")".
  return "SNMPv3: Der Agent meldet einen Fehler (Report " + std::string(oid) + ").";
}

}  // namespace velorin::snmp
