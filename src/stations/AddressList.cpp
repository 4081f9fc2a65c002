/*
 * Reads and writes the per-country address lines. LookUpAddress and SaveAddress both check the
 * name and the code, read the country's file up to a size limit, and take the first line that
 * starts with the name. ParseAddressLine splits such a line into its web and postal parts.
 * SaveAddress rebuilds the file with the matched line replaced or a new one appended, keeping each
 * line's own end and the file's line-end style, then rewrites the file through a temporary name.
 */
#include "stations/AddressList.h"

#include "common/FixedColumns.h"
#include "geo/CountryTable.h"
#include "stations/ListRewrite.h"
#include "stations/StationDatabase.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// Address lists are small; a larger file is not one.
constexpr std::uintmax_t kMaxAddressFileBytes = kMaxListFileBytes;

// A code that names an address list: three characters of the country table,
// which also keeps every path inside "AddressURL".
bool IsAddressCode(std::string_view code) { return code.size() == 3 && CountryRowOfCode(code) < kCountryCount; }

}  // namespace

std::string AddressFileName(std::string_view code) { return std::string(code) + std::string(kAddressFileExtension); }

std::string FormatAddressLine(std::string_view name, std::string_view web, std::string_view postal) {
  std::string line = OneLine(name);
  // For example, name "Radio A", web "w" and an empty postal give "Radio A #w#".
  if (!web.empty()) line += " #" + OneLine(web) + "#";
  if (!postal.empty()) line += " <" + OneLine(postal) + ">";
  return line;
}

AddressLookup ParseAddressLine(std::string_view line, std::size_t nameLength) {
  AddressLookup r;
  r.line.assign(line);
  // found is set for any line passed in; only the callers decide whether a line matched.
  r.found = true;
  // A nameLength at or past the line's length leaves nothing to search, so both addresses stay
  // empty.
  const std::string_view rest = nameLength < line.size() ? line.substr(nameLength) : std::string_view();
  std::string_view webPart = rest;
  // Example: rest " #a#b# <x>y>" has '<' at 7 and its last '>' at 11, giving postal "x>y". The web
  // part " #a#b# " has '#' first at 1 and last at 5, giving web "a#b".
  const std::size_t open = rest.find('<');
  const std::size_t close = rest.rfind('>');
  // With no '<', no '>', or the last '>' before the '<', there is no postal address and the whole
  // rest is searched for '#'.
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    r.postal.assign(rest.substr(open + 1, close - open - 1));
    webPart = rest.substr(0, open);
  }
  const std::size_t first = webPart.find('#');
  const std::size_t last = webPart.rfind('#');
  // A single '#' makes first equal last, so it gives no web address. With no '#', both are npos
  // and the test fails.
  if (first != std::string_view::npos && last > first) r.web.assign(webPart.substr(first + 1, last - first - 1));
  return r;
}

AddressLookup LookUpAddress(const CProgramFolder& folder, std::string_view code, std::string_view name) {
  const std::string key = OneLine(name);
  if (key.empty() || !IsAddressCode(code)) return {};
  std::string content;
  // Any read status other than kRead, a missing file included, is treated as no address.
  if (ReadDataFile(folder.DataFolder(kAddressFolder) / AddressFileName(code), content, kMaxAddressFileBytes) !=
      FileReadStatus::kRead) {
    return {};
  }
  for (const FileLine& l : SplitFileLines(content)) {
    if (l.text.starts_with(key)) return ParseAddressLine(l.text, key.size());
  }
  return {};
}

AddressSaveStatus SaveAddress(const CProgramFolder& folder, std::string_view code, std::string_view name,
                              std::string_view web, std::string_view postal) {
  const std::string key = OneLine(name);
  if (key.empty() || !IsAddressCode(code)) return AddressSaveStatus::kRefused;
  const std::string newLine = FormatAddressLine(key, web, postal);
  const fs::path path = folder.DataFolder(kAddressFolder) / AddressFileName(code);

  std::string content;
  const FileReadStatus read = ReadDataFile(path, content, kMaxAddressFileBytes);
  // Only a failed read stops the save. A file that was not found leaves content empty, so a new
  // list is created.
  if (read == FileReadStatus::kFailed) return AddressSaveStatus::kFailed;

  const std::vector<FileLine> lines = SplitFileLines(content);
  const FileLine* match = nullptr;
  for (const FileLine& l : lines) {
    if (l.text.starts_with(key)) {
      // Only the first matching line is replaced; later lines with the same start are kept as they
      // are.
      match = &l;
      break;
    }
  }
  if (match != nullptr && match->text == newLine) return AddressSaveStatus::kUnchanged;
  if (match == nullptr && web.empty() && postal.empty()) return AddressSaveStatus::kUnchanged;

  // The new line follows the file's existing line-end style; a new file uses kNewFileLineEnd.
  const std::string_view fileEnd = read == FileReadStatus::kRead ? FileLineEndOf(content) : kNewFileLineEnd;
  std::string out;
  out.reserve(content.size() + newLine.size() + 2);
  for (const FileLine& l : lines) {
    if (l.text.empty()) continue;
    // The match is recognised by its address within lines. It never counts as an empty line,
    // because it starts with the non-empty key.
    AppendFileLine(out, &l == match ? std::string_view(newLine) : l.text, l.end, fileEnd);
  }
  // The appended line has no line end of its own, so an empty end is passed where kept lines pass
  // theirs.
  if (match == nullptr) AppendFileLine(out, newLine, {}, fileEnd);
  return RewriteDataFile(path, kAddressTempName, out) ? AddressSaveStatus::kSaved : AddressSaveStatus::kFailed;
}

}  // namespace farlo
