#include "logbook/gui/StationLogEditDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/Cp1252.h"
#include "common/FixedColumns.h"
#include "logbook/LogEntry.h"
#include "platform/QtText.h"
#include "rds/FrequencyText.h"
#include "ui/Prompts.h"

namespace farlo {

namespace {

// Typed letters in upper case, as the PI and ID fields want them.
void UpperCaseAsTyped(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

}  // namespace

CStationLogEditDlg::CStationLogEditDlg(const std::string& fullEntryLine, int mismatchFlags, bool tunerIsNone,
                                       IPrompts& prompts, QWidget* parent, const std::string& mismatchText)
    : QDialog(parent),
      m_prompts(prompts),
      m_flags(mismatchFlags),
      m_tunerIsNone(tunerIsNone),
      m_mismatchText(mismatchText) {
  setObjectName(QStringLiteral("StationLogEditDlg"));
  setWindowTitle(QStringLiteral("Station Log edit"));
  LogEntry e = ParseFullEntryLine(fullEntryLine);
  // The PS is shown as received: its blanks belong to it ("SATAMA  " is
  // not "  SATAMA"), so only a PS of blanks alone becomes an empty field.
  if (fullEntryLine.size() >= 20 && !Trim(Column(fullEntryLine, 12, 8)).empty())
    e.ps = std::string(Column(fullEntryLine, 12, 8));

  auto* form = new QFormLayout;
  const auto field = [this, form](const char* label, const std::string& text, int maxLength) {
    auto* edit = new QLineEdit(FromCp1252(text), this);
    edit->setObjectName(QStringLiteral("edit%1").arg(QString::fromLatin1(label)));
    edit->setAccessibleName(QString::fromLatin1(label));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    form->addRow(QString::fromLatin1(label), edit);
    return edit;
  };
  m_freq = field("Freq", e.frequency, 6);
  m_pi = field("PI", e.pi, 4);
  m_ps = field("PS", e.ps, 8);
  m_date = field("Date", e.date, 10);
  m_utc = field("UTC", e.utc, 7);
  m_id = field("ID", e.country, 3);
  m_station = field("Station", e.station, 0);
  m_notes = field("Notes", e.notes, 0);
  m_date->setReadOnly(true);
  m_utc->setReadOnly(true);
  UpperCaseAsTyped(m_pi);
  UpperCaseAsTyped(m_id);
  connect(m_freq, &QLineEdit::editingFinished, this, [this] { NormaliseFrequency(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  if (!m_mismatchText.empty()) {
    auto* note = new QLabel(FromCp1252(m_mismatchText), this);
    note->setObjectName(QStringLiteral("mismatchNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  layout->addLayout(form);
  layout->addWidget(buttons);
  m_station->setMinimumWidth(320);
}

QLineEdit* CStationLogEditDlg::Field(const char* label) const {
  return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(QString::fromLatin1(label)));
}

void CStationLogEditDlg::NormaliseFrequency() const {
  std::string text = ToCp1252(m_freq->text());
  // A text that is not a frequency stays as typed; the field holds six
  // characters, so the line's columns stay intact either way.
  if (NormaliseFrequencyText(text)) m_freq->setText(FromCp1252(text));
}

std::string CStationLogEditDlg::GetEditLine() const {
  NormaliseFrequency();
  LogEntry e;
  e.frequency = ToCp1252(m_freq->text());
  e.pi = ToCp1252(m_pi->text());
  e.ps = ToCp1252(m_ps->text());
  e.date = ToCp1252(m_date->text());
  e.utc = ToCp1252(m_utc->text());
  e.country = ToCp1252(m_id->text());
  e.station = ToCp1252(m_station->text());
  e.notes = ToCp1252(m_notes->text());
  return FormatEditLine(e);
}

QString CStationLogEditDlg::Refusal() const {
  NormaliseFrequency();
  // Characters the day file cannot hold would come back as '?'.
  for (QLineEdit* edit : {m_ps, m_station, m_notes}) {
    const std::u32string lost = CharactersNotInCp1252(edit->text().toStdU32String());
    if (!lost.empty()) {
      QString shown;
      for (char32_t c : lost) shown += QString::fromStdU32String(std::u32string(1, c)) + QLatin1Char(' ');
      return QStringLiteral("\n   %1: these characters cannot be kept in the log file (Windows-1252):   \n   %2  \n")
          .arg(edit->accessibleName(), shown);
    }
  }
  LogEntry e;
  e.frequency = ToCp1252(m_freq->text());
  e.pi = ToCp1252(m_pi->text());
  e.date = ToCp1252(m_date->text());
  e.utc = ToCp1252(m_utc->text());
  const std::string reason = CheckEditedEntry(e);
  if (reason.empty()) return {};
  return QStringLiteral("\n   %1   \n").arg(FromCp1252(reason));
}

void CStationLogEditDlg::accept() {
  // A field that cannot make an entry is refused with the reason; the
  // dialog stays open with what was typed.
  if (const QString refusal = Refusal(); !refusal.isEmpty()) {
    m_prompts.Message(this, refusal);
    return;
  }
  const std::string_view message = EditDialogOkMessage(m_flags, m_tunerIsNone);
  if (!message.empty()) {
    // The listener has seen the warning; a second OK accepts.
    m_prompts.Message(this, FromCp1252(m_mismatchText.empty() ? std::string(message) : m_mismatchText));
    return;
  }
  QDialog::accept();
}

}  // namespace farlo
