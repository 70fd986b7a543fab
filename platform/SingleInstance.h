#pragma once
// One copy of the program per data folder: an exclusive lock (flock) on a
// lock file in that folder. The lock lies with what it guards, so every
// start that works in the folder meets it: from another login of the same
// user (su, sudo -u, a display manager that sets no runtime folder) and from
// another machine that mounts the same home (a network home in a school
// lab), where the lock is the file server's. The kernel drops the lock when
// the process ends, however it ends, so a crash leaves nothing behind.
#include "platform/SystemPath.h"

#include <string>

namespace platform {

// What became of the lock.
struct TInstanceLock {
  bool held = false;          // this process has it now, for the rest of its life
  bool heldElsewhere = false; // another copy has it
  int error = 0;              // why there is no lock at all (the file system refuses one, ...)
};

// Takes the lock `name` of `folder` (an existing folder of the user's) and
// keeps it for the life of the process.
TInstanceLock takeSingleInstanceLock(const std::string& name, const TSystemPath& folder);

// The lock file of `name` in `folder`.
TSystemPath singleInstanceLockPath(const std::string& name, const TSystemPath& folder);

}  // namespace platform
