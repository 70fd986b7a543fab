#include "store/files/WorkingCopy.h"

#include "platform/NativeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::mutex gMutex;
std::map<std::string, TWorkingCopyIdentity> gHeld;
std::uint64_t gGeneration = 0;

// What the system tells of the file `name` names from `dirfd` (with
// `flags`: the file open at `dirfd` itself, or the name not followed
// through a link); false when it is no regular file or cannot say.
bool stateOf(int dirfd, const char* name, int flags, TWorkingCopyState& state) {
  struct statx st {};
  if (::statx(dirfd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_TYPE | STATX_BTIME | STATX_CTIME, &st) !=
          0 ||
      !S_ISREG(st.stx_mode))
    return false;
  state.device = makedev(st.stx_dev_major, st.stx_dev_minor);  // as stat gives it
  state.inode = st.stx_ino;
  const bool born = (st.stx_mask & STATX_BTIME) != 0;
  state.bornSeconds = born ? st.stx_btime.tv_sec : 0;
  state.bornNanoseconds = born ? st.stx_btime.tv_nsec : 0;
  state.changedSeconds = st.stx_ctime.tv_sec;
  state.changedNanoseconds = st.stx_ctime.tv_nsec;
  return true;
}

// Which file is open at `fd`; false when the system cannot say.
bool identityOf(int fd, TWorkingCopyIdentity& id) {
  TWorkingCopyState file;
  if (fd < 0 || !stateOf(fd, "", AT_EMPTY_PATH, file)) return false;
  id.device = file.device;
  id.inode = file.inode;
  id.bornSeconds = file.bornSeconds;
  id.bornNanoseconds = file.bornNanoseconds;
  return true;
}

void record(const TSystemPath& path, const TWorkingCopyIdentity* file) {
  std::lock_guard lock(gMutex);
  TWorkingCopyIdentity& id = gHeld[path.bytes()];
  id = file ? *file : TWorkingCopyIdentity {};
  id.tracked = true;
  id.held = file != nullptr;
  id.generation = ++gGeneration;
}

// Holds the file open at `fd` under `path`; false when it is no file.
bool hold(const TSystemPath& path, int fd) {
  TWorkingCopyIdentity file;
  if (!identityOf(fd, file)) return false;
  record(path, &file);
  return true;
}

}  // namespace

void vFunHoldWorkingCopy(const TSystemPath& path, int fd) {
  if (!hold(path, fd)) record(path, nullptr);
}

bool bFunMakeWorkingCopy(const TSystemPath& path) {
  // One the session holds and that is gone (someone deleted it) is not
  // made again: a new one would be taken for all of its work.
  if (!tFunWorkingCopyIdentity(path).held) {
    const int made = platform::native::createPrivateFile(path, O_RDONLY);
    if (made >= 0) {
      vFunHoldWorkingCopy(path, made);
      ::close(made);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  TFileFailure ignored;
  const bool ours = fd >= 0 && bFunIsSessionsWorkingCopy(path, fd, ignored);
  if (fd >= 0) ::close(fd);
  return ours;
}

bool bFunTakeBackWorkingCopy(const TSystemPath& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const bool held = hold(path, fd);
  if (fd >= 0) ::close(fd);
  return held;
}

void vFunLetGoWorkingCopy(const TSystemPath& path) { record(path, nullptr); }

bool bFunSessionsWorkingCopyAt(const TSystemPath& path, TFileFailure& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && !tFunWorkingCopyIdentity(path).held) return true;
  if (fd < 0) {
    why.notSessionsWorkingCopy = true;
    return false;
  }
  const bool ours = bFunIsSessionsWorkingCopy(path, fd, why);
  ::close(fd);
  return ours;
}

TWorkingCopyIdentity tFunWorkingCopyIdentity(const TSystemPath& path) {
  std::lock_guard lock(gMutex);
  const auto found = gHeld.find(path.bytes());
  return found == gHeld.end() ? TWorkingCopyIdentity {} : found->second;
}

bool bFunIsSessionsWorkingCopy(const TSystemPath& path, int fd, TFileFailure& why) {
  return bFunIsSessionsWorkingCopy(tFunWorkingCopyIdentity(path), fd, why);
}

bool bFunIsSessionsWorkingCopy(const TWorkingCopyIdentity& held, int fd, TFileFailure& why) {
  if (!held.tracked) return true;
  TWorkingCopyIdentity file;
  if (held.held && identityOf(fd, file) && file.device == held.device && file.inode == held.inode &&
      file.bornSeconds == held.bornSeconds && file.bornNanoseconds == held.bornNanoseconds)
    return true;
  why.notSessionsWorkingCopy = true;
  return false;
}

bool bFunWorkingCopyState(int fd, TWorkingCopyState& state) { return fd >= 0 && stateOf(fd, "", AT_EMPTY_PATH, state); }

bool bFunWorkingCopyUnchangedAt(const TSystemPath& path, const TWorkingCopyState& state) {
  TWorkingCopyState now;
  return stateOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, now) && now == state;
}
