/*
 * The port dialog. The constructor fills the combo from PortItems with nothing selected; the first
 * non-spontaneous show reads the stored value in OnOpen and selects its item; done writes the
 * box's text back through PortForChoice. m_open pairs each read with exactly one write. On Windows
 * the About command goes onto the system menu at opening and is caught in nativeEvent; elsewhere
 * an action on the context menu, also bound to F1, calls ShowAbout.
 */
#include "OstrinDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AboutDlg.h"
#include "OstrinIcon.h"
#include "OstrinPorts.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace ostrin {

namespace {

QString AboutCommandText() { return QStringLiteral("&About Ostrin..."); }

QString DialogText(const QString& location) {
  // The registry's wording stays; a settings file is named by its path.
  const QString where = location == QStringLiteral("Windows registry")
                            ? QStringLiteral("into Windows registry.")
                            : QStringLiteral("into the file\n       %1").arg(location);
  return QStringLiteral(
             "Select COM port to be used in Farlo application.\n\n"
             "       This value is written %1\n\n"
             "Farlo is initially using COM1 as RDS decoder port.")
      .arg(where);
}

}  // namespace

COstrinDlg::COstrinDlg(COstrinSettings& settings, QWidget* parent)
    : COstrinDlg(settings, SystemSerialDevices(), parent) {}

COstrinDlg::COstrinDlg(COstrinSettings& settings, const QStringList& devices, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(QStringLiteral("Ostrin"));
  setWindowIcon(ProgramIcon());

  m_text = new QLabel(DialogText(settings.Location()), this);
  m_text->setObjectName(QStringLiteral("portText"));
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(false);

  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("portCombo"));
  m_combo->setEditable(true);
  // The list is fixed: typing neither adds items nor completes them.
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->setCompleter(nullptr);
  m_combo->addItems(PortItems(devices));
  // No item is selected until OnOpen reads the stored value, so the text starts empty.
  m_combo->setCurrentIndex(-1);
  m_combo->setMinimumContentsLength(8);
  m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  m_frame = new QGroupBox(this);
  m_frame->setObjectName(QStringLiteral("portFrame"));
  auto* frameLayout = new QVBoxLayout(m_frame);
  frameLayout->setSpacing(12);
  frameLayout->addWidget(m_text);
  frameLayout->addWidget(m_combo, 0, Qt::AlignLeft);
  // The device note exists only where device paths are taken, so m_note stays null on Windows.
  if (DevicePathsAllowed()) {
    m_note = new QLabel(QStringLiteral("COM1 to COM4 are /dev/ttyS0 to /dev/ttyS3; a device path such as\n"
                                       "/dev/ttyUSB0 may be chosen or typed."),
                        this);
    m_note->setObjectName(QStringLiteral("deviceNote"));
    m_note->setTextFormat(Qt::PlainText);
    frameLayout->addWidget(m_note);
  }

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  m_ok->setObjectName(QStringLiteral("okButton"));
  m_cancel->setObjectName(QStringLiteral("cancelButton"));
  m_ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_frame, 1);
  layout->addWidget(buttons, 0, Qt::AlignTop);
  layout->setSizeConstraint(QLayout::SetFixedSize);

#ifndef Q_OS_WIN
  // No system menu within Qt's reach: the nearest native entry points are
  // the dialog's context menu and F1.
  m_about = new QAction(AboutCommandText(), this);
  m_about->setObjectName(QStringLiteral("aboutAction"));
  m_about->setShortcut(QKeySequence(Qt::Key_F1));
  // WindowShortcut makes F1 work anywhere in the dialog window, including while the combo has
  // focus.
  m_about->setShortcutContext(Qt::WindowShortcut);
  connect(m_about, &QAction::triggered, this, &COstrinDlg::ShowAbout);
  addAction(m_about);
  // ActionsContextMenu shows the widget's own actions, here only About, on a right-click.
  setContextMenuPolicy(Qt::ActionsContextMenu);
#endif
}

void COstrinDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show is a restore from minimised, not a new opening.
  if (!event->spontaneous() && !m_open) OnOpen();
}

void COstrinDlg::OnOpen() {
  // Runs at each opening, but the Windows version adds the command only once.
  AddAboutCommand();
  const QString stored = m_settings.ReadPort();
  // A device chosen before but not plugged in now stays on offer, so
  // closing keeps it.
  if (DevicePathsAllowed() && stored.startsWith(QLatin1Char('/')) && m_combo->findText(stored) < 0) {
    m_combo->addItem(stored);
  }
  // "COM3" selects index 2; "COM9" gives -1 and an empty box, which done then writes as "COM1";
  // "COM12" selects COM1.
  m_combo->setCurrentIndex(ItemIndexForStoredPort(Items(), stored));
  m_open = true;
}

QStringList COstrinDlg::Items() const {
  QStringList items;
  // Reads the items back from the combo, so a path that OnOpen appended is included.
  for (int i = 0; i < m_combo->count(); ++i) items << m_combo->itemText(i);
  return items;
}

void COstrinDlg::done(int result) {
  // accept, reject and closing all pass through done, so the write happens however the dialog
  // ends; clearing m_open first makes a second done write nothing.
  if (m_open) {
    m_open = false;
    // The selection of an editable box is whatever its text names.
    m_settings.WritePort(PortForChoice(Items(), m_combo->currentText(), DevicePathsAllowed()));
  }
  QDialog::done(result);
}

void COstrinDlg::ShowAbout() {
  // A modal dialog on the stack: exec returns after OK and the dialog is destroyed on return.
  CAboutDlg about(this);
  about.exec();
}

#ifdef Q_OS_WIN

void COstrinDlg::AddAboutCommand() {
  if (m_systemMenu) return;
  const QString text = AboutCommandText();
  HMENU menu = ::GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
  // With no menu, m_systemMenu stays false, so the next opening tries again.
  if (menu == nullptr || text.isEmpty()) return;
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, kIdmAboutBox, reinterpret_cast<LPCWSTR>(text.utf16()));
  m_systemMenu = true;
}

bool COstrinDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (eventType == "windows_generic_MSG") {
    const MSG* msg = static_cast<const MSG*>(message);
    // Windows uses the low four bits of a system command's wParam itself, so they are masked off;
    // kIdmAboutBox has them clear.
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kIdmAboutBox) {
      ShowAbout();
      *result = 0;
      return true;
    }
  }
  return QDialog::nativeEvent(eventType, message, result);
}

#else

// The context-menu action and F1 were set up with the dialog.
void COstrinDlg::AddAboutCommand() {}

#endif

}  // namespace ostrin
