#pragma once
// The single top-level window: title "Farlo", the main menu, the seven
// status-bar panes, and the stored window placement.

#include <QMainWindow>
#include <QString>
#include <array>
#include <map>

#include "ui/StatusPanes.h"

class QAction;
class QLabel;
class QTimer;

namespace farlo {

class CConfig;
class CFarloDoc;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CConfig& config, CFarloDoc& doc, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // A main-menu command by its caption as shown in the menu ("&Log Station").
  QAction* MenuAction(const QString& caption) const;
  // The current text of a status pane.
  QString PaneText(StatusPane pane) const;
  // Brings the pane texts up to date with the settings and the dump mode;
  // also runs by itself a few times a second, as an idle update would.
  void RefreshStatusPanes();
  // The placement text that closing the window now would store.
  std::string CurrentPlacementText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void OnFirstActivation();
  void ShowAbout();

  CConfig& m_config;
  CFarloDoc& m_doc;
  std::map<QString, QAction*> m_actions;
  std::array<QLabel*, kPaneCount> m_panes{};
  QTimer* m_paneTimer = nullptr;
  bool m_activated = false;
  bool m_closed = false;
};

}  // namespace farlo
