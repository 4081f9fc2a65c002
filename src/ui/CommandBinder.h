#pragma once
// The main window's commands as Qt sees them: the main menu, the window's
// keys and the "Stations" context menu, built from the command table. Each
// command class registers its handlers here by command id; one run path
// checks the command's rule whichever way the command is started.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

#include "common/CommandTable.h"

class QAction;
class QMainWindow;
class QMenu;
class QString;
class QWidget;

namespace farlo {

class CCommandBinder : public QObject {
  Q_OBJECT

 public:
  using StateFn = std::function<CommandState()>;

  // Builds the menu bar of `window` and its keys; commands stay greyed until
  // a handler is bound.
  CCommandBinder(QMainWindow& window, StateFn state);

  // `owner` ends the binding when it is destroyed.
  void Bind(Command id, QObject* owner, std::function<void()> handler);
  template <class T>
  void Bind(Command id, T* owner, void (T::*handler)()) {
    Bind(id, owner, [owner, handler] { (owner->*handler)(); });
  }

  // Runs the command when it has a handler and its rule allows it now.
  void Run(Command id);
  bool Enabled(Command id) const;
  // Greys or enables the command's main-menu item as the state is now; the
  // menus do this for their items whenever they open.
  void Refresh(Command id);

  // The main-menu item of a command; by caption as shown in the menu
  // ("&Log Station"); nullptr when there is none.
  QAction* MenuAction(Command id) const;
  QAction* MenuAction(const QString& caption) const;
  // The "Stations" context menu as it would open now; deleted on close.
  QMenu* StationsMenu(QWidget* parent);

 private:
  struct Binding {
    QPointer<QObject> owner;
    std::function<void()> handler;
  };
  bool Bound(Command id) const;

  StateFn m_state;
  std::array<Binding, static_cast<std::size_t>(Command::kCount)> m_bindings{};
  std::array<QAction*, static_cast<std::size_t>(Command::kCount)> m_actions{};
};

}  // namespace farlo
