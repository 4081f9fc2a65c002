#include "ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <istream>

#include "config/Config.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "config/SourceSetting.h"
#include "logbook/ScreenDump.h"
#include "platform/QtText.h"
#include "sources/SerialPort.h"
#include "sources/ParsedSource.h"
#include "sources/XdrProtocol.h"
#include "stations/PowerFilter.h"
#include "rds/FrequencyText.h"
#include "ui/AboutDlg.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/FrameHost.h"
#include "ui/LiveSource.h"
#include "ui/Prompts.h"
#include "ui/SignalLevelLabel.h"
#include "ui/TimerService.h"
#include "ui/ViewLink.h"

namespace farlo {

namespace {

// A status-bar pane as wide as the text it shows, so no text is cut and no
// pane paints over its neighbour; an empty pane takes no room. The widths
// follow the texts, whatever a pane is given to say. The one pane whose text
// has no bound (the source, a path) may get less room than it asks for: it
// then leaves out the middle of its text, so the state at its end stays
// readable, and shows the whole text as its tooltip.
class CStatusPane final : public QLabel {
 public:
  CStatusPane(QWidget* parent, bool mayShorten) : QLabel(parent), m_mayShorten(mayShorten) {
    setTextFormat(Qt::PlainText);
  }

  void SetPaneText(const QString& text) {
    if (text == QLabel::text()) return;
    setText(text);
    setVisible(!text.isEmpty());
    if (m_mayShorten) setToolTip(text);
    updateGeometry();
  }
  QSize sizeHint() const override { return {TextWidth(), QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override {
    const int shortest = fontMetrics().horizontalAdvance(QStringLiteral("Source: ...ended"));
    return {m_mayShorten ? std::min(TextWidth(), shortest) : TextWidth(), QLabel::minimumSizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!m_mayShorten || width() >= TextWidth()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
  }

 private:
  int TextWidth() const {
    if (text().isEmpty()) return 0;
    const QMargins m = contentsMargins();
    return fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin();
  }

  bool m_mayShorten;
};

}  // namespace

CMainFrame::CMainFrame(CFarloApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_config(app.Config()), m_doc(app.Doc()) {
  setWindowTitle(QStringLiteral("Farlo"));

  const WindowPlacement p = ParsePlacement(ReadMainWindowPlacement(m_config));
  move(p.left, p.top);
  resize(p.width, p.height);
  m_createdRect = QRect(p.left, p.top, p.width, p.height);

  m_view = new CFarloView(app, this);
  setCentralWidget(m_view);
  connect(m_view, &CFarloView::StatusMessage, this,
          [this](const QString& text, int timeoutMs) { statusBar()->showMessage(text, timeoutMs); });
  connect(m_view, &CFarloView::ActiveListChanged, this, &CMainFrame::RefreshStatusPanes);

  BuildMenus();
  BuildStatusBar();
  RefreshStatusPanes();

  m_paneTimer = new QTimer(this);
  m_paneTimer->setInterval(250);
  connect(m_paneTimer, &QTimer::timeout, this, &CMainFrame::RefreshStatusPanes);
  m_paneTimer->start();

  m_app.Timers().SetHandler(RdsTimerId::Quality, [this] { QualityTick(); });
}

CMainFrame::~CMainFrame() {
  StopPort();
  m_app.Timers().SetHandler(RdsTimerId::Quality, nullptr);
}

void CMainFrame::BuildMenus() {
  m_commands = new CCommandBinder(*this, [this] {
    CommandState state;
    state.dumpShown = m_app.ScreenDump().IsDumpViewActive();
    state.piKnown = !m_view->ReceivedPi().empty();
    state.stationSelected = m_view->SelectedRow() >= 0;
    return state;
  });
  m_commands->Bind(Command::kExit, this, [this] { close(); });
  m_commands->Bind(Command::kAbout, this, [this] { ShowAbout(); });
  // Opens the source again without a restart (a dropped connection, a
  // receiver plugged in again, a new choice in the settings).
  m_commands->Bind(Command::kReconnectSource, this, &CMainFrame::ReconnectSource);
  m_view->BindCommands(*m_commands);
  m_host = new CFrameHost(m_app, *this);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: 0px; }"));
  for (int i = 0; i < kPaneCount; ++i) {
    const StatusPaneSpec& spec = StatusPaneSpecs()[static_cast<std::size_t>(i)];
    auto* pane = new CStatusPane(bar, false);
    pane->setObjectName(QStringLiteral("pane%1").arg(spec.id));
    pane->setToolTip(QString::fromLatin1(spec.name));
    pane->setAccessibleName(QString::fromLatin1(spec.name));
    pane->hide();
    bar->addWidget(pane);
    m_panes[static_cast<std::size_t>(i)] = pane;
  }
  // Which port, device or file the reader takes its input from.
  m_sourcePane = new CStatusPane(bar, true);
  m_sourcePane->setObjectName(QStringLiteral("sourcePane"));
  m_sourcePane->setAccessibleName(QStringLiteral("Source"));
  bar->addPermanentWidget(m_sourcePane);
  ShowSource({});
}

void CMainFrame::ShowSource(const std::string& state) {
  QString text = QStringLiteral("Source: ");
  if (!m_app.Options().openPort) {
    text += QStringLiteral("none");
  } else {
    // Paths and the system's words are in the platform's encoding, not the
    // data files' Windows-1252.
    text += QString::fromStdString(m_sourceName.empty() ? m_app.Options().source : m_sourceName);
    if (!state.empty()) text += QStringLiteral(" - ") + QString::fromStdString(state);
  }
  static_cast<CStatusPane*>(m_sourcePane)->SetPaneText(text);
}

QString CMainFrame::SourceText() const { return m_sourcePane->text(); }

QAction* CMainFrame::MenuAction(const QString& caption) const { return m_commands->MenuAction(caption); }

QString CMainFrame::PaneText(StatusPane pane) const { return m_panes[static_cast<std::size_t>(pane)]->text(); }

void CMainFrame::RefreshStatusPanes() {
  StatusInputs in;
  in.settings = &m_doc.Settings();
  in.dumpShown = m_doc.IsDumpShown();
  // The range of the filter that thins the list shown; once another search
  // has replaced that list, no filter is in force.
  const CStationDatabase& db = m_app.Stations();
  const bool filtered = m_view->PowerFilterShown();
  in.powerLow = filtered ? db.GetPowerFilterLow() : std::string(kPowerLowest);
  in.powerHigh = filtered ? db.GetPowerFilterHigh() : std::string(kPowerHighest);
  in.activeList = m_doc.Settings().finder.activeList;
  const auto texts = StatusPaneTexts(in);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    static_cast<CStatusPane*>(m_panes[i])->SetPaneText(FromCp1252(texts[i]));
  }
  // A reader that stopped by itself (a pulled USB adapter) says why.
  if (m_live && m_sourceStatus == SourceStatus::kOpen) {
    const std::string failure = m_live->ReaderFailure();
    if (!failure.empty()) {
      m_sourceStatus = SourceStatus::kStopped;
      ShowSource("stopped: " + failure);
    }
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
  // Applying the settings arms the decoder's timers, the quality timer too;
  // it runs only while a port delivers bits.
  m_app.Decoder().ApplySettings(m_doc.Settings().rds, true);
  // A receiver named on the command line is the one to read next time too,
  // with the password it was given (kept apart from the settings).
  if (m_app.Options().openPort && !m_app.Options().loopReplay && !m_app.Options().source.empty())
    WriteSourceSetting(m_config.Store(), JoinSourcePassword(m_app.Options().source, xdr::PasswordFromEnvironment()));
  if (m_app.Options().openPort && OpenPort()) {
    m_app.Timers().Start(RdsTimerId::Quality, static_cast<std::uint32_t>(m_doc.Settings().rds.qualityInterval));
    ShowSource({});
    return;
  }
  m_app.Timers().StopTimer(RdsTimerId::Quality);
  if (!m_app.Options().openPort) return;
  ShowOpenFailure();
}

void CMainFrame::ShowOpenFailure() {
  ShowSource("not open");
  // Which source, and the system's reason, below the message itself.
  m_app.Prompts().Message(this, QString::fromLatin1(kPortFailedMessage) + QStringLiteral("\n\n") +
                                    QString::fromStdString(m_sourceName + ": " + m_sourceFailure));
}

std::string CMainFrame::ChosenSource() const {
  if (!m_app.Options().source.empty()) return m_app.Options().source;
  return ReadSourceSetting(m_config.Store());
}

bool CMainFrame::TuneLiveSource(const std::string& frequencyText) {
  // A source that failed or ended tunes nothing: the frequency changes here.
  if (!m_live || m_sourceStatus != SourceStatus::kOpen || !m_live->CanTune()) return false;
  const std::int32_t khz = FrequencyTextToKhz(frequencyText);
  // Asked, not done: the receiver's own report retunes the display. A
  // receiver not (yet) connected takes no command and nothing changes. A
  // software radio reports nothing: the display follows at once.
  if (khz != 0) m_live->Tune(khz);
  return m_live->ReportsTuning();
}

void CMainFrame::ReconnectSource() {
  if (m_closed || !m_app.Options().openPort) return;
  m_app.Link().DrainAll();
  if (OpenPort()) {
    m_app.Timers().Start(RdsTimerId::Quality, static_cast<std::uint32_t>(m_doc.Settings().rds.qualityInterval));
    ShowSource({});
    return;
  }
  m_app.Timers().StopTimer(RdsTimerId::Quality);
  ShowOpenFailure();
}

void CMainFrame::OnLiveFailed(int generation, const QString& reason) {
  if (m_closed || generation != m_liveGeneration || !m_live) return;
  m_sourceStatus = SourceStatus::kFailed;
  m_view->SignalLevel()->ShowLevel(false, 0.0);
  // Nothing more arrives: the last quality is no longer live.
  m_doc.SetQuality(0, 0);
  m_view->ShowQuality(0, 0);
  ShowSource("failed");
  // The reason names the source; the program runs on and File > Reconnect
  // source tries again.
  m_app.Prompts().Message(this, reason + QStringLiteral("\n\nFile > Reconnect source tries again."));
}

void CMainFrame::OnLiveEnded(int generation) {
  if (m_closed || generation != m_liveGeneration || !m_live || m_sourceStatus != SourceStatus::kOpen) return;
  m_app.Link().DrainAll();
  if (m_app.Options().loopReplay) {
    // The whole input again, on a fresh reader, as if it was reopened.
    if (!OpenPort()) m_app.Timers().StopTimer(RdsTimerId::Quality);
    return;
  }
  // Nothing more arrives: the last quality and level are no longer live.
  m_sourceStatus = SourceStatus::kEnded;
  m_app.Timers().StopTimer(RdsTimerId::Quality);
  m_view->SignalLevel()->ShowLevel(false, 0.0);
  m_doc.SetQuality(0, 0);
  m_view->ShowQuality(0, 0);
  ShowSource("ended");
}

bool CMainFrame::SourceKnowsFrequency() const { return m_live ? m_live->KnowsFrequency() : true; }

CSerialPort* CMainFrame::Port() const { return m_live ? m_live->SerialPort() : nullptr; }

bool CMainFrame::OpenPort() {
  const bool opened = OpenChosenSource();
  if (opened && m_view != nullptr) m_view->OnSourceOpened();
  return opened;
}

bool CMainFrame::OpenChosenSource() {
  StopPort();
  const std::string chosen = ChosenSource();
  // A tuner server's password never shows in the status bar or a message.
  m_sourceName = ParseSource(chosen).displayName;
  LiveSourceLinks links;
  links.decoder = &m_app.Decoder();
  links.tuner = &m_doc.Tuner();
  links.serialResetTime = m_app.Options().serialResetTime;
  links.storedPortName = m_doc.Settings().rds.portName;
  links.replayHooks = &m_app.Link();
  links.recordTunerWords = m_doc.Tuner().Recorder().IsStarted();
  std::string error;
  std::unique_ptr<CLiveSource> source = CreateSource(chosen, links, error);
  if (!source) {
    m_sourceFailure = error;
    return false;
  }
  const int generation = ++m_liveGeneration;
  connect(
      source.get(), &CLiveSource::Failed, this,
      [this, generation](const QString& reason) { OnLiveFailed(generation, reason); }, Qt::QueuedConnection);
  connect(
      source.get(), &CLiveSource::Ended, this, [this, generation] { OnLiveEnded(generation); }, Qt::QueuedConnection);
  const bool opened = source->Open(error);
  m_sourceName = source->Description();
  if (!opened) {
    m_sourceFailure = error;
    return false;
  }
  m_live = std::move(source);
  m_sourceStatus = SourceStatus::kOpen;
  ++m_portOpenings;
  return true;
}

void CMainFrame::StopPort() {
  m_sourceStatus = SourceStatus::kNotOpen;
  if (m_live) {
    ++m_liveGeneration;
    m_live->Stop();
    m_live.reset();
  }
}

void CMainFrame::OnReplayEnded() {
  // The capture device of a replay says so through the application's link.
  if (m_live && m_live->SerialPort() != nullptr) OnLiveEnded(m_liveGeneration);
}

void CMainFrame::ResetQuality() {
  if (m_live && m_live->QualityHistory() != nullptr) m_live->QualityHistory()->ResetQuality();
}

void CMainFrame::QualityTick() {
  // The live receiver's level beside the quality, on the same tick.
  const bool open = m_live && m_sourceStatus == SourceStatus::kOpen;
  const std::string levelText = open ? m_live->LevelText() : std::string();
  if (!levelText.empty()) {
    m_view->SignalLevel()->ShowText(QString::fromStdString("Signal " + levelText));
  } else {
    m_view->SignalLevel()->ShowLevel(open && m_live->HasSignal(), m_live ? m_live->SignalLevel() : 0.0);
  }
  CBlockSync* history = open ? m_live->QualityHistory() : nullptr;
  // While a stored dump is shown, its own quality stays on display.
  if (m_doc.IsDumpShown() || history == nullptr) return;
  const QualityReading q = history->ComputeQuality();
  m_doc.SetQuality(q.percent, q.average);
  QMetaObject::invokeMethod(
      m_view,
      [this, q] {
        if (m_sourceStatus == SourceStatus::kOpen) m_view->ShowQuality(q.percent, q.average);
      },
      Qt::QueuedConnection);
}

void CMainFrame::SetBitCapture(bool on) {
  CSerialPort* port = Port();
  if (port == nullptr) return;
  if (on) {
    port->EnableBitCapture();
  } else {
    port->DisableBitCapture();
  }
}

std::string CMainFrame::CurrentPlacementText() const {
  WindowPlacement p;
  if (isMinimized() || isMaximized()) {
    p.state = isMinimized() ? '0' : '1';
    // A window shown maximised or minimised from the start has no normal
    // geometry yet: its normal place is the one it was created at.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : m_createdRect;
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
    // While a dump is shown the document holds the dump's tuner; the live
    // frequency is the one to keep.
    m_config.WriteStringSetting(setting::InitFreq, m_app.ScreenDump().IsDumpViewActive()
                                                       ? m_app.ScreenDump().SavedLiveTuner().frequencyText
                                                       : m_doc.FrequencyText());
    m_app.Timers().StopTimer(RdsTimerId::Quality);
    StopPort();
    m_view->SaveSettings();
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::ShowAbout() {
  CAboutDlg dlg(this);
  m_app.Prompts().RunModal(dlg);
}

}  // namespace farlo
