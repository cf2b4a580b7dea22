#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include "platform/runtime/errors.h"

namespace dorvena::testing {

inline constexpr uid_t kNobody = 65534;

// Runs fn in a child process that has given up root, and returns the message
// of what it threw ("" when it threw nothing). CI runs as root, where
// permission bits stop nobody; the access cases need a user they do stop.
// Paths fn touches must be reachable by that user.
inline std::string MessageThrownUnprivileged(const std::function<void()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    std::string message;
    try {
      fn();
    } catch (const std::exception& e) {
      message = MessageOf(e);
      if (message.empty()) message = "(empty message)";
    }
    if (write(fds[1], message.data(), message.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string message;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) message.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(child failed)";
  return message;
}

}  // namespace dorvena::testing
