#include "ui/HotKeysDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace farlo {

namespace {

QGroupBox* LineGroup(const char* title, const std::vector<std::pair<const char*, const char*>>& lines,
                     QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const auto& [key, text] : lines) {
    grid->addWidget(new QLabel(QString::fromLatin1(key), group), row, 0);
    // The "&" marks the menu mnemonic; a plain label shows the words only.
    grid->addWidget(new QLabel(QString::fromLatin1(text).remove(QLatin1Char('&')), group), row, 1);
    ++row;
  }
  return group;
}

}  // namespace

const std::vector<std::pair<const char*, const char*>>& CHotKeysDlg::MenuLines() {
  static const std::vector<std::pair<const char*, const char*>> lines = {
      {"Alt-K", "Hot&Keys (this list)"},
      {"Ctrl-E", "Station &Edit"},
      {"Alt-C", "&Country List"},
      {"Alt-S", "Open &Station List"},
  };
  return lines;
}

const std::vector<std::pair<const char*, const char*>>& CHotKeysDlg::ActionLines() {
  static const std::vector<std::pair<const char*, const char*>> lines = {
      {"Ctrl-A", "&AF"},
      {"Ctrl-C", "&Clear RDS"},
      {"Ctrl-F", "&Frequency"},
      {"Ctrl-D", "Screen &Dump"},
      {"Ctrl-L", "&Log Station"},
      {"Ctrl-U", "List in &Use"},
      {"Ctrl-S", "Find &Stn"},
      {"Ctrl-P", "&Partial Find"},
      {"Ctrl-M", "Show on &map"},
      {"Ctrl-N", "&Notes"},
      {"Ctrl-R", "&Recent loggings"},
      {"Space", "Next on list (no tuner)"},
      {"Enter", "Tune to (no tuner)"},
  };
  return lines;
}

CHotKeysDlg::CHotKeysDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("HotKeys"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LineGroup("Menus", MenuLines(), this));
  layout->addWidget(LineGroup("Actions", ActionLines(), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace farlo
