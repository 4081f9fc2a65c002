#pragma once
// The save-file dialog of "Print to file", replaceable so tests choose a
// name without a modal dialog.

#include <QString>
#include <functional>

class QWidget;

namespace farlo {

// (parent, folder, suggested name, filter) -> chosen full path, empty when cancelled.
using SaveFileChooserFn = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

// The chooser in use: the platform's save dialog, without an overwrite
// prompt (an existing file of the chosen name is replaced).
const SaveFileChooserFn& SaveFileChooser();
void SetSaveFileChooser(SaveFileChooserFn chooser);  // empty: the dialog again

}  // namespace farlo
