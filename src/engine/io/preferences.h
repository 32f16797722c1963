// Small values that survive restarts: integers, floats and texts by key. They live in memory and reach
// `preferences.json` on Save, on a pause and on quitting. A key holds one value; asking for it as another type gives
// the fallback.
#pragma once

#include "engine/core/std.h"
#include "engine/core/task.h"

namespace Engine::Preferences {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes only after a change. A failure is logged, and the next save tries again. Should the values have grown beyond
// what reading takes, the largest are dropped, so that the file stays readable and later changes are still saved.
void Save();
// As Save, on the file worker: file operations called after it come after it.
Task<> SaveAsync();

}  // namespace Engine::Preferences
