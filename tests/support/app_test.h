// The fixture of nearly every test: a fresh app with an empty scene, stepped at 60 frames a second.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/app.h"
#include "prelude.h"

namespace Testing {

using namespace Engine;

class AppTest : public testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Ends the app, as quitting does, and starts another.
  void Restart();
  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  // Replaces the scene with one that this builds, and runs the frame that creates and starts it.
  void LoadScene(Scenes::Builder builder);
  Node& Root() const { return Scenes::Get().Active()->Root(); }
  bool Logged(std::string_view text) const;

  std::optional<App> app;
  std::vector<std::string> log;
  // The test fails unless exactly this many exceptions reached the frame loop.
  int expectedFaults = 0;

 private:
  void Start();

  std::vector<std::string> faults_;
};

}  // namespace Testing
