#pragma once
// The setup commands of the main window: Options › Properties opens the
// sheet, Ctrl+U ("List in Use") moves on to the next active list. A
// confirmed sheet puts its copy back into the document and tells the main
// window what changed, page by page, so everything takes effect at once.

#include <QObject>
#include <memory>

#include "config/gui/SetupPage.h"

class QWidget;

namespace farlo {

class CSetupSheet;
class IMainWindowHost;
struct WindowContext;

class CSetupCommands : public QObject {
  Q_OBJECT

 public:
  // Binds "&Properties" and Ctrl+U on `host`; `owner` ends the bindings.
  CSetupCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner);

  // The sheet on a copy of the document's settings, its OK wired to
  // OnSheetConfirmed. It deletes itself when closed.
  CSetupSheet* OpenProperties();
  // After OK: the copy into the document, then the notifications of each
  // page in page order.
  void OnSheetConfirmed(const CSetupSheet& sheet);
  // The list-cycling command: the next list (or "All files" when `next` is
  // false), stored at once, with the Finder page's notifications.
  void CycleActiveList(bool next);

  SetupServices Services();

 private:
  void NotifyFinder();
  void TunerTest(bool start);

  const WindowContext& m_context;
  IMainWindowHost& m_host;
};

}  // namespace farlo
