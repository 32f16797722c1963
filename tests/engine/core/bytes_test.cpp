/*
 * Checks hashing, encryption, text encodings and compression against known results and against
 * damaged input. Functions that undo an encoding are run on the output of their counterpart, and
 * have to throw BadData for input that is cut short, malformed or larger than allowed. Archives
 * are opened first and read later, so the tests separate what opening refuses from what only
 * reading finds out.
 */
#include "engine/core/bytes.h"

#include "engine/io/zip.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

// Takes two digits for a byte, so the text needs an even number of them.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t at = 0; at < hex.size(); at += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  return bytes;
}

TEST(Bytes, MatchThePublishedVectors) {
  EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Keys shorter than a block, of a whole block, longer (hashed first) and none.
  for (auto [key, bytes, hmac] :
       {std::tuple{std::string("Jefe"), std::string("what do ya want for nothing?"),
                   "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(64, 'k'), std::string(1000, 'x'),
         "ab5d7488f2245de9694225a50cc9b904585faf851e96868318f2372980a5dd02"},
        {std::string(131, '\xAA'), std::string("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(), std::string(), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"}})
    EXPECT_EQ(ToHex(HmacSha256(key, bytes)), hmac) << key.size();
  EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Md5("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
  // The single byte is filled up to a block of 16, which is why 16 bytes come out.
  EXPECT_EQ(ToHex(AesEncrypt("\x80", std::string(32, 0), std::string(16, 0))), "ddc6bf790c15760d8d9aeb6f9a75fd4e");
  // Two blocks chained from a vector that is not zero.
  const std::string key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                    vector = FromHex("000102030405060708090a0b0c0d0e0f"),
                    text = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"),
                    secret = FromHex("f583adb152f3fd0d4265ac906ae04f86e87f881816a10568d8887490c186d844");
  EXPECT_EQ(AesEncrypt(text, key, vector), secret);
  // The text is exactly two blocks long, so no padding is added and it comes back unchanged.
  EXPECT_EQ(AesDecrypt(secret, key, vector), text);
  // One byte gives two digits and two equals signs, two bytes give three and one, and whole groups
  // of three need none.
  for (auto [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(ToBase64(bytes), text);
    EXPECT_EQ(FromBase64(text), bytes);
  }
  // In order: padding too short, a digit after the padding, a lone digit that cannot hold a byte,
  // a line break, and a character of the URL alphabet.
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v\nYmFy", "Zm9-"}) EXPECT_THROW(FromBase64(bad), BadData) << bad;
}

TEST(Bytes, DecryptingGivesTheTextAndItsPadding) {
  const std::string key = Sha256("key"), vector = Md5("vector"), text(20, 'x');
  const std::string secret = AesEncrypt(text, key, vector);
  // 20 bytes are padded with 12 zeros to 32. Decrypting cannot tell padding from text, so the
  // caller has to know the length.
  EXPECT_EQ(AesDecrypt(secret, key, vector), text + std::string(12, 0));
  // 31 bytes are not a whole number of blocks.
  EXPECT_THROW(AesDecrypt(secret.substr(1), key, vector), BadData);
}

TEST(Bytes, GunzipRefusesBombsAndStumps) {
  const std::string text(200'000, 'x'), packed = Gzip(text);
  // Gzip members may follow one another, even empty ones, and unpack to their joined contents.
  EXPECT_EQ(Gunzip(packed + Gzip("") + Gzip("!")), text + "!");
  // The second argument bounds the unpacked size, here one byte too low, so a small input cannot
  // grow without limit.
  EXPECT_THROW(Gunzip(packed, text.size() - 1), BadData);
  EXPECT_THROW(Gunzip(packed.substr(0, packed.size() - 1)), BadData);
  EXPECT_THROW(Gunzip(""), BadData);
}

TEST(Bytes, AZipArchiveUnpacksAFileOnlyWhenItIsReadAndRefusesBombsDamageAndEscapingPaths) {
  const ZipFiles files{{"a.txt", std::string(600, 'a')}, {"empty", ""}, {"in/b.txt", std::string(600, 'b')}};
  std::string packed = Zip(files);
  const ZipArchive whole(packed);
  EXPECT_THAT(whole.Paths(), testing::ElementsAre("a.txt", "empty", "in/b.txt"));
  for (const auto& [path, content] : files) EXPECT_EQ(whole.Read(path), content) << path;
  // An archive of no files is valid, unlike the empty string further down.
  EXPECT_TRUE(ZipArchive(Zip({})).Paths().empty());

  // Flips one bit shortly after the first file's name, past the five letters. The list of files
  // stays intact, so opening still works and only reading this file fails.
  packed[packed.find("a.txt") + 7] ^= 1;
  const ZipArchive damaged(packed);
  EXPECT_EQ(damaged.Read("in/b.txt"), std::string(600, 'b'));
  // The bound applies to each read: the file has 600 bytes.
  EXPECT_THROW(damaged.Read("in/b.txt", 599), BadData);
  EXPECT_THROW(damaged.Read("a.txt"), BadData);
  // A folder is not an entry of its own, and reading an unknown path gives an empty result and no
  // exception.
  EXPECT_FALSE(damaged.Contains("in") || damaged.Read("gone"));
  // A zip file keeps its directory at the end, so half of one cannot even be opened.
  EXPECT_THROW(ZipArchive(packed.substr(0, packed.size() / 2)), BadData);
  EXPECT_THROW(ZipArchive(""), BadData);
  // Paths that lead out of the target folder are refused on opening, before anything is read.
  for (const char* path : {"../up", "/root"}) EXPECT_THROW(ZipArchive(Zip({{path, "x"}})), BadData) << path;
}

}  // namespace
}  // namespace Testing
