#pragma once
// Everything a window asks of the listener in a modal way: a message, a
// Yes/No question, a dialog run to its end, a file chosen to open or save.
// Windows reach it through whoever opened them, never through a global, so
// a widget test hands them a fake that records and answers instead of
// blocking on a modal box.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace farlo {

// Which button a question gives the Enter key.
enum class DefaultAnswer { kYes, kNo };

class IPrompts {
 public:
  virtual ~IPrompts() = default;

  // A message box with the title "Farlo" and an OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // A Yes/No box with the title "Farlo"; true for Yes.
  virtual bool Question(QWidget* parent, const QString& text, DefaultAnswer preset) = 0;
  // Runs a dialog modally (its own event loop) and returns its result code.
  virtual int RunModal(QDialog& dialog) = 0;
  // The full path of one existing file, empty when cancelled.
  virtual QString OpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
  // The full paths of one or more existing files, empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) = 0;
  // A file to write in `folder`, `name` suggested; the full path, empty when
  // cancelled. It does not ask about replacing a file: the caller writes a
  // file of its own name from the choice and asks about that one.
  virtual QString SaveFile(QWidget* parent, const QString& folder, const QString& name, const QString& filter) = 0;
};

// The prompts of the running program: message boxes, QDialog::exec and the
// platform's file dialogs.
class CQtPrompts final : public IPrompts {
 public:
  void Message(QWidget* parent, const QString& text) override;
  bool Question(QWidget* parent, const QString& text, DefaultAnswer preset) override;
  int RunModal(QDialog& dialog) override;
  QString OpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
  QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFile(QWidget* parent, const QString& folder, const QString& name, const QString& filter) override;
};

}  // namespace farlo
