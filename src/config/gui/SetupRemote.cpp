/*
 * Builds the Remote page. Most controls are bound through the binder to the copy's tuner record,
 * but the two combo boxes and the password field are filled in Load and read back in Store by
 * hand, and the XDR source field is bound to the page's own m_receiver string rather than to the
 * copy. Load splits the stored source setting into address and password; Check validates the
 * trimmed address after the binder's own checks; Store trims the text fields, writes the joined
 * address and password to the configuration, then the tuner record. Changing the tuner type
 * re-enables the model-specific controls.
 */
#include "config/gui/SetupRemote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Config.h"
#include "config/SetupRules.h"
#include "config/SetupStore.h"
#include "config/SourceSetting.h"
#include "platform/QtText.h"
#include "tuner/gui/RemoteTestDlg.h"
#include "ui/Prompts.h"

namespace farlo {

CSetupRemote::CSetupRemote(DocumentSettings& copy, const SetupServices& services, QWidget* parent)
    : CSetupPage(copy, services, parent) {
  setObjectName(QStringLiteral("setupRemote"));
  TunerRecord& tuner = m_copy.tuner;

  m_tunerType = new QComboBox(this);
  m_tunerType->setObjectName(QStringLiteral("combo1091"));
  m_tunerType->setAccessibleName(QStringLiteral("Tuner type"));
  // Items follow kTunerTypeNames in order; UpdateEnabling takes the selected position as the tuner
  // model.
  for (std::string_view name : kTunerTypeNames) m_tunerType->addItem(FromCp1252(name));
  connect(m_tunerType, &QComboBox::currentIndexChanged, this, &CSetupRemote::UpdateEnabling);
  auto* typeLabel = new QLabel(QStringLiteral("&Tuner type"), this);
  typeLabel->setBuddy(m_tunerType);
  QPushButton* pllTest = MakeButton(1102, QStringLiteral("P&LL test"));
  // The test dialog needs both the recorder and the configuration service; without either the
  // button does nothing.
  connect(pllTest, &QPushButton::clicked, this, &CSetupRemote::OpenRemoteTest);

  QGroupBox* timers = MakeGroup(0, QStringLiteral("Timers"));
  auto* timerRow = new QHBoxLayout(timers);
  QLineEdit* onFreq = MakeEdit(1093, QStringLiteral("On Freq"));
  auto* onFreqLabel = new QLabel(QStringLiteral("On &Freq:"), timers);
  onFreqLabel->setBuddy(onFreq);
  timerRow->addWidget(onFreqLabel);
  timerRow->addWidget(onFreq);
  timerRow->addWidget(new QLabel(QStringLiteral("ms"), timers));
  m_binder.Number(onFreq, tuner.onFrequencyDelayMs, 5, "On Freq", ClampOnFreqTimer);

  QGroupBox* keep = MakeGroup(0, QStringLiteral("Keep RDS"));
  auto* keepRow = new QHBoxLayout(keep);
  QCheckBox* activeFor = MakeCheck(1181, QStringLiteral("&Active for"));
  m_keepWindow = new QComboBox(keep);
  m_keepWindow->setObjectName(QStringLiteral("combo1092"));
  m_keepWindow->setAccessibleName(QStringLiteral("Keep RDS window"));
  for (std::string_view text : kKeepRdsWindowTexts) m_keepWindow->addItem(FromCp1252(text));
  keepRow->addWidget(activeFor);
  keepRow->addWidget(m_keepWindow);
  keepRow->addWidget(new QLabel(QStringLiteral("kHz"), keep));
  // Only the check box is bound; the combo's position is set in Load and read back in Store.
  m_binder.Check(activeFor, tuner.keepRds);

  auto* fmMode = MakeCheck(1171, QStringLiteral("Show FM &mode"));
  // Kept so UpdateEnabling can switch it with the tuner model; the same holds for the two Sony
  // groups.
  m_showFmMode = fmMode;
  m_binder.Check(fmMode, tuner.showFmMode);

  QGroupBox* sony = MakeGroup(1172, QStringLiteral("Sony specific"));
  m_sonyGroup = sony;
  auto* sonyGrid = new QGridLayout(sony);
  QCheckBox* filter = MakeCheck(1173, QStringLiteral("Show F&ilter"));
  QCheckBox* attenuator = MakeCheck(1174, QStringLiteral("Show Atte&nuator"));
  QCheckBox* antenna = MakeCheck(1175, QStringLiteral("Show Ant&enna"));
  m_antA = MakeEdit(1176, QStringLiteral("Ant A"));
  m_antB = MakeEdit(1177, QStringLiteral("Ant B"));
  sonyGrid->addWidget(filter, 0, 0, 1, 2);
  sonyGrid->addWidget(attenuator, 1, 0, 1, 2);
  sonyGrid->addWidget(antenna, 2, 0, 1, 2);
  sonyGrid->addWidget(new QLabel(QStringLiteral("Ant A"), sony), 3, 0);
  sonyGrid->addWidget(m_antA, 3, 1);
  sonyGrid->addWidget(new QLabel(QStringLiteral("Ant B"), sony), 4, 0);
  sonyGrid->addWidget(m_antB, 4, 1);
  m_binder.Check(filter, tuner.showFilter);
  m_binder.Check(attenuator, tuner.showAttenuator);
  m_binder.Check(antenna, tuner.showAntenna);
  m_binder.Text(m_antA, tuner.antennaALabel);
  m_binder.Text(m_antB, tuner.antennaBLabel);

  QGroupBox* se520 = MakeGroup(1180, QStringLiteral("Sony ST-SE520 specific"));
  m_se520Group = se520;
  (new QVBoxLayout(se520))->addWidget(new QLabel(QStringLiteral("Reports the FM mode only"), se520));

  // A receiver speaking the XDR line protocol, read when farlo starts
  // without --source; File > Reconnect source opens a new choice at once.
  QGroupBox* receiver = MakeGroup(0, QStringLiteral("Receiver"));
  auto* receiverRow = new QHBoxLayout(receiver);
  m_receiverEdit = new QLineEdit(receiver);
  m_receiverEdit->setObjectName(QStringLiteral("editXdrSource"));
  m_receiverEdit->setAccessibleName(QStringLiteral("XDR source"));
  m_receiverEdit->setPlaceholderText(QStringLiteral("xdr-serial:/dev/ttyUSB0 or xdr://host:7373"));
  auto* receiverLabel = new QLabel(QStringLiteral("&XDR source:"), receiver);
  receiverLabel->setBuddy(m_receiverEdit);
  receiverRow->addWidget(receiverLabel);
  receiverRow->addWidget(m_receiverEdit, 1);
  m_passwordEdit = new QLineEdit(receiver);
  m_passwordEdit->setObjectName(QStringLiteral("editXdrPassword"));
  m_passwordEdit->setAccessibleName(QStringLiteral("Tuner server password"));
  // Masked and not bound: Load sets it from the stored setting and Store joins it with the
  // address.
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  auto* passwordLabel = new QLabel(QStringLiteral("Pass&word:"), receiver);
  passwordLabel->setBuddy(m_passwordEdit);
  receiverRow->addWidget(passwordLabel);
  receiverRow->addWidget(m_passwordEdit);
  // Bound to m_receiver, not to the copy, so Load must set that string before the binder fills the
  // field.
  m_binder.Text(m_receiverEdit, m_receiver);

  auto* grid = new QGridLayout(this);
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(m_tunerType, 0, 1);
  grid->addWidget(pllTest, 0, 2);
  grid->addWidget(timers, 1, 0, 1, 2);
  grid->addWidget(keep, 2, 0, 1, 2);
  grid->addWidget(fmMode, 3, 0, 1, 2);
  grid->addWidget(sony, 4, 0, 1, 2);
  grid->addWidget(se520, 4, 2);
  grid->addWidget(receiver, 5, 0, 1, 3);
  grid->setRowStretch(6, 1);
}

void CSetupRemote::Load() {
  const SourceParts stored =
      SplitSourcePassword(m_services.config != nullptr ? ReadSourceSetting(m_services.config->Store()) : std::string());
  m_receiver = stored.source;
  // After m_receiver is set, so the bound source field shows the stored address.
  CSetupPage::Load();
  m_passwordEdit->setText(QString::fromStdString(stored.password));
  // The stored type name is mapped back to its position in the list.
  m_tunerType->setCurrentIndex(TunerTypeIndex(m_copy.tuner.tunerType));
  // An out-of-range stored index, say 7, is clamped to 3 before it is selected.
  m_keepWindow->setCurrentIndex(std::clamp(m_copy.tuner.keepRdsWindowIndex, 0, 3));
  // Called directly because setCurrentIndex emits no change signal when that index is already
  // selected.
  UpdateEnabling();
}

void CSetupRemote::UpdateEnabling() {
  // A disabled control keeps its value and is stored all the same.
  const RemoteEnabling e = RemoteEnablingFor(static_cast<TunerModel>(std::max(0, m_tunerType->currentIndex())));
  m_showFmMode->setEnabled(e.showFmMode);
  m_sonyGroup->setEnabled(e.sonySpecific);
  m_se520Group->setEnabled(e.se520Specific);
}

void CSetupRemote::OpenRemoteTest() {
  if (m_services.recorder == nullptr || m_services.config == nullptr) return;
  // The dialog works on the live configuration, not on the staged one the sheet commits on OK.
  CRemoteTestDlg dlg(*m_services.recorder, *m_services.config, m_services.tunerTest, this);
  Prompts().RunModal(dlg);
}

void CSetupRemote::TrimLabels() {
  m_antA->setText(m_antA->text().trimmed());
  m_antB->setText(m_antB->text().trimmed());
}

void CSetupRemote::hideEvent(QHideEvent* event) {
  // Trimming when the page is hidden, such as on a tab switch, shows the labels as they will be
  // stored.
  TrimLabels();
  CSetupPage::hideEvent(event);
}

SetupProblem CSetupRemote::Check() {
  // Binder problems come first; the address is checked only once every bound field passes.
  if (SetupProblem problem = CSetupPage::Check()) return problem;
  std::string error;
  if (!CheckSourceSetting(m_receiverEdit->text().trimmed().toStdString(), error))
    return {"XDR source: " + error, m_receiverEdit};
  return {};
}

void CSetupRemote::Store(CConfig& config) {
  TrimLabels();
  // Trimmed before the binder copies the field into m_receiver.
  m_receiverEdit->setText(m_receiverEdit->text().trimmed());
  m_binder.Store();
  WriteSourceSetting(config.Store(), JoinSourcePassword(m_receiver, m_passwordEdit->text().toStdString()));
  TunerRecord& tuner = m_copy.tuner;
  // The type is kept as its displayed name converted to Windows-1252, not as its list position.
  tuner.tunerType = ToCp1252(m_tunerType->currentText());
  // The -1 of an empty combo is stored as 0.
  tuner.keepRdsWindowIndex = std::max(0, m_keepWindow->currentIndex());
  StoreRemotePage(config, tuner);
}

}  // namespace farlo
