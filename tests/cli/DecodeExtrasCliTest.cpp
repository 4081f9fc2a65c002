// decode --format json (one object per group line, read back with a JSON
// parser) and the text format's lines for what lies beyond the basic fields.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace farlo::cli {
namespace {

using nlohmann::json;

// PI 6201, TP 1, PTY 0. The groups and what they carry.
const std::vector<std::string> kGroups = {
    "6201 0400 E344 594C",  // 0A: "YL", AF list of 3 headed by 94.3
    "6201 0401 6020 4520",  // "E ", 97.1 and 90.7
    "6201 0402 E344 5833",  // "X3" (the PI is adopted here)
    "6201 0403 6020 4D20",  // "M "
    "6201 0400 E344 594C",  //
    "6201 0401 6020 4520",  // 5: the PS whole
    "6201 3416 0000 4BD7",  // 6: 3A, RT+ in 11A
    "6201 B408 8006 08E7",  // 7: RT+ before its text: ITEM.ARTIST 0+4, ITEM.TITLE 7+8
    "6201 2400 4142 4241",  // 2A "ABBA"
    "6201 2401 202D 2057",  // " - W"
    "6201 2402 6174 6572",  // "ater"
    "6201 2403 6C6F 6F0D",  // 11: "loo\r": the text and its tags whole
    "6201 A400 466F 6F74",  // 10A "Foot"
    "6201 A401 6261 6C6C",  // 13: "ball"
    "6201 F400 6162 63C3",  // 15A "abc" and half of "ä"
    "6201 F401 A40D 2020",  // 15: its other half and the end
    "6201 0400 ---- ----",  // 16: two blocks lost
    "---- ---- ---- ----",  // 17: all lost
    "6201 4401 C3F2 4E44",  // 18: 4A, 2017-04-06 04:57 UTC, +2 h
    "6201 4401 C3F2 4E40",  // 19: the same in UTC
    "6201 E405 4460 6202",  // 14A for 6202: on 94.3, 6202 is on 97.1
    "6201 E40C 8123 6202",  // its linkage
    "6201 E404 E344 6202",  // its AF 94.3
};

std::string Input() {
  std::string text = "% a comment, no group\n";
  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    text += kGroups[i] + "\n";
    if (i == 3) text += "not a group\n";
  }
  return text;
}

std::vector<json> JsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));  // throws when not JSON
  return lines;
}

TEST(DecodeJson, OneObjectPerGroupInInputOrder) {
  const test::CliResult r = test::RunCliCapture({"decode", "--format", "json", "--input", "hex"}, Input());
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<json> lines;
  ASSERT_NO_THROW(lines = JsonLines(r.out)) << r.out;
  ASSERT_EQ(lines.size(), kGroups.size());

  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    if (i != 17) {
      EXPECT_EQ(lines[i]["pi"], "0x6201") << i;
    }
  }
  const std::vector<std::string> types = {"0A", "0A", "0A", "0A",  "0A",  "0A",  "3A",  "11A", "2A",
                                          "2A", "2A", "2A", "10A", "10A", "15A", "15A", "0A"};
  for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(lines[i]["group"], types[i]) << i;
  EXPECT_EQ(lines[0]["tp"], true);
  EXPECT_EQ(lines[0]["prog_type"], "No PTY");

  EXPECT_EQ(lines[5]["ps"], "YLE X3M ");
  EXPECT_EQ(lines[6]["open_data_app"]["app_name"], "RT+");
  EXPECT_EQ(lines[6]["open_data_app"]["oda_group"], "11A");
  EXPECT_EQ(lines[7]["radiotext_plus"]["tags"], json::array());  // no text yet
  EXPECT_EQ(lines[7]["radiotext_plus"]["item_toggle"], 0);
  EXPECT_EQ(lines[7]["radiotext_plus"]["item_running"], true);
  EXPECT_EQ(lines[11]["radiotext"], "ABBA - Waterloo");
  const json tags = lines[11]["radiotext_plus"]["tags"];
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0]["content-type"], "item.title");
  EXPECT_EQ(tags[0]["data"], "Waterloo");
  EXPECT_EQ(tags[1]["content-type"], "item.artist");
  EXPECT_EQ(tags[1]["data"], "ABBA");
  EXPECT_FALSE(lines[12].contains("pty_name"));
  EXPECT_EQ(lines[13]["pty_name"], "Football");
  EXPECT_FALSE(lines[14].contains("long_ps"));
  EXPECT_EQ(lines[15]["long_ps"], "abc\xC3\xA4");
  EXPECT_EQ(lines[15]["bler"], 0);
  EXPECT_EQ(lines[16]["bler"], 4);   // 2 of 48 blocks, rounded
  EXPECT_EQ(lines[17]["bler"], 13);  // 6 of 48: a line of four lost blocks counts
  EXPECT_FALSE(lines[17].contains("group"));
  EXPECT_EQ(lines[18]["clock_time"], "2017-04-06T06:57:00+02:00");
  EXPECT_EQ(lines[19]["clock_time"], "2017-04-06T04:57:00Z");
}

TEST(DecodeJson, NeedsGroupLinesAndNoEvents) {
  const test::CliResult bits = test::RunCliCapture({"decode", "--format", "json", "--input", "bits"}, "0101");
  EXPECT_EQ(bits.code, 2);
  EXPECT_NE(bits.err.find("needs group lines"), std::string::npos) << bits.err;
  const test::CliResult events = test::RunCliCapture({"decode", "--format", "json", "--events"}, Input());
  EXPECT_EQ(events.code, 2);
  EXPECT_NE(events.err.find("--events and --format json"), std::string::npos) << events.err;
}

TEST(DecodeText, TheExtrasAreLinesAtTheEndOnlyWhenSent) {
  const test::CliResult r = test::RunCliCapture({"decode", "--input", "hex"}, Input());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::size_t af = r.out.find("\nAF: ");
  ASSERT_NE(af, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(af + 1),
            "AF: 90.7 94.3 97.1 \n"
            "EON: 6202    0 \n"
            "PTYN: Football\n"
            "Long PS: abc\xC3\xA4\n"
            "RT+: ABBA \xE2\x80\x93 Waterloo\n"
            "ODA: 4BD7 RT+ in 11A\n"
            "EON AF: 6202 94.3\n"
            "EON mapped: 6202 94.3 -> 97.1\n"
            "EON linkage: 6202 LSN 291 (LA 1, EG 0, ILS 0)\n");
}

}  // namespace
}  // namespace farlo::cli
