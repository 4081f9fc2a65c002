// The station windows on the sample lists the demo runs on.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>

#include "StationWindowsFixture.h"
#include "stations/gui/PartialFindDlg.h"
#include "ui/ProgressDlg.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;
using test::StationWindows;

class SampleLists : public StationWindows {
 protected:
  void SetUp() override {
    // The folder is emptied first, because copy_file with default options fails when the target
    // already exists.
    fs::remove_all(Folder() / "ListFiles");
    fs::create_directories(Folder() / "ListFiles");
    for (const auto& e : fs::directory_iterator(FARLO_SAMPLE_LISTS)) {
      // Each sample file is copied by name, so the app starts on exactly these lists.
      fs::copy_file(e.path(), Folder() / "ListFiles" / e.path().filename());
    }
    Start();
    ASSERT_TRUE(m_started);
  }
  // Entries per list file, as a fresh load of the folder gives them.
  std::vector<int> LoadedCounts() {
    // A second database over fresh in-memory settings loads the same folder, apart from the
    // running application.
    CMemorySettingsStore store;
    CConfig config(store);
    CStationDatabase db(CProgramFolder(Folder()), config);
    EXPECT_TRUE(db.LoadStationLists().Ok());
    std::vector<int> counts;
    for (int i = 0; i < db.GetFileCount(); ++i) counts.push_back(db.GetFileEntryCount(i));
    return counts;
  }
};

TEST_F(SampleLists, PartOfASampleNameFoundByPartialFindIsSelected) {
  ASSERT_TRUE(WithDialog<CPartialFindDlg>([this] { Frame().MenuAction("&Partial Find")->trigger(); },
                                          [](CPartialFindDlg& dlg) {
                                            // The lower-case text finds "Grensesang", since match
                                            // case is off by default.
                                            dlg.findChild<QLineEdit*>("editText")->setText("grensesang");
                                            dlg.accept();
                                          }));
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(SelectedText(), "Radio Grensesang,Halden");
}

TEST_F(SampleLists, CreateLocationListLeavesEveryListLoadable) {
  const std::vector<int> before = LoadedCounts();
  ASSERT_EQ(before.size(), 5u);
  bool progressSeen = false;
  // The timer runs only once events are processed while the command works, so it sees whether the
  // progress dialog is up.
  QTimer::singleShot(0, [&] { progressSeen = CProgressDlg::Running(); });
  Frame().MenuAction("Create Location List")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(progressSeen);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_TRUE(m_prompts.messages[0].contains(" with a locator")) << m_prompts.messages[0].toStdString();
  // The command must leave every list file with the same entry counts as before.
  EXPECT_EQ(LoadedCounts(), before);
  EXPECT_TRUE(fs::exists(Folder() / "ListFiles" / "Coordinates.txt"));
  EXPECT_GT(View().StationModel()->rowCount(), 0);
  EXPECT_GE(View().SelectedRow(), 0);
}

}  // namespace
}  // namespace farlo
