/*
 * Shows one button per quick-key slot, ten to a row, each captioned with its code, and edits a
 * private copy of the code set. A click on a button reaches OnKey together with the Ctrl state
 * that the event filter recorded from the button's own input events just before the click. OnKey
 * either empties the code or runs the country selection dialog through the prompts interface, then
 * recaptions the button. Slot 0's button is disabled, and OnKey ignores slot 0 as well.
 */
#include "tuner/gui/QuickKeysDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QtText.h"
#include "tuner/gui/SelectQuickKeyDlg.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {
// Buttons are named by slot: slot 0 is button1700, slot 5 is button1705.
constexpr int kFirstButton = 1700;
// Slot k sits at row k / 10, column k % 10; for example, slot 23 is at row 2, column 3.
constexpr int kColumns = 10;
}  // namespace

CQuickKeysDlg::CQuickKeysDlg(const QString& title, const CodeSet& codes, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_codes(codes) {
  setObjectName(QStringLiteral("quickKeysDlg"));
  setWindowTitle(title);
  auto* group = new QGroupBox(QStringLiteral("Quick keys"), this);
  auto* grid = new QGridLayout(group);
  for (int k = 0; k < setting::QuickKeySlots; ++k) {
    auto* button = new QPushButton(FromCp1252(m_codes[static_cast<std::size_t>(k)]), group);
    button->setObjectName(QStringLiteral("button%1").arg(kFirstButton + k));
    button->setAccessibleName(QStringLiteral("Quick key %1").arg(k + 1));
    button->setAutoDefault(false);
    button->setMinimumWidth(48);
    button->setEnabled(k != 0);
    // The dialog watches every button, so the modifiers of the press or release that fires the
    // click are known when the click handler runs.
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, k] {
      // The state is read and then reset, so a Ctrl from one click is not reused by a later click
      // that had no filtered event before it.
      const Qt::KeyboardModifiers held = m_clickModifiers;
      m_clickModifiers = Qt::NoModifier;
      OnKey(k, (held & Qt::ControlModifier) != 0);
    });
    m_buttons[static_cast<std::size_t>(k)] = button;
    grid->addWidget(button, k / kColumns, k % kColumns);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(new QLabel(QStringLiteral("Select a button to change the value."), this));
  layout->addWidget(new QLabel(QStringLiteral("Pressing LCtrl while selecting will clear the button."), this));
  layout->addWidget(buttons);
}

bool CQuickKeysDlg::eventFilter(QObject* watched, QEvent* event) {
  // The modifiers of the click itself: the key state at the moment the
  // button fires (on release of the mouse button or of Space).
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
      event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // All four event types are QInputEvent subclasses, which makes the cast hold.
    m_clickModifiers = static_cast<QInputEvent*>(event)->modifiers();
  }
  // The event is never consumed; the button still receives it and emits its click.
  return QDialog::eventFilter(watched, event);
}

void CQuickKeysDlg::OnKey(int k, bool ctrlHeld) {
  // Calls for slot 0 or outside 0 to QuickKeySlots - 1 change nothing.
  if (k <= 0 || k >= setting::QuickKeySlots) return;
  // A reference, so both branches edit the dialog's copy of the set in place.
  std::string& code = m_codes[static_cast<std::size_t>(k)];
  if (ctrlHeld) {
    code.clear();
  } else {
    // The selection dialog starts with the current code preselected.
    CSelectQuickKeyDlg dlg(code, this);
    // On Cancel the code and its caption stay as they were.
    if (m_prompts.RunModal(dlg) != QDialog::Accepted) return;
    code = dlg.Code();
  }
  // A cleared key ends up with an empty caption.
  m_buttons[static_cast<std::size_t>(k)]->setText(FromCp1252(code));
}

}  // namespace farlo
