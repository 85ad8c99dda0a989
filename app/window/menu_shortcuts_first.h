#pragma once
// Lets the menu's shortcuts win over the key bindings of text fields: on X11 a line edit claims
// Ctrl+E (end of line) for itself before the menu ever sees the key.

#include <QObject>

class QEvent;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace velorin::app {

class TMenuShortcutsFirst final : public QObject {
 public:
  // `menu` must live as long as the watched fields; `parent` owns the filter.
  TMenuShortcutsFirst(const QMenuBar& menu, QObject* parent);

  // From now on a key that is the shortcut of an enabled item of the menu goes to the menu, also
  // while `field` has the focus.
  void Watch(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsMenuShortcut(const QKeyEvent& key) const;

  const QMenuBar& FMenu;
};

}  // namespace velorin::app
