/*
 * Uses the display already named in DISPLAY, or else forks an Xvfb, reads the number it picked
 * from a pipe and exports that in DISPLAY. When a step fails, ready_ stays false and problem_ says
 * why. pid_ is set just when a child was started here, so the destructor leaves an inherited
 * display alone.
 */
#include "support/XvfbDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace engine::test {

XvfbDisplay::XvfbDisplay() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    ready_ = true;
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    problem_ = "cannot make a pipe for Xvfb";
    return;
  }
  pid_t pid = fork();
  if (pid < 0) {
    problem_ = "cannot fork to start Xvfb";
    return;
  }
  if (pid == 0) {
    // Dies with the test process even if that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  // Without this copy of the write end, a server that exits early gives end of file at once
  // instead of a 10 second wait.
  close(fds[1]);
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    problem_ = "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  ready_ = true;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  unsetenv("DISPLAY");
}

}  // namespace engine::test
