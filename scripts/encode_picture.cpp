// encode-picture IN OUT.jpg: writes the PNG or JPEG picture IN as a JPEG.
#include "engine/io/files.h"
#include "engine/render/bitmap.h"
#include "engine/scene/app.h"

using namespace Engine;

int main(int argc, char** argv) try {
  if (argc != 3) throw std::runtime_error("give IN OUT.jpg");
  const App app;
  const auto bitmap = Bitmap::Decode(Files::Read(argv[1]).value());
  if (!bitmap) throw std::runtime_error(std::string(argv[1]) + " is no picture");
  Files::CreateFolder(Files::Path(argv[2]).parent_path());
  Files::Write(argv[2], bitmap->EncodeJpeg(90));
} catch (const std::exception& error) {
  fmt::print(stderr, "encode-picture: {}\n", error.what());
  return 1;
}
