#pragma once
#include <csignal>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of its own that works beside the test (another program holding
// a document, a save of another account, a colleague watching a folder):
// `work` runs in the child and gives its exit code; it tells the test
// through tell() and waits for it through await(). Each side closes the
// ends it does not use, so a child that ends early (killed, or failing
// before it told anything) ends the test's hear() at once, and every wait
// of the test is bounded: a child that hangs fails the test, never stalls it.
class Beside {
 public:
  static constexpr int kLimitMs = 120 * 1000;

  explicit Beside(const std::function<int(Beside& self)>& work) {
    if (::pipe(toTest_) != 0 || ::pipe(toChild_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      closeEnd(toTest_[0]);
      closeEnd(toChild_[1]);
      ::_exit(work(*this));
    }
    closeEnd(toTest_[1]);
    closeEnd(toChild_[0]);
  }
  ~Beside() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      end();
    }
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  // The child's side: tells the test `size` bytes (one byte without them);
  // waits for the test's word, false when the test let go of it instead.
  bool tell(const void* data, size_t size) { return ::write(toTest_[1], data, size) == static_cast<ssize_t>(size); }
  bool tell() { return tell("!", 1); }
  bool await() {
    char c = 0;
    return ::read(toChild_[0], &c, 1) == 1;
  }
  // The descriptor await() reads, for a child that waits on more than one.
  int word() const { return toChild_[0]; }

  // The test's side: what the child told, all `size` bytes of it; false
  // when it ended first or told nothing within the limit.
  bool hear(void* data, size_t size) {
    auto* at = static_cast<char*>(data);
    for (size_t got = 0; got < size;) {
      struct pollfd ready {toTest_[0], POLLIN, 0};
      if (::poll(&ready, 1, kLimitMs) <= 0) return false;
      const ssize_t n = ::read(toTest_[0], at + got, size - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }
  bool hear() {
    char c = 0;
    return hear(&c, 1);
  }
  // Gives the child its word to go on.
  bool go() { return ::write(toChild_[1], "!", 1) == 1; }
  // Lets go of the child: its await() gives false.
  void letGo() { closeEnd(toChild_[1]); }
  // Lets go of the child, waits for it to end within the limit (else kills
  // it) and gives how it ended (its wait status).
  int end() {
    letGo();
    int status = 0;
    for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
      if (waited >= kLimitMs) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      ::usleep(10 * 1000);
    }
    closeEnd(toTest_[0]);
    pid_ = -1;
    return status;
  }

 private:
  static void closeEnd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  pid_t pid_ = -1;
  int toTest_[2] {-1, -1}, toChild_[2] {-1, -1};
};
