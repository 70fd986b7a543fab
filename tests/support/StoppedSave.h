#pragma once
// A save in a child process of its own that stops at one of its steps
// (vFunSetSaveStepHook): held there until finish() lets it go on, or killed
// there as a user's "kill -9" would end it. `save` gives the child's exit
// code. The child only saves and ends; it never returns into the test.
// Every wait for it is bounded (Beside).
#include "store/files/DocumentFiles.h"
#include "support/Beside.h"

#include <csignal>
#include <functional>
#include <string>
#include <unistd.h>

class StoppedSave {
 public:
  StoppedSave(const std::string& step, bool killThere, const std::function<int()>& save)
      : child_([&](Beside& self) {
          vFunSetSaveStepHook([&](const std::string& now) {
            if (now != step) return;
            if (killThere) ::kill(::getpid(), SIGKILL);
            if (!self.tell()) ::_exit(5);
            self.await();  // the test's word, or its letting go: the save goes on
          });
          return save();
        }) {}
  ~StoppedSave() {
    if (!finished_) finish();
  }
  StoppedSave(const StoppedSave&) = delete;
  StoppedSave& operator=(const StoppedSave&) = delete;
  // True once the save stands at its step; false when it ended first (or
  // did not get there within the limit).
  bool standing() { return child_.hear(); }
  // Lets a held save go on and gives how its process ended (its wait status).
  int finish() {
    finished_ = true;
    return child_.end();
  }

 private:
  Beside child_;
  bool finished_ = false;
};
