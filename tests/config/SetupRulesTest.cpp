/*
 * Checks the plain rules behind the setup pages by calling them directly with literal inputs, with
 * no dialog or store involved. The rules cover clamping of typed numbers, the padded error
 * messages, the logging check boxes that exclude each other and the note naming what a click
 * cleared, and which controls each tuner model enables. They also cover splitting, checking and
 * rebuilding own coordinates, keeping a valid active own location, country item texts, the initial
 * country as quick key 0, and cycling the active list.
 */
#include <gtest/gtest.h>

#include "config/SetupRules.h"
#include "geo/CountryTable.h"

namespace farlo {
namespace {

TEST(SetupRules, NumberFieldsAreClampedAsLoadingClampsThem) {
  struct Case {
    int (*clamp)(int);
    int typed;
    int stored;
  };
  // Each row gives a clamp, the typed value and the stored value. Validity On is capped at 60 and
  // allows 0. Off is kept within 1 to 60. The quality interval and the on-frequency timer are
  // raised to 100 and capped at 9999.
  const Case cases[] = {
      {ClampValidityOn, 99, 60},       {ClampValidityOn, 0, 0},
      {ClampValidityOn, 60, 60},       {ClampValidityOff, 0, 1},
      {ClampValidityOff, 61, 60},      {ClampValidityOff, 30, 30},
      {ClampQualityInterval, 50, 100}, {ClampQualityInterval, 10000, 9999},
      {ClampOnFreqTimer, 50, 100},     {ClampOnFreqTimer, 20000, 9999},
      {ClampOnFreqTimer, 500, 500},
  };
  for (const Case& c : cases) EXPECT_EQ(c.clamp(c.typed), c.stored) << c.typed;
}

TEST(SetupRules, AZeroAlarmSpeedIsRefusedWithItsMessage) {
  // Every message is framed by two line breaks and two spaces on each side. A speed of 0 is
  // refused, while 1 passes with an empty string.
  EXPECT_EQ(CheckSidetoneSpeed(0), "\n\n  Speed: at least 1 chars / min  \n\n");
  EXPECT_EQ(CheckSidetoneSpeed(1), "");
  EXPECT_EQ(EmptyNumberMessage("Speed"), "\n\n  Speed: enter a number  \n\n");
}

TEST(SetupRules, LoggingChecksExcludeEachOther) {
  // Starting from every box checked, a click on automatic logging clears both cross-checks but
  // leaves automatic dump alone, because the two pairs are ruled separately.
  const LoggingChecks all{true, true, true, true, true};
  const LoggingChecks afterAutoLog = AfterLoggingClick(all, LoggingCheck::kAutoLog);
  EXPECT_TRUE(afterAutoLog.autoLog);
  EXPECT_FALSE(afterAutoLog.freqCheck);
  EXPECT_FALSE(afterAutoLog.piCheck);
  EXPECT_TRUE(afterAutoLog.autoDump);
  // Unchecking the automatic log clears the cross-checks as well.
  LoggingChecks unchecked = all;
  unchecked.autoLog = false;
  EXPECT_FALSE(AfterLoggingClick(unchecked, LoggingCheck::kAutoLog).freqCheck);
  // The exclusion works both ways. Clicking either cross-check clears automatic logging, but the
  // other cross-check stays on.
  EXPECT_FALSE(AfterLoggingClick(all, LoggingCheck::kPiCheck).autoLog);
  EXPECT_TRUE(AfterLoggingClick(all, LoggingCheck::kPiCheck).freqCheck);
  EXPECT_FALSE(AfterLoggingClick(all, LoggingCheck::kFreqCheck).autoLog);
  // The dump pair follows the same rule: automatic dump clears the notification and leaves
  // automatic logging as it was.
  const LoggingChecks afterDump = AfterLoggingClick(all, LoggingCheck::kAutoDump);
  EXPECT_FALSE(afterDump.notification);
  EXPECT_TRUE(afterDump.autoLog);
  EXPECT_FALSE(AfterLoggingClick(all, LoggingCheck::kNotification).autoDump);
}

TEST(SetupRules, ClearedBoxesAreNamedWithTheirReason) {
  struct Case {
    LoggingChecks before;  // with the clicked box's new state
    LoggingCheck clicked;
    const char* note;
  };
  // LoggingClickNote compares the boxes before the click's consequences with the result of
  // AfterLoggingClick. Its note names the group that was actually cleared, followed by the reason,
  // so a click that clears nothing gives an empty note.
  const Case cases[] = {
      {{true, true, false, false, false},
       LoggingCheck::kAutoLog,
       "Cross-checking switched off: an automatic log cannot stop to ask"},
      {{true, false, false, false, false}, LoggingCheck::kAutoLog, ""},  // nothing was on
      {{true, false, true, false, false},
       LoggingCheck::kPiCheck,
       "Automatic logging switched off: a cross-check stops to ask"},
      {{false, false, false, true, true},
       LoggingCheck::kAutoDump,
       "Notification switched off: an automatic dump cannot stop for a notice"},
      {{false, false, false, true, true},
       LoggingCheck::kNotification,
       "Automatic ScreenDump switched off: a notification stops for a notice"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoggingClickNote(c.before, AfterLoggingClick(c.before, c.clicked)), c.note) << c.note;
  }
}

TEST(SetupRules, TheOffNoteFollowsTheTypedValue) {
  // A negative value gets advice instead of a description. Values of 60 and above, which clamp to
  // 60, say that the data is kept, and 5 appears as typed in the discard sentence.
  EXPECT_EQ(ValidityOffNote(-1), "60 seconds keeps the data");
  EXPECT_EQ(ValidityOffNote(60), "60 seconds: the data is kept");
  EXPECT_EQ(ValidityOffNote(99), "60 seconds: the data is kept");
  EXPECT_EQ(ValidityOffNote(5), "Data discarded 5 s after the station is lost; 60 keeps it");
}

TEST(SetupRules, TunerModelsEnableTheirGroups) {
  struct Case {
    TunerModel model;
    bool fm, sony, se520;
  };
  // The three Sony models show the FM mode panel. The SE520 alone enables its own group, while the
  // SE700 and SA5ES share the Sony group. None and the Kenwood enable none of the three.
  for (const Case& c :
       {Case{TunerModel::kNone, false, false, false}, Case{TunerModel::kSonySe520, true, false, true},
        Case{TunerModel::kSonySe700, true, true, false}, Case{TunerModel::kSonySa5es, true, true, false},
        Case{TunerModel::kKenwoodKt6040, false, false, false}}) {
    const RemoteEnabling e = RemoteEnablingFor(c.model);
    EXPECT_EQ(e.showFmMode, c.fm) << TunerTypeName(c.model);
    EXPECT_EQ(e.sonySpecific, c.sony) << TunerTypeName(c.model);
    EXPECT_EQ(e.se520Specific, c.se520) << TunerTypeName(c.model);
  }
  // Names are matched exactly, so a lower-case spelling of a known Sony model counts as unknown
  // and falls back to index 0, None.
  EXPECT_EQ(TunerTypeIndex("Kenwood KT-6040"), 5);
  EXPECT_EQ(TunerTypeIndex("sony st-se520"), 0) << "an unknown name shows as None";
}

TEST(SetupRules, OwnCoordinatesSplitAndBuildBackToTheSameText) {
  // The text has a fixed 14-character layout: two-digit latitude degrees, a space, two-digit
  // minutes and N or S, then a space, three-character longitude degrees, a space, two-digit
  // minutes and E or W. Splitting and rebuilding must give back every padding space.
  for (const char* text : {"60 45N  24 10E", "33 52S 151 12E", " 5  7N   0 30W"}) {
    EXPECT_EQ(BuildOwnCoordinates(SplitOwnCoordinates(text)), text);
  }
  const OwnLocationFields f = SplitOwnCoordinates("60 45N  24 10E");
  EXPECT_EQ(f.latDegrees, "60");
  // Split fields are trimmed, so the longitude degrees " 24" come back as "24".
  EXPECT_EQ(f.lonDegrees, "24");
  EXPECT_EQ(f.eastWest, "E");
  EXPECT_EQ(OwnLocator(f), "KP20CS");
  // A short text leaves the remaining fields empty, and no locator.
  const OwnLocationFields shortText = SplitOwnCoordinates("60 45");
  // Splitting fills the fields from the left and stops where the text ends. A locator is produced
  // only when all fields are present.
  EXPECT_EQ(shortText.latMinutes, "45");
  EXPECT_EQ(shortText.northSouth, "");
  EXPECT_EQ(OwnLocator(shortText), "");
  // An empty record builds 14 spaces, the full width of the layout.
  EXPECT_EQ(BuildOwnCoordinates({}), "              ");
}

TEST(SetupRules, OwnLocationChecksNameTheRowAndTheField) {
  // Each case starts from a valid row, changes one field and checks it as row 2, the number the
  // message names.
  const auto with = [](auto change) {
    OwnLocationFields f = SplitOwnCoordinates("60 45N  24 10E");
    change(f);
    return CheckOwnLocation(2, f);
  };
  EXPECT_EQ(with([](OwnLocationFields&) {}), "");
  EXPECT_EQ(CheckOwnLocation(2, {}), "") << "an empty row is allowed";
  EXPECT_EQ(with([](OwnLocationFields& f) { f.latMinutes = "75"; }),
            "\n\n  Own location 2: latitude minutes must be 0 to 59  \n\n");
  EXPECT_EQ(with([](OwnLocationFields& f) { f.lonDegrees = "181"; }),
            "\n\n  Own location 2: longitude degrees must be 0 to 179  \n\n");
  // A degree field that is not a number gets the same range message as one that is out of range.
  EXPECT_EQ(with([](OwnLocationFields& f) { f.latDegrees = "9x"; }),
            "\n\n  Own location 2: latitude degrees must be 0 to 89  \n\n");
  EXPECT_EQ(with([](OwnLocationFields& f) { f.northSouth = "E"; }),
            "\n\n  Own location 2: latitude must be N or S  \n\n");
  // A row must have all six fields filled or none, so clearing a single field of a full row is
  // refused.
  EXPECT_EQ(with([](OwnLocationFields& f) { f.lonMinutes.clear(); }),
            "\n\n  Own location 2: fill in all six coordinate fields or none  \n\n");
}

TEST(SetupRules, TheActiveRowNeedsAValidPlace) {
  // ActiveAfterStore keeps the index only when that row has coordinates. Row 1 is empty here, so
  // it gives -1, and -1 stays -1.
  std::array<OwnLocation, setting::OwnLocationCount> locations{};
  locations[0].coordinates = "60 45N  24 10E";
  EXPECT_EQ(ActiveAfterStore(0, locations), 0);
  EXPECT_EQ(ActiveAfterStore(1, locations), -1) << "an active row with empty coordinates";
  EXPECT_EQ(ActiveAfterStore(-1, locations), -1);

  DocumentSettings d;
  d.ownLocations = locations;
  d.activeLocation = 0;
  EXPECT_EQ(ActiveOwnCoordinates(d), "60 45N  24 10E");
  d.activeLocation = -1;
  EXPECT_EQ(ActiveOwnCoordinates(d), "") << "no own location means no bearing, not the first one";
}

TEST(SetupRules, CountryItemsCarryTheirCodeInParentheses) {
  // CountryItemText appends the code in parentheses, and CodeOfItem takes it back out. The empty
  // quick key item yields three spaces, and text without parentheses yields an empty code.
  const int fin = FindCountryRow("FIN");
  EXPECT_EQ(CountryItemText(fin), "Finland (FIN)");
  EXPECT_EQ(CodeOfItem(CountryItemText(fin)), "FIN");
  EXPECT_EQ(CodeOfItem(kEmptyQuickKeyItem), "   ");
  EXPECT_EQ(CodeOfItem("no code"), "");
}

TEST(SetupRules, InitialCountryBecomesQuickKeyZeroOfEverySet) {
  FinderSettings finder;
  // Setting the initial country overwrites key 0 of each quick key set in the same record.
  SetInitCountry(finder, "SWE");
  EXPECT_EQ(finder.initCountry, "SWE");
  for (const auto& set : finder.quickKeys) EXPECT_EQ(set[0], "SWE");
}

TEST(SetupRules, TheActiveListCyclesThroughAllFilesBackToTheFirst) {
  // Going forward, the list number steps by one up to 10, the all-files entry, and then wraps to
  // 0; any larger value also restarts at 0. With the second argument false, 3 gives 10.
  EXPECT_EQ(CycledActiveList(0, true), 1);
  EXPECT_EQ(CycledActiveList(9, true), 10);
  EXPECT_EQ(CycledActiveList(10, true), 0);
  EXPECT_EQ(CycledActiveList(37, true), 0) << "a hand-edited value starts over";
  EXPECT_EQ(CycledActiveList(3, false), 10);
}

}  // namespace
}  // namespace farlo
