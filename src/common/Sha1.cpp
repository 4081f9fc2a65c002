#include "common/Sha1.h"

#include <array>

#ifdef _WIN32
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>
#else
#include <openssl/evp.h>

#include "common/SharedLibrary.h"
#endif

namespace farlo {

namespace {

constexpr std::size_t kDigestSize = 20;

std::string ToHex(const std::array<unsigned char, kDigestSize>& digest) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (const unsigned char byte : digest) {
    text += kDigits[byte >> 4U];
    text += kDigits[byte & 0x0FU];
  }
  return text;
}

#ifndef _WIN32
// libcrypto is loaded when the first digest is asked for, not at start-up:
// only a tuner server's login needs it, and mapping it costs every run of
// farlo-cli about 3 MB and its relocations.
struct Crypto {
  decltype(&EVP_Digest) digest = nullptr;
  decltype(&EVP_sha1) sha1 = nullptr;
};

const Crypto& LoadCrypto() {
  static const Crypto crypto = [] {
    Crypto loaded;
    // Never closed: libcrypto's own exit handlers run after static
    // destructors, so it must stay mapped until the process ends.
    static const auto* library = new CSharedLibrary(FARLO_LIBCRYPTO_SONAME);  // NOLINT(cppcoreguidelines-owning-memory)
    loaded.digest = library->Function<decltype(&EVP_Digest)>("EVP_Digest");
    loaded.sha1 = library->Function<decltype(&EVP_sha1)>("EVP_sha1");
    if (loaded.digest == nullptr || loaded.sha1 == nullptr) loaded = Crypto{};
    return loaded;
  }();
  return crypto;
}
#endif

}  // namespace

std::string Sha1Hex(std::string_view bytes) {
  std::array<unsigned char, kDigestSize> digest{};
#ifdef _WIN32
  // BCrypt takes the input through a non-const pointer it never writes to,
  // and a length of 32 bits.
  if (bytes.size() > 0xFFFFFFFFU) return {};
  auto* input = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));  // NOLINT
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0) >= 0;
  ok = ok && BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) >= 0;
  ok = ok && BCryptHashData(hash, input, static_cast<ULONG>(bytes.size()), 0) >= 0;
  ok = ok && BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) >= 0;
  if (hash != nullptr) BCryptDestroyHash(hash);
  if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!ok) return {};
#else
  const Crypto& crypto = LoadCrypto();
  if (crypto.digest == nullptr) return {};
  unsigned int size = 0;
  if (crypto.digest(bytes.data(), bytes.size(), digest.data(), &size, crypto.sha1(), nullptr) != 1 ||
      size != kDigestSize)
    return {};
#endif
  return ToHex(digest);
}

}  // namespace farlo
