// All file access goes through here. A file is read and written whole, a write goes aside and is then renamed so that
// no reader and no crash ever sees half of it, and operations take effect in the order of the calls, whether or not
// they run in the background.
#pragma once

#include "engine/core/task.h"

namespace Engine {

struct FileError : std::runtime_error {
  using runtime_error::runtime_error;
};

// Whether a name from outside may be joined to a folder: no separators or control characters, and not "." or "..".
bool IsPlainSegment(std::string_view name);

// Failures throw FileError, whose message names the file and the reason.
namespace Files {

using Path = std::filesystem::path;
inline constexpr std::size_t kSizeLimit = 64 << 20;

// `folder / name`; throws unless the name is one plain segment.
Path Child(const Path& folder, std::string_view name);

bool Exists(const Path& path);
// Nothing when there is no such file.
std::optional<std::string> Read(const Path& file, std::size_t sizeLimit = kSizeLimit);
// As UTF-8: a byte-order mark is dropped, and UTF-16 that has one is converted.
std::optional<std::string> ReadText(const Path& file, std::size_t sizeLimit = kSizeLimit);
// The folder must exist. Only the owner can read the file. More bytes than a read with the same limit accepts are
// refused before anything is written, so that the file keeps what it held: a save never destroys one that can be read.
void Write(const Path& file, std::string_view bytes, std::size_t sizeLimit = kSizeLimit);

// For tests of a process killed while it saves: the n-th write from now (1 for the next) and every write, deletion and
// move after it are not made, as if the process had ended just before it. `stop` runs in place of the n-th once the
// writes before it have landed, and may end the process. Lasts until the app ends; needs one.
void StopAtWrite(int n, std::function<void()> stop = {});
// For an app that has wiped its data and is about to end: from now on no write, deletion or move changes the disk, so
// nothing that is saved as the app ends puts the old state back. Lasts until the app ends; needs one.
void StopWrites();

// The operations below finish at a frame's start. By default a frame first waits for all that the frames before it
// called, so that a run on a virtual clock repeats exactly however fast the disk is. Without that wait a frame takes
// only what is done and leaves the rest to a later one, so no frame waits for the disk: the game runs so on the real
// clock. Lasts until the app ends.
void WaitForResultsEachFrame(bool wait);
bool WaitsForResultsEachFrame();
// The real seconds that frames have spent in that wait, in all: time in which a frame did no work of its own.
double WaitedForResults();

// These work on another thread, the file worker, one after the other in call order, and finish at a later frame.
Task<std::optional<std::string>> ReadAsync(Path file, std::size_t sizeLimit = kSizeLimit);
Task<std::optional<std::string>> ReadTextAsync(Path file);
Task<> WriteAsync(Path file, std::string bytes, std::size_t sizeLimit = kSizeLimit);
// As WriteAsync, with bytes that are made on the file worker; `produce` must touch nothing the main thread uses.
Task<> WriteAsync(Path file, std::function<std::string()> produce, std::size_t sizeLimit = kSizeLimit);
// As WriteAsync, into a folder that the file worker first creates with its parents where it is missing: the save of a
// file whose folder may not be there yet, which a direct CreateFolder and Write would make the frame wait for.
Task<> WriteIntoFolderAsync(Path file, std::string bytes);
// Work on the file worker, after every file operation called before it, for the engine's other kinds of file.
Task<std::optional<std::string>> InBackground(std::function<std::optional<std::string>()> work);

// With its parents. Gives the folder.
Path CreateFolder(const Path& folder);
// A file, or a folder with all that is in it. False when there was nothing.
bool Delete(const Path& path);
// Replaces a file that is in the way.
void Move(const Path& from, const Path& to);
// Gives `to` the bytes of `from` without writing them again: a second name of the same file, replacing what was there.
// A later write of either name leaves the other as it was.
void Link(const Path& from, const Path& to);
// Renames a damaged file to `<file>.corrupt`, so that the next save does not destroy it. Logs, and never throws.
void SetAside(const Path& file);
// Whether a file that a read refused is damaged, not merely unreadable for now: a folder in its place, or more bytes
// than any read takes, which no write makes.
bool IsDamaged(const Path& file);

enum class Depth { TopOnly, Recursive };
// Sorted, and empty for a missing folder.
std::vector<Path> List(const Path& folder, Depth depth = Depth::TopOnly);
std::vector<Path> ListFolders(const Path& folder);

}  // namespace Files
}  // namespace Engine
