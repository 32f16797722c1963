// The fixture of nearly every test: a fresh app with an empty scene, stepped at 60 frames a second. It has
// a data directory of its own, a fixed seed, a virtual clock that starts on Wednesday 2026-03-04 at 12:00 UTC, and no
// network but the hosts that the test routes.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/app.h"
#include "prelude.h"
#include "tests/support/temp_folder.h"

namespace Testing {

using namespace Engine;

class AppTest : public testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Ends the app, as quitting does, and starts another with the same data, where the clock left off.
  void Restart();
  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  // Replaces the scene with one that this builds, and runs the frame that creates and starts it.
  void LoadScene(Scenes::Builder builder);
  Node& Root() const { return Scenes::Get().Active()->Root(); }
  bool Logged(std::string_view text) const;

  const TempFolder temp;  // The data directory is its `data`.
  std::optional<App> app;
  std::vector<std::string> log;
  // The test fails unless exactly this many exceptions reached the frame loop.
  int expectedFaults = 0;

 private:
  std::vector<std::string> faults_;
  int runs_ = 0;
};

}  // namespace Testing
