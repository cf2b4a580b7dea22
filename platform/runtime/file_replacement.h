#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/runtime/text_reader.h"

namespace dorvena {

// Where a write to path lands: a symbolic link's target (a relative one read
// from the link's folder), for as many links as lead on; the open creates
// the last target when it does not exist.
std::string LinkTarget(std::string path);

// Two paths name one file when their identities are equal: the same device
// and inode, or, for a file that is not there yet, the same name in the same
// folder.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // only for a file not there yet
  bool operator==(const FileIdentity&) const = default;
};
// Nothing when it cannot be told (no such folder, for one), as opening it
// would then fail.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A pipe, a device, or a descriptor the process was given (its standard
// output, /dev/fd/N): what is written there cannot be taken back, so it is
// written once and in place.
bool IsStreamOutput(const std::string& path);

// A whole new file for path, written under a hidden name in its target's
// folder and renamed over it by Commit: path names the old file or the
// complete new one, never a part. The hidden file is made with an exclusive
// create, unnamed where the filesystem allows, so that a kill leaves nothing.
//
// Links::Follow, for the files the user names: a link stays a link and its
// target is replaced; the old file's mode is kept, and its owner and group
// as far as the system lets us give them back (root, or a group we are in):
// another user's file in a folder we may write becomes ours. Where the file
// cannot be replaced, as a stream output (above), another user's file in a
// sticky folder, or one in a folder that is not writable, it is written in
// place. A loop of links, or a path that cannot be looked at, fails with the
// system's error.
//
// Links::Refuse, for the program's own folders: path itself is replaced,
// whatever it is, a link included, by a file for the user alone.
//
// Throws EInOutError.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path, Links links = Links::Follow);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the hidden file unless it was committed.
  ~FileReplacement();

  // What to write to, with TextWriter: the hidden file, or the path itself.
  const std::string& writePath() const { return writePath_; }
  // The hidden file's name, empty when it has none (or no more).
  const std::string& temporaryName() const { return temporary_; }
  bool inPlace() const { return inPlace_; }
  // Once it is written and closed: renamed over the target.
  void Commit();

 private:
  std::string target_;
  std::string writePath_;
  std::string temporary_;
  int unnamed_ = -1;  // the hidden file while it has no name
  bool inPlace_ = false;
};

// Writes bytes as the whole new content of path, by a FileReplacement; with
// durable, they reach the disk before the rename.
void ReplaceFile(const std::string& path, const std::string& bytes, Links links = Links::Follow,
                 bool durable = false);

namespace detail {
// For tests: write under a hidden name as where the filesystem has no unnamed files.
extern bool forceNamedTemporary;
}  // namespace detail

}  // namespace dorvena
