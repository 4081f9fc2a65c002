#pragma once
// "Notes": the free-text note of one country, "<code>.nte" in "Notes".
// Opening creates an empty file when there is none; OK stores the text (an
// empty text removes the file), Cancel writes nothing.

#include <QDialog>
#include <string>

#include "common/ProgramFolder.h"

class QPlainTextEdit;

namespace farlo {

inline constexpr const char* kNoteNotSaved = "\n   The note could not be saved   \n";
inline constexpr const char* kNoteTooLong = "\n   The note is longer than 65500 characters   \n";

class CNotesDlg : public QDialog {
  Q_OBJECT

 public:
  CNotesDlg(const CProgramFolder& folder, const std::string& countryCode, QWidget* parent = nullptr);

  QPlainTextEdit* Edit() const { return m_edit; }
  void accept() override;

 private:
  CProgramFolder m_folder;
  std::string m_code;
  QPlainTextEdit* m_edit;
};

}  // namespace farlo
