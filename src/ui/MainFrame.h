#pragma once
// The single top-level window: title "Farlo", the main menu, the main view,
// the seven status-bar panes, the stored window placement, and the serial
// port with its reader thread.

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <array>
#include <memory>

#include "ui/StatusPanes.h"

class QAction;
class QLabel;
class QTimer;

namespace farlo {

class CCommandBinder;
class CConfig;
class CFarloApp;
class CFarloDoc;
class CFarloView;
class CFrameHost;
class CSerialPort;
class CLiveSource;

inline constexpr const char* kPortFailedMessage = "    COM-port opening failed    ";

// Where the source read stands. Only an open source delivers blocks, signal
// levels and quality.
enum class SourceStatus {
  kNotOpen,  // not yet, or opening failed
  kOpen,
  kEnded,    // a replay or a recorded log reached its end
  kFailed,   // a connection failed after it was opened
  kStopped,  // the reader stopped by itself (a receiver unplugged)
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CFarloApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CFarloView* View() const { return m_view; }
  // What the windows opened from here see of the main window.
  CFrameHost& Host() const { return *m_host; }
  // The main window's commands: menus, keys and the "Stations" menu.
  CCommandBinder& Commands() const { return *m_commands; }
  // A main-menu command by its caption as shown in the menu ("&Log Station").
  QAction* MenuAction(const QString& caption) const;
  // The current text of a status pane.
  QString PaneText(StatusPane pane) const;
  // What the reader takes its input from, as the status bar shows it:
  // "Source: COM1 (/dev/ttyS0)", "... - not open", "... - ended".
  QString SourceText() const;
  // Brings the pane texts up to date with the settings and the dump mode;
  // also runs by itself a few times a second, as an idle update would.
  void RefreshStatusPanes();
  // The placement text that closing the window now would store.
  std::string CurrentPlacementText() const;

  // The serial reader of the source read (a port or a replayed recording);
  // nullptr before it opened, when it failed, or for another kind.
  CSerialPort* Port() const;
  // Quality: reset of the history (the decoder's request) and one tick.
  void ResetQuality();
  void QualityTick();
  // Bit capture off while a stored screen dump is shown, on again after.
  void SetBitCapture(bool on);
  // A replayed capture has ended: start it again when looping.
  void OnReplayEnded();
  // How often a source was opened (a looping replay opens it again).
  int PortOpenings() const { return m_portOpenings; }

  // The source read (a port, a replay, an XDR receiver, ...), nullptr before
  // it opened or when it failed to open.
  CLiveSource* LiveSource() const { return m_live.get(); }
  // False while the source read never reports the tuned frequency (group
  // lines from a pipe, a replay of groups or bits).
  bool SourceKnowsFrequency() const;
  // The source read: --source, else the one kept in the settings, else the
  // serial port of the settings ("").
  std::string ChosenSource() const;
  // Asks a live receiver that can tune to tune to `frequencyText`; false
  // when there is none (the frequency then changes here).
  bool TuneLiveSource(const std::string& frequencyText);
  // Opens the source again ("Reconnect source"): after a failure, a dropped
  // connection, or a new choice in the settings.
  void ReconnectSource();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void OnFirstActivation();
  bool OpenPort();
  bool OpenChosenSource();
  void StopPort();
  void ShowAbout();
  void ShowSource(const std::string& state);
  void ShowOpenFailure();
  void OnLiveFailed(int generation, const QString& reason);
  void OnLiveEnded(int generation);

  CFarloApp& m_app;
  CConfig& m_config;
  CFarloDoc& m_doc;
  CFarloView* m_view = nullptr;
  CCommandBinder* m_commands = nullptr;
  CFrameHost* m_host = nullptr;
  std::array<QLabel*, kPaneCount> m_panes{};
  QLabel* m_sourcePane = nullptr;
  std::string m_sourceFailure;  // why the source could not be opened
  QTimer* m_paneTimer = nullptr;
  std::string m_sourceName;  // the source as the status bar names it; "" before one was chosen
  std::unique_ptr<CLiveSource> m_live;
  int m_liveGeneration = 0;  // a late signal of a source already replaced is ignored
  SourceStatus m_sourceStatus = SourceStatus::kNotOpen;
  QRect m_createdRect;
  int m_portOpenings = 0;
  bool m_activated = false;
  bool m_closed = false;
};

}  // namespace farlo
