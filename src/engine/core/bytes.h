// Encodings, compression, hashes and the one cipher. Bytes travel in strings. Decoding takes its input to be hostile:
// what is malformed, or would unpack to more than the limit, throws BadData.
#pragma once

#include "engine/core/std.h"

namespace Engine {

struct BadData : std::runtime_error {
  using runtime_error::runtime_error;
};

inline constexpr std::size_t kUnpackedSizeLimit = 64 << 20;

// In lower case.
std::string ToHex(std::string_view bytes);
// Padded, and without line breaks.
std::string ToBase64(std::string_view bytes);
// Takes the padded form only.
std::string FromBase64(std::string_view text);

// At the best compression.
std::string Gzip(std::string_view bytes);
std::string Gunzip(std::string_view bytes, std::size_t sizeLimit = kUnpackedSizeLimit);

// The digests are raw bytes.
std::string Sha256(std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);
std::string Md5(std::string_view bytes);
// With `previous`, that of the bytes before these: the CRC of both together.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);

// AES-256 in CBC mode, with a key of 32 bytes and a vector of 16. The last block is filled with zeros, which decrypting
// leaves for the caller to trim.
std::string AesEncrypt(std::string_view bytes, std::string_view key, std::string_view vector);
std::string AesDecrypt(std::string_view bytes, std::string_view key, std::string_view vector);

}  // namespace Engine
