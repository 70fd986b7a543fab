/*
 * Guards against a second running copy by holding an exclusive flock on name.lock in the given
 * folder; on success the descriptor is never closed, so the lock lasts until the process exits.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

TSystemPath singleInstanceLockPath(const std::string& name, const TSystemPath& folder) {
  return folder / (name + ".lock");
}

TInstanceLock takeSingleInstanceLock(const std::string& name, const TSystemPath& folder) {
  TInstanceLock lock;
  // Kept open (and locked) until the process ends; not handed to children.
  const int fd = ::open(singleInstanceLockPath(name, folder).c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    lock.error = errno;
    return lock;
  }
  int result;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    lock.held = true;
    return lock;
  }
  // EWOULDBLOCK means another open of the file holds the lock, which is reported with error 0; any
  // other errno counts as a real failure.
  lock.heldElsewhere = errno == EWOULDBLOCK;
  lock.error = lock.heldElsewhere ? 0 : errno;
  ::close(fd);
  return lock;
}

}  // namespace platform
