#pragma once
// The whole program on a throw-away folder (see tests/ui/AppFixture.h), with
// a way to act on the modal window a command opens: the action runs from the
// window's own event loop, so nothing blocks and nothing waits on time.

#include <QApplication>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "stations/gui/StationCommands.h"
#include "stations/StationEntry.h"
#include "ui/AppFixture.h"
#include "ui/FarloDoc.h"
#include "ui/FrameHost.h"
#include "ui/MainFrame.h"
#include "ui/StationListModel.h"

namespace farlo::test {

class StationWindows : public AppFixture {
 protected:
  CMainFrame& Frame() { return *m_app->Frame(); }
  CStationCommands& Commands() { return *Frame().findChild<CStationCommands*>(QStringLiteral("stationCommands")); }

  // Runs `command`; when it opens a modal T, `act` runs on it, and a T still
  // open afterwards is cancelled. True when a T opened.
  template <typename T>
  bool WithDialog(const std::function<void()>& command, const std::function<void(T&)>& act = {}) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return;
      opened = true;
      if (act) act(*dlg);
      if (dlg->isVisible()) dlg->reject();
    });
    command();
    QApplication::processEvents();
    return opened;
  }

  // The text of the selected row's station, "" without one.
  std::string SelectedText() {
    const int row = View().SelectedRow();
    if (row < 0) return {};
    return std::string(EntryField(m_app->Stations().GetResultEntry(row), field::kStationText));
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace farlo::test
