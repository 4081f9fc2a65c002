#pragma once
// The prompts of a widget test: records every message and question, answers
// the questions and file choosers from what the test set, and hands each
// modal dialog to the test, so nothing blocks on a modal box.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/Prompts.h"

namespace farlo::test {

class CFakePrompts final : public IPrompts {
 public:
  struct Asked {
    QString text;
    DefaultAnswer preset;
  };

  void Message(QWidget* /*parent*/, const QString& text) override { messages.push_back(text); }

  // Answered from `answers` while it holds any, then by `answerer`, else
  // with `answer`.
  bool Question(QWidget* parent, const QString& text, DefaultAnswer preset) override {
    questions.push_back({text, preset});
    if (!answers.empty()) {
      const bool next = answers.front();
      answers.pop_front();
      return next;
    }
    return answerer ? answerer(parent, text) : answer;
  }

  // `runModal` gets the dialog, may drive it, and returns the result
  // itself; without it the dialog runs its own event loop, for a test that
  // closes it from a timer.
  int RunModal(QDialog& dialog) override { return runModal ? runModal(dialog) : dialog.exec(); }

  // Without a chooser set, the listener cancelled.
  QString OpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
    return openFile ? openFile(parent, caption, folder, filter) : QString();
  }
  QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter) override {
    return openFiles ? openFiles(parent, caption, folder, filter) : QStringList();
  }
  QString SaveFile(QWidget* parent, const QString& folder, const QString& name, const QString& filter) override {
    return saveFile ? saveFile(parent, folder, name, filter) : QString();
  }

  std::vector<QString> messages;
  std::vector<Asked> questions;
  std::deque<bool> answers;
  std::function<bool(QWidget* parent, const QString& text)> answerer;
  bool answer = false;
  std::function<int(QDialog&)> runModal;
  std::function<QString(QWidget*, const QString& caption, const QString& folder, const QString& filter)> openFile;
  std::function<QStringList(QWidget*, const QString& caption, const QString& folder, const QString& filter)> openFiles;
  std::function<QString(QWidget*, const QString& folder, const QString& name, const QString& filter)> saveFile;
};

}  // namespace farlo::test
