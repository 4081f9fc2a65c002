#pragma once
// The upper half of the main view: the live RDS panels, AF, the EON list,
// the quality, the signal level, bearing and distance and the tuner state.
// Texts are collected while a batch of blocks is decoded and shown at once,
// and only a panel whose text changed is repainted.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>

#include "ui/ViewControls.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;

namespace farlo {

class CConfig;
class CFarloApp;
class CSignalLevelLabel;

class CRdsPanels final : public QWidget {
  Q_OBJECT

 public:
  explicit CRdsPanels(CFarloApp& app, QWidget* parent = nullptr);

  // The EON list's column widths, stored three characters a column.
  void RestoreColumnWidths(const CConfig& config);
  void SaveColumnWidths(CConfig& config) const;

  // While a batch is decoded the texts wait; its end shows them at once.
  void BeginBatch() { m_batching = true; }
  void EndBatch();
  // A panel's text, shown at the next refresh.
  void SetText(int id, const std::string& text);
  // The same for a text held as UTF-8 (the long PS, eRT).
  void SetUtf8Text(int id, const std::string& utf8);
  // Shows what changed now, or at the batch's end while one is decoded.
  void Refresh();
  // Shows what changed now, even within a batch.
  void Push();
  QString PanelText(int id) const;

  // The texts of one block's change flags (the new PI's station lookup and
  // the buttons are the view's).
  void ShowDecodedTexts(std::uint32_t flags, BlockSource source);
  // The decoder's station state was cleared: every RDS panel empties.
  void Clear();
  // New decoder settings: the texts they shape are shown again.
  void ShowSettingsTexts();
  // The country guess, with the country of the identified station (a code
  // of the lists, or empty) first.
  void ShowIdentifiedCountry(const std::string& countryCode);
  void OnEonFrequencyHeader();
  int EonTuningIndex() const { return m_eonTuning; }

  void ShowQuality(std::uint32_t quality, std::uint32_t average);
  void ApplyQualityLayout();
  CSignalLevelLabel* SignalLevel() const { return m_signalLevel; }
  // The four tuner panels, each shown or blanked by the tuner record.
  void RefreshTunerPanels();
  // Bearing and distance of a station-list row from the own location in
  // use; none for no row or no own location.
  void ShowBearingAndDistance(int row);
  void SetBearingAndDistanceShown(bool shown);

  QTreeWidget* EonList() const { return m_eonList; }

 private:
  QLabel* AddPanel(int id, QWidget* parent);
  QWidget* BuildTopPanels();
  QWidget* BuildMiddlePanels();
  void SetupEonList();
  void CopyBlockBTexts(std::uint32_t flags);
  void RefreshEonRow(std::size_t index, std::uint32_t bits);
  void ShowExtrasTexts();
  void ShowBlockErrorRate();
  void ShowCountryText();

  CFarloApp& m_app;
  std::map<int, QLabel*> m_panels;
  std::map<int, QString> m_display;  // the display strings, pushed at once
  QPlainTextEdit* m_afEdit = nullptr;
  QTreeWidget* m_eonList = nullptr;
  QProgressBar* m_qualityBar = nullptr;
  QGroupBox* m_qualityGroup = nullptr;
  QGroupBox* m_qualityAvgGroup = nullptr;
  QHBoxLayout* m_qualityLayout = nullptr;
  QHBoxLayout* m_qualityAvgLayout = nullptr;
  CSignalLevelLabel* m_signalLevel = nullptr;
  QWidget* m_qualityPercentBox = nullptr;
  QWidget* m_averageBox = nullptr;
  QGroupBox* m_bearingGroup = nullptr;
  std::uint8_t m_lastQuality = 0;
  std::uint8_t m_lastAverage = 0;
  int m_eonTuning = 0;
  bool m_batching = false;
  std::string m_identifiedCountry;  // code of the received station found in the lists
  QString m_countryTip;
  QString m_ctDate;  // the clock's date, in the CT panel's tooltip
  // The captions of the lines under RT, shown with their panels.
  std::map<int, QLabel*> m_extraCaptions;
  QWidget* m_blerBox = nullptr;
};

}  // namespace farlo
