/*
 * Routes message texts through one replaceable sink, by default a modal information box titled
 * "Farlo".
 */
#include "ui/MessageSink.h"

#include <QMessageBox>

namespace farlo {

namespace {

class CMessageBoxSink final : public IMessageSink {
 public:
  void Show(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QStringLiteral("Farlo"), text);
  }
};

CMessageBoxSink g_boxes;
IMessageSink* g_sink = &g_boxes;

}  // namespace

IMessageSink& MessageSink() { return *g_sink; }

// Null restores the built-in box sink, so g_sink is never null.
void SetMessageSink(IMessageSink* sink) { g_sink = sink != nullptr ? sink : &g_boxes; }

void ShowMessage(QWidget* parent, const QString& text) { g_sink->Show(parent, text); }

}  // namespace farlo
