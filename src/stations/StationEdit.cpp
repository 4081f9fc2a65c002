/*
 * Station Edit of one station entry. OpenStationEdit splits an entry into editable fields and adds
 * its coordinates, bearing, distance, local time and stored address. CheckStationEditFields and
 * CheckEditScope vet what the user typed. ApplyStationEdit then builds the new entry and calls
 * SaveEditedStation, which rewrites the matching lines of the country's list file and reloads that
 * file's entries into the database. It then calls RefreshEditedResult to update the shown result
 * list and saves the address. StationEditMessage turns the outcome into the text to show, empty
 * when everything worked.
 */
#include "stations/StationEdit.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "geo/LocalTime.h"
#include "stations/ListRewrite.h"
#include "stations/StationEntry.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSixBlanks = "      ";
// The power column text that loading turns into seven blanks (unknown power).
constexpr std::string_view kUnknownPower = "  0.000";
constexpr std::string_view kBlankPower = "       ";

// "%<width>s" of a text cut to the width.
void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  // Cutting first keeps `width - text.size()` from underflowing; "FIN" at width 6 gives "   FIN".
  text = text.substr(0, width);
  out.append(width - text.size(), ' ');
  out.append(text);
}

// "%-<width>s" of a text cut to the width.
void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
  // Same cut as AppendRight, with the blanks after the text instead.
  text = text.substr(0, width);
  out.append(text);
  out.append(width - text.size(), ' ');
}

// A list-file line "%6s %1s %4s %7s %6s %1s   %s".
std::string FormatLine(std::string_view frequency, std::string_view polarisation, std::string_view pi,
                       std::string_view power, std::string_view locator, std::string_view status,
                       std::string_view text) {
  std::string out;
  // 33 is the width of the fixed columns before the station text: frequency 0-5, polarisation 7,
  // PI 9-12, power 14-20, locator 22-27, status 29, text from 33.
  out.reserve(33 + text.size());
  AppendRight(out, frequency, 6);
  out += ' ';
  AppendRight(out, polarisation, 1);
  out += ' ';
  AppendRight(out, pi, 4);
  out += ' ';
  AppendRight(out, power, 7);
  out += ' ';
  AppendRight(out, locator, 6);
  out += ' ';
  AppendRight(out, status, 1);
  out += "   ";
  out.append(text);
  return out;
}

// The power and locator columns of a file line as loading keeps them.
std::string_view LoadedPower(std::string_view line) {
  // Comparison with an entry has to see the power as the loaded entry holds it, so the "  0.000"
  // of the file reads as blanks.
  const std::string_view power = Column(line, 14, 7);
  return power == kUnknownPower ? kBlankPower : power;
}
std::string_view LoadedLocator(std::string_view line) {
  const std::string_view locator = Column(line, 22, 6);
  // A non-blank locator whose kind is 0 is held as six blanks by loading, so it is compared as
  // blanks here.
  return locator != kSixBlanks && GetLocatorKind(locator) == 0 ? kSixBlanks : locator;
}

// True when the file line (frequency after the blank-frequency rule) is the
// station of `entry`.
bool IsEditedStation(std::string_view line, std::string_view frequency, std::string_view entry) {
  // Loading cuts a very long line; compare what it kept.
  line = line.substr(0, std::min(line.size(), kMaxListLineLength));
  // The file columns 7-12 (polarisation, blank, PI) line up with entry columns 19-24, and file
  // 28-29 with entry 32-33. The size checks stop a short entry from matching on columns it does
  // not reach.
  return frequency == Column(entry, 0, 6) && Column(line, 7, 6) == Column(entry, 19, 6) &&
         Column(entry, 11, 7).size() == 7 && LoadedPower(line) == Column(entry, 11, 7) &&
         Column(entry, 26, 8).size() == 8 && LoadedLocator(line) == Column(entry, 26, 6) &&
         Column(line, 28, 2) == Column(entry, 32, 2) && ColumnFrom(line, 33) == ColumnFrom(entry, kStationTextColumn);
}

}  // namespace

// The scope text starts as the station name; the address is looked up by the country and that
// name.
StationEditData OpenStationEdit(const CProgramFolder& folder, std::string_view entry,
                                const StationEditContext& context) {
  StationEditData d;
  d.entry.assign(entry);
  StationEditFields& f = d.fields;
  f.frequency.assign(EntryField(entry, field::kFrequency));
  f.country.assign(EntryField(entry, field::kCountry));
  f.pi.assign(EntryField(entry, field::kPi));
  f.polarisation.assign(EntryField(entry, field::kPolarisation));
  f.power.assign(EntryField(entry, field::kPower));
  f.status.assign(EntryField(entry, field::kStatus));
  f.stationText.assign(EntryField(entry, field::kStationText));
  f.locator.assign(EntryField(entry, field::kLocator));

  // Bearing and distance are measured from the own coordinates of the context to the locator's
  // coordinates.
  d.coordinates = LocatorToCoordinates(f.locator);
  d.bearing = GetBearing(context.ownCoordinates, d.coordinates);
  d.distance = GetDistance(context.ownCoordinates, d.coordinates);
  d.localTime = GetStationLocalTime(context.now, f.country, f.stationText, context.summer);

  const std::string_view name = EntryField(entry, field::kStationName);
  const AddressLookup address = LookUpAddress(folder, f.country, name);
  f.web = address.web;
  f.postal = address.postal;
  d.addressLine = address.line;
  d.scopeText.assign(name);
  d.scopeCountry = "(" + f.country + ")";
  return d;
}

namespace {

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// A power in kW as "%7.3f": digits, at most one decimal point, at most three
// decimals, within 0 to 999.999. Zero gives seven blanks (unknown power, as
// loading reads "  0.000"). Nothing on any other text.
std::optional<std::string> NormalisePower(std::string_view text) {
  // The text arrives trimmed. Without a point, `decimals` is empty and `whole` is the entire text.
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view t) {
    for (const char c : t) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
  };
  // "." alone is refused, while ".25" (empty whole part) and "1." (no decimals) are accepted.
  if ((whole.empty() && decimals.empty()) || !digits(whole) || !digits(decimals) || decimals.size() > 3) {
    return std::nullopt;
  }
  // Leading zeros are dropped so "0012" counts as "12". With all zeros, find gives npos, and the
  // min with the size makes `significant` empty.
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  if (significant.size() > 3) return std::nullopt;
  int thousandths = 0;
  // At most three digits remain, so the value stays at or below 999999 thousandths and fits an
  // int.
  for (const char c : significant) thousandths = thousandths * 10 + (c - '0');
  thousandths *= 1000;
  int scale = 100;
  // Decimals weigh 100, 10 and 1 thousandths. "1.5" gives 1000 + 5 * 100 = 1500, printed as "
  // 1.500".
  for (const char c : decimals) {
    thousandths += (c - '0') * scale;
    scale /= 10;
  }
  if (thousandths == 0) return std::string(kBlankPower);
  char out[16];
  // For values below 1000, "%3d.%03d" always gives seven characters, the width of the power
  // column.
  std::snprintf(out, sizeof out, "%3d.%03d", thousandths / 1000, thousandths % 1000);
  return std::string(out);
}

}  // namespace

// Only the fields that differ from the opened ones are checked. `edited` is rewritten in place
// with the normalised PI and power. The first failing check returns its message and leaves the
// later fields unchanged.
std::string CheckStationEditFields(const StationEditFields& opened, StationEditFields& edited) {
  if (edited.pi != opened.pi) {
    const std::string pi = ToUpperAscii(Trim(edited.pi));
    // A PI must be exactly kEditPiLength upper-case hex digits after trimming and upper-casing; an
    // empty PI is also accepted.
    const bool hex = pi.size() == kEditPiLength && pi.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    if (!pi.empty() && !hex) return std::string(kEditBadPiMessage);
    edited.pi = pi;
  }
  if (edited.power != opened.power) {
    const std::string power = Trimmed(edited.power);
    // A power cleared to blanks becomes seven blanks, the unknown power.
    if (power.empty()) {
      edited.power = kBlankPower;
    } else {
      const std::optional<std::string> normal = NormalisePower(power);
      if (!normal) return std::string(kEditBadPowerMessage);
      edited.power = *normal;
    }
  }
  // The station text is checked on every call, changed or not.
  if (Trimmed(OneLine(edited.stationText)).empty()) return std::string(kEditNoStationTextMessage);
  return {};
}

std::string CheckEditScope(const StationEditFields& opened, const StationEditFields& edited, bool all,
                           std::string_view scopeText) {
  // Only an edit applied to all stations of the scope text is limited. There, any change other
  // than the PI is refused, since the file rewrite for all stations carries only the new PI.
  if (!all) return {};
  if (scopeText.empty()) return std::string(kEditNoScopeTextMessage);
  if (edited.polarisation != opened.polarisation || edited.power != opened.power || edited.status != opened.status ||
      OneLine(edited.stationText) != opened.stationText) {
    return std::string(kEditAllOnlyPiMessage);
  }
  return {};
}

bool IsScopeChoiceShown(std::string_view openedPi, std::string_view pi) { return openedPi != pi; }

// The entry columns are frequency 0-5, country 7-9, power from 11, then polarisation, PI, locator
// (left-aligned), status, and the station text at kStationTextColumn.
std::string BuildEditedEntry(const StationEditFields& fields) {
  const std::string text = OneLine(fields.stationText);
  std::string out;
  out.reserve(kStationTextColumn + text.size());
  AppendRight(out, fields.frequency, 6);
  out += ' ';
  AppendRight(out, fields.country, 3);
  out += ' ';
  AppendRight(out, fields.power, kEditPowerLength);
  out += ' ';
  AppendRight(out, fields.polarisation, kEditPolarisationLength);
  out += ' ';
  AppendRight(out, fields.pi, kEditPiLength);
  out += ' ';
  AppendLeft(out, fields.locator, 6);
  out += ' ';
  AppendRight(out, fields.status, kEditStatusLength);
  out += "   ";
  out += text;
  return out;
}

EditSaveResult SaveEditedStation(CStationDatabase& db, std::string_view oldEntry, std::string_view newEntry,
                                 std::string_view scopeText, bool all) {
  EditSaveResult result;
  // The country code sits in entry columns 7-9, and the file name built from it must pass the
  // list-file naming rule.
  const std::string code(Column(oldEntry, 7, 3));
  const std::string name = code + ".lst.txt";
  if (!IsListFileName(name)) return result;
  if (all && scopeText.empty()) return result;
  result.file = db.GetProgramFolder().DataFolder(kListFilesFolder) / name;

  std::string content;
  if (ReadDataFile(result.file, content, kMaxListFileBytes) != FileReadStatus::kRead) {
    result.status = EditSaveStatus::kNotOpened;
    return result;
  }

  // -1 when no loaded file has this code. GetFileStartFrequency then gives an empty text and
  // ReplaceFileEntries changes nothing.
  const int fileIndex = db.FindFileByCode(code);
  // Blank frequencies at the start of the file took the frequency of the file
  // before it when the lists were loaded; the comparison takes the same.
  std::string lastFrequency = db.GetFileStartFrequency(fileIndex);
  const std::string_view newPolarisation = EntryField(newEntry, field::kPolarisation);
  const std::string_view newPi = EntryField(newEntry, field::kPi);
  const std::string_view newPower = EntryField(newEntry, field::kPower);
  const std::string_view newStatus = EntryField(newEntry, field::kStatus);
  const std::string_view newText = EntryField(newEntry, field::kStationText);

  const std::string_view fileEnd = FileLineEndOf(content);
  std::string out;
  out.reserve(content.size() + 64);
  for (const FileLine& l : SplitFileLines(content)) {
    const std::string_view line = l.text;
    // Short lines and lines starting with '!' are copied unchanged and do not touch the carried
    // frequency.
    if (line.size() < kMinListLineLength || line[0] == '!') {
      AppendFileLine(out, line, l.end, fileEnd);
      continue;
    }
    // A blank frequency takes the last non-blank one. `frequency` then views `lastFrequency`,
    // which lives for the whole loop.
    std::string_view frequency = line.substr(0, 6);
    if (frequency == kSixBlanks) {
      frequency = lastFrequency;
    } else {
      lastFrequency.assign(frequency);
      frequency = lastFrequency;
    }
    // Only a six-character frequency that compares at or above kLowestFrequency marks a station
    // line. Every such line that matches is rewritten, not just the first.
    const bool station = frequency.size() == 6 && frequency >= kLowestFrequency;
    std::string rewritten;
    if (station && !all && IsEditedStation(line, frequency, oldEntry)) {
      // The file's own frequency and locator columns are written back as they were; the other
      // columns take the edited values.
      rewritten =
          FormatLine(line.substr(0, 6), newPolarisation, newPi, newPower, line.substr(22, 6), newStatus, newText);
    } else if (station && all && ColumnFrom(line, 33).find(scopeText) != std::string_view::npos) {
      // With all stations, each line whose text contains the scope text keeps every column except
      // the PI.
      rewritten = FormatLine(line.substr(0, 6), line.substr(7, 1), newPi, line.substr(14, 7), line.substr(22, 6),
                             line.substr(29, 1), ColumnFrom(line, 33));
    } else {
      AppendFileLine(out, line, l.end, fileEnd);
      continue;
    }
    ++result.linesRewritten;
    AppendFileLine(out, rewritten, l.end, fileEnd);
  }

  // Nothing matched: the file is not written and the database is not touched.
  if (result.linesRewritten == 0) {
    result.status = EditSaveStatus::kNoMatch;
    return result;
  }
  // Lines that already read as the edit writes them need no rewrite.
  if (out != content && !RewriteDataFile(result.file, kStationEditTempName, out)) {
    result.status = EditSaveStatus::kFailed;
    return result;
  }
  // The file's entries are re-read from the written text, so the loaded list matches the file.
  db.ReplaceFileEntries(fileIndex, out);
  result.status = EditSaveStatus::kSaved;
  return result;
}

StationEditOutcome ApplyStationEdit(CStationDatabase& db, const StationEditData& opened,
                                    const StationEditFields& edited, std::string_view scopeText, bool all) {
  StationEditOutcome outcome;
  StationEditFields fields = edited;
  // Frequency, country and locator are not editable; they are taken from the opened entry whatever
  // `edited` holds.
  fields.frequency = opened.fields.frequency;
  fields.country = opened.fields.country;
  fields.locator = opened.fields.locator;
  outcome.newEntry = BuildEditedEntry(fields);
  outcome.entryChanged = outcome.newEntry != opened.entry;
  if (outcome.entryChanged) {
    // The all-stations scope applies only when the PI changed, the only case where the scope
    // choice is shown.
    const bool scopeAll = all && IsScopeChoiceShown(opened.fields.pi, edited.pi);
    outcome.save = SaveEditedStation(db, opened.entry, outcome.newEntry, scopeText, scopeAll);
    // A failed save also skips the address save.
    if (outcome.save.status != EditSaveStatus::kSaved) return outcome;
    RefreshEditedResult(db, opened.entry, outcome.newEntry, scopeText, scopeAll);
  }
  // The address is saved even when the entry did not change.
  outcome.address = SaveAddress(db.GetProgramFolder(), fields.country,
                                EntryField(outcome.newEntry, field::kStationName), edited.web, edited.postal);
  return outcome;
}

int RefreshEditedResult(CStationDatabase& db, std::string_view oldEntry, std::string_view newEntry,
                        std::string_view scopeText, bool all) {
  const std::string_view code = EntryField(oldEntry, field::kCountry);
  const std::string_view newPi = EntryField(newEntry, field::kPi);
  return db.RewriteResult([&](std::string_view entry) {
    // A single edit replaces only entries that equal the old entry exactly.
    if (!all) return std::string(entry == oldEntry ? newEntry : entry);
    std::string out(entry);
    // The length check keeps the replace of columns 21-24 inside the entry.
    if (!scopeText.empty() && EntryField(entry, field::kCountry) == code &&
        EntryField(entry, field::kStationText).find(scopeText) != std::string_view::npos && out.size() >= 25) {
      // The new PI is padded or cut to four characters: "A1" becomes "A1  ".
      out.replace(21, 4, std::string(newPi).append(4 - std::min<std::size_t>(4, newPi.size()), ' ').substr(0, 4));
    }
    return out;
  });
}

std::string StationEditMessage(const StationEditOutcome& outcome) {
  const auto named = [](std::string_view format, const std::string& name) {
    // Only the first "%s" of the format is replaced by the name.
    const std::size_t at = format.find("%s");
    return std::string(format.substr(0, at)) + name + std::string(format.substr(at + 2));
  };
  if (outcome.entryChanged) {
    const std::string file = outcome.save.file.filename().string();
    switch (outcome.save.status) {
      // A saved edit falls through to the address check, so an address failure is still reported.
      case EditSaveStatus::kSaved:
        break;
      case EditSaveStatus::kNoMatch:
        return named(kEditNoMatchMessage, file);
      case EditSaveStatus::kRefused:
        return std::string(kEditNoScopeTextMessage);
      case EditSaveStatus::kNotOpened:
        return named(kEditNotReadMessage, file);
      case EditSaveStatus::kFailed:
        return named(kEditSaveFailedMessage, file);
    }
  }
  if (outcome.address == AddressSaveStatus::kFailed) {
    return named(kEditAddressFailedMessage, AddressFileName(EntryField(outcome.newEntry, field::kCountry)));
  }
  return {};
}

}  // namespace farlo
