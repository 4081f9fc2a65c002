#pragma once
// The main window as its windows see it: builds the context of the
// program's core objects, implements the host on the frame and its view,
// and creates the command routers of the subsystems on them.

#include <QObject>

#include "ui/MainWindowHost.h"

namespace farlo {

class CFarloApp;
class CMainFrame;
class CLogbookCommands;
class CMapCommands;
class CSetupCommands;
class CStationCommands;

class CFrameHost final : public QObject, public IMainWindowHost {
  Q_OBJECT

 public:
  // Lives as the frame's child; binds the routers' commands at once.
  CFrameHost(CFarloApp& app, CMainFrame& frame);
  ~CFrameHost() override;

  const WindowContext& Context() const { return m_context; }

  // IMainWindowHost
  QWidget* DialogParent() override;
  IPrompts& Prompts() override;
  void BindCommand(Command id, QObject* owner, std::function<void()> handler) override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void FocusStationList() override;
  void ReloadStationList() override;
  bool ShowSearch(int kind, const std::string& key) override;
  bool ShowSearchResult(const SearchResult& result) override;
  void SettingsChanged(SettingsChange change) override;
  void ReplaceSettings(const DocumentSettings& settings) override;
  int OpenMap(MapMode mode, const std::vector<MapEntry>& entries, QWidget* parent) override;
  bool OpenPowerFilter(QWidget* parent, PowerFilterSettings& filter) override;
  void SetTunerRecording(bool on) override;

 private:
  // The commands that need a selected station follow the selection at once,
  // not only when a menu opens.
  void FollowSelection();

  CFarloApp& m_app;
  CMainFrame& m_frame;
  WindowContext m_context;
  CStationCommands* m_stations = nullptr;
  CMapCommands* m_map = nullptr;
};

}  // namespace farlo
