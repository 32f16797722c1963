/*
 * Runs each operation on an open file as a job on the file worker, against a Shared state that the
 * jobs keep alive. The public methods wrap their work in a lambda for Run, which turns a FileError
 * into a lasting state: the descriptor is closed and the message kept, and Descriptor() throws it
 * to whoever needs the file later. Writes ask for their admission before their job is queued, so
 * that a stop counts them in call order.
 */
#include "engine/io/random_access_file.h"

#include "engine/io/write_stop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace Engine {

// After construction only the jobs use the descriptor and the message, one at a time, so there is
// no lock.
struct RandomAccessFile::Shared {
  ~Shared() { Close(); }

  // The default argument reads errno at the call, before building the message can change it.
  [[noreturn]] void Fail(std::string_view action, int error = errno) const {
    throw FileError(fmt::format("Cannot {} {}: {}", action, file.string(), std::generic_category().message(error)));
  }
  int Descriptor() const {
    if (descriptor < 0) throw FileError(openError);
    return descriptor;
  }
  void Close() {
    if (descriptor >= 0) close(std::exchange(descriptor, -1));
    // An earlier reason is kept, since it tells more than that the file is closed.
    if (openError.empty()) openError = fmt::format("{} is closed", file.string());
  }

  void WriteAt(int to, std::int64_t offset, std::string_view bytes) const {
    while (!bytes.empty()) {
      // The system may take fewer bytes than asked: if 6 of 10 bytes at offset 4000 are written,
      // the next round writes the other 4 at 4006.
      const ssize_t count = pwrite(to, bytes.data(), bytes.size(), offset);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) Fail("write");
      bytes.remove_prefix(count);
      offset += count;
    }
  }
  std::string ReadAt(std::int64_t offset, std::size_t size) const {
    std::string bytes(size, '\0');
    for (std::size_t done = 0; done < size;) {
      const ssize_t count = pread(Descriptor(), bytes.data() + done, size - done, offset + done);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) Fail("read");
      // Zero means the end of the file. Without this check the loop would never finish.
      if (count == 0) throw FileError(fmt::format("{} ends before offset {}", file.string(), offset + size));
      done += count;
    }
    return bytes;
  }

  // Aside and renamed, so that a crash leaves either no file or a whole one.
  void Create(std::string_view bytes) const {
    const std::string aside = file.string() + ".tmp";
    // O_TRUNC clears what a crash may have left under this name.
    const int to = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (to < 0) Fail("create");
    try {
      WriteAt(to, 0, bytes);
    } catch (const FileError&) {
      close(to);
      unlink(aside.c_str());
      throw;
    }
    if (close(to) != 0 || std::rename(aside.c_str(), file.c_str()) != 0) {
      // Kept before unlink, which may set errno itself.
      const int error = errno;
      unlink(aside.c_str());
      Fail("create", error);
    }
  }

  const Files::Path file;
  int descriptor = -1;
  std::string openError;  // Why there is no descriptor.
};

RandomAccessFile RandomAccessFile::Open(Files::Path file, std::string initialBytes) {
  const RandomAccessFile opened(std::make_shared<Shared>(std::move(file)));
  // The job is queued before the caller has the object, so whatever is called on it runs after the
  // opening. Nobody awaits this task, so its error is stored for a later operation to throw.
  opened.Run([initialBytes = std::move(initialBytes)](Shared& shared) -> std::optional<std::string> {
    try {
      if (access(shared.file.c_str(), F_OK) != 0) shared.Create(initialBytes);
      shared.descriptor = open(shared.file.c_str(), O_RDWR | O_CLOEXEC);
      if (shared.descriptor < 0) shared.Fail("open");
    } catch (const FileError& error) {
      shared.openError = error.what();
    }
    return {};
  });
  return opened;
}

Task<std::optional<std::string>> RandomAccessFile::Run(std::function<std::optional<std::string>(Shared&)> work) const {
  // After a failure nothing more is written, so the file keeps what the last whole operation left.
  return Files::InBackground([shared = shared_, work = std::move(work)] {
    try {
      return work(*shared);
    } catch (const FileError& error) {
      // Close may fill in its own message, so the real error is stored after it.
      shared->Close();
      shared->openError = error.what();
      throw;
    }
  });
}

Task<std::string> RandomAccessFile::ReadAll(std::size_t sizeLimit) const {
  co_return *co_await Run([sizeLimit](Shared& shared) -> std::optional<std::string> {
    struct stat status{};
    if (fstat(shared.Descriptor(), &status) != 0) shared.Fail("read");
    // No system call failed here, so the error is given by hand. Like other failures in Run, it
    // closes the file for later operations.
    if (std::size_t(status.st_size) > sizeLimit) shared.Fail("read", EFBIG);
    return shared.ReadAt(0, status.st_size);
  });
}

// Under a stop each piece is a write of its own: a kill may come between two of them.
Task<> RandomAccessFile::Write(std::vector<Piece> pieces) const {
  // With three pieces and the stop at the second, the first is written, then `stop` runs, and the
  // third is dropped with the second.
  std::function<void()> stop;
  for (auto piece = pieces.begin(); piece != pieces.end(); ++piece)
    if (Files::WriteAdmission admission = Files::AdmitWrite(); !admission.made) {
      stop = std::move(admission.stop);
      pieces.erase(piece, pieces.end());
      break;
    }
  co_await Run([pieces = std::move(pieces), stop = std::move(stop)](Shared& shared) -> std::optional<std::string> {
    for (const Piece& piece : pieces) shared.WriteAt(shared.Descriptor(), piece.offset, piece.bytes);
    if (stop) stop();
    return {};
  });
}

Task<> RandomAccessFile::Copy(std::int64_t from, std::int64_t size, std::int64_t to) const {
  co_await Run([=, admission = Files::AdmitWrite()](Shared& shared) -> std::optional<std::string> {
    // Past the stop there may be no function to run, and then the job does nothing.
    if (admission.made)
      shared.WriteAt(shared.Descriptor(), to, shared.ReadAt(from, size));
    else if (admission.stop)
      admission.stop();
    return {};
  });
}

Task<> RandomAccessFile::Delete() const {
  co_await Run([stopped = Files::WritesStopped()](Shared& shared) -> std::optional<std::string> {
    // Neither this nor SetAside needs the descriptor, so both still work after an operation has
    // failed.
    shared.Close();
    if (stopped) return {};
    // A file that is already gone counts as deleted.
    if (unlink(shared.file.c_str()) != 0 && errno != ENOENT) shared.Fail("delete");
    return {};
  });
}

Task<> RandomAccessFile::SetAside() const {
  co_await Run([stopped = Files::WritesStopped()](Shared& shared) -> std::optional<std::string> {
    shared.Close();
    if (stopped) return {};
    // An earlier `.corrupt` file is replaced. Unlike in Delete, a missing file is a failure.
    if (std::rename(shared.file.c_str(), (shared.file.string() + ".corrupt").c_str()) != 0) shared.Fail("set aside");
    return {};
  });
}

}  // namespace Engine
