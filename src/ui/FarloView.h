#pragma once
// The main view: the live RDS panels, the EON list, the station list that
// follows what is received, bearing and distance, quality, the quick keys
// and the area-size buttons. It drives the decoding: the blocks that the
// reader queues are decoded here and only the panels that a change flag
// names are refreshed.

#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "logbook/AutoLogging.h"
#include "logbook/LogStation.h"
#include "logbook/Notes.h"
#include "stations/ResultNavigation.h"
#include "tuner/TunerMonitor.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeWidget;
class QHBoxLayout;

namespace farlo {

class CCommandBinder;
class CFarloApp;
class CFarloDoc;
class CStationListModel;
class CStretchColumn;
class CSignalLevelLabel;
struct SearchResult;

// Control identifiers of the panels and buttons; widgets are named
// "panel<id>", "button<id>", "list<id>", "edit<id>", "radio<id>", "group<id>".
namespace ctl {
inline constexpr int kPi = 1000, kPty = 1001, kTp = 1002, kTa = 1003, kMs = 1004, kFrequency = 1005, kCt = 1006;
inline constexpr int kPin = 1008, kDi = 1009, kEcc = 1010, kPs = 1011, kCountry = 1012, kBasedOn = 1036;
inline constexpr int kLanguage = 1015, kRt = 1016, kEonFrequency = 1039, kAf = 1208;
inline constexpr int kQualityBar = 1052, kQuality = 1053, kAverage = 1054;
inline constexpr int kStationList = 1018, kEonList = 1020;
inline constexpr int kClearRds = 1030, kFindStn = 1032, kFindAfs = 1035, kFreq = 1014, kNotes = 1162;
inline constexpr int kArea0 = 1120, kMap = 1126;
inline constexpr int kAntenna = 1007, kAttenuator = 1028, kFilter = 1025, kFmMode = 1027;
inline constexpr int kBearingGroup = 1211, kBearing = 1216, kDistance = 1217;
inline constexpr int kNotesMarker1 = 1247, kNotesMarker2 = 1248;
inline constexpr int kQuickKey0 = 1700, kQuickKeyCount = 60;
inline constexpr int kQualityGroup = 1184, kQualityAvgGroup = 1185;
}  // namespace ctl

// Where decoded blocks come from: a screen dump shows no notices and
// refills the whole EON list at once.
enum class BlockSource { kLive, kDump };

// How the frequency dialog opens: from the button or menu (the station list
// has the focus after it), on its AF list, or from a digit typed in the view
// (the focus stays where it was).
enum class FrequencyEntryStart { kFrequency, kAfList, kTypedDigit };

inline constexpr const char* kMatchNotFoundStn = "\n   Match not found      \n";
inline constexpr const char* kMatchNotFoundAfs = "\n   Match not found      \n\n";

class CFarloView : public QWidget, private ILogStationHost, private IAutoDumpWriter {
  Q_OBJECT

 public:
  CFarloView(CFarloApp& app, QWidget* parent = nullptr);
  ~CFarloView() override;

  // The view's start-up: lists, area size, frequency, quality layout, the
  // initial country's stations. False when the initial country's list file
  // is missing (its message was shown; the program ends).
  bool OnInitialUpdate();
  // Stores both lists' column widths and the tuner state settings.
  void SaveSettings();

  // ---- reception ----
  // Decodes up to maxBlocks queued blocks (all when negative) and repaints
  // once. True when blocks are still waiting.
  bool DrainBlocks(int maxBlocks);
  // One block's change flags, from the live source or from a screen dump
  // being shown.
  void OnRdsBlock(std::uint32_t flags, BlockSource source);
  // The decoder's station state was cleared: every RDS panel empties.
  void OnRdsCleared();
  // New decoder settings were applied: the texts they shape are shown again.
  void OnDecoderSettingsApplied();
  void ShowQuality(std::uint32_t quality, std::uint32_t average);
  void ApplyQualityLayout();
  // The live receiver's signal level, below the quality.
  CSignalLevelLabel* SignalLevel() const { return m_signalLevel; }
  void OnStationLost();
  void OnTunerFrequency(FrequencyLookup lookup);
  // A source was opened: one that never reports the tuned frequency shows
  // none until the listener types one.
  void OnSourceOpened();
  // The four tuner panels, each shown or blanked by the tuner record.
  void RefreshTunerPanels();
  void ShowFrequency(const std::string& frequencyText);
  void EnableClearRds(bool enable);

  // ---- commands ----
  void ClearRds();
  bool FindStn();
  bool FindAfs();
  void FrequencyEntry(const std::string& initialText, FrequencyEntryStart start = FrequencyEntryStart::kFrequency);
  void NextOnList(bool backwards);
  void TuneToSelected();
  void LeaveDumpView();
  void PrintToFile();
  void ShowNumberOfStations();
  void LogStationCommand();
  void ScreenDumpCommand();
  void ShowHotKeys();
  void OnEonFrequencyHeader();
  void OnStationHeader(int column);
  void OnQuickKey(int k);
  void OnAreaButton(int choice);
  // After the map window: takes up the stored map areas; the "Map" search
  // area falls back to one square when none is marked.
  void ReloadMapArea();
  void RefreshQuickKeys();
  // A confirmed setup page takes effect at once (ViewSettingsMessages.cpp).
  void SetBearingAndDistanceShown(bool shown);
  void OnNotesReminderChanged();
  void OnQuickKeysChanged();
  void OnOwnLocationChanged();
  // Select and show a station-list row, refined by frequency and PI; a row
  // outside the list selects none.
  void SelectAndShow(int row, RowRefinement refinement);
  // Registers the view's own commands with the main window.
  void BindCommands(CCommandBinder& commands);
  // The "Stations" context menu as it would open now.
  QMenu* StationsMenu();
  // A search run for a window, or run by a window's own core call: the list
  // and the row shown as the view's own searches show them.
  bool ShowSearch(int kind, const std::string& key, bool refine = false) { return RunSearch(kind, key, refine); }
  bool ShowSearchResult(const SearchResult& result, RowRefinement refinement = RowRefinement::kPi);
  // The note index again, and the notes markers of the selected row.
  void RefreshNotes();

 public:
  // ---- for tests and the frame ----
  QString PanelText(int id) const;
  QTableView* StationList() const { return m_stationList; }
  QTreeWidget* EonList() const { return m_eonList; }
  CStationListModel* StationModel() const { return m_model; }
  int SelectedRow() const;
  // The received PI as the decoder holds it; the PI panel lags behind while
  // a batch of blocks is decoded.
  const std::string& ReceivedPi() const;
  // Whether the list shown is thinned by the power filter (its label shows).
  bool PowerFilterShown() const;
  int EonTuningIndex() const { return m_eonTuning; }
  std::uint64_t BlocksDecoded() const { return m_blocksDecoded; }
  std::chrono::nanoseconds DecodeTime() const { return m_decodeTime; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The listener's own retune: through the frame's live receiver when it
  // can tune, else the tuner's frequency change.
  void TuneTo(const std::string& frequencyText, FrequencyLookup lookup, bool clearRds);
  // ILogStationHost
  bool IsDumpViewActive() const override;
  std::string FrequencyText() const override;
  std::string StationPs() const override;
  bool TunerIsNone() const override;
  void SetTunerFrequency(const std::string& frequencyText) override;
  std::optional<std::string> EditEntry(const std::string& fullEntryLine, int mismatchFlags,
                                       const std::string& mismatchText) override;
  // IAutoDumpWriter
  void WriteAutomaticDump(const std::string& piText) override;

  void BuildPanels();
  QLabel* AddPanel(int id, QWidget* parent);
  QWidget* BuildTopPanels();
  QWidget* BuildMiddlePanels();
  QWidget* BuildButtonRow();
  QWidget* BuildQuickKeys();
  void SetupStationList();
  void SetupEonList();

  void ApplyFlags(std::uint32_t flags, BlockSource source);
  void CopyBlockBTexts(std::uint32_t flags);
  void RefreshEonRow(std::size_t index, std::uint32_t bits);
  void SetDisplay(int id, const std::string& text);
  void PushDisplay();
  bool RunSearch(int kind, const std::string& key, bool refine, RowRefinement refinement = RowRefinement::kPi);
  // The frequency search of a retune; with no station on the frequency the
  // old frequency's row is not left selected.
  void LookUpFrequency(const std::string& frequencyText);
  // A new PI: the received station's row is selected, or none is, with the
  // reason in the status bar.
  void ShowReceivedStation();
  void ShowStatusReason(const std::string& text);
  // False while the source reports no frequency and none was entered.
  bool FrequencyKnown() const;
  // Without a frequency: the stations of the PI on its AFs shown, and the
  // row of the one transmitter they leave, or -1.
  int FindByAlternativeFrequencies(const std::string& pi);
  // The country guess, the country of the identified station first.
  void ShowCountryText();
  void OnResultChanged();
  void OnActiveListChanged();
  void OnRowSelected(int row);
  void ShowBearingAndDistance(int row);
  void RefreshNotesMarkers(int row);
  void ShowMessageText(const std::string& text);
  LogStationContext LogContext();
  bool CtrlHeld() const;
  std::string RowFrequency(int row) const;

  CFarloApp& m_app;
  CFarloDoc& m_doc;
  CStationListModel* m_model = nullptr;
  std::map<int, QLabel*> m_panels;
  std::map<int, QString> m_display;  // the display strings, pushed at once
  QPlainTextEdit* m_afEdit = nullptr;
  QProgressBar* m_qualityBar = nullptr;
  QGroupBox* m_qualityGroup = nullptr;
  QGroupBox* m_qualityAvgGroup = nullptr;
  QHBoxLayout* m_qualityLayout = nullptr;
  QHBoxLayout* m_qualityAvgLayout = nullptr;
  CSignalLevelLabel* m_signalLevel = nullptr;
  QWidget* m_qualityPercentBox = nullptr;
  QWidget* m_averageBox = nullptr;
  QTableView* m_stationList = nullptr;
  CStretchColumn* m_stationStretch = nullptr;
  QTreeWidget* m_eonList = nullptr;
  QPushButton* m_clearRds = nullptr;
  QPushButton* m_findStn = nullptr;
  CCommandBinder* m_commands = nullptr;
  QPushButton* m_findAfs = nullptr;
  QPushButton* m_freq = nullptr;
  QPushButton* m_notes = nullptr;
  QGroupBox* m_bearingGroup = nullptr;
  QLabel* m_powerLabel = nullptr;  // the power filter's range while it thins the list
  QButtonGroup* m_areaButtons = nullptr;
  std::array<QPushButton*, ctl::kQuickKeyCount> m_quickKeys{};
  std::uint8_t m_lastQuality = 0;
  std::uint8_t m_lastAverage = 0;
  int m_eonTuning = 0;
  bool m_batching = false;
  std::string m_mapArea;
  std::string m_steppedTo;          // the frequency Space stepped to, until its lookup
  std::string m_identifiedCountry;  // code of the received station found in the lists
  bool m_frequencyEntered = false;  // a tuner or the listener has given a frequency
  QString m_countryTip;
  NoteIndex m_noteIndex;
  std::uint64_t m_blocksDecoded = 0;
  std::chrono::nanoseconds m_decodeTime{0};
};

}  // namespace farlo
