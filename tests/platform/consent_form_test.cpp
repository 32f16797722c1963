/*
 * Checks reading and writing the purpose bits of a TCF consent string, in which each character
 * carries six bits.
 */
#include "platform/consent_form.h"

#include <gtest/gtest.h>

#include "engine/core/bytes.h"

namespace Engine::Platform {
namespace {

// Bits 152 to 155 are the low four of character 25, and the next four the high ones of character 26.
std::string WithPurposeCharacters(std::string_view characters) {
  return ("C" + std::string(43, 'A')).replace(25, characters.size(), characters);
}

// "I" is 001000, which sets bit 152, purpose 1. "Bg" is 000001 100000, which sets bits 155 and
// 156, purposes 4 and 5, hence 0b11000.
TEST(TcfStringTest, ReadsThePurposesOfTheCoreSegmentAlone) {
  EXPECT_EQ(ParseTcfPurposes(WithPurposeCharacters("I")), 0b1u);
  EXPECT_EQ(ParseTcfPurposes(WithPurposeCharacters("Bg") + ".IFoEUQQg"), 0b11000u);
  EXPECT_EQ(ParseTcfPurposes(WithPurposeCharacters("P___w")), 0xFFFFFFu);
  // Bits are set only just before 152 and after 175, so none may reach the mask.
  EXPECT_EQ(ParseTcfPurposes(WithPurposeCharacters("wAAAP______________")), 0u);
  EXPECT_EQ(MakeTcfString(0b11000), WithPurposeCharacters("Bg"));
}

TEST(TcfStringTest, RefusesAnythingElse) {
  for (const std::string& text : {std::string(), std::string("C.") + MakeTcfString(1), MakeTcfString(1).substr(0, 30),
                                  WithPurposeCharacters("P?"), MakeTcfString(1).replace(0, 1, "B")})
    EXPECT_THROW(ParseTcfPurposes(text), BadData) << text;
}

}  // namespace
}  // namespace Engine::Platform
