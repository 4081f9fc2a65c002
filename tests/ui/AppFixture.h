#pragma once
// A Farlo started on a throw-away program folder with small list files, a
// memory settings store, fake prompts and a silent alarm.
// Blocks are pushed straight into the decoder's queue, as the reader thread
// does, and reach the view through the same posted notification.

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/SettingsStore.h"
#include "logbook/Sidetone.h"
#include "rds/RdsDecoder.h"
#include "ui/FarloApp.h"
#include "ui/FarloView.h"
#include "ui/StationListModel.h"
#include "support/FakePrompts.h"

namespace farlo::test {

class CSilentPlayer final : public ITonePlayer {
 public:
  void Tone(int /*frequencyHz*/, int /*milliseconds*/, const CStopSignal& /*stop*/) override {}
  void Silence(int /*milliseconds*/, const CStopSignal& /*stop*/) override {}
};

// Two Finnish and one Swedish list; 94.00 carries two Finnish stations.
inline constexpr const char* kFinList =
    " 87.90 H 6201  60.000 KP20LE     Kaiku Klassinen,Espoo\n"
    " 94.00 H 6202  10.000 KP34AB     Kaiku Puhe,Kajaani\n"
    "       H 6203 100.000 KP20LE     Kaiku Pop,Espoo\n"
    " 97.50 V 6301   1.000 KP30       Satama FM,Kotka\n"
    "101.10 H 6203  30.000 KP11       Kaiku Pop,Tampere\n";
inline constexpr const char* kSweList =
    " 94.00 H E201  60.000 JO99       Radio Sol,Stockholm\n"
    " 99.30 H E202  30.000 JP70       Radio Sol,Umea\n";

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() {
    std::filesystem::create_directories(Folder() / "ListFiles");
    WriteFile("ListFiles/FIN.lst.txt", kFinList);
    WriteFile("ListFiles/SWE.lst.txt", kSweList);
    m_store.WriteString("Direct", "InitFreq", " 94.00");
  }
  ~AppFixture() override { m_app.reset(); }

  std::filesystem::path Folder() const { return std::filesystem::path(m_dir.path().toStdString()); }
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(Folder() / name, std::ios::binary) << text;
  }

  // Starts the program; the reader stays off unless a source is given.
  CFarloApp& Start(LaunchOptions options = {}) {
    if (options.source.empty()) options.openPort = false;
    options.tonePlayer = &m_player;
    m_app = std::make_unique<CFarloApp>(m_store, CProgramFolder(Folder()), options, &m_prompts);
    m_started = m_app->InitInstance();
    QApplication::processEvents();
    return *m_app;
  }
  CFarloView& View() { return *m_app->View(); }
  QString Panel(int id) { return View().PanelText(id); }

  void PushGroup(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    CRdsDecoder& decoder = m_app->Decoder();
    EXPECT_TRUE(decoder.PushBlock(1, a));
    EXPECT_TRUE(decoder.PushBlock(2, b));
    EXPECT_TRUE(decoder.PushBlock(3, c));
    EXPECT_TRUE(decoder.PushBlock(4, d));
    QApplication::processEvents();
  }
  // The four 0A groups of a PS; their AF words give the list 91.6, 94.0, 99.5.
  void PushPs(std::uint16_t pi, const char* ps) {
    constexpr std::uint16_t kAf[2] = {0xE341, 0x2978};
    for (std::uint16_t seg = 0; seg < 4; ++seg) {
      const std::uint16_t af = kAf[seg % 2];
      const auto chars = static_cast<std::uint16_t>((static_cast<unsigned char>(ps[2 * seg]) << 8) |
                                                    static_cast<unsigned char>(ps[2 * seg + 1]));
      PushGroup(pi, static_cast<std::uint16_t>(0x0408 | seg), af, chars);
    }
  }
  // Adopts a PI (ValidityOn is 3) with a full PS.
  void Receive(std::uint16_t pi, const char* ps) {
    for (int i = 0; i < 2; ++i) PushPs(pi, ps);
  }

  QTemporaryDir m_dir;
  CMemorySettingsStore m_store;
  CFakePrompts m_prompts;
  CSilentPlayer m_player;
  std::unique_ptr<CFarloApp> m_app;
  bool m_started = false;
};

// A station-list cell as the view shows it.
inline QString Cell(CFarloView& view, int row, int column) { return view.StationModel()->CellText(row, column); }

// Selects exactly one row, whatever modifier a synthesised key left behind.
inline void SelectRow(CFarloView& view, int row) {
  view.StationList()->selectionModel()->setCurrentIndex(
      view.StationModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace farlo::test
