#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "planfile/planfile.h"
#include "platform/runtime/dates.h"

namespace dorvena {

// The folder of the recovery copies: $XDG_STATE_HOME/dorvena, or
// ~/.local/state/dorvena when that is unset, empty or relative. Empty when
// neither gives a folder.
std::string RecoveryFolder(const char* stateHome, const char* home);
std::string RecoveryFolderFromEnvironment();

// A lock taken with flock on a file of its own; held until destroyed.
class FileLock {
 public:
  FileLock() = default;
  // Takes the lock without waiting; false when another holds it, or the file
  // was removed meanwhile by whoever held it.
  bool TryLock(const std::string& path);
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Removes the file, then lets the lock go.
  void RemoveAndRelease();

 private:
  int fd_ = -1;
  std::string path_;
};

// A copy that a program which did not end cleanly left behind, locked by us
// while we decide about it.
struct LeftCopy {
  std::string id;
  std::string planFileName;              // the file the plan was last saved to or loaded from
  std::optional<PlanFileContents> plan;  // without a value the copy cannot be read
  std::string failure;                   // then: why, as the error box would say it
  FileLock lock;
};

// This program's recovery copy of an unsaved plan: "<id>.plan" in the plan
// file's format, "<id>.name" with the plan file's name, and "<id>.lock",
// which the program holding it keeps locked for as long as it runs. A copy
// whose lock nobody holds was left by a program that was killed or crashed.
// Every file is written under a temporary name and renamed into place.
class RecoveryCopy {
 public:
  explicit RecoveryCopy(std::string folder) : folder_(std::move(folder)) {}
  // The files stay, as after a kill; only a clean end removes them.
  ~RecoveryCopy() = default;

  const std::string& folder() const { return folder_; }
  // The copy's file, once written.
  std::string planPath() const;

  // Writes the tables as they stand (commit the working list first) for
  // subjects 1 .. names.size(); throws as WritePlanFile does.
  void Write(const Plan& plan, const std::vector<std::string>& names,
             const std::string& planFileName, const FormatSettings& settings);
  // Removes the copy and its lock file; the next Write starts a new one.
  void Remove();
  bool written() const { return written_; }

  // The newest copy that no running program holds, read with settings, or
  // nothing. Copies another program is deciding about are passed over.
  std::optional<LeftCopy> TakeLeftCopy(const FormatSettings& settings,
                                       const Clock& clock = SystemClock());
  // The left copy becomes this program's own, so it is not lost should this
  // program end before its next Write.
  void Adopt(LeftCopy&& copy);
  // Removes the left copy's files.
  void Discard(LeftCopy&& copy);

 private:
  std::string PathOf(const std::string& id, const char* suffix) const;
  void TakeNewId();

  std::string folder_;
  std::string id_;
  FileLock lock_;
  bool written_ = false;
};

}  // namespace dorvena
