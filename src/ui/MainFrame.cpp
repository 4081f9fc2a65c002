#include "ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "platform/QtText.h"
#include "stations/PowerFilter.h"
#include "ui/AboutDlg.h"
#include "ui/FarloDoc.h"

namespace farlo {

namespace {

// Main menu: menu title, then its items. Items whose windows are not part of
// the program yet stay disabled.
struct MenuSpec {
  const char* title;
  std::vector<const char*> items;
};

const std::vector<MenuSpec>& MainMenu() {
  static const std::vector<MenuSpec> menu = {
      {"&File", {"Open &Station List", "Open Log", "Print to file", "Create Location List", "", "E&xit"}},
      {"&Edit", {"Station &Edit"}},
      {"&View",
       {"Notes", "&Partial Find", "&Country Info", "&Show on map", "&Recent loggings", "PS && RT history",
        "Heard locators", "Screen Dump archive", "Number of displayed stations"}},
      {"&Logging", {"&Log Station", "&Screen Dump"}},
      {"&Options", {"&Properties"}},
      {"&Help", {"Hot&Keys", "&About Farlo..."}},
  };
  return menu;
}

}  // namespace

CMainFrame::CMainFrame(CConfig& config, CFarloDoc& doc, QWidget* parent)
    : QMainWindow(parent), m_config(config), m_doc(doc) {
  setWindowTitle(QStringLiteral("Farlo"));

  const WindowPlacement p = ParsePlacement(ReadMainWindowPlacement(m_config));
  move(p.left, p.top);
  resize(p.width, p.height);

  BuildMenus();
  BuildStatusBar();
  RefreshStatusPanes();

  m_paneTimer = new QTimer(this);
  m_paneTimer->setInterval(250);
  connect(m_paneTimer, &QTimer::timeout, this, &CMainFrame::RefreshStatusPanes);
  m_paneTimer->start();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenus() {
  for (const MenuSpec& spec : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(spec.title));
    for (const char* item : spec.items) {
      if (*item == '\0') {
        menu->addSeparator();
        continue;
      }
      const QString caption = QString::fromLatin1(item);
      QAction* action = menu->addAction(caption);
      action->setEnabled(false);
      m_actions[caption] = action;
    }
  }
  QAction* exitAction = MenuAction(QStringLiteral("E&xit"));
  exitAction->setEnabled(true);
  connect(exitAction, &QAction::triggered, this, &QWidget::close);
  QAction* about = MenuAction(QStringLiteral("&About Farlo..."));
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, &CMainFrame::ShowAbout);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: 0px; }"));
  const QFontMetrics metrics(bar->font());
  for (int i = 0; i < kPaneCount; ++i) {
    const StatusPaneSpec& spec = StatusPaneSpecs()[static_cast<std::size_t>(i)];
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("pane%1").arg(spec.id));
    label->setToolTip(QString::fromLatin1(spec.name));
    label->setMinimumWidth(metrics.horizontalAdvance(QString::fromLatin1(spec.placeholder)) + spec.extraWidth);
    bar->addWidget(label);
    m_panes[static_cast<std::size_t>(i)] = label;
  }
}

QAction* CMainFrame::MenuAction(const QString& caption) const {
  auto it = m_actions.find(caption);
  return it == m_actions.end() ? nullptr : it->second;
}

QString CMainFrame::PaneText(StatusPane pane) const { return m_panes[static_cast<std::size_t>(pane)]->text(); }

void CMainFrame::RefreshStatusPanes() {
  StatusInputs in;
  in.settings = &m_doc.Settings();
  in.dumpShown = m_doc.IsDumpShown();
  in.powerLow = kPowerLowest;
  in.powerHigh = kPowerHighest;
  in.activeList = m_doc.Settings().finder.activeList;
  const auto texts = StatusPaneTexts(in);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString text = FromCp1252(texts[i]);
    if (m_panes[i]->text() != text) m_panes[i]->setText(text);
  }
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!m_activated) {
    m_activated = true;
    OnFirstActivation();
  }
}

void CMainFrame::OnFirstActivation() {
  // The serial port opens here once the capture layer is part of the program.
}

std::string CMainFrame::CurrentPlacementText() const {
  WindowPlacement p;
  if (isMinimized() || isMaximized()) {
    p.state = isMinimized() ? '0' : '1';
    const QRect normal = normalGeometry();
    p.left = normal.x();
    p.top = normal.y();
    p.width = normal.width();
    p.height = normal.height();
  } else {
    p.state = '2';
    p.left = x();
    p.top = y();
    p.width = width();
    p.height = height();
  }
  return FormatPlacement(p);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_closed) {
    m_closed = true;
    m_config.WriteStringSetting(setting::MainWndRect, CurrentPlacementText());
    m_config.WriteStringSetting(setting::InitFreq, m_doc.FrequencyText());
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::ShowAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

}  // namespace farlo
