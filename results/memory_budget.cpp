#include "results/memory_budget.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvena {

namespace {

// The system's small files, read without the streams, whose set-up costs a
// short run more than the reading; empty when there is none.
std::string FileText(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// A mount's path in /proc/self/mountinfo writes a blank, a tab, a line end
// and a backslash as three octal digits after a backslash.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && text.size() - i > 3) {
      const std::string_view digits = text.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

bool HasMemoryController(std::string_view list) {
  const std::vector<std::string_view> names = Fields(list, ',');
  return std::find(names.begin(), names.end(), "memory") != names.end();
}

// Where a hierarchy is mounted, and which of its groups is the mount's top.
struct GroupMount {
  std::string top;    // a group path, "/" for the hierarchy's root
  std::string point;  // the folder it is mounted on
};

// The memory hierarchies' mounts: version 2's, and version 1's with the
// memory controller.
void ReadMounts(std::string_view mountinfo, std::vector<GroupMount>& version2,
                std::vector<GroupMount>& version1) {
  ForEachLine(mountinfo, [&](std::string_view line) {
    const std::size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) return;
    const std::vector<std::string_view> before = Fields(line.substr(0, dash), ' ');
    const std::vector<std::string_view> after = Fields(line.substr(dash + 3), ' ');
    if (before.size() < 5 || after.size() < 3) return;
    GroupMount mount{Unescaped(before[3]), Unescaped(before[4])};
    if (after[0] == "cgroup2") version2.push_back(std::move(mount));
    if (after[0] == "cgroup" && HasMemoryController(after[2])) version1.push_back(std::move(mount));
  });
}

// The group's folder below the mount, or nothing when the mount does not
// reach it.
std::optional<std::string> FolderOf(const GroupMount& mount, const std::string& group) {
  const std::string top = mount.top == "/" ? "" : mount.top;
  if (group != top && !group.starts_with(top + "/") && !top.empty()) return std::nullopt;
  return mount.point + (group == "/" ? "" : group.substr(top.size()));
}

}  // namespace

// The lowest limit on the way from the process's own group up to the top of
// its hierarchy: each group's limit holds for everything below it.
std::size_t MemoryBudget::GroupLimit(const std::string& root) {
  const std::string base = root.ends_with('/') ? root.substr(0, root.size() - 1) : root;
  std::size_t lowest = 0;
  auto consider = [&lowest](std::size_t limit) {
    if (limit != 0 && (lowest == 0 || limit < lowest)) lowest = limit;
  };
  auto walk = [&](const std::string& mountPoint, std::string folder, const char* file) {
    for (;;) {
      consider(ParseGroupLimit(FileText(base + folder + "/" + file)));
      if (folder.size() <= mountPoint.size()) break;
      folder.resize(folder.rfind('/'));
    }
  };
  std::vector<GroupMount> version2, version1;
  ReadMounts(FileText(base + "/proc/self/mountinfo"), version2, version1);
  // Without the mounts, where systems put them.
  if (version2.empty() && version1.empty()) {
    version2.push_back({"/", "/sys/fs/cgroup"});
    version1.push_back({"/", "/sys/fs/cgroup/memory"});
  }
  // "0::/path" for version 2, "N:memory,...:/path" for version 1.
  ForEachLine(FileText(base + "/proc/self/cgroup"), [&](std::string_view line) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) return;
    const std::string group(line.substr(second + 1));
    if (!group.starts_with('/')) return;
    const bool isVersion2 = line.substr(0, second) == "0:";
    if (!isVersion2 && !HasMemoryController(line.substr(first + 1, second - first - 1))) return;
    for (const GroupMount& mount : isVersion2 ? version2 : version1) {
      if (const auto folder = FolderOf(mount, group)) {
        walk(mount.point, *folder, isVersion2 ? "memory.max" : "memory.limit_in_bytes");
      }
    }
  });
  for (const GroupMount& mount : version2) walk(mount.point, mount.point, "memory.max");
  for (const GroupMount& mount : version1) {
    walk(mount.point, mount.point, "memory.limit_in_bytes");
  }
  return lowest;
}

std::size_t MemoryBudget::left() const {
  const std::size_t taken = used(), most = ceiling();
  return taken >= most ? 0 : most - taken;
}

bool MemoryBudget::TryTake(std::size_t bytes) {
  std::size_t taken = used_.load(std::memory_order_relaxed);
  do {
    const std::size_t most = ceiling();
    if (taken > most || bytes > most - taken) return false;
  } while (!used_.compare_exchange_weak(taken, taken + bytes, std::memory_order_relaxed));
  return true;
}

void MemoryBudget::Give(std::size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

std::optional<MemoryShare> MemoryBudget::Take(std::size_t bytes) {
  if (!TryTake(bytes)) return std::nullopt;
  return MemoryShare(*this, bytes);
}

std::size_t MemoryBudget::ParseGroupLimit(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  std::size_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return bytes;
}

std::size_t MemoryBudget::CeilingFor(std::size_t physicalBytes, std::size_t groupLimitBytes) {
  std::size_t memory = physicalBytes;
  if (groupLimitBytes != 0 && (memory == 0 || groupLimitBytes < memory)) memory = groupLimitBytes;
  return memory == 0 ? SIZE_MAX : memory / 4;
}

std::size_t MemoryBudget::DefaultCeiling() {
  static const std::size_t kCeiling = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGE_SIZE);
    const std::size_t physical =
        pages > 0 && pageBytes > 0
            ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageBytes)
            : 0;
    return CeilingFor(physical, GroupLimit("/"));
  }();
  return kCeiling;
}

}  // namespace dorvena
