// A file system double that fails a chosen step, or stops after one as a killed process would; put in
// place with engine::SetFileSystem.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/files/FileSystem.h"

namespace testing_support {

// Counts the steps that change the disk (a temporary file is named "<file>.tmp" in the trace). Fails step
// `fail_step` (1-based) with `fail_error`; or, once `stop_after` steps are done, does nothing more, as if the
// process had been killed there.
class FaultFileSystem final : public engine::FileSystem {
 public:
  int fail_step = 0;
  int fail_error = EIO;
  int stop_after = -1;
  int steps = 0;
  std::vector<std::string> trace;
  // Files (by name) whose reads fail with `read_error`, as a failing disk or a lost permission does.
  std::vector<std::string> unreadable;
  int read_error = EIO;

  bool Exists(const std::string& path) override { return !Dead() && real_.Exists(path); }
  int ReadFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override {
    if (Dead()) return EIO;
    if (std::find(unreadable.begin(), unreadable.end(), Name(path)) != unreadable.end()) return read_error;
    return real_.ReadFile(path, max_bytes, out);
  }
  int CreateNewFile(const std::string& path, int& fd) override {
    fd = -1;
    return Step("create " + Name(path), [&] { return real_.CreateNewFile(path, fd); });
  }
  int OpenForAppend(const std::string& path, int& fd) override {
    fd = -1;
    return Step("append " + Name(path), [&] { return real_.OpenForAppend(path, fd); });
  }
  int WriteAll(int fd, std::span<const uint8_t> bytes) override {
    return Step("write", [&] { return real_.WriteAll(fd, bytes); });
  }
  int Sync(int fd) override {
    return Step("sync", [&] { return real_.Sync(fd); });
  }
  int Close(int fd) override {
    // A killed process has its descriptors closed too; closing changes nothing on disk.
    if (Dead()) {
      if (fd >= 0) real_.Close(fd);
      return EIO;
    }
    return Step("close", [&] { return real_.Close(fd); });
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Step("rename " + Name(from) + " " + Name(to), [&] { return real_.Rename(from, to); });
  }
  int Remove(const std::string& path) override {
    return Step("remove " + Name(path), [&] { return real_.Remove(path); });
  }
  int SyncDirectory(const std::string& path) override {
    return Step("sync-dir", [&] { return real_.SyncDirectory(path); });
  }

 private:
  bool Dead() const { return stop_after >= 0 && steps >= stop_after; }
  // A temporary file's random suffix is left out, so traces compare equal run to run.
  static std::string Name(const std::string& path) {
    std::string name = std::filesystem::path(path).filename();
    if (const size_t temp = name.rfind(".tmp."); temp != std::string::npos) name.resize(temp + 4);
    return name;
  }
  template <class Op>
  int Step(std::string name, Op op) {
    if (Dead()) return EIO;
    ++steps;
    trace.push_back(std::move(name));
    if (steps == fail_step) return fail_error;
    return op();
  }

  engine::PosixFileSystem real_;
};

/// Calls `write(faults, step, killed)` for every step from `first` to `last` twice: with a double that
/// stops after that step, as a killed process would, then with one that fails it; each under a trace
/// naming the case. `write` puts the double in place around the write it tests.
template <class Write>
void ForEachStoppedStep(int first, int last, Write write) {
  for (int step = first; step <= last; ++step) {
    for (const bool killed : {true, false}) {
      SCOPED_TRACE((killed ? "killed after step " : "failing at step ") + std::to_string(step));
      FaultFileSystem faults;
      if (killed)
        faults.stop_after = step;
      else
        faults.fail_step = step;
      write(faults, step, killed);
    }
  }
}

}  // namespace testing_support
