#pragma once
// Every message box of the main window goes through one sink, so widget
// tests can record the texts instead of blocking on a modal box.

#include <QString>

class QWidget;

namespace farlo {

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  virtual void Show(QWidget* parent, const QString& text) = 0;
};

// The sink in use: a modal message box with the title "Farlo" unless a test
// installed its own.
IMessageSink& MessageSink();
// Installs a sink (nullptr: back to message boxes). The sink must outlive
// its use.
void SetMessageSink(IMessageSink* sink);
// Shortcut for MessageSink().Show.
void ShowMessage(QWidget* parent, const QString& text);

}  // namespace farlo
