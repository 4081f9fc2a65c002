/*
 * Builds the "HotKeys" dialog from the shared command table. LineGroup walks the table once per
 * box and fills a two-column grid: the key label on the left and the command's text on the right.
 * The constructor makes two boxes, "Menus" and "Actions", stacks them above an OK button and gives
 * each an object name.
 */
#include "ui/HotKeysDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/CommandTable.h"

namespace farlo {

namespace {

QGroupBox* LineGroup(const char* title, HotKeyGroup group, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* grid = new QGridLayout(box);
  int row = 0;
  for (const CommandRow& command : CommandRows()) {
    // Rows with no key, or of the other group, are skipped without advancing `row`, so the grid
    // rows stay contiguous from 0.
    if (command.key == nullptr || command.group != group) continue;
    grid->addWidget(new QLabel(QString::fromStdString(HotKeyLabel(command.key)), box), row, 0);
    // The "&" marks the menu mnemonic; a plain label shows the words only.
    grid->addWidget(new QLabel(QString::fromLatin1(command.hotKeyText).remove(QLatin1Char('&')), box), row, 1);
    ++row;
  }
  return box;
}

}  // namespace

CHotKeysDlg::CHotKeysDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("hotKeysDlg"));
  setWindowTitle(QStringLiteral("HotKeys"));
  auto* layout = new QVBoxLayout(this);
  QGroupBox* menus = LineGroup("Menus", HotKeyGroup::kMenus, this);
  menus->setObjectName(QStringLiteral("menuKeys"));
  layout->addWidget(menus);
  QGroupBox* actions = LineGroup("Actions", HotKeyGroup::kActions, this);
  actions->setObjectName(QStringLiteral("actionKeys"));
  layout->addWidget(actions);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The dialog has only OK, and it closes the dialog through accept().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace farlo
