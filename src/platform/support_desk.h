// The support vendor's screens: a help centre and a form for a new request. The stand-in for the form is a form inside
// the app that offers to write the request as an e-mail, with the hidden fields at its foot; the help centre is a page
// in the browser.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct SupportTemplate {
  void Members(JsonMembers& m) { JSON_FIELDS(m, requestAddress, helpCenterUrl, customFields); }

  std::string requestAddress, helpCenterUrl;
  std::optional<std::string> customFields;  // A line of "name,id" for each field that a request can carry.
};

enum class SupportStatus { NotInitialized, InProgress, Initialized, Failed };
ENUM_NAMES(SupportStatus, NotInitialized, InProgress, Initialized, Failed)

using HiddenFields = OrderedMap<std::int64_t, std::string>;

// What the vendor keeps between openings.
struct SupportDesk : StaticState<SupportDesk> {
  Task<SupportStatus> initialization = CompletedTask(SupportStatus::Initialized);
  std::string userEmail, userName;
  std::vector<HiddenFields> sentRequests;
};

// One opening of the screens.
class SupportUi : public Object {
 public:
  explicit SupportUi(SupportTemplate from) : settings(std::move(from)) {}

  Routine SubmitNewRequest(std::string text);
  Routine OpenHelpCenter();

  bool IsUserAuthenticatedBefore() const { return !SupportDesk::Get().userEmail.empty(); }
  void SetUserCredentials(std::string email, std::string name);
  void DeleteUserInfo() { SetUserCredentials("", ""); }

  const SupportTemplate settings;
  HiddenFields invisibleCustomFields;
  // A listener of Closed may destroy this object.
  Event<> HelpCenterOpened, SupportOpened, RequestSent, Closed;
};

}  // namespace Engine::Platform
