#include "NativeFiles.h"

#include "PlatformParts.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace native {

using detail::folderOf;

namespace {

bool lockless(int error) { return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL; }

// A file of this process's own in the folder, for a look at what the file
// system does with it: unnamed where the file system makes such files, else
// made under a name nobody uses and unnamed at once. -1 where the folder
// takes no new file.
int ownProbeFile(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || errno == EACCES || errno == EROFS || errno == ENOENT) return fd;
  static std::atomic<unsigned> made {0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = folder + "/.tarvek-proba." + std::to_string(::getpid()) + "." +
                             std::to_string(made++) + "." + randomNamePart();
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(name.c_str());
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// How long a refusal of a lock must last before it says anything about the
// file system: a kernel short of lock records refuses for a moment.
constexpr auto kShortageWait = std::chrono::milliseconds(300);

// True when a lock of a file of this process's own outside every folder (in
// memory) is refused too: the kernel itself is short of lock records, and a
// refusal then says nothing about any file system.
bool kernelShortOfLocks() {
  const int fd = ::memfd_create("tarvek-proba", MFD_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  const bool refused = ::fcntl(fd, F_OFD_SETLK, &lock) != 0 && errno == ENOLCK;
  ::close(fd);
  return refused;
}

// What the probe found; `decided` is false when a shortage of lock records
// kept it from telling, and nothing of it is kept.
struct TProbed {
  TFolderTraits traits;
  bool decided = true;
  bool granted = false;
};

TProbed probeFolder(const std::string& folder) {
  TProbed probed;
  TFolderTraits& traits = probed.traits;
  const int fd = ownProbeFile(folder);
  if (fd >= 0) {
    struct stat st {};
    traits.noOwners = ::fstat(fd, &st) == 0 && st.st_uid != ::geteuid();
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    int error = 0;
    // A kernel short of lock records answers ENOLCK for a while too: asked
    // again for as long as such a shortage lasts before the file system is
    // taken for one without locks, and not decided at all while the kernel
    // refuses a lock of a file of no folder too.
    const auto until = std::chrono::steady_clock::now() + kShortageWait;
    for (;;) {
      error = ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
      if (error != ENOLCK || std::chrono::steady_clock::now() >= until) break;
      ::usleep(5000);
    }
    probed.granted = error == 0;
    traits.noLocks = lockless(error);
    if (error == ENOLCK && kernelShortOfLocks()) {
      traits.noLocks = false;
      probed.decided = false;
    }
    ::close(fd);
    return probed;
  }
  // A folder that takes no new file is asked itself; asking whether a lock
  // would be granted takes no lock record, so no shortage answers for the
  // file system.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return probed;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  traits.noLocks = ::fcntl(dir, F_OFD_GETLK, &lock) != 0 && lockless(errno);
  ::close(dir);
  return probed;
}

std::mutex gTraitsMutex;
std::map<std::pair<dev_t, ino_t>, TFolderTraits> gTraits;
// The folders that granted this process a lock: they keep locks, whatever
// they answer later.
std::set<std::pair<dev_t, ino_t>> gGranted;
std::function<void(const std::string&)> gNoLocksNotice;

bool folderKey(const TSystemPath& path, std::pair<dev_t, ino_t>& key) {
  struct stat st {};
  if (::stat(folderOf(path.bytes()).c_str(), &st) != 0) return false;
  key = std::make_pair(st.st_dev, st.st_ino);
  return true;
}

// The traits as known, where a folder that granted a lock keeps locks.
TFolderTraits knownTraits(const std::pair<dev_t, ino_t>& key, TFolderTraits traits) {
  if (gGranted.count(key) != 0) traits.noLocks = false;
  return traits;
}

}  // namespace

TFolderTraits folderTraits(const TSystemPath& path) {
  const std::string folder = folderOf(path.bytes());
  std::pair<dev_t, ino_t> key;
  if (!folderKey(path, key)) return {};
  {
    const std::lock_guard<std::mutex> guard(gTraitsMutex);
    if (const auto known = gTraits.find(key); known != gTraits.end()) return knownTraits(key, known->second);
  }
  const TProbed probed = probeFolder(folder);
  if (!probed.decided) return probed.traits;
  std::function<void(const std::string&)> notice;
  TFolderTraits traits;
  {
    const std::lock_guard<std::mutex> guard(gTraitsMutex);
    if (probed.granted) gGranted.insert(key);
    traits = knownTraits(key, probed.traits);
    if (gTraits.emplace(key, probed.traits).second && traits.noLocks) notice = gNoLocksNotice;
  }
  if (notice) notice(folder);
  return traits;
}

void noteLockGranted(const TSystemPath& path) {
  std::pair<dev_t, ino_t> key;
  if (!folderKey(path, key)) return;
  const std::lock_guard<std::mutex> guard(gTraitsMutex);
  gGranted.insert(key);
}

bool offersNoLocks(const TSystemPath& path) {
  std::pair<dev_t, ino_t> key;
  if (folderKey(path, key)) {
    const std::lock_guard<std::mutex> guard(gTraitsMutex);
    if (gGranted.count(key) != 0) return false;
  }
  return folderTraits(path).noLocks;
}

void setNoLocksNotice(std::function<void(const std::string& folder)> notice) {
  const std::lock_guard<std::mutex> guard(gTraitsMutex);
  gNoLocksNotice = std::move(notice);
}

}  // namespace native

}  // namespace platform
