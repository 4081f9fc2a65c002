// The XDR line reader on arbitrary bytes, cut into two pieces at a point the
// first byte chooses: no crash, no unbounded memory, every report sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sources/XdrProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = all.empty() ? 0 : data[0] % (all.size() + 1);
  farlo::xdr::CLineReader reader(data[0] & 3);
  const auto check = [](const farlo::xdr::Report& r) {
    for (int c : r.errorClass)
      if (c < 0 || c > 3) std::abort();
    if (r.kind == farlo::xdr::ReportKind::kPi && r.piDoubt < 0) std::abort();
  };
  reader.Feed(all.substr(0, cut), check);
  reader.Feed(all.substr(cut), check);
  reader.Finish(check);
  return 0;
}
