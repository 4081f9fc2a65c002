#include "logbook/gui/NotesDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Cp1252.h"
#include "logbook/Notes.h"
#include "platform/QtText.h"
#include "ui/Prompts.h"

namespace farlo {

CNotesDlg::CNotesDlg(const CProgramFolder& folder, const std::string& countryCode, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_folder(folder), m_code(countryCode) {
  setObjectName(QStringLiteral("NotesDlg"));
  setWindowTitle(FromCp1252(NotesTitle(countryCode)));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("noteText"));
  m_edit->setAccessibleName(QStringLiteral("Notes"));
  // Tab moves on to the buttons, so the window works from the keyboard.
  m_edit->setTabChangesFocus(true);
  const NoteRead note = OpenNote(m_folder, m_code);
  m_opened = FromCp1252(note.text);
  m_edit->setPlainText(m_opened);
  QLabel* notice = nullptr;
  if (note.overLimit) {
    // Storing it would cut it: the listener reads it here and edits the
    // file elsewhere.
    m_edit->setReadOnly(true);
    notice = new QLabel(QString::fromLatin1(kNoteShownReadOnly).arg(note.fileBytes), this);
    notice->setObjectName(QStringLiteral("noteNotice"));
    notice->setWordWrap(true);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  if (notice != nullptr) layout->addWidget(notice);
  layout->addWidget(m_edit);
  layout->addWidget(buttons);
  resize(520, 360);
}

bool CNotesDlg::ReadOnly() const { return m_edit->isReadOnly(); }

bool CNotesDlg::Changed() const { return !ReadOnly() && m_edit->toPlainText() != m_opened; }

void CNotesDlg::reject() {
  if (Changed() && !m_prompts.Question(this, QString::fromLatin1(kDiscardNoteChanges), DefaultAnswer::kNo)) return;
  QDialog::reject();
}

void CNotesDlg::accept() {
  // An unchanged note is not written again.
  if (!Changed()) {
    QDialog::accept();
    return;
  }
  const std::u32string lost = CharactersNotInCp1252(m_edit->toPlainText().toStdU32String());
  if (!lost.empty()) {
    // Written, they would come back as '?': the text stays in the editor.
    QString shown;
    for (char32_t c : lost) shown += QString::fromStdU32String(std::u32string(1, c)) + QLatin1Char(' ');
    m_prompts.Message(this, QString::fromLatin1(kNoteLosesCharacters).arg(shown.trimmed()));
    return;
  }
  const std::string text = ToCp1252(m_edit->toPlainText());
  // The file holds each line end as CR LF; only 65500 bytes of it are read
  // back, so a longer note would lose its end at the next opening.
  const auto stored = text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (stored > kMaxNoteBytes) {
    m_prompts.Message(this, QString::fromLatin1(kNoteTooLong));
    return;
  }
  if (SaveNote(m_folder, m_code, text) == NoteSaveStatus::kFailed) {
    // The window stays open, so the text typed is not lost.
    m_prompts.Message(this, QString::fromLatin1(kNoteNotSaved));
    return;
  }
  QDialog::accept();
}

}  // namespace farlo
