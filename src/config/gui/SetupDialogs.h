#pragma once
// How the setup pages run the dialogs they open, and the "Power filter"
// dialog they borrow. Both are hooks: tests install a runner that drives a
// dialog instead of blocking in it, and the program installs the opener of
// the power filter's own window.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace farlo {

struct PowerFilterSettings;

// Runs a modal dialog and returns its result (QDialog::Accepted or
// Rejected). By default the dialog's own event loop.
int RunSetupDialog(QDialog& dialog);
using SetupDialogRunner = std::function<int(QDialog&)>;
// nullptr: back to the default.
void SetSetupDialogRunner(SetupDialogRunner runner);

// Opens the "Power filter" dialog on the sheet's copy of the filter settings
// and returns true when it was confirmed (the copy then holds the choice).
using PowerFilterOpener = std::function<bool(QWidget* parent, PowerFilterSettings& filter)>;
// nullptr: the default, which says that the window is not available.
void SetPowerFilterOpener(PowerFilterOpener opener);
bool OpenPowerFilter(QWidget* parent, PowerFilterSettings& filter);

inline constexpr const char* kPowerFilterMissingMessage = "\n\n  The power filter window is not available  \n\n";

}  // namespace farlo
