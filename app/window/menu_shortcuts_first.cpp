#include "app/window/menu_shortcuts_first.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace velorin::app {

namespace {

bool AnyItemHasShortcut(const QList<QAction*>& items, const QKeySequence& key) {
  for (const QAction* item : items) {
    if (!item->isEnabled()) continue;
    if (item->shortcuts().contains(key)) return true;
    if (item->menu() != nullptr && AnyItemHasShortcut(item->menu()->actions(), key)) return true;
  }
  return false;
}

}  // namespace

TMenuShortcutsFirst::TMenuShortcutsFirst(const QMenuBar& menu, QObject* parent) : QObject(parent), FMenu(menu) {}

void TMenuShortcutsFirst::Watch(QWidget* field) { field->installEventFilter(this); }

bool TMenuShortcutsFirst::IsMenuShortcut(const QKeyEvent& key) const {
  return AnyItemHasShortcut(FMenu.actions(), QKeySequence(key.keyCombination()));
}

bool TMenuShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
  // Before a key becomes a shortcut the focused widget is asked whether it wants the key itself
  // (ShortcutOverride); declining it on the field's behalf leaves the key to the menu.
  if (event->type() == QEvent::ShortcutOverride && IsMenuShortcut(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace velorin::app
