/*
 * Drives the single progress window: Begin creates and paints it, the owning caller steps the bar
 * once per item, and destroying the object ends the run. A file-level flag, set in the constructor
 * and cleared in the destructor, makes a second Begin return nullptr while one window exists. Each
 * change repaints the window and pumps non-input events, so timers keep running during the
 * caller's loop.
 */
#include "ui/ProgressDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace farlo {

namespace {
bool g_running = false;
}

std::unique_ptr<CProgressDlg> CProgressDlg::Begin(QWidget* parent, const QString& title, int steps) {
  if (g_running) return nullptr;
  std::unique_ptr<CProgressDlg> dlg(new CProgressDlg(parent, title, steps));
  dlg->show();
  dlg->Paint();
  return dlg;
}

bool CProgressDlg::Running() { return g_running; }

CProgressDlg::CProgressDlg(QWidget* parent, const QString& title, int steps)
    : QDialog(parent), m_bar(new QProgressBar(this)) {
  g_running = true;
  setObjectName(QStringLiteral("progressDlg"));
  setWindowTitle(title);
  setAccessibleName(title);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < kLines; ++i) {
    m_lines[static_cast<std::size_t>(i)] = new QLabel(this);
    QLabel* line = m_lines[static_cast<std::size_t>(i)];
    line->setObjectName(QStringLiteral("progressLine%1").arg(i));
    line->setAccessibleName(QStringLiteral("Progress text %1").arg(i + 1));
    line->setMinimumWidth(320);
    layout->addWidget(line);
  }
  m_bar->setObjectName(QStringLiteral("progressBar"));
  m_bar->setAccessibleName(QStringLiteral("Progress"));
  // A zero or negative count becomes a range of 0..1, so the bar never has an empty range.
  m_bar->setRange(0, steps > 0 ? steps : 1);
  m_bar->setValue(0);
  layout->addWidget(m_bar);
}

CProgressDlg::~CProgressDlg() { g_running = false; }

void CProgressDlg::SetLine(int index, const QString& text) {
  if (index < 0 || index >= kLines) return;
  m_lines[static_cast<std::size_t>(index)]->setText(text);
}

void CProgressDlg::SetSteps(int steps) {
  m_bar->setRange(0, steps > 0 ? steps : 1);
  m_bar->setValue(0);
  Paint();
}

void CProgressDlg::Step() { SetDone(m_bar->value() + 1); }

void CProgressDlg::SetDone(int done) {
  // Clamped to the maximum: with 5 steps, a sixth Step keeps the bar at 5.
  m_bar->setValue(std::min(done, m_bar->maximum()));
  Paint();
}

QString CProgressDlg::Line(int index) const {
  if (index < 0 || index >= kLines) return {};
  return m_lines[static_cast<std::size_t>(index)]->text();
}

int CProgressDlg::Done() const { return m_bar->value(); }
int CProgressDlg::Steps() const { return m_bar->maximum(); }

void CProgressDlg::Paint() {
  repaint();
  // Input events are excluded, so the user cannot start other commands while the caller's loop
  // still runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Ignored, so the window disappears only when its owner destroys it.
void CProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CProgressDlg::keyPressEvent(QKeyEvent* event) {
  // Esc would hide the window while its run goes on.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

}  // namespace farlo
