/*
 * Implements the prompts with standard Qt dialogs: information boxes and yes/no questions titled
 * "Farlo", modal dialog execution, and open and save file choosers.
 */
#include "ui/Prompts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace farlo {

void CQtPrompts::Message(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Farlo"), text);
}

bool CQtPrompts::Question(QWidget* parent, const QString& text, DefaultAnswer preset) {
  // The preset picks which button is the default, so Enter answers with it; the result is true
  // only when Yes was chosen.
  const QMessageBox::StandardButton button = preset == DefaultAnswer::kYes ? QMessageBox::Yes : QMessageBox::No;
  return QMessageBox::question(parent, QStringLiteral("Farlo"), text, QMessageBox::Yes | QMessageBox::No, button) ==
         QMessageBox::Yes;
}

int CQtPrompts::RunModal(QDialog& dialog) { return dialog.exec(); }

QString CQtPrompts::OpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList CQtPrompts::OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
  return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString CQtPrompts::SaveFile(QWidget* parent, const QString& folder, const QString& name, const QString& filter) {
  // The suggested path joins the folder and the name; overwrite confirmation is turned off, so the
  // chooser itself never asks when an existing file is picked.
  return QFileDialog::getSaveFileName(parent, QString(), QDir(folder).filePath(name), filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace farlo
