/*
 * Sends each log line to the terminal, a file or both, then to listeners. One shared LogState
 * holds the open file, its running size and the fault count. Reported exceptions are counted,
 * turned into text and written by the same path as other lines.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>

#include "engine/core/event.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

struct LogState {
  void Open() {
    stream = std::ofstream(file, std::ios::app);
    std::error_code error;
    size = std::filesystem::file_size(file, error);
    // A failed file_size returns the largest value, which would wrap round once a line's length is
    // added.
    if (error) size = 0;
  }

  void Append(const std::string& line) {
    // With a limit of 100 and 90 bytes written, a line of 20 starts a new file, while one of 10
    // still fits. The rename replaces an earlier ".1"; if it fails, Open() carries on appending to
    // the same file.
    if (size + line.size() > sizeLimit) {
      std::error_code error;
      std::filesystem::rename(file, file.string() + ".1", error);
      Open();
    }
    stream.clear();  // A disk that was full may have room again.
    stream << line << std::flush;
    size += line.size();
  }

  std::filesystem::path file;
  std::ofstream stream;
  std::uintmax_t size = 0, sizeLimit = 0;
  Event<LogLevel, std::string_view> onLine;
  int faults = 0;
  bool notifying = false;
  const bool toTerminal = std::getenv("QUENDRIX_LOG") != nullptr;
};

constexpr std::size_t kLongestLine = 16 << 10;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& log = Static<LogState>();
  // Kept, and handed on, no longer than this: a listener that reports or shows a line never walks a large text that
  // was logged whole, such as a server's answer.
  text = text.substr(0, kLongestLine);
  if (log.toTerminal || !log.file.empty()) {
    // The letters follow the order of LogLevel, so Exception, value 3, prints X.
    const std::string line = fmt::format("{:9.3f} {} {}\n", Time::Get().real, "IWEX"[static_cast<int>(level)], text);
    if (log.toTerminal) std::fputs(line.c_str(), stderr);
    if (!log.file.empty()) log.Append(line);
  }
  // A listener that logs comes back here: its line is already written, but raising it again could
  // recurse without end.
  if (std::exchange(log.notifying, true)) return;
  log.onLine.RaiseGuarded(level, text);
  log.notifying = false;
}

void Log::OpenFile(const std::filesystem::path& file, std::uintmax_t sizeLimit) {
  LogState& log = Static<LogState>();
  log.file = file;
  log.sizeLimit = sizeLimit;
  log.Open();
}

Event<LogLevel, std::string_view>& Log::OnLine() { return Static<LogState>().onLine; }

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return fmt::format("{}: {}", TypeName(typeid(exception)), exception.what());
  } catch (...) {
    return "An unknown exception";
  }
}

void ReportFault(std::exception_ptr error) {
  ++Static<LogState>().faults;
  Log::Write(LogLevel::Exception, Describe(error));
}

int FaultCount() { return Static<LogState>().faults; }

}  // namespace Engine
