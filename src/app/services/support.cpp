/*
 * Gathers what customer support gets to know: one path adds the install id to the kit's own
 * fields, the other writes a fixed choice of fields as the escaped text of a mail.
 */
#include "app/services/support.h"

#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "platform/device.h"

namespace Kestrel {

Corvane::SupportFields CustomZendeskDataProvider::GetFields() const {
  Corvane::SupportFields fields = BaseZendeskDataProvider::GetFields();
  fields["install_id"] = Corvane::SDK::GameServer().InstallId();
  return fields;
}

std::string GetSupportEmailBodyQry::Execute() {
  const auto& device = Platform::Device::Get();
  Corvane::SupportFields fields = Corvane::BaseZendeskDataProvider().GetFields();
  fields["Version"] = device.appVersion;
  fields["Device"] = device.name + " " + device.model;

  std::string body = std::string(39, '-') + "\n";
  // This list sets the order of the lines and keeps other fields out of the mail.
  for (const char* name : {"Version", "IDFA", "IDFV", "User", "TimeZone", "Device", "OS", "Screen"})
    body += fmt::format("{}: {}\n", name, fields.at(name));
  return EscapeUrl(body);
}

}  // namespace Kestrel
