// Standard output on a terminal: each line reaches the screen at its line break.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "e2e/program_under_test.h"

namespace prumer::e2e {
namespace {

// Reads from fd until text holds want or the time runs out.
bool ReadUntil(int fd, std::string& text, const std::string& want, int millis) {
  while (text.find(want) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, millis) <= 0) return false;
    char buffer[256];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(Terminal, PromptAndReportLineAppearBeforeTheInputThatFollowsThem) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slaveName = ptsname(master);
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  std::vector<std::string> command = ProgramCommand();

  pid_t pid = fork();
  if (pid == 0) {
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);  // the bytes as written, without the terminal's own line-end translation
    tcsetattr(slave, TCSANOW, &t);
    dup2(input[0], 0);
    dup2(slave, 1);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(input[0]);
  signal(SIGPIPE, SIG_IGN);

  std::string screen;
  EXPECT_TRUE(ReadUntil(master, screen, kPrompt, 20000)) << screen;  // before any input was sent
  const std::string values = "4\n5\n-1\n";
  ASSERT_EQ(write(input[1], values.data(), values.size()), static_cast<ssize_t>(values.size()));
  std::string line = ReportLine(" 4.50000000000000E+0000", "2");
  EXPECT_TRUE(ReadUntil(master, screen, line, 20000)) << screen;
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);  // still waiting for the final Enter
  ASSERT_EQ(write(input[1], "\n", 1), 1);
  close(input[1]);
  for (int i = 0; i < 20000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(1000);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(StripTerminalControls(screen), kPrompt + line);
  close(master);
}

}  // namespace
}  // namespace prumer::e2e
