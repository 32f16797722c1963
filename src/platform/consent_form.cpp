#include "platform/consent_form.h"

#include "engine/core/bytes.h"
#include "platform/system.h"

namespace Engine::Platform {
namespace {

// The string is URL-safe Base64, six bits to a character with the highest first, and a dot between segments.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kVersion = 2;
constexpr int kPurposesBit = 152, kPurposeCount = 24;
// The fixed fields, and then the headers of the two vendor sections.
constexpr std::size_t kLeastBits = 213 + 17 + 17;
// With an empty list of publisher restrictions, in whole bytes.
constexpr std::size_t kEmptyCoreLength = 44;

constexpr int CharacterOf(int purpose) { return (kPurposesBit + purpose) / 6; }
constexpr std::size_t MaskOf(int purpose) { return 32 >> (kPurposesBit + purpose) % 6; }

}  // namespace

TcfPurposes ParseTcfPurposes(std::string_view consentString) {
  const std::string core = TrimEnd(consentString.substr(0, consentString.find('.')), "=");
  if (core.find_first_not_of(kAlphabet) != core.npos) throw BadData("The consent string is not Base64");
  if (core.size() * 6 < kLeastBits) throw BadData("The consent string is too short");
  if (core[0] != kAlphabet[kVersion]) throw BadData("The consent string is not of version 2");

  TcfPurposes purposes = 0;
  for (int purpose = 0; purpose < kPurposeCount; ++purpose)
    if (kAlphabet.find(core[CharacterOf(purpose)]) & MaskOf(purpose)) purposes |= 1u << purpose;
  return purposes;
}

std::string MakeTcfString(TcfPurposes purposes) {
  std::string core(kEmptyCoreLength, kAlphabet[0]);
  core[0] = kAlphabet[kVersion];
  for (int purpose = 0; purpose < kPurposeCount; ++purpose)
    if (char& character = core[CharacterOf(purpose)]; purposes >> purpose & 1)
      character = kAlphabet[kAlphabet.find(character) | MaskOf(purpose)];
  return core;
}

Task<std::string> ConsentForm::Show() {
  constexpr TcfPurposes kStandardPurposes = (1 << 11) - 1;
  ++Get().timesShown;
  if (Get().answer) co_return *Get().answer;
  const int pressed = co_await System::ShowForm(
      {Term("ConsentForm/Title"), Term("ConsentForm/Body"), {Term("ConsentForm/Yes"), Term("ConsentForm/No")}});
  co_return MakeTcfString(pressed == 0 ? kStandardPurposes : 0);
}

}  // namespace Engine::Platform
