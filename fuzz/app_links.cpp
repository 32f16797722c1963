// The links that a creative's buttons open, as the live-operations server writes them: the address that a link names
// is the one written into it, with its message escaped after it; a text of another kind names none; and the platform
// takes whatever a link names.
#include "engine/net/uri.h"
#include "fuzz/fuzz_app.h"
#include "platform/system.h"
#include "screens/creative_screens.h"

using namespace Engine;
using Handler = Kestrel::OpenExternalUrlLiveOpsAppLinkHandler;

namespace {

const std::string kPrefix = std::string(Handler::AppLinkSchema) + std::string(Handler::OpenUrlPrefix) + "?";

// The link that carries this address and message, as the server writes one.
std::string LinkOf(std::string_view address, std::string_view message) {
  return kPrefix + "link=" + UrlEncode(address) + (message.empty() ? "" : "&message=" + UrlEncode(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string text(Fuzzing::TextOf(data, size));
  const std::string target = Handler::Target(text);
  Fuzzing::Require(text.starts_with(kPrefix) || target.empty());
  Platform::System::OpenUrl(target);  // Without a window, it records what it opens.
  Platform::System::Get().openedUrls.clear();

  // The text, cut at its first zero byte, as an address and its message.
  const std::size_t cut = text.find('\0');
  const std::string_view address = std::string_view(text).substr(0, cut);
  const std::string_view message = cut == std::string::npos ? "" : std::string_view(text).substr(cut + 1);
  const std::string expected = address.empty()   ? ""
                               : message.empty() ? std::string(address)
                                                 : std::string(address) + "?message=" + EscapeUriData(message);
  Fuzzing::Require(Handler::Target(LinkOf(address, message)) == expected);
  return 0;
}
