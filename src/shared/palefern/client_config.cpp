/*
 * Reads and writes settings files in one folder, turning file errors into empty text or a log
 * line, so that they stop neither loading nor quitting.
 */
#include "shared/palefern/client_config.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"

namespace Palefern {
namespace {

Files::Path Folder() { return DataDirectory::Persistent() / "Settings"; }

}  // namespace

std::string ConfigFile::Read() const {
  try {
    return Files::ReadText(Folder() / Filename()).value_or("");
  } catch (const FileError&) {
    return "";
  }
}

void ConfigFile::Write(const Json& settings) const {
  try {
    Files::Write(Files::CreateFolder(Folder()) / Filename(), settings.Dump(true));
  } catch (const FileError& error) {
    Log::Error("{}", error.what());
  }
}

void ClientSettings::Members(JsonMembers& m) {
  m("AccessCodeKey", AccessCodeKey, JsonFlags::ReadOnly);
  m("Password", Password, JsonFlags::ReadOnly);
  // Without Version here, a loaded ClientSettings would keep 0, never match ClientConfig's version
  // 1, and be dropped for the defaults.
  JSON_FIELDS(m, Version, EmailAddress, Nickname, RegionCode, GlobalVolume, MusicVolume, UserInterfaceVolume);
}

}  // namespace Palefern
