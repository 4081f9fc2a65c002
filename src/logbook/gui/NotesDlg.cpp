#include "logbook/gui/NotesDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "logbook/Notes.h"
#include "platform/QtText.h"
#include "ui/MessageSink.h"

namespace farlo {

CNotesDlg::CNotesDlg(const CProgramFolder& folder, const std::string& countryCode, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_code(countryCode) {
  setObjectName(QStringLiteral("NotesDlg"));
  setWindowTitle(FromCp1252(NotesTitle(countryCode)));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("noteText"));
  m_edit->setAccessibleName(QStringLiteral("Notes"));
  // Tab moves on to the buttons, so the window works from the keyboard.
  m_edit->setTabChangesFocus(true);
  m_edit->setPlainText(FromCp1252(OpenNote(m_folder, m_code).text));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(buttons);
  resize(520, 360);
}

void CNotesDlg::accept() {
  const std::string text = ToCp1252(m_edit->toPlainText());
  // The file holds each line end as CR LF; only 65500 bytes of it are read
  // back, so a longer note would lose its end at the next opening.
  const auto stored = text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (stored > kMaxNoteBytes) {
    ShowMessage(this, QString::fromLatin1(kNoteTooLong));
    return;
  }
  if (SaveNote(m_folder, m_code, text) == NoteSaveStatus::kFailed) {
    // The window stays open, so the text typed is not lost.
    ShowMessage(this, QString::fromLatin1(kNoteNotSaved));
    return;
  }
  QDialog::accept();
}

}  // namespace farlo
