#pragma once
// How the setup pages run the dialogs they open: a hook, so tests install a
// runner that drives a dialog instead of blocking in it.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace farlo {

// Runs a modal dialog and returns its result (QDialog::Accepted or
// Rejected). By default the dialog's own event loop.
int RunSetupDialog(QDialog& dialog);
using SetupDialogRunner = std::function<int(QDialog&)>;
// nullptr: back to the default.
void SetSetupDialogRunner(SetupDialogRunner runner);

inline constexpr const char* kPowerFilterMissingMessage = "\n\n  The power filter window is not available  \n\n";

}  // namespace farlo
