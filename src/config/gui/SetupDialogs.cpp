#include "config/gui/SetupDialogs.h"

#include <QDialog>

#include "ui/MessageSink.h"

namespace farlo {

namespace {

SetupDialogRunner& Runner() {
  static SetupDialogRunner runner;
  return runner;
}

PowerFilterOpener& Opener() {
  static PowerFilterOpener opener;
  return opener;
}

}  // namespace

int RunSetupDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

void SetSetupDialogRunner(SetupDialogRunner runner) { Runner() = std::move(runner); }

void SetPowerFilterOpener(PowerFilterOpener opener) { Opener() = std::move(opener); }

bool OpenPowerFilter(QWidget* parent, PowerFilterSettings& filter) {
  if (Opener()) return Opener()(parent, filter);
  ShowMessage(parent, QString::fromLatin1(kPowerFilterMissingMessage));
  return false;
}

}  // namespace farlo
