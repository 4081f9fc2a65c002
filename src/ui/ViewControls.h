#pragma once
// What the main view's two widgets and their callers share: the control
// identifiers that name the widgets, and the small enums of the view's calls.

namespace farlo {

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
// What a station sends beyond the basic fields: a line each under RT, shown
// only when sent; the block error rate beside the quality.
inline constexpr int kRtPlus = 1301, kPtyn = 1302, kLongPs = 1303, kErt = 1304, kOda = 1305, kTmc = 1306;
inline constexpr int kBler = 1307;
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

}  // namespace farlo
