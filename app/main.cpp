// Program entry: the application object, the hand-over queue and task pool that the main window
// relies on, the main window, and the event loop until the window closes.

#include <QApplication>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <exception>

#include "app/format_locale.h"
#include "app/window/main_thread_pump.h"
#include "app/window/main_window.h"
#include "app/qt_translation.h"
#include "app/window/task_pool.h"
#include "monitor/number_format.h"

namespace {

void CenterOnScreen(QWidget& window) {
  if (const QScreen* screen = window.screen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

int Main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velorin"));
  velorin::monitor::SetFormatSettings(velorin::app::FormatSettingsFor(QLocale::system()));
  // Without the catalogue Qt's own texts simply stay English.
  QTranslator qtTexts;
  (void)velorin::app::InstallGermanQtTexts(qtTexts);

  // Destroyed in reverse order: the window first (it cancels the requests of its loads and polling
  // threads and waits for those threads), then the pool (its cancelled tasks end at once), and the
  // queue last, since both post to it.
  velorin::app::TMainThreadPump pump;
  velorin::app::TTaskPool tasks;
  velorin::app::TfrmMain window(pump.Queue(), tasks, QCoreApplication::arguments());
  CenterOnScreen(window);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velorin: %s\n", e.what());
  } catch (...) {
    std::fputs("Velorin: unexpected error\n", stderr);
  }
  return 1;
}
