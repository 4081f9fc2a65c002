/*
 * Runs the Properties sheet with its own copy of the settings and of the services, pointing that
 * copy's pending configuration at a staged store over the real one and its prompts at the given
 * listener. The pages hold references to these members, so they see both. OK checks the pages in
 * tab order and stops at the first problem; only then are the staged dialog results committed and
 * each page stored, while Cancel discards them.
 */
#include "config/gui/SetupSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/gui/SetupAlarm.h"
#include "config/gui/SetupFinder.h"
#include "config/gui/SetupLocator.h"
#include "config/gui/SetupLogging.h"
#include "config/gui/SetupRDS.h"
#include "config/gui/SetupRemote.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

CSetupSheet::CSetupSheet(const DocumentSettings& settings, const SetupServices& services, IPrompts& prompts,
                         QWidget* parent)
    : QDialog(parent),
      m_copy(settings),
      m_pendingStore(services.config->Store()),
      m_pending(m_pendingStore),
      m_services(services),
      m_tabs(new QTabWidget(this)) {
  m_services.pending = &m_pending;
  m_services.prompts = &prompts;
  setObjectName(QStringLiteral("setupSheet"));
  setWindowTitle(QStringLiteral("Properties"));
  m_tabs->setObjectName(QStringLiteral("tabs"));
  // Created without a parent; addTab reparents each one to the tab widget, which then owns it.
  m_pages = {new CSetupRDS(m_copy, m_services),     new CSetupFinder(m_copy, m_services),
             new CSetupRemote(m_copy, m_services),  new CSetupAlarm(m_copy, m_services),
             new CSetupLogging(m_copy, m_services), new CSetupLocator(m_copy, m_services)};
  const std::array<const char*, kPageCount> captions = {"RDS", "Finder", "Remote", "Alarms", "Logging", "Own locator"};
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    m_pages[i]->Load();
    m_tabs->addTab(m_pages[i], QString::fromLatin1(captions[i]));
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  layout->addWidget(buttons);
}

void CSetupSheet::accept() {
  // Nothing is written while any page holds something it cannot store.
  for (CSetupPage* page : m_pages) {
    if (const SetupProblem problem = page->Check()) {
      m_tabs->setCurrentWidget(page);
      m_services.prompts->Message(this, FromCp1252(problem.message));
      // The user is put on the failing page and control, and the sheet stays open.
      if (problem.widget != nullptr) problem.widget->setFocus();
      return;
    }
  }
  // A running alarm test plays to its end; the sheet does not wait for it.
  // The dialogs' lists first: the pages take them from the settings.
  m_pendingStore.Commit();
  for (CSetupPage* page : m_pages) page->Store(*m_services.config);
  QDialog::accept();
}

void CSetupSheet::reject() {
  m_pendingStore.Discard();
  QDialog::reject();
}

}  // namespace farlo
