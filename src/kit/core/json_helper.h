// JSON in the kit's files and resources. Reading never throws: a missing source gives the default silently, and an
// unreadable one is logged and gives the default. Writing throws FileError, and never leaves half a file.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

class JSON {
 public:
  using Path = std::filesystem::path;

  template <class T>
  static T DeserializeWithExplicitDefaultValue(std::string_view json, T defaultValue = T()) {
    ReadString(json, Into(defaultValue));
    return defaultValue;
  }
  template <class T>
  static T DeserializeFromFile(const Path& file, T defaultValue = T()) {
    ReadFile(file, Into(defaultValue));
    return defaultValue;
  }
  // As DeserializeFromFile, with the file read on the file worker and a large one parsed on the parse thread.
  template <class T>
  static Task<T> DeserializeFromFileOffTheFrame(Path file, T defaultValue = T()) {
    co_await ReadFileOffTheFrame(std::move(file), Into(defaultValue));
    co_return defaultValue;
  }
  // A missing resource is an error too, unless it is optional.
  template <class T>
  static T DeserializeFromResources(std::string_view path, T defaultValue = T(), bool optional = false) {
    ReadResource(path, optional, Into(defaultValue));
    return defaultValue;
  }
  template <class T>
  static T DeserializeFromEncryptedFile(const Path& file, T defaultValue = T()) {
    ReadEncrypted(file, Into(defaultValue));
    return defaultValue;
  }

  // These create the file's folder.
  static void SerializeToFile(const Path& file, const Json& value);
  static void SerializeToEncryptedFile(const Path& file, const Json& value);
  // Nothing for an empty file or one of version 0. Throws when it is missing or damaged.
  static std::optional<std::string> ReadEncryptedFile(const Path& file);
  // The encrypted files' key is derived from this in place of the app's identifier from now on; for tests, and nothing
  // in the app calls it.
  static void SetUnitTestBundleId(std::string id);

 private:
  using Reader = std::function<void(const Json&)>;
  template <class T>
  static Reader Into(T& value) {
    return [&value](const Json& json) { value = FromJson<T>(json); };
  }

  static void ReadString(std::string_view json, const Reader& read);
  static void ReadFile(const Path& file, const Reader& read);
  static Task<> ReadFileOffTheFrame(Path file, Reader read);
  static void ReadResource(std::string_view path, bool optional, const Reader& read);
  static void ReadEncrypted(const Path& file, const Reader& read);
};

}  // namespace Corvane
