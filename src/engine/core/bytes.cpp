/*
 * Wraps OpenSSL and zlib in functions that take views of bytes and return strings. In and Out
 * convert between the string types and the unsigned pointers of the libraries. The digests all run
 * through DirectDigest, which HmacSha256 uses twice, and both directions of the cipher go through
 * Aes. Damaged input is reported as BadData, while wrong key or vector lengths raise
 * std::invalid_argument. No state is kept between calls.
 */
#include "engine/core/bytes.h"

// The digests and the cipher use OpenSSL's direct functions rather than EVP's: the first EVP call sets up the library's
// providers, some 2 MB of resident pages, and the game hashes within its first second.
#define OPENSSL_SUPPRESS_DEPRECATED
#define ZLIB_CONST
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>
#include <zlib.h>

#include "engine/core/strings.h"

namespace Engine {
namespace {

// Adding 16 to the window bits makes zlib write and expect a gzip header and trailer instead of
// its own.
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr std::size_t kAesBlock = 16, kAesKey = 32;

const unsigned char* In(std::string_view bytes) {
  // The data of an empty view may be null, which some of these library calls treat specially.
  return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

template <typename Context, std::size_t kSize>
struct DirectDigest {
  int (*init)(Context*);
  int (*update)(Context*, const void*, std::size_t);
  int (*final)(unsigned char*, Context*);

  // The parts are hashed as if they were joined, without building the joined string.
  std::string operator()(std::initializer_list<std::string_view> parts) const {
    Context context;
    std::string digest(kSize, '\0');
    init(&context);
    for (std::string_view part : parts) update(&context, part.data(), part.size());
    final(Out(digest), &context);
    return digest;
  }
};

constexpr DirectDigest<SHA256_CTX, SHA256_DIGEST_LENGTH> kSha256{SHA256_Init, SHA256_Update, SHA256_Final};
constexpr DirectDigest<MD5_CTX, MD5_DIGEST_LENGTH> kMd5{MD5_Init, MD5_Update, MD5_Final};

// Works in place on its own copy. The size of `blocks` must be a multiple of 16, which both
// callers ensure.
std::string Aes(std::string blocks, std::string_view key, std::string_view vector, bool encrypt) {
  if (key.size() != kAesKey || vector.size() != kAesBlock) throw std::invalid_argument("Wrong key or vector length");
  AES_KEY schedule;
  (encrypt ? AES_set_encrypt_key : AES_set_decrypt_key)(In(key), kAesKey * 8, &schedule);
  // AES_cbc_encrypt overwrites the vector it is given, so it gets a copy.
  unsigned char chain[kAesBlock];
  vector.copy(reinterpret_cast<char*>(chain), kAesBlock);
  AES_cbc_encrypt(In(blocks), Out(blocks), blocks.size(), &schedule, chain, encrypt ? AES_ENCRYPT : AES_DECRYPT);
  // Clears the expanded key from the stack; unlike a plain memset, this is not optimized away.
  OPENSSL_cleanse(&schedule, sizeof schedule);
  return blocks;
}

}  // namespace

std::string ToHex(std::string_view bytes) {
  return Join(bytes, "", [](unsigned char byte) { return fmt::format("{:02x}", byte); });
}

std::string ToBase64(std::string_view bytes) {
  // Four characters for every three bytes begun, and one for the terminator that EVP_EncodeBlock
  // writes. For 4 bytes that is 9, cut to 8 below.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Out(text), In(bytes), bytes.size()));
  return text;
}

std::string FromBase64(std::string_view text) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // Checked here because EVP_DecodeBlock itself skips white space around the text.
  if (text.size() % 4 != 0 || text.substr(0, text.size() - padding).find_first_not_of(kAlphabet) != text.npos)
    throw BadData("The text is not Base64");
  std::string bytes(text.size() / 4 * 3, '\0');
  if (EVP_DecodeBlock(Out(bytes), In(text), text.size()) < 0) throw BadData("The text is not Base64");
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" decodes to three bytes, of which two are
  // dropped to leave "M".
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string Gzip(std::string_view bytes) {
  z_stream stream{.next_in = In(bytes), .avail_in = static_cast<uInt>(bytes.size())};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  // Ends the stream on every way out, exceptions included.
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, deflateEnd);
  // With room for the worst case, one call of deflate must finish, so any other result is a
  // failure.
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_out = Out(packed);
  stream.avail_out = packed.size();
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("Compression failed");
  packed.resize(stream.total_out);
  return packed;
}

std::string Gunzip(std::string_view bytes, std::size_t sizeLimit) {
  z_stream stream{.next_in = In(bytes), .avail_in = static_cast<uInt>(bytes.size())};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
  std::string unpacked, chunk(64 << 10, '\0');
  while (true) {
    stream.next_out = Out(chunk);
    stream.avail_out = chunk.size();
    const int result = inflate(&stream, Z_NO_FLUSH);
    // Input that stops early ends here as well: with nothing left to read, inflate reports
    // Z_BUF_ERROR instead of looping.
    if (result != Z_OK && result != Z_STREAM_END) throw BadData("The gzip data is damaged or cut short");
    unpacked.append(chunk, 0, chunk.size() - stream.avail_out);
    // Tested after each chunk, so the output passes the limit by at most 64 KiB before this
    // throws. The limit covers all members together.
    if (unpacked.size() > sizeLimit) throw BadData("The gzip data unpacks to too much");
    if (result != Z_STREAM_END) continue;
    // A file may be several members, one after the other.
    if (!bytes.substr(bytes.size() - stream.avail_in).starts_with("\x1F\x8B")) return unpacked;
    // Leaves the input position alone, so the next member is read from where this one ended.
    // Trailing bytes without the gzip signature were ignored above.
    inflateReset(&stream);
  }
}

std::string Sha256(std::string_view bytes) { return kSha256({bytes}); }
std::string Md5(std::string_view bytes) { return kMd5({bytes}); }
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
  // Given a null pointer, zlib would return 0 and lose `previous`; In avoids that for empty input.
  return crc32_z(previous, In(bytes), bytes.size());
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
  // The key fills one 64-byte hash block: a longer one is replaced by its digest, a shorter one
  // keeps the zeros after it.
  std::string inner(SHA256_CBLOCK, '\0');
  (key.size() > inner.size() ? Sha256(key) : std::string(key)).copy(inner.data(), inner.size());
  // Copied before the XOR below, since both pads start from the same key block.
  std::string outer = inner;
  for (char& byte : inner) byte ^= 0x36;
  for (char& byte : outer) byte ^= 0x5C;
  return kSha256({outer, kSha256({inner, bytes})});
}

std::string AesEncrypt(std::string_view bytes, std::string_view key, std::string_view vector) {
  std::string blocks(bytes);
  // Rounds up to whole blocks: 20 bytes become 32, while 32 stay 32 and none stay none.
  blocks.resize((bytes.size() + kAesBlock - 1) / kAesBlock * kAesBlock);
  return Aes(std::move(blocks), key, vector, true);
}

std::string AesDecrypt(std::string_view bytes, std::string_view key, std::string_view vector) {
  if (bytes.size() % kAesBlock) throw BadData("The encrypted data is cut short");
  return Aes(std::string(bytes), key, vector, false);
}

}  // namespace Engine
