// The two roads to customer support: the vendor's screens, whose requests carry hidden fields that describe the
// player's device and account, and a plain e-mail with the same facts at its foot.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "platform/support_desk.h"
#include "platform/system.h"
#include "prelude.h"

namespace Corvane {

using SupportFields = OrderedMap<std::string, std::string>;

struct UserCredentials {
  std::string UserName, UserEmail;
};

struct BaseZendeskDataProvider {
  virtual ~BaseZendeskDataProvider() = default;
  virtual SupportFields GetFields() const;
  virtual UserCredentials GetUserCredentials() const { return {}; }
};

struct ZendeskDefaultAnalyticsDelegate {
  virtual ~ZendeskDefaultAnalyticsDelegate() = default;
  virtual void LogOpenHelpCenter();
  virtual void LogOpenSupport();
  virtual void LogSendMessageToSupport();
};

class ZendeskManager : public StaticState<ZendeskManager> {
 public:
  // Each opening replaces the screens of the one before.
  static void OpenSupport();
  static void OpenHelpCenter();
  static void DeleteUserInfo();

  std::shared_ptr<BaseZendeskDataProvider> ZendeskDataProvider = std::make_shared<BaseZendeskDataProvider>();
  std::shared_ptr<ZendeskDefaultAnalyticsDelegate> ZendeskAnalyticsDelegate =
      std::make_shared<ZendeskDefaultAnalyticsDelegate>();
  // The vendor's own fields, which are never sent as hidden ones.
  std::set<std::string> IgnoredFields{"Subject", "Description", "Status", "Type",    "Priority",
                                      "Group",   "Assignee",    "Title",  "Category"};
  bool IsZendeskOpen = false;

 private:
  Task<> Open(std::function<void(Platform::SupportUi&)> screen);
  void OnSupportOpened();
  Platform::HiddenFields ParseCustomFields(const SupportFields& fields) const;
  void DestroyZendesk();

  std::unique_ptr<Platform::SupportUi> ui_;
};

// The shipped resource of that name.
struct SupportConfig {
  static const SupportConfig& Instance() { return Static<SupportConfig>(); }
  void Init();
  void Members(JsonMembers& m);

  void SendEmailToSupport(std::optional<std::string> customTitle = {}) const;
  void OpenTermsAndConditionsUrl() const { Platform::System::OpenUrl(TermsAndConditionsUrl); }
  void OpenPrivacyPolicyUrl() const { Platform::System::OpenUrl(PrivacyPolicyUrl); }

  std::string SupportEmail, DefaultEmailTitle, PrivacyPolicyUrl, TermsAndConditionsUrl;
};

struct EmailHelper {
  // Opens a draft in the mail program.
  static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
  // A blank becomes "%20", since mail programs do not read "+" as one.
  static std::string EscapeURL(std::string_view text);
};

}  // namespace Corvane
