#pragma once
// The connection summary that the About dialog shows under "Systeminformationen". Built from the
// main window's fields as they stand, without validation; secrets never appear in it.

#include "app/settings/app_options.h"

#include <QString>

namespace velorin::app {

// The main window's state as its controls show it.
struct TInfoTextInput {
  QString HostText;          // host field, as typed
  QString PortText;          // port field, as typed
  int VersionIndex = -1;     // item index of the version list; -1 when nothing is selected
  QString CommunityText;     // community field, as typed (only its length is shown)
  QString UserText;          // v3 user field, as typed
  int AuthIndex = 0;         // item index of the authentication list
  int PrivIndex = 0;         // item index of the privacy list
  QString ContextText;       // v3 context field, as typed
  QString DeviceLine;        // the device line; empty before the first successful load
  int PortCount = 0;         // interfaces in the loaded list
  int PortsUp = 0;           // of them with OperStatus 1
  bool Measuring = false;    // a polling thread is running
  QString IntervalCaption;   // the interval list's selected caption, e.g. "5 s"
  TAppOptions Options;       // the window's options
};

// The summary lines, each ended by a line feed.
QString BuildInfoText(const TInfoTextInput& in);

}  // namespace velorin::app
