#pragma once
// A save in a child process of its own that stops at one of its steps
// (vFunSetSaveStepHook): held there until finish() lets it go on, or killed
// there as a user's "kill -9" would end it. `save` gives the child's exit
// code. The child only saves and ends; it never returns into the test.
#include "store/files/DocumentFiles.h"

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class StoppedSave {
 public:
  StoppedSave(const std::string& step, bool killThere, const std::function<int()>& save) {
    if (::pipe(reached_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(reached_[0]);
      ::close(go_[1]);
      vFunSetSaveStepHook([&](const std::string& now) {
        if (now != step) return;
        if (killThere) ::kill(::getpid(), SIGKILL);
        char c = 1;
        if (::write(reached_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) < 0) ::_exit(5);
      });
      ::_exit(save());
    }
    ::close(reached_[1]);
    ::close(go_[0]);
  }
  ~StoppedSave() {
    if (pid_ > 0) finish();
  }
  StoppedSave(const StoppedSave&) = delete;
  StoppedSave& operator=(const StoppedSave&) = delete;
  // True once the save stands at its step; false when it ended first (its
  // end closes the pipe, so this never waits for a child that is gone).
  bool standing() {
    char c = 0;
    return ::read(reached_[0], &c, 1) == 1;
  }
  // Lets a held save go on and gives how its process ended.
  int finish() {
    ::close(go_[1]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(reached_[0]);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int reached_[2] {-1, -1}, go_[2] {-1, -1};
};
