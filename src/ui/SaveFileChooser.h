#pragma once
// The save-file dialog of "Print to file", replaceable so tests choose a
// name without a modal dialog.

#include <QString>
#include <functional>

class QWidget;

namespace farlo {

// (parent, folder, suggested name, filter) -> chosen full path, empty when cancelled.
using SaveFileChooserFn = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

// The chooser in use: the platform's save dialog, without its own
// overwrite prompt: the file written gets ".prn.txt" added, so the caller
// asks about that file instead.
const SaveFileChooserFn& SaveFileChooser();
void SetSaveFileChooser(SaveFileChooserFn chooser);  // empty: the dialog again

}  // namespace farlo
