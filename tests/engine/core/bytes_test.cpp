#include "engine/core/bytes.h"

#include "engine/io/zip.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

TEST(Bytes, MatchThePublishedVectors) {
  EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
  EXPECT_EQ(ToHex(AesEncrypt("\x80", std::string(32, 0), std::string(16, 0))), "ddc6bf790c15760d8d9aeb6f9a75fd4e");
  for (auto [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(ToBase64(bytes), text);
    EXPECT_EQ(FromBase64(text), bytes);
  }
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v\nYmFy", "Zm9-"}) EXPECT_THROW(FromBase64(bad), BadData) << bad;
}

TEST(Bytes, DecryptingGivesTheTextAndItsPadding) {
  const std::string key = Sha256("key"), vector = Md5("vector"), text(20, 'x');
  const std::string secret = AesEncrypt(text, key, vector);
  EXPECT_EQ(AesDecrypt(secret, key, vector), text + std::string(12, 0));
  EXPECT_THROW(AesDecrypt(secret.substr(1), key, vector), BadData);
}

TEST(Bytes, GunzipRefusesBombsAndStumps) {
  const std::string text(200'000, 'x'), packed = Gzip(text);
  EXPECT_EQ(Gunzip(packed + Gzip("") + Gzip("!")), text + "!");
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
  EXPECT_TRUE(ZipArchive(Zip({})).Paths().empty());

  packed[packed.find("a.txt") + 7] ^= 1;
  const ZipArchive damaged(packed);
  EXPECT_EQ(damaged.Read("in/b.txt"), std::string(600, 'b'));
  EXPECT_THROW(damaged.Read("in/b.txt", 599), BadData);
  EXPECT_THROW(damaged.Read("a.txt"), BadData);
  EXPECT_FALSE(damaged.Contains("in") || damaged.Read("gone"));
  EXPECT_THROW(ZipArchive(packed.substr(0, packed.size() / 2)), BadData);
  EXPECT_THROW(ZipArchive(""), BadData);
  for (const char* path : {"../up", "/root"}) EXPECT_THROW(ZipArchive(Zip({{path, "x"}})), BadData) << path;
}

}  // namespace
}  // namespace Testing
