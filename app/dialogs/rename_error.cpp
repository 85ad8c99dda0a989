/*
 * Turns a failed description write into a German message for the user. A timeout, and SNMP error
 * statuses that mean missing write access or a refused value, each get a text naming the likely
 * cause and the status. An authentication error, and anything else, falls through to
 * monitor::ErrorText. The exception_ptr overload rethrows to recover the std::exception. A null
 * pointer or a non-standard exception gives the unknown-error text.
 */
#include "app/dialogs/rename_error.h"

#include "monitor/error_text.h"
#include "snmp/snmp_error.h"

namespace velorin::app {
namespace {

bool IsNoWriteAccess(std::int32_t status) {
  // noSuchName, readOnly, noAccess, authorizationError, notWritable
  return status == 2 || status == 4 || status == 6 || status == 16 || status == 17;
}

bool IsRejectedValue(std::int32_t status) {
  // badValue, wrongType, wrongLength, wrongValue
  return status == 3 || status == 7 || status == 8 || status == 10;
}

QString StatusName(std::int32_t status) { return QString::fromStdString(snmp::ErrorStatusName(status)); }

}  // namespace

QString FriendlyRenameError(const std::exception& error) {
  // Authentication errors skip the specific texts and keep the general message.
  if (dynamic_cast<const snmp::ESnmpAuthError*>(&error) == nullptr) {
    if (dynamic_cast<const snmp::ESnmpTimeout*>(&error) != nullptr)
      return QStringLiteral(
          "Keine Antwort vom Ger\u00e4t. Viele Ger\u00e4te verwerfen Anfragen mit falscher Write-Community "
          "kommentarlos - bitte Community bzw. SNMPv3-Zugangsdaten und SNMP-Zugriffsregeln (ACL) pr\u00fcfen.");
    if (const auto* snmpError = dynamic_cast<const snmp::ESnmpError*>(&error)) {
      const std::int32_t status = snmpError->ErrorStatus();
      if (IsNoWriteAccess(status))
        return QStringLiteral("Kein Schreibzugriff (") + StatusName(status) +
               QStringLiteral("): Die Community bzw. der SNMPv3-Benutzer hat keine Schreibrechte, oder das "
                              "Ger\u00e4t erlaubt das \u00c4ndern von ifAlias nicht.");
      if (IsRejectedValue(status))
        return QStringLiteral("Das Ger\u00e4t hat den Wert abgelehnt (") + StatusName(status) +
               QStringLiteral("). Evtl. zu lang oder unzul\u00e4ssige Zeichen (Umlaute vermeiden).");
    }
  }
  return QString::fromStdString(monitor::ErrorText(error));
}

QString FriendlyRenameError(const std::exception_ptr& error) {
  try {
    // A null pointer rethrows nothing, so it also ends in the unknown-error text below.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return FriendlyRenameError(e);
  } catch (...) {
  }
  return QString::fromLatin1(monitor::kUnknownErrorText);
}

}  // namespace velorin::app
