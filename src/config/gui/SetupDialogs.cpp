/*
 * Setup dialogs run through a replaceable runner: when one is set it runs each dialog, otherwise
 * QDialog::exec does.
 */
#include "config/gui/SetupDialogs.h"

#include <QDialog>

namespace farlo {

namespace {

SetupDialogRunner& Runner() {
  static SetupDialogRunner runner;
  return runner;
}

}  // namespace

int RunSetupDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

void SetSetupDialogRunner(SetupDialogRunner runner) { Runner() = std::move(runner); }

}  // namespace farlo
