/*
 * Builds the menu bar from the main menu layout, plus a window-wide QShortcut for each keyed
 * command of window scope, and routes every item and key to Run. Run, Enabled and the refresh that
 * runs when a menu opens all share one test: the command needs a live binding, and its rule must
 * allow it in the state the state callback reports. Bindings are kept by command index; when an
 * owner is destroyed, its QPointer becomes null and Bound turns false again.
 */
#include "ui/CommandBinder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace farlo {

namespace {

// Command values index both arrays; kCount is their size and, inside a menu layout, marks a
// separator.
std::size_t Index(Command id) { return static_cast<std::size_t>(id); }

QKeySequence KeyOf(const CommandRow& row) {
  // A row without a key gets an empty sequence, which means no shortcut.
  return row.key == nullptr ? QKeySequence()
                            : QKeySequence::fromString(QString::fromLatin1(row.key), QKeySequence::PortableText);
}

}  // namespace

CCommandBinder::CCommandBinder(QMainWindow& window, StateFn state) : QObject(&window), m_state(std::move(state)) {
  setObjectName(QStringLiteral("commandBinder"));
  for (const MenuLayout& layout : MainMenuLayout()) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(layout.title));
    for (Command id : layout.items) {
      if (id == Command::kCount) {
        menu->addSeparator();
        continue;
      }
      const CommandRow& row = CommandOf(id);
      QAction* action = menu->addAction(QString::fromLatin1(row.menuCaption));
      action->setObjectName(QString::fromLatin1(row.name));
      // Items start greyed; Bind enables an item as soon as its command has a handler.
      action->setEnabled(false);
      // The menu shows the key; the window's shortcut below is what reacts to
      // it, so the key works while the item is greyed from an earlier opening.
      action->setShortcut(KeyOf(row));
      action->setShortcutContext(Qt::WidgetShortcut);
      connect(action, &QAction::triggered, this, [this, id] { Run(id); });
      m_actions[Index(id)] = action;
    }
    // The lambda keeps its own copy of the layout, so each time the menu opens it refreshes
    // exactly this menu's items.
    connect(menu, &QMenu::aboutToShow, this, [this, layout] {
      for (Command id : layout.items) {
        if (id != Command::kCount) Refresh(id);
      }
    });
  }
  for (const CommandRow& row : CommandRows()) {
    // Keyless commands and keys of any other scope get no window shortcut here.
    if (row.key == nullptr || row.scope != KeyScope::kWindow) continue;
    auto* shortcut = new QShortcut(KeyOf(row), &window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id = row.id] { Run(id); });
  }
}

void CCommandBinder::Bind(Command id, QObject* owner, std::function<void()> handler) {
  // Binding a command again replaces its earlier handler and owner.
  m_bindings[Index(id)] = Binding{owner, std::move(handler)};
  if (QAction* action = m_actions[Index(id)]) action->setEnabled(true);
}

bool CCommandBinder::Bound(Command id) const {
  const Binding& b = m_bindings[Index(id)];
  // A command counts as unbound if its owner is gone or its handler is empty.
  return b.owner != nullptr && b.handler;
}

bool CCommandBinder::Enabled(Command id) const {
  // Without a state callback, the rule is checked against a default CommandState.
  return Bound(id) && CommandAllowed(CommandOf(id).rule, m_state ? m_state() : CommandState{});
}

void CCommandBinder::Run(Command id) {
  if (!Enabled(id)) return;
  // A copy: the handler may bind the command anew.
  const std::function<void()> handler = m_bindings[Index(id)].handler;
  // A refused command returns quietly; the caller gets no sign that it did not run.
  handler();
}

void CCommandBinder::Refresh(Command id) {
  // Commands that have no main-menu item are left alone.
  if (QAction* action = m_actions[Index(id)]) action->setEnabled(Enabled(id));
}

QAction* CCommandBinder::MenuAction(Command id) const { return m_actions[Index(id)]; }

QAction* CCommandBinder::MenuAction(const QString& caption) const {
  for (QAction* action : m_actions) {
    // The first item whose text matches exactly wins, mnemonic ampersand included, for example
    // "&Log Station".
    if (action != nullptr && action->text() == caption) return action;
  }
  return nullptr;
}

QMenu* CCommandBinder::StationsMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("Stations"), parent);
  menu->setObjectName(QStringLiteral("stationsMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (Command id : StationsMenuLayout()) {
    const CommandRow& row = CommandOf(id);
    QAction* action = menu->addAction(QString::fromLatin1(row.contextCaption));
    action->setObjectName(QString::fromLatin1(row.name));
    // The enabled state is set once, when the menu is built; this menu is not refreshed when it
    // opens.
    action->setEnabled(Enabled(id));
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
  }
  return menu;
}

}  // namespace farlo
