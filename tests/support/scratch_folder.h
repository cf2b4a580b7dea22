/*
 * Gives a test its own folder on disk, plus free functions that write and read whole files as raw
 * bytes. The constructor creates the folder, File() builds paths inside it, and the destructor
 * deletes the tree. Copying is disabled because two owners would both delete the same folder.
 */
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dorvena::testing {

// A fresh folder in the temp directory that the unprivileged user of the
// access cases can reach but not write; removed with all it holds, also
// what a test made unwritable.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvena-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    // mkdtemp creates the folder with mode 0700; 0755 lets other users enter and list it.
    chmod(path_.c_str(), 0755);
  }
  ~ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The iterator descends into a subfolder only on its next step, after the body has given the
    // owner access to it.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace dorvena::testing
