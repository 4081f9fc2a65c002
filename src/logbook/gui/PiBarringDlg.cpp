/*
 * Edits one PI barring list. The constructor loads the setting for the kind into a fixed-font
 * editor. A textChanged handler keeps the text upper case and within kPiBarringEditLimit. On OK,
 * accept scans the text, warns once about parts not taken, and writes the scan's result to the
 * same setting, with m_warnedText linking one OK press to the next.
 */
#include "logbook/gui/PiBarringDlg.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "config/Config.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

CPiBarringDlg::CPiBarringDlg(PiBarringKind kind, CConfig& config, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_kind(kind), m_config(config), m_edit(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("piBarringDlg"));
  setWindowTitle(FromCp1252(PiBarringTitle(kind)));
  m_edit->setObjectName(QStringLiteral("edit1048"));
  m_edit->setAccessibleName(QStringLiteral("PI codes"));
  m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_edit->setTabChangesFocus(true);
  // PiBarringEditText turns the stored setting into editable text; what OK writes is the scan's
  // stored form, not the text as typed.
  m_edit->setPlainText(FromCp1252(PiBarringEditText(m_config.ReadStringSetting(PiBarringSettingId(kind)))));
  m_edit->setMinimumSize(420, 200);
  connect(m_edit, &QPlainTextEdit::textChanged, this, &CPiBarringDlg::KeepUpperCaseAndLimit);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit, 1);
  layout->addWidget(buttons);
  m_edit->setFocus();
}

void CPiBarringDlg::KeepUpperCaseAndLimit() {
  const QString text = m_edit->toPlainText();
  QString wanted = text.toUpper();
  if (wanted.size() > static_cast<qsizetype>(kPiBarringEditLimit)) wanted.truncate(kPiBarringEditLimit);
  if (wanted == text) return;
  // The old cursor position is clamped because truncation can leave it past the new end: a cursor
  // at 12 in text cut to 10 characters lands at 10.
  const int position = std::min<int>(m_edit->textCursor().position(), static_cast<int>(wanted.size()));
  // Without this, setPlainText would emit textChanged and call this handler again.
  const QSignalBlocker block(m_edit);
  m_edit->setPlainText(wanted);
  QTextCursor cursor = m_edit->textCursor();
  cursor.setPosition(position);
  m_edit->setTextCursor(cursor);
}

void CPiBarringDlg::accept() {
  const std::string edited = ToCp1252(m_edit->toPlainText());
  const PiBarringScan scan = ScanPiBarring(edited);
  // Said once per text: OK again on the same text stores what was taken.
  if (!scan.notTaken.empty() && edited != m_warnedText) {
    m_warnedText = edited;
    m_prompts.Message(this, FromCp1252(PiBarringNotTakenMessage(scan.notTaken)));
    m_edit->setFocus();
    return;
  }
  m_config.WriteStringSetting(PiBarringSettingId(m_kind), scan.stored);
  QDialog::accept();
}

}  // namespace farlo
