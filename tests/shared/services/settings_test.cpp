/*
 * Checks that the settings screen, the audio sources and the saved settings file agree. OpenScreen
 * builds a scene with audio, the screen and its four rows, and the tests flip a switch there or
 * write the file directly. Restart drops the state in memory, so what is read afterwards comes
 * from the file or from the defaults.
 */
#include "app/services/settings_ctrl.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/ui/controls.h"
#include "gameplay/core/audio_manager.h"
#include "screens/scene_audio.h"
#include "shared/services/settings_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct SettingsTest : AppTest {
  void OpenScreen() {
    LoadScene([this](Node& root) {
      audio = AddSceneAudio(root, SceneMusic::Menu);
      screen = root.Add<SettingsCtrl>();
      // The screen finds its rows through these handles, so all four are filled while the scene is
      // still being built.
      for (auto* row : {&screen->musicToggle, &screen->soundToggle, &screen->voiceToggle, &screen->vibrationToggle}) {
        Node& node = root.AddChild("Row");
        *row = node.Add<SettingsToggleCtrl>();
        (*row)->toggle = node.Add<Toggle>();
      }
    });
  }

  const std::filesystem::path file = temp.path / "data/files/user-settings.json";
  Handle<AudioManager> audio;
  Handle<SettingsCtrl> screen;
};

TEST_F(SettingsTest, ASwitchActsAtOnceAndLastsIntoTheNextRun) {
  OpenScreen();
  // Flipping the switch is enough: the volume and the file both change without an explicit save.
  screen->soundToggle->toggle->SetOn(false);
  EXPECT_EQ(audio->clearStingerSource->Volume(), 0);
  EXPECT_EQ(Files::Read(file),
            R"({"musicEnabled":true,"soundEnabled":false,"voiceEnabled":true,"hapticsEnabled":true})");

  Restart();
  // The restart needs a new scene, and OpenScreen points both handles at the new objects.
  OpenScreen();
  EXPECT_FALSE(screen->soundToggle->toggle->IsOn());
  EXPECT_TRUE(screen->musicToggle->toggle->IsOn());
  EXPECT_EQ(audio->soundEffectSource->Volume(), 0);
  EXPECT_EQ(audio->musicSource->Volume(), 1);
}

TEST_F(SettingsTest, AFileThatDoesNotParseIsSetAsideForTheShippedDefaults) {
  SettingsState::Save();
  // The first text breaks off, the second is valid JSON with a list where a boolean belongs. Both
  // begin by switching music off, so reading it as on proves that nothing was kept from a file
  // that failed partway.
  for (const char* text : {R"({"musicEnabled":false,"soun)", R"({"musicEnabled":false,"soundEnabled":[]})"}) {
    Files::Write(file, text);
    Restart();
    // The resource names only the voice setting, so music keeps its built-in value.
    Resources::Override("Data/DefaultSettings", R"({"voiceEnabled":false})");
    EXPECT_TRUE(SettingsState::Get().SettingsData.musicEnabled);
    EXPECT_FALSE(SettingsState::Get().SettingsData.voiceEnabled);
    EXPECT_TRUE(Logged("user-settings.json"));
    EXPECT_EQ(Files::Read(file.string() + ".corrupt"), text);
  }
}

}  // namespace
}  // namespace Testing
