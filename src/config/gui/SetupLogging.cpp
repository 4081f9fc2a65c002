/*
 * The Logging page's five check boxes for automatic logging, cross-checks, screen dumps and
 * notification are bound to the settings copy. Each click reads all five boxes, lets
 * AfterLoggingClick settle the combination, sets the boxes to the result and shows
 * LoggingClickNote's explanation below the groups. The two PI barring buttons open the barring
 * list for their kind on the pending configuration, or on the live one when none is pending. Store
 * moves the boxes into the copy before StoreLoggingPage writes the page.
 */
#include "config/gui/SetupLogging.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "logbook/gui/PiBarringDlg.h"
#include "ui/Prompts.h"

namespace farlo {

CSetupLogging::CSetupLogging(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupLogging"));
  LoggingSettings& logging = m_copy.logging;

  QCheckBox* autoLog = MakeCheck(1022, QStringLiteral("&Automatic"));
  // Both "Automatic" boxes share a caption; the accessible names tell them apart.
  autoLog->setAccessibleName(QStringLiteral("Log Station automatic"));
  QCheckBox* freqCheck = MakeCheck(1023, QStringLiteral("&Frequency cross-checking"));
  QCheckBox* piCheck = MakeCheck(1025, QStringLiteral("&PI cross-checking"));
  QPushButton* logBarring = MakeButton(1049, QStringLiteral("PI &barring"));
  QCheckBox* autoDump = MakeCheck(1024, QStringLiteral("A&utomatic"));
  autoDump->setAccessibleName(QStringLiteral("ScreenDump automatic"));
  QCheckBox* notification = MakeCheck(1183, QStringLiteral("&Notification"));
  QPushButton* dumpBarring = MakeButton(1046, QStringLiteral("PI ba&rring"));
  m_binder.Check(autoLog, logging.autoLog);
  m_binder.Check(freqCheck, logging.freqCheck);
  m_binder.Check(piCheck, logging.piCheck);
  m_binder.Check(autoDump, logging.autoDump);
  m_binder.Check(notification, logging.screenDumpNotification);

  // Each click settles the boxes that exclude each other at once.
  const std::array<std::pair<QCheckBox*, LoggingCheck>, 5> boxes = {{{autoLog, LoggingCheck::kAutoLog},
                                                                     {freqCheck, LoggingCheck::kFreqCheck},
                                                                     {piCheck, LoggingCheck::kPiCheck},
                                                                     {autoDump, LoggingCheck::kAutoDump},
                                                                     {notification, LoggingCheck::kNotification}}};
  // Says which boxes a click cleared and why, so nothing changes unseen.
  auto* note = new QLabel(this);
  note->setObjectName(QStringLiteral("loggingNote"));
  note->setWordWrap(true);
  for (const auto& [box, which] : boxes) {
    // `which` goes in through an init-capture, because before C++20 a structured binding cannot be
    // captured directly.
    connect(box, &QCheckBox::clicked, this, [=, kind = which] {
      // `clicked` fires after the box has toggled, so `before` already holds the clicked box's new
      // state.
      const LoggingChecks before{autoLog->isChecked(), freqCheck->isChecked(), piCheck->isChecked(),
                                 autoDump->isChecked(), notification->isChecked()};
      const LoggingChecks after = AfterLoggingClick(before, kind);
      note->setText(QString::fromLatin1(LoggingClickNote(before, after)));
      // setChecked does not emit `clicked`, so settling the boxes does not start another round.
      autoLog->setChecked(after.autoLog);
      freqCheck->setChecked(after.freqCheck);
      piCheck->setChecked(after.piCheck);
      autoDump->setChecked(after.autoDump);
      notification->setChecked(after.notification);
    });
  }
  const auto openBarring = [this](PiBarringKind kind) {
    // With neither configuration set, the button does nothing.
    CConfig* config = m_services.pending != nullptr ? m_services.pending : m_services.config;
    if (config == nullptr) return;
    CPiBarringDlg dlg(kind, *config, Prompts(), this);
    Prompts().RunModal(dlg);
  };
  // `[=]` copies openBarring, which carries `this`.
  connect(logBarring, &QPushButton::clicked, this, [=] { openBarring(PiBarringKind::kAutomaticLogging); });
  connect(dumpBarring, &QPushButton::clicked, this, [=] { openBarring(PiBarringKind::kAutomaticScreenDump); });

  QGroupBox* log = MakeGroup(0, QStringLiteral("Log Station"));
  auto* logLayout = new QVBoxLayout(log);
  for (QWidget* w : {static_cast<QWidget*>(autoLog), static_cast<QWidget*>(freqCheck), static_cast<QWidget*>(piCheck),
                     static_cast<QWidget*>(logBarring)}) {
    logLayout->addWidget(w);
  }
  QGroupBox* dump = MakeGroup(0, QStringLiteral("ScreenDump"));
  auto* dumpLayout = new QVBoxLayout(dump);
  for (QWidget* w :
       {static_cast<QWidget*>(autoDump), static_cast<QWidget*>(notification), static_cast<QWidget*>(dumpBarring)}) {
    dumpLayout->addWidget(w);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log);
  layout->addWidget(dump);
  // The note stays empty until the first click.
  layout->addWidget(note);
  layout->addStretch(1);
}

void CSetupLogging::Store(CConfig& config) {
  m_binder.Store();
  // The boxes are moved into the copy first, because StoreLoggingPage reads m_copy.logging.
  StoreLoggingPage(config, m_copy.logging);
}

}  // namespace farlo
