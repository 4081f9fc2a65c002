/*
 * Keeps one opener in a function-local static that SetOpenLoggingMap replaces. OpenLoggingMap runs
 * it when one is set; otherwise it shows kMapNotExists and returns false.
 */
#include "logbook/gui/MapLink.h"

#include "ui/MessageSink.h"

namespace farlo {

namespace {

LoggingMapOpener& Opener() {
  static LoggingMapOpener opener;
  return opener;
}

}  // namespace

void SetOpenLoggingMap(LoggingMapOpener opener) { Opener() = std::move(opener); }

bool OpenLoggingMap(QWidget* parent, const LoggedAreas& areas) {
  if (Opener()) return Opener()(parent, areas);
  ShowMessage(parent, QString::fromLatin1(kMapNotExists));
  return false;
}

}  // namespace farlo
