#pragma once
// The main view: the RDS panels above the station browser. It drives the
// decoding: the blocks that the reader queues are decoded here, the panels
// show what a block's change flags name, and the browser selects the
// received station. What the frame shows of the view (the status bar, the
// active list) reaches it as signals.

#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "logbook/AutoLogging.h"
#include "logbook/LogStation.h"
#include "stations/ResultNavigation.h"
#include "ui/ViewControls.h"
#include "tuner/TunerMonitor.h"

class QMenu;
class QTableView;
class QTreeWidget;

namespace farlo {

class CCommandBinder;
class CFarloApp;
class CFarloDoc;
class CRdsPanels;
class CStationBrowser;
class CStationListModel;
class CSignalLevelLabel;
struct SearchResult;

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
  CSignalLevelLabel* SignalLevel() const;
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
  bool ShowSearch(int kind, const std::string& key, bool refine = false);
  bool ShowSearchResult(const SearchResult& result, RowRefinement refinement = RowRefinement::kPi);
  // The note index again, and the notes markers of the selected row.
  void RefreshNotes();

 public:
  // ---- for tests and the frame ----
  QString PanelText(int id) const;
  QTableView* StationList() const;
  QTreeWidget* EonList() const;
  CStationListModel* StationModel() const;
  CRdsPanels* RdsPanels() const { return m_rds; }
  CStationBrowser* Browser() const { return m_browser; }
  int SelectedRow() const;
  // The received PI as the decoder holds it; the PI panel lags behind while
  // a batch of blocks is decoded.
  const std::string& ReceivedPi() const;
  // Whether the list shown is thinned by the power filter (its label shows).
  bool PowerFilterShown() const;
  int EonTuningIndex() const;
  std::uint64_t BlocksDecoded() const { return m_blocksDecoded; }
  std::chrono::nanoseconds DecodeTime() const { return m_decodeTime; }

 signals:
  // Why no station is selected, for the status bar, shown for timeoutMs.
  void StatusMessage(const QString& text, int timeoutMs);
  // A search switched the active list: the status panes show it again.
  void ActiveListChanged();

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

  void ApplyFlags(std::uint32_t flags, BlockSource source);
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
  void ShowMessageText(const std::string& text);
  LogStationContext LogContext();

  CFarloApp& m_app;
  CFarloDoc& m_doc;
  CRdsPanels* m_rds = nullptr;
  CStationBrowser* m_browser = nullptr;
  CCommandBinder* m_commands = nullptr;
  std::string m_steppedTo;          // the frequency Space stepped to, until its lookup
  bool m_frequencyEntered = false;  // a tuner or the listener has given a frequency
  std::uint64_t m_blocksDecoded = 0;
  std::chrono::nanoseconds m_decodeTime{0};
};

}  // namespace farlo
