/*
 * Assembles the connection summary line by line: device host and port, an SNMP line chosen by the
 * version index, an optional device-info line, interface counts, the polling state and the
 * options. Values come as typed, with the host and v3 context trimmed; list indices are clamped
 * into the caption lists.
 */
#include "app/dialogs/info_text.h"

#include "app/window/connection_captions.h"
#include "snmp/text_util.h"

#include <algorithm>

namespace velorin::app {
namespace {

QString Trimmed(const QString& text) { return QString::fromStdString(text::Trim(text.toStdString())); }

// The caption at a list index; a negative index counts as the first entry.
template <std::size_t N>
QString CaptionAt(const std::array<const char*, N>& captions, int index) {
  // Clamped to 0 … N−1: −1 gives the first caption, 7 in a list of three gives the third.
  const auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1));
  return QString::fromUtf8(captions[i]);
}

QString SnmpLine(const TInfoTextInput& in) {
  // Indices 0 and 1 share the community form of the line.
  if (in.VersionIndex == 0 || in.VersionIndex == 1) {
    // The community is secret: only its length (in UTF-16 units) shows, as asterisks.
    return QStringLiteral("SNMP          : ") + CaptionAt(VersionCaptions, in.VersionIndex) +
           QStringLiteral(", Community ") + QString(in.CommunityText.size(), u'*') + u'\n';
  }
  if (in.VersionIndex == 2) {
    // The context part is left out when the field is blank after trimming.
    const QString context = Trimmed(in.ContextText);
    return QStringLiteral("SNMP          : v3, Benutzer %1, Auth %2, Priv %3%4\n")
        .arg(in.UserText, CaptionAt(AuthProtocolCaptions, in.AuthIndex), CaptionAt(PrivProtocolCaptions, in.PrivIndex),
             context.isEmpty() ? QString() : QStringLiteral(", Kontext ") + context);
  }
  // Any other index, −1 included, produces no SNMP line at all.
  return {};
}

}  // namespace

QString BuildInfoText(const TInfoTextInput& in) {
  // The host is trimmed, the port shown exactly as typed.
  QString text = QStringLiteral("Ger\u00e4t         : ") + Trimmed(in.HostText) + u':' + in.PortText + u'\n';
  text += SnmpLine(in);
  if (!in.DeviceLine.isEmpty()) text += QStringLiteral("Ger\u00e4teinfo    : ") + in.DeviceLine + u'\n';
  text += QStringLiteral("Interfaces    : %1 geladen, %2 up\n").arg(in.PortCount).arg(in.PortsUp);
  text += in.Measuring ? QStringLiteral("Messung       : l\u00e4uft, Intervall ") + in.IntervalCaption + u'\n'
                       : QStringLiteral("Messung       : gestoppt\n");
  text += QStringLiteral("Optionen      : Timeout %1 ms, %2 Wiederholung(en), GETBULK %3, Verlauf %4 Punkte\n")
              .arg(in.Options.TimeoutMs)
              .arg(in.Options.Retries)
              .arg(in.Options.MaxRepetitions)
              .arg(in.Options.HistorySize);
  return text;
}

}  // namespace velorin::app
