#include <fstream>

#include "engine/media/video_player.h"
#include "engine/net/http.h"
#include "engine/render/bitmap.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

// The files that this process has mapped whose names hold one of those texts.
std::vector<std::string> Mapped(std::initializer_list<std::string_view> names) {
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::string file = line.substr(std::min(line.find('/'), line.size()));
    if (std::ranges::any_of(names, [&](std::string_view name) { return Contains(file, name); }) &&
        !std::ranges::count(found, file))
      found.push_back(file);
  }
  return found;
}

const std::initializer_list<std::string_view> kVideo = {"quendrix-video.so", "libavcodec", "libavformat"},
                                              kNetwork = {"quendrix-curl.so", "libcurl"},
                                              kJpeg = {"quendrix-jpeg.so", "libSDL2_image", "libjpeg"};

using LoadedModulesDeathTest = FlowTest;

// The codec libraries, libcurl and the JPEG libraries are mapped only once a video plays, a request leaves the process
// and a JPEG is made or read. The test runs in a process of its own, where nothing has played a video yet.
TEST_F(LoadedModulesDeathTest, TheVideoNetworkAndJpegLibrariesAreMappedOnlyWhenFirstUsed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto fail = [](std::string_view what, const std::vector<std::string>& files) {
          fmt::print(stderr, "{}: {}\n", what, Join(files, ", "));
          std::_Exit(1);
        };
        StartToTheLobby();
        game->Tap("Classic");
        if (!AwaitScene(Kestrel::SceneNames::Game)) fail("No game", {});
        if (const auto files = Mapped(kVideo); !files.empty()) fail("Mapped before a video", files);
        if (const auto files = Mapped(kNetwork); !files.empty()) fail("Mapped before a request", files);
        if (const auto files = Mapped(kJpeg); !files.empty()) fail("Mapped before a JPEG", files);

        const Bitmap picture({4, 4}, Color::Hex(0x2060C0));
        if (Bitmap::Decode(picture.EncodeJpeg()).value_or(Bitmap()).Size() != picture.Size()) fail("No JPEG", {});
        if (const auto files = Mapped(kJpeg); files.size() != 3) fail("A JPEG was read with", files);

        auto& video = Scenes::Get().Active()->Root().AddChild("Video").Add<VideoPlayer>();
        video.url = QUENDRIX_FIXTURES "/video/eight_frames.webm";
        video.Play();
        if (!video.IsPlaying()) fail(video.Error(), {});
        if (const auto files = Mapped(kVideo); files.size() != 3) fail("A video played with", files);
        if (const auto files = Mapped(kNetwork); !files.empty()) fail("Mapped by a video", files);

        Http::Get().useNetwork = true;
        const HttpCall call = Http::Get().Send({.url = "http://127.0.0.1:9/"});
        if (!Await([&] { return call.IsDone(); })) fail("No answer", {});
        if (const auto files = Mapped(kNetwork); files.size() != 2) fail("A request went out with", files);
        Quit();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Testing
