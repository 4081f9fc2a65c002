// "Station Edit": every field of the selected station, the checks that guard
// a save, the scope of a new PI, and a save that rewrites the list, keeps the
// station selected and survives a restart.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "StationWindowsFixture.h"
#include "stations/StationSearch.h"
#include "stations/gui/StationEditDlg.h"

namespace farlo {
namespace {

using test::StationWindows;

// A missing field records a failure naming it but still returns the null pointer to the caller.
QLineEdit* Edit(CStationEditDlg& dlg, const char* name) {
  auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
  EXPECT_NE(edit, nullptr) << name;
  return edit;
}

class StationEditWindow : public StationWindows {
 protected:
  // The settings and the address file are written before Start so the program reads them as it
  // starts; the assert fixes the selection every test relies on.
  void SetUp() override {
    // Daylight saving on; the own location is the stored default.
    m_store.WriteInt("RDS", "DST", 1);
    // Gives Kaiku Pop the web text between the # marks; a saved address is appended after it in
    // angle brackets.
    WriteFile("AddressURL/FIN.adr.txt", "Kaiku Pop #kaiku.fi#\r\n");
    Start();
    ASSERT_TRUE(m_started);
    ASSERT_EQ(SelectedText(), "Kaiku Pop,Espoo");
  }
  // Creates missing parent folders, such as AddressURL, before AppFixture writes the file.
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((Folder() / name).parent_path());
    AppFixture::WriteFile(name, text);
  }
  // Station Edit from the Edit menu; `act` runs on the open dialog.
  bool EditStation(const std::function<void(CStationEditDlg&)>& act) {
    return WithDialog<CStationEditDlg>([this] { Frame().MenuAction("Station &Edit")->trigger(); }, act);
  }
};

TEST_F(StationEditWindow, ShowsEveryFieldOfTheSelectedStation) {
  ASSERT_TRUE(EditStation([](CStationEditDlg& dlg) {
    // The frequency is padded to six characters and an empty status shows as one space.
    const std::pair<const char*, const char*> expected[] = {
        {"editFrequency", " 94.00"},
        {"editCountry", "FIN"},
        {"editPi", "6203"},
        {"editPolarisation", "H"},
        {"editPower", "100.000"},
        {"editStatus", " "},
        {"editStation", "Kaiku Pop,Espoo"},
        {"editLocator", "KP20LE"},
        {"editWeb", "kaiku.fi"},
        {"editAddress", ""},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(Edit(dlg, name)->text(), text) << name;
    EXPECT_FALSE(Edit(dlg, "editCoordinates")->text().isEmpty());
    EXPECT_FALSE(Edit(dlg, "editBearing")->text().isEmpty());
    EXPECT_FALSE(Edit(dlg, "editDistance")->text().isEmpty());
    EXPECT_EQ(Edit(dlg, "editLocalTime")->text().size(), 5) << "FIN has one offset";
    // These fields are shown but cannot be edited.
    for (const char* name : {"editFrequency", "editCountry", "editLocator", "editCoordinates", "editLocalTime"}) {
      EXPECT_TRUE(Edit(dlg, name)->isReadOnly()) << name;
    }
    EXPECT_EQ(Edit(dlg, "editPi")->maxLength(), 4);
    EXPECT_EQ(Edit(dlg, "editStation")->maxLength(), 120);
    // The scope choice stays hidden while the PI is unchanged.
    EXPECT_FALSE(dlg.ScopeShown());
  }));
}

TEST_F(StationEditWindow, WithNoOwnLocationInUseNoBearingOrDistanceIsShown) {
  // Location 1 keeps its place, but none is in use: it must not stand in.
  m_app->Doc().Settings().activeLocation = -1;
  ASSERT_TRUE(EditStation([](CStationEditDlg& dlg) {
    EXPECT_FALSE(Edit(dlg, "editCoordinates")->text().isEmpty()) << "the station's own place";
    EXPECT_EQ(Edit(dlg, "editBearing")->text(), "");
    EXPECT_EQ(Edit(dlg, "editDistance")->text(), "");
  }));
}

TEST_F(StationEditWindow, APowerChangeIsSavedSelectedAndSurvivesARestart) {
  ASSERT_TRUE(EditStation([](CStationEditDlg& dlg) {
    // "80" comes back as "80.000" in the view and the list, and the address is appended in angle
    // brackets with the CRLF kept.
    Edit(dlg, "editPower")->setText("80");
    Edit(dlg, "editAddress")->setText("Box 1, Espoo");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
  }));
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(SelectedText(), "Kaiku Pop,Espoo");
  EXPECT_EQ(View().StationModel()->CellText(View().SelectedRow(), 5).trimmed(), "80.000");
  EXPECT_NE(ReadFile("ListFiles/FIN.lst.txt").find("       H 6203  80.000 KP20LE     Kaiku Pop,Espoo\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile("AddressURL/FIN.adr.txt"), "Kaiku Pop #kaiku.fi# <Box 1, Espoo>\r\n");

  // The program started again on the same folder.
  m_app.reset();
  Start();
  ASSERT_TRUE(m_started);
  ASSERT_EQ(SelectedText(), "Kaiku Pop,Espoo");
  EXPECT_EQ(View().StationModel()->CellText(View().SelectedRow(), 5).trimmed(), "80.000");
}

TEST_F(StationEditWindow, BadFieldsAreRefusedWithTheirMessageAndWriteNothing) {
  const std::string list = ReadFile("ListFiles/FIN.lst.txt");
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"editPi", "62X3", "\n\n  PI must be four hexadecimal digits (or empty)  \n\n"},
      {"editPower", "1,5", "\n\n  Power must be a number of kW from 0.001 to 999.999 (or empty)  \n\n"},
      {"editStation", "  ", "\n\n  Station text needed: the station name, a comma and the location  \n\n"},
  };
  // Each case starts with no messages and must leave the dialog open and the list file unchanged
  // byte for byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    m_prompts.messages.clear();
    bool stayed = false;
    ASSERT_TRUE(EditStation([&](CStationEditDlg& dlg) {
      Edit(dlg, c.field)->setText(c.text);
      dlg.accept();
      // Read inside act, before WithDialog rejects a dialog still open.
      stayed = dlg.isVisible();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_prompts.messages, std::vector<QString>{c.message});
    EXPECT_EQ(ReadFile("ListFiles/FIN.lst.txt"), list);
  }
}

TEST_F(StationEditWindow, CancelChangesNothingOnDiskOrInSettings) {
  const std::string list = ReadFile("ListFiles/FIN.lst.txt");
  const int writes = m_store.WriteCount();
  ASSERT_TRUE(EditStation([](CStationEditDlg& dlg) {
    Edit(dlg, "editPower")->setText("1");
    Edit(dlg, "editWeb")->setText("elsewhere");
    dlg.reject();
  }));
  EXPECT_EQ(ReadFile("ListFiles/FIN.lst.txt"), list);
  EXPECT_EQ(ReadFile("AddressURL/FIN.adr.txt"), "Kaiku Pop #kaiku.fi#\r\n");
  // No settings write either.
  EXPECT_EQ(m_store.WriteCount(), writes);
  EXPECT_EQ(View().StationModel()->CellText(View().SelectedRow(), 5).trimmed(), "100.000");
}

TEST_F(StationEditWindow, ANewPiOffersTheScopeAndAllChangesEveryStationOfTheText) {
  ASSERT_TRUE(EditStation([](CStationEditDlg& dlg) {
    auto* thisOnly = dlg.findChild<QRadioButton*>("radioThisStation");
    // A PI other than the one the dialog opened with shows the scope: "This station only" is
    // preset and the scope text is the station text before the comma.
    Edit(dlg, "editPi")->setText("62F3");
    EXPECT_TRUE(dlg.ScopeShown());
    EXPECT_TRUE(thisOnly->isChecked());
    EXPECT_EQ(Edit(dlg, "editScope")->text(), "Kaiku Pop");
    Edit(dlg, "editPi")->setText("6203");
    EXPECT_FALSE(dlg.ScopeShown()) << "the PI it opened with";
    // Lower-case hex is accepted and written upper-case as 62F3.
    Edit(dlg, "editPi")->setText("62f3");
    dlg.findChild<QRadioButton*>("radioAll")->setChecked(true);
    Edit(dlg, "editScope")->setText("");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "All needs a text";
    Edit(dlg, "editScope")->setText("Kaiku Pop");
    // With All, a power change is refused; putting back 100.000 leaves the PI as the only change.
    Edit(dlg, "editPower")->setText("5");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()) << "All would drop the power";
    Edit(dlg, "editPower")->setText("100.000");
    dlg.accept();
  }));
  EXPECT_EQ(m_prompts.messages,
            (std::vector<QString>{"\n\n  \"All\" needs the text that the stations to change hold  \n\n",
                                  "\n\n  \"All\" writes only the new PI: save the other changes with \"This station "
                                  "only\" first  \n\n"}));
  const std::string list = ReadFile("ListFiles/FIN.lst.txt");
  // Every station whose text holds "Kaiku Pop" gets 62F3, Espoo and Tampere alike; Kaiku Puhe does
  // not hold it and keeps 6202.
  EXPECT_NE(list.find("H 62F3 100.000 KP20LE     Kaiku Pop,Espoo"), std::string::npos);
  EXPECT_NE(list.find("H 62F3  30.000 KP11       Kaiku Pop,Tampere"), std::string::npos);
  EXPECT_NE(list.find("H 6202  10.000 KP34AB     Kaiku Puhe,Kajaani"), std::string::npos);
  // Both shown rows carry the new PI; the edited one stays selected.
  EXPECT_EQ(View().StationModel()->CellText(1, 2), "62F3");
  EXPECT_EQ(View().StationModel()->CellText(4, 2), "62F3");
  EXPECT_EQ(View().SelectedRow(), 1);
}

TEST_F(StationEditWindow, AListReplacedWhileTheDialogWasOpenGetsTheEditedStationSelected) {
  ASSERT_TRUE(EditStation([this](CStationEditDlg& dlg) {
    // Reception moves the list on: the frequency search of 101.10 shows
    // another station.
    View().ShowSearch(search::kFrequency, MakeFrequencyKey("101.10"));
    Edit(dlg, "editStatus")->setText("x");
    dlg.accept();
  }));
  // The save still writes the status x to the file even though the station is no longer shown.
  EXPECT_EQ(SelectedText(), "Kaiku Pop,Tampere") << "the edited station is not shown; the selection stays";
  EXPECT_NE(ReadFile("ListFiles/FIN.lst.txt").find("KP20LE x   Kaiku Pop,Espoo"), std::string::npos);

  View().ShowSearch(search::kCountry, MakeCountryKey(" 87.90", "FIN"));
  ASSERT_EQ(SelectedText(), "Kaiku Klassinen,Espoo");
  ASSERT_TRUE(EditStation([this](CStationEditDlg& dlg) {
    // Here the replaced list still holds the edited station, at another row, and it is found there
    // by its new text.
    View().ShowSearch(search::kCountry, MakeCountryKey(" 97.50", "FIN"));
    Edit(dlg, "editStation")->setText("Kaiku Klassinen,Espoo centre");
    dlg.accept();
  }));
  EXPECT_EQ(SelectedText(), "Kaiku Klassinen,Espoo centre") << "found at its row in the new list";
}

TEST_F(StationEditWindow, TheCommandNeedsASelectedStation) {
  View().StationList()->clearSelection();
  EXPECT_FALSE(Frame().MenuAction("Station &Edit")->isEnabled());
  // Calling the command directly with nothing selected opens no dialog.
  EXPECT_FALSE(WithDialog<CStationEditDlg>([this] { Commands().StationEdit(); }));
  View().SelectAndShow(0, RowRefinement::kPi);
  EXPECT_TRUE(Frame().MenuAction("Station &Edit")->isEnabled());
}

}  // namespace
}  // namespace farlo
