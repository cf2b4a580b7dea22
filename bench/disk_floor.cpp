// dorvena_disk_floor FILE BYTES: writes BYTES bytes to FILE in 8 MiB writes
// and prints the seconds it took, the floor that a whole-process run of
// dorvena-generate is measured against.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dorvena_disk_floor FILE BYTES\n");
    return 2;
  }
  const unsigned long long total = std::strtoull(argv[2], nullptr, 10);
  const std::string block(std::size_t{8} << 20, '.');
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  for (unsigned long long done = 0; done < total;) {
    const std::size_t size = total - done < block.size() ? total - done : block.size();
    const ssize_t n = ::write(fd, block.data(), size);
    if (n <= 0) {
      std::perror(argv[1]);
      return 1;
    }
    done += static_cast<unsigned long long>(n);
  }
  ::close(fd);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", took.count());
  return 0;
}
