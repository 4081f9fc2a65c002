// farlo-sdr-gen: makes the signals of the software-radio comparisons with the
// test modulator, on standard output:
//
//   farlo-sdr-gen mpx [--rate R] [--snr DB] [--seconds S] [--ppm P] [--no-pilot] [--seed N] [--groups FILE]
//   farlo-sdr-gen iq --iq-rate R [--offset HZ] [--format u8|cs16] [the mpx options]
//   farlo-sdr-gen noise [--rate R] [--seconds S] [--seed N]            (MPX)
//   farlo-sdr-gen iq-noise --iq-rate R [--seconds S] [--seed N]       (u8 IQ, white)
//
// MPX is raw S16LE mono. --groups writes the groups sent as hex lines, so a
// decoder's output can be checked for groups that were never sent.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "support/RdsScenario.h"
#include "support/SdrModulator.h"

namespace {

using farlo::test::Group;

// A station's cycle: PS, a radiotext that changes every round, and the
// clock time, so that most groups differ.
std::vector<Group> Programme(double seconds) {
  const farlo::test::Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<Group> groups;
  for (int round = 0; static_cast<double>(groups.size()) * 104 / 1187.5 < seconds; ++round) {
    for (const Group& g : farlo::test::PsGroups(station, "FARLO FM")) groups.push_back(g);
    const std::string text = "Round " + std::to_string(round) + " of the test programme";
    for (const Group& g : farlo::test::RtGroups(station, (round & 1) != 0, text)) groups.push_back(g);
    groups.push_back(farlo::test::CtGroup(station, (round / 60) % 24, round % 60, 2));
  }
  return groups;
}

void Write(const std::vector<std::uint8_t>& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

int Usage() {
  std::cerr << "usage: farlo-sdr-gen mpx|iq|noise|iq-noise [--rate R] [--snr DB] [--seconds S] [--ppm P] "
               "[--no-pilot] [--seed N] [--groups FILE] [--iq-rate R] [--offset HZ] [--format u8|cs16]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  std::map<std::string, std::string> values;
  bool pilot = true;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-pilot") {
      pilot = false;
    } else if (i + 1 < argc && a.rfind("--", 0) == 0) {
      values[a] = argv[++i];
    } else {
      return Usage();
    }
  }
  const auto number = [&](const char* name, double fallback) {
    const auto it = values.find(name);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
  };
  farlo::test::MpxOptions mpx;
  mpx.sampleRate = number("--rate", 171000);
  mpx.snrDb = number("--snr", 30);
  mpx.ppm = number("--ppm", 0);
  mpx.pilot = pilot;
  mpx.seed = static_cast<std::uint32_t>(number("--seed", 1));
  const double seconds = number("--seconds", 10);
  farlo::test::IqOptions iq;
  iq.sampleRate = number("--iq-rate", 1024000);
  iq.offsetHz = number("--offset", 250000);
  const bool cs16 = values.count("--format") != 0 && values["--format"] == "cs16";

  // Noise is made a second at a time: ten minutes of it never sit in memory.
  if (mode == "noise" || mode == "iq-noise") {
    for (int second = 0; second < static_cast<int>(seconds); ++second) {
      const auto seed = static_cast<std::uint32_t>(mpx.seed * 100003u + static_cast<std::uint32_t>(second));
      Write(mode == "noise" ? farlo::test::MpxS16Bytes(farlo::test::NoiseMpx(1.0, mpx.sampleRate, seed))
                            : farlo::test::NoiseIqU8(1.0, iq.sampleRate, seed));
    }
    return 0;
  }
  if (mode != "mpx" && mode != "iq") return Usage();
  const std::vector<Group> groups = Programme(seconds);
  if (values.count("--groups") != 0) {
    std::ofstream out(values["--groups"]);
    out << farlo::test::HexLines(groups);
  }
  const std::vector<float> signal = farlo::test::ModulateMpx(farlo::test::EncodeGroups(groups), mpx);
  if (mode == "mpx") {
    Write(farlo::test::MpxS16Bytes(signal));
  } else {
    Write(cs16 ? farlo::test::ModulateIqCs16(signal, mpx.sampleRate, iq)
               : farlo::test::ModulateIqU8(signal, mpx.sampleRate, iq));
  }
  return 0;
}
