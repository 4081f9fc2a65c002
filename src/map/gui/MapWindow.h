#pragma once
// The map window: a 60 x 40 degree section of the world picture drawn 1:1
// with its top-left corner at client (14, 12), in one of three modes:
// marking squares for the "Map" search area (with the selected station as a
// red circle), the heard squares by number of stations, or the logged
// locators by number of loggings.

#include <QDialog>
#include <QPixmap>
#include <QRegion>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "map/MapView.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace farlo {

class IPrompts;
class CConfig;
class CWorldMap;
struct MapSettings;

inline constexpr const char* kSelectedAreasCorrupted = "     Selected areas corrupted     ";
inline constexpr const char* kListNotSelected = "List not selected";

class CMapWindow : public QDialog {
  Q_OBJECT

 public:
  // `opening` must have passed PrepareMapOpening (result 0). The window reads
  // the stored selection and list names at once; only "OK" in the
  // area-selection mode stores anything.
  CMapWindow(const CWorldMap& map, const MapOpening& opening, CConfig& config, MapSettings& lists, IPrompts& prompts,
             QWidget* parent = nullptr);

  MapMode Mode() const { return m_mode; }
  const ViewWindow& View() const { return m_view; }
  const CMapSelection& Selection() const { return m_selection; }
  ClientPoint TargetPixelNow() const { return m_targetPixel; }
  bool ColourMarks() const { return m_colour; }
  // The client rectangle a square's mark is drawn in.
  static QRect SquareRect(const ViewWindow& view, GeoPoint corner);
  // What the paints covered: how many so far, and the region painted since
  // the last reset.
  int PaintCount() const { return m_paintCount; }
  const QRegion& PaintedRegion() const { return m_painted; }
  void ResetPaintedRegion() { m_painted = QRegion(); }

  void Move(char direction);
  // The keyboard's square cursor (Shift+arrow keys move it, Insert marks or
  // unmarks its square), once the keyboard has used it.
  std::optional<GeoPoint> Cursor() const { return m_cursor; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetUpForMode();
  void RebuildSection();
  void ChooseList(int index);
  void LoadList();
  void SaveList();
  void ClearAreas();
  void FlipColours();
  void StoreAndClose();
  void UpdateClearButton();
  void MoveCursor(char direction);
  void ToggleSquare(GeoPoint corner);
  void UpdateColourButton();
  void PaintSquareMark(QPainter& painter, GeoPoint corner, const QColor& colour) const;
  void PaintCircle(QPainter& painter, ClientPoint pixel, const QColor& colour) const;
  void PaintLegend(QPainter& painter) const;

  IPrompts& m_prompts;
  const CWorldMap& m_map;
  CConfig& m_config;
  MapSettings& m_lists;
  MapMode m_mode;
  bool m_colour = true;
  ViewWindow m_view;
  GeoPoint m_own;
  GeoPoint m_target;
  ClientPoint m_targetPixel;
  std::vector<MapEntry> m_entries;
  CMapSelection m_selection;
  bool m_selectionValid = true;
  bool m_corruptionShown = false;
  std::optional<GeoPoint> m_cursor;
  int m_listChoice = -1;
  QPixmap m_section;
  int m_paintCount = 0;
  QRegion m_painted;

  QPushButton* m_ok = nullptr;
  QPushButton* m_load = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_clear = nullptr;
  QPushButton* m_colourButton = nullptr;
  QGroupBox* m_presets = nullptr;
  QGroupBox* m_legend = nullptr;
  std::array<QRadioButton*, 11> m_radios{};
  std::array<QLineEdit*, 11> m_names{};
};

}  // namespace farlo
