/*
 * Holds the save-file chooser in a function-local static that starts as the platform save dialog.
 * SaveFileChooser returns it, and SetSaveFileChooser replaces it; an empty function puts the
 * dialog back.
 */
#include "ui/SaveFileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace farlo {

namespace {

// Starts in folder with name suggested and skips the dialog's own overwrite question.
QString PlatformDialog(QWidget* parent, const QString& folder, const QString& name, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, QString(), QDir(folder).filePath(name), filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

SaveFileChooserFn& Current() {
  static SaveFileChooserFn chooser = PlatformDialog;
  return chooser;
}

}  // namespace

const SaveFileChooserFn& SaveFileChooser() { return Current(); }

void SetSaveFileChooser(SaveFileChooserFn chooser) { Current() = chooser ? std::move(chooser) : PlatformDialog; }

}  // namespace farlo
