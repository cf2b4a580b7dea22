#include "results/memory_budget.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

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

// The lowest limit on the way from the process's own group up to the root:
// each group's limit holds for everything below it.
std::size_t GroupLimit() {
  const std::string root = "/sys/fs/cgroup";
  std::size_t lowest = 0;
  auto consider = [&lowest](std::size_t limit) {
    if (limit != 0 && (lowest == 0 || limit < lowest)) lowest = limit;
  };
  // Version 2 names the group on a line "0::/path".
  const std::string groups = FileText("/proc/self/cgroup");
  const std::size_t line = groups.rfind("0::", groups.size());
  if (line != std::string::npos && (line == 0 || groups[line - 1] == '\n')) {
    std::string path = groups.substr(line + 3, groups.find('\n', line) - line - 3);
    while (!path.empty() && path != "/") {
      consider(MemoryBudget::ParseGroupLimit(FileText(root + path + "/memory.max")));
      path.resize(path.rfind('/'));
    }
  }
  consider(MemoryBudget::ParseGroupLimit(FileText(root + "/memory.max")));
  consider(MemoryBudget::ParseGroupLimit(FileText(root + "/memory/memory.limit_in_bytes")));
  return lowest;
}

}  // namespace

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
    return CeilingFor(physical, GroupLimit());
  }();
  return kCeiling;
}

}  // namespace dorvena
