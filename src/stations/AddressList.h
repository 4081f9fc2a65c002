#pragma once
// The address lists: per station name a web address and a postal address,
// for QSL and reception reports, kept per country in "AddressURL" as
// "<code>.adr.txt". One line per station name:
//   name[ #web#][ <postal>]
// A line belongs to a station name when it starts with that name, so a name
// that is the beginning of another finds whichever line comes first.
//
// Reading is tolerant of a web address holding "#" (a page anchor) and of a
// postal address holding "#" or ">": the web address runs from the first "#"
// after the name to the last "#" before the postal address, and the postal
// address from the first "<" to the last ">". For the lines Farlo writes
// this is the same as reading up to the next delimiter, and it gives back
// every address exactly as it was saved.

#include <string>
#include <string_view>

#include "common/ProgramFolder.h"

namespace farlo {

inline constexpr std::string_view kAddressFileExtension = ".adr.txt";
inline constexpr std::string_view kAddressTempName = "tmp.adr.txt";
// The longest web or postal address the Station Edit dialog takes.
inline constexpr std::size_t kMaxAddressLength = 120;

struct AddressLookup {
  std::string web;     // empty when unknown
  std::string postal;  // empty when unknown
  std::string line;    // the matching line (without its line end); empty when none
  bool found = false;
};

// "<code>.adr.txt".
std::string AddressFileName(std::string_view code);

// The line for a station name: the name, then " #web#" when the web address
// is not empty, then " <postal>" when the postal address is not empty. Line
// breaks in the texts become blanks, so a line stays one line.
std::string FormatAddressLine(std::string_view name, std::string_view web, std::string_view postal);

// The addresses of a line that starts with a name of `nameLength` characters.
AddressLookup ParseAddressLine(std::string_view line, std::size_t nameLength);

// The addresses of a station name from its country's list (the first line
// that starts with the name). A missing file, no matching line, an empty name
// or a code that is not a country code give empty addresses.
AddressLookup LookUpAddress(const CProgramFolder& folder, std::string_view code, std::string_view name);

enum class AddressSaveStatus {
  kSaved,
  kUnchanged,  // the stored line already says this, or there is nothing to store
  kRefused,    // empty name, or a code that is not a country code
  kFailed,     // the file could not be read or rewritten; it is unchanged
};

// OK of Station Edit. The first line that starts with the name is replaced by
// the new line, or the new line is appended when there is none; empty lines
// are dropped, every other line is kept byte for byte. Nothing is written when
// the stored line already equals the new one, or when there is no stored line
// and both addresses are empty. A country without an address list gets one
// holding the single new line.
AddressSaveStatus SaveAddress(const CProgramFolder& folder, std::string_view code, std::string_view name,
                              std::string_view web, std::string_view postal);

}  // namespace farlo
