#include "kit/core/support.h"

#include "engine/io/resources.h"
#include "engine/net/uri.h"
#include "kit/analytics/analytics.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

using Platform::SupportUi;

void LogInteraction(const char* element, const char* screenName) {
  SDK::Analytics().LogEvent("Screen_Interaction", "screen_element", element, {}, screenName);
}

}  // namespace

SupportFields BaseZendeskDataProvider::GetFields() const {
  const auto& device = Platform::Device::Get();
  return {{"User", SDK::GameServer().ExternalId()},
          {"IDFV", device.uniqueId},
          {"Device", device.model},
          {"OS", device.operatingSystem},
          {"TimeZone", device.TimeZone()},
          {"IDFA", IDFAHelper::Get()},
          {"Screen", FormatText("{0}x{1} {2} dpi", DeviceDisplay::width(), DeviceDisplay::height(), CRVScreen::dpi())},
          {"Region", LanguageCode::Get()},
          {"Version", fmt::format("{} ({})", device.appVersion, BuildNumber::GetBuildNumber())},
          {"Language", "English"}};  // The text table has no other.
}

void ZendeskDefaultAnalyticsDelegate::LogOpenHelpCenter() { LogInteraction("FAQ", "Settings"); }
void ZendeskDefaultAnalyticsDelegate::LogOpenSupport() { LogInteraction("support", "Settings"); }
void ZendeskDefaultAnalyticsDelegate::LogSendMessageToSupport() { LogInteraction("support_send", "ZenDesk"); }

void ZendeskManager::OpenSupport() {
  Get().Open([](SupportUi& ui) { ui.SubmitNewRequest(""); });
}

void ZendeskManager::OpenHelpCenter() { Get().Open(&SupportUi::OpenHelpCenter); }

void ZendeskManager::DeleteUserInfo() {
  if (Get().ui_) Get().ui_->DeleteUserInfo();
}

Task<> ZendeskManager::Open(std::function<void(SupportUi&)> screen) {
  IsZendeskOpen = true;
  const auto shipped = Resources::Text("Zendesk");
  if (!shipped)
    throw std::runtime_error(
        "[CRV][Zendesk] Failed to load the template \"Zendesk\". It must be shipped and configured.");
  ui_ = std::make_unique<SupportUi>(ParseJson<Platform::SupportTemplate>(*shipped));

  const Handle ui = *ui_;
  const Platform::SupportStatus status = co_await Platform::SupportDesk::Get().initialization;
  if (!ui) co_return;
  if (status != Platform::SupportStatus::Initialized)
    Log::Error("[CRV][Zendesk] Failed to initialize zendesk. Current status is {}", status);
  ui->Closed.Subscribe(*this, &ZendeskManager::DestroyZendesk);
  ui->SupportOpened.Subscribe(*this, &ZendeskManager::OnSupportOpened);
  ui->HelpCenterOpened.Subscribe(*this, [this] { ZendeskAnalyticsDelegate->LogOpenHelpCenter(); });
  ui->RequestSent.Subscribe(*this, [this] { ZendeskAnalyticsDelegate->LogSendMessageToSupport(); });
  screen(*ui);
}

void ZendeskManager::OnSupportOpened() {
  ZendeskAnalyticsDelegate->LogOpenSupport();
  const auto [name, email] = ZendeskDataProvider->GetUserCredentials();
  if (!ui_->IsUserAuthenticatedBefore() && !email.empty() && !name.empty()) ui_->SetUserCredentials(email, name);
  ui_->invisibleCustomFields = ParseCustomFields(ZendeskDataProvider->GetFields());
}

Platform::HiddenFields ZendeskManager::ParseCustomFields(const SupportFields& fields) const {
  const auto& file = ui_->settings.customFields;
  if (!file) {
    Log::Warning("[CRV][Zendesk] Failed to load the custom fields. Export them from the console into the template.");
    return {};
  }
  Platform::HiddenFields hidden;
  for (const std::string& line : Split(*file, "\n", EmptyParts::Skip)) {
    const std::vector<std::string> parts = Split(line, ",", EmptyParts::Skip);
    if (parts.empty() || IgnoredFields.contains(parts[0])) continue;
    const auto id = parts.size() > 1 ? ParseInt64(parts[1]) : std::nullopt;
    if (!id)
      Log::Warning("[CRV][Zendesk] The custom field '{}' has no id", parts[0]);
    else if (const std::string* value = fields.Find(parts[0]))
      hidden[*id] = *value;
    else
      Log::Warning("[CRV][Zendesk] Can't find field '{}' in customFields dictionary'. Please check field name!",
                   parts[0]);
  }
  return hidden;
}

void ZendeskManager::DestroyZendesk() {
  ui_.reset();
  IsZendeskOpen = false;
}

void SupportConfig::Init() {
  *this = ParseJsonOr<SupportConfig>(Resources::Text("SupportConfig").value_or("{}"), "SupportConfig");
}

void SupportConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, SupportEmail, DefaultEmailTitle, PrivacyPolicyUrl, TermsAndConditionsUrl);
}

void SupportConfig::SendEmailToSupport(std::optional<std::string> customTitle) const {
  const SupportFields fields = BaseZendeskDataProvider().GetFields();
  std::string body = "\n\n\n____________________\n";
  for (const char* name :
       {"Version", "IDFA", "IDFV", "User", "Language", "Region", "TimeZone", "Device", "OS", "Screen"})
    body += fmt::format("{}: {}\n", name, fields.at(name));
  EmailHelper::SendEmail(SupportEmail, customTitle.value_or(DefaultEmailTitle), body);
}

void EmailHelper::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
  std::string address = fmt::format("mailto:{}", email);
  if (!subject.empty()) address += "?subject=" + EscapeURL(subject);
  if (!body.empty()) address += (subject.empty() ? "?body=" : "&body=") + EscapeURL(body);
  Platform::System::OpenUrl(address);
}

std::string EmailHelper::EscapeURL(std::string_view text) { return Replace(UrlEncode(text), "+", "%20"); }

}  // namespace Corvane
