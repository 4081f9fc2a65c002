#pragma once
// "Notes": the free-text note of one country, "<code>.nte" in "Notes".
// Opening creates an empty file when there is none; OK stores the text (an
// empty text removes the file), Cancel writes nothing. A note is written
// only when its text was changed, and only when every character can be
// kept; a note too long to store is shown read-only and never written.

#include <QDialog>
#include <string>

#include "common/ProgramFolder.h"

class QPlainTextEdit;

namespace farlo {

class IPrompts;
inline constexpr const char* kNoteNotSaved = "\n   The note could not be saved   \n";
inline constexpr const char* kNoteTooLong = "\n   The note is longer than 65500 characters   \n";
inline constexpr const char* kNoteShownReadOnly =
    "This note is longer than 65500 characters (%1 bytes): it is shown read-only and kept as it is.";
inline constexpr const char* kNoteLosesCharacters =
    "\n   These characters cannot be kept in the note (Windows-1252):   \n   %1   \n"
    "   Replace or remove them, then press OK again.   \n";
inline constexpr const char* kDiscardNoteChanges = "\n   Discard the changes to the note?   \n";

class CNotesDlg : public QDialog {
  Q_OBJECT

 public:
  CNotesDlg(const CProgramFolder& folder, const std::string& countryCode, IPrompts& prompts, QWidget* parent = nullptr);

  QPlainTextEdit* Edit() const { return m_edit; }
  bool ReadOnly() const;
  // True when the text differs from the note as it was opened.
  bool Changed() const;
  void accept() override;
  // Esc or Cancel with changed text asks first.
  void reject() override;

 private:
  IPrompts& m_prompts;
  CProgramFolder m_folder;
  std::string m_code;
  QPlainTextEdit* m_edit;
  QString m_opened;
};

}  // namespace farlo
