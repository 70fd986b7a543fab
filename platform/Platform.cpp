#include "Platform.h"

#include "Cp1250.h"
#include "NativeFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <mutex>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

thread_local int tLastError = 0;

bool fail(int code) {
  tLastError = code;
  return false;
}

std::string sys(const std::string& path) { return cp1250ToUtf8(path); }

std::mutex gMutex;  // guards the two overrides below
std::optional<std::string> gProgramFolder;
std::function<UtcTime()> gClock;

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// mkdir -p on a UTF-8 path.
bool makePath(const std::string& utf8) {
  if (utf8.empty()) return fail(ENOENT);
  struct stat st {};
  if (::stat(utf8.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? true : fail(ENOTDIR);
  const auto slash = utf8.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makePath(utf8.substr(0, slash))) return false;
  if (::mkdir(utf8.c_str(), 0777) != 0 && errno != EEXIST) return fail(errno);
  return true;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Puts a finished file under a name that must not exist yet: a name that
// appeared meanwhile is kept (EEXIST). The file is gone from its own name.
int placeNew(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that kind of rename: a second name, then the first goes.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

int lastError() { return tLastError; }

bool commonDataFolder(std::string& folder) {
  std::string base = envText("TARVEK_COMMON_DATA_DIR");
  if (base.empty()) {
    base = envText("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
      std::string home = envText("HOME");
      if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
      }
      if (home.empty()) return fail(ENOENT);
      base = home + "/.local/share";
    }
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The program keeps paths in Windows-1250: a folder whose name that code
  // page cannot spell is refused rather than turned into another path.
  std::string text = cp1250FromUtf8(base);
  if (cp1250ToUtf8(text) != base) return fail(EILSEQ);
  if (!makePath(base)) return false;
  folder = std::move(text);
  return true;
}

std::string programFolder() {
  {
    std::lock_guard lock(gMutex);
    if (gProgramFolder) return *gProgramFolder;
  }
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  const auto slash = exe.find_last_of('/');
  return cp1250FromUtf8(slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash));
}

void setProgramFolder(std::optional<std::string> folder) {
  std::lock_guard lock(gMutex);
  gProgramFolder = std::move(folder);
}

std::string userName() {
  std::string n = envText("TARVEK_USER_NAME");
  if (n.empty()) {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) n = pw->pw_name;
  }
  if (n.empty()) n = envText("USER");
  if (n.empty()) n = std::to_string(::geteuid());
  for (char& c : n)
    if (c == '/') c = '_';
  return cp1250FromUtf8(n);
}

bool fileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(sys(path).c_str(), &st) == 0;
}

bool directoryExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(sys(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// A folder of the program's own with exactly `mode`, whatever the umask
// (002 where every user has a private group): made in the parent held by
// its descriptor, then given its mode on its own descriptor, never again by
// a name someone could have put another folder under.
bool makeFolder(const std::string& path, mode_t mode) {
  if (path.empty()) return fail(ENOENT);
  const std::string p = sys(path);
  const auto slash = p.find_last_of('/');
  const std::string parentPath = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return fail(errno);
  int error = ::mkdirat(parent, name.c_str(), mode) == 0 ? 0 : errno;
  if (error == 0) {
    const int made = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made < 0)
      error = errno;
    else if (!native::setModeOf(made, mode))
      error = lastError();
    if (made >= 0) ::close(made);
  }
  ::close(parent);
  return error == 0 ? true : fail(error);
}

// The group of `st` is the user's private group: the user's own primary
// group, named as the user, with no other member.
bool usersPrivateGroup(const struct stat& st) {
  const passwd* pw = ::getpwuid(::geteuid());
  if (!pw || !pw->pw_name || pw->pw_gid != st.st_gid) return false;
  const std::string user = pw->pw_name;
  const group* gr = ::getgrgid(st.st_gid);
  if (!gr || !gr->gr_name || user != gr->gr_name) return false;
  for (char** member = gr->gr_mem; member && *member; ++member)
    if (user != *member) return false;
  return true;
}

// The folder lies in the user's home ($HOME, else the account's), both
// taken with their links resolved.
bool inUsersHome(const std::string& path) {
  std::string home = envText("HOME");
  if (home.empty() || home[0] != '/')
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
  char resolvedHome[PATH_MAX], resolved[PATH_MAX];
  if (home.empty() || !::realpath(home.c_str(), resolvedHome) || !::realpath(path.c_str(), resolved)) return false;
  const std::string base = std::string(resolvedHome) == "/" ? "/" : std::string(resolvedHome) + "/";
  return std::string(resolved).rfind(base, 0) == 0;
}

}  // namespace

bool createDirectory(const std::string& path) { return makeFolder(path, 0755); }

bool createPrivateDirectory(const std::string& path) { return makeFolder(path, 0700); }

bool folderAccess(const std::string& path, FolderAccess& access) {
  access = FolderAccess {};
  if (path.empty()) return fail(ENOENT);
  const std::string p = sys(path);
  struct stat own {};
  if (::lstat(p.c_str(), &own) != 0) return fail(errno);
  access.link = S_ISLNK(own.st_mode);
  access.linkOwnedByUser = access.link && own.st_uid == ::geteuid();
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return fail(errno);
  access.folder = S_ISDIR(st.st_mode);
  access.ownedByUser = st.st_uid == ::geteuid();
  access.mode = st.st_mode & 07777;
  access.privateGroup = access.ownedByUser && usersPrivateGroup(st) && inUsersHome(p);
  if (const passwd* pw = ::getpwuid(st.st_uid); pw && pw->pw_name)
    access.owner = cp1250FromUtf8(pw->pw_name);
  else
    access.owner = std::to_string(st.st_uid);
  return true;
}

bool restrictToUser(const std::string& path) {
  if (path.empty()) return fail(ENOENT);
  const int fd = ::open(sys(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : ::fchmod(fd, st.st_mode & 07700) != 0 ? errno : 0;
  ::close(fd);
  return error == 0 ? true : fail(error);
}

bool deleteFile(const std::string& path) {
  if (path.empty()) return fail(ENOENT);
  struct stat st {};
  const std::string p = sys(path);
  if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (::unlink(p.c_str()) != 0) return fail(errno);
  return true;
}

bool resetAttributes(const std::string& path) {
  if (path.empty()) return fail(ENOENT);
  return native::resetAttributes(sys(path));
}

bool copyFile(const std::string& source, const std::string& target, bool failIfExists) {
  if (source.empty() || target.empty()) return fail(ENOENT);
  return copyFile(TSystemPath::fromText(source), TSystemPath::fromText(target), failIfExists);
}

bool fileExists(const TSystemPath& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool copyFile(const TSystemPath& source, const TSystemPath& target, bool failIfExists) {
  if (source.empty() || target.empty()) return fail(ENOENT);
  const std::string& src = source.bytes();
  const std::string& dst = target.bytes();

  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(in);
    return fail(e);
  }
  struct stat tst {};
  const bool targetExists = ::stat(dst.c_str(), &tst) == 0;
  if (targetExists) {
    if (failIfExists) { ::close(in); return fail(EEXIST); }
    if (S_ISDIR(tst.st_mode)) { ::close(in); return fail(EISDIR); }
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) { ::close(in); return fail(EINVAL); }
    // A file the user made read-only stays protected, as the system copy does.
    if (::access(dst.c_str(), W_OK) != 0) { ::close(in); return fail(errno); }
  }

  // The copy is written beside the target, flushed, and put in place in one
  // step, so an old file stays whole and no half-written file is ever left
  // under the target's name, even when the program is killed meanwhile.
  std::vector<char> tmpl(dst.begin(), dst.end());
  const std::string suffix = ".XXXXXX";
  tmpl.insert(tmpl.end(), suffix.begin(), suffix.end());
  tmpl.push_back('\0');
  const int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
  const std::string out_path(tmpl.data());
  if (out < 0) { const int e = errno; ::close(in); return fail(e); }

  int err = 0;
  std::vector<char> buf(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    if (!writeAll(out, buf.data(), static_cast<size_t>(n))) { err = errno; break; }
  }
  ::close(in);
  // The copy keeps the mode mkostemp gave it (0600): the files copied here
  // are the user's own working files, whatever the source's mode.
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0) err = failIfExists ? placeNew(out_path, dst) : (::rename(out_path.c_str(), dst.c_str()) == 0 ? 0 : errno);
  if (err != 0) ::unlink(out_path.c_str());
  return err == 0 ? true : fail(err);
}

bool createEmptyFile(const std::string& path) {
  if (path.empty()) return fail(ENOENT);
  const int fd = ::open(sys(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(errno);
  ::close(fd);
  return true;
}

UtcTime utcNow() {
  {
    std::lock_guard lock(gMutex);
    if (gClock) return gClock();
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::gmtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void setUtcClock(std::function<UtcTime()> clock) {
  std::lock_guard lock(gMutex);
  gClock = std::move(clock);
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

namespace native {

namespace {

// The one rule for a file system that keeps no Unix modes or owners (a FAT
// stick): changing them answers ENOSYS or EOPNOTSUPP, or EPERM on a file of
// this user's own (which a Unix file system always lets its owner change).
// There the work goes on without them. Any other answer (EACCES, EROFS, EIO,
// EPERM on someone else's file) stays a failure, so a file that must be
// private never stays readable on a file system that could make it so.
bool keepsNoModes(int error, const struct stat& file) {
  return error == ENOSYS || error == EOPNOTSUPP || (error == EPERM && file.st_uid == ::geteuid());
}

bool modeSet(int result, const std::string& path) {
  if (result == 0) return true;
  const int error = errno;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && keepsNoModes(error, st)) return true;
  // Where every file is the mount's (a FAT stick mounted for one user), no
  // file is anybody's to change: the file keeps what the stick shows.
  return error == EPERM && folderTraits(path).noOwners ? true : fail(error);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush a folder
  const int e = errno;
  ::close(fd);
  return ok ? true : fail(e);
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TPickedFile::TPickedFile(const std::string& path) {
  if (path.empty()) {
    error_ = ENOENT;
    return;
  }
  // A named pipe or a device is refused by its name alone where it can be,
  // so that none is even opened.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    error_ = errno;
    return;
  }
  if (!S_ISREG(before.st_mode)) {
    error_ = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
    return;
  }
  // What decides is the descriptor: the name may have changed since.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    error_ = errno;
  else if (S_ISDIR(st.st_mode))
    error_ = EISDIR;
  else if (!S_ISREG(st.st_mode))
    error_ = EINVAL;
  if (error_ != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = st.st_size;
}

TPickedFile::~TPickedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TPickedFile::readAll(std::string& bytes) const {
  bytes.clear();
  if (fd_ < 0) return fail(error_ != 0 ? error_ : EBADF);
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(errno);
    if (got == 0) return true;
    bytes.append(buffer.data(), static_cast<size_t>(got));
    at += got;
  }
}

int readableFileError(const std::string& path) { return TPickedFile(path).error(); }

TResolvedName::TResolvedName(const std::string& path) {
  if (path.empty()) {
    error_ = ENOENT;
    return;
  }
  std::string current = path;
  for (int hops = 0;; ++hops) {
    if (hops > 40) {
      error_ = ELOOP;
      return;
    }
    const auto slash = current.find_last_of('/');
    folderPath_ = folderOf(current);
    leaf_ = slash == std::string::npos ? current : current.substr(slash + 1);
    if (leaf_.empty() || leaf_ == "." || leaf_ == "..") {
      error_ = EISDIR;
      return;
    }
    if (folder_ >= 0) ::close(folder_);
    folder_ = ::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
      error_ = errno;
      return;
    }
    struct stat link {};
    if (::fstatat(folder_, leaf_.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) {
      struct stat folder {};
      if (::fstat(folder_, &folder) != 0) {
        error_ = errno;
        return;
      }
      folderDevice_ = folder.st_dev;
      folderInode_ = folder.st_ino;
      return;
    }
    // Only a link of the user's own is followed: anybody else's (a
    // colleague's, the owner's of the folder it lies in, whether it points at
    // a file or nowhere yet) could lead the user's data into a file or a
    // folder of somebody else's choosing.
    if (link.st_uid != ::geteuid()) {
      foreignLink_ = true;
      return;
    }
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlinkat(folder_, leaf_.c_str(), buf.data(), buf.size() - 1);
    struct stat read {};
    // What was read is the link that was looked at, not one put there since.
    if (n <= 0 || ::fstatat(folder_, leaf_.c_str(), &read, AT_SYMLINK_NOFOLLOW) != 0 ||
        read.st_dev != link.st_dev || read.st_ino != link.st_ino) {
      foreignLink_ = true;
      return;
    }
    std::string next(buf.data(), static_cast<size_t>(n));
    // A relative link is read from the folder of the link itself.
    current = next[0] == '/' ? next : folderPath_ + "/" + next;
    followedLink_ = true;
  }
}

TResolvedName::~TResolvedName() {
  if (folder_ >= 0) ::close(folder_);
}

std::string TResolvedName::at() const { return "/proc/self/fd/" + std::to_string(folder_) + "/" + leaf_; }

std::string TResolvedName::folderPlace() const {
  if (folder_ < 0) return {};
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(folder_)).c_str(), buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

bool folderTakesNewFiles(const std::string& path) {
  return ::access(folderOf(path).c_str(), W_OK | X_OK) == 0 ? true : fail(errno);
}

bool fileWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? true : fail(errno); }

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

bool folderKey(const std::string& path, std::pair<dev_t, ino_t>& key) {
  struct stat st {};
  if (::stat(folderOf(path).c_str(), &st) != 0) return false;
  key = std::make_pair(st.st_dev, st.st_ino);
  return true;
}

// The traits as known, where a folder that granted a lock keeps locks.
TFolderTraits knownTraits(const std::pair<dev_t, ino_t>& key, TFolderTraits traits) {
  if (gGranted.count(key) != 0) traits.noLocks = false;
  return traits;
}

}  // namespace

TFolderTraits folderTraits(const std::string& path) {
  const std::string folder = folderOf(path);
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

void noteLockGranted(const std::string& path) {
  std::pair<dev_t, ino_t> key;
  if (!folderKey(path, key)) return;
  const std::lock_guard<std::mutex> guard(gTraitsMutex);
  gGranted.insert(key);
}

bool offersNoLocks(const std::string& path) {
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

std::string randomNamePart() {
  std::random_device random;
  char part[17];
  std::snprintf(part, sizeof part, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
  return part;
}

bool removeFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(errno);
}

bool replaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(errno);
  return syncFolderOf(to);
}

bool syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const bool ok = ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  return ok ? true : fail(e);
}

int createPrivateFile(const std::string& path, int flags) {
  // The umask can only narrow 0600; the file is never someone else's to read.
  const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) fail(errno);
  return fd;
}

bool makePrivateFile(const std::string& path) {
  const int fd = createPrivateFile(path, O_WRONLY);
  if (fd >= 0) return ::close(fd) == 0 ? true : fail(errno);
  return errno == EEXIST ? true : fail(errno);
}

mode_t newFileMode() {
  // Read where the kernel reports it (changing the umask to learn it is not
  // safe while another thread makes files).
  mode_t mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "Umask:", 6) == 0) mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
    std::fclose(status);
  }
  return 0666 & ~mask;
}

bool setMode(const std::string& path, mode_t mode) { return modeSet(::chmod(path.c_str(), mode), path); }

bool setModeOf(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return true;
  const int error = errno;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && keepsNoModes(error, st) ? true : fail(error);
}

long long freeBytes(const std::string& path) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

namespace {

// True when this process is a member of the group.
bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<size_t>(i)] == group) return true;
  return false;
}

}  // namespace

bool ownershipCopyable(const std::string& from) {
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) return false;
  const uid_t user = ::geteuid();
  if (user == 0) return true;
  if (st.st_uid != user) return false;
  return inGroup(st.st_gid);
}

bool othersUnwritableFile(const std::string& path, std::string& owner, bool& userInGroup) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid == ::geteuid() ||
      ::access(path.c_str(), W_OK) == 0)
    return false;
  if (const passwd* pw = ::getpwuid(st.st_uid); pw && pw->pw_name)
    owner = cp1250FromUtf8(pw->pw_name);
  else
    owner = std::to_string(st.st_uid);
  userInGroup = inGroup(st.st_gid);
  return true;
}

bool giveOwnershipOf(int fd, mode_t mode, uid_t owner, gid_t group) {
  // The owner goes along where the system allows it (the superuser); the
  // group wherever this user belongs to it. A refusal keeps what the file has.
  if (group != static_cast<gid_t>(-1) && ::fchown(fd, owner, group) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), group) != 0 && errno != EPERM) {
    const int error = errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !keepsNoModes(error, st)) return fail(error);
  }
  return setModeOf(fd, mode);
}

bool resetAttributes(const std::string& path) {
  if (path.empty()) return fail(ENOENT);
  // The file is reached as every name the user gave is (a link only where
  // it is the user's own) and changed through its descriptor, so what takes
  // the name meanwhile is never changed instead.
  const TResolvedName name(path);
  if (name.foreignLink()) return fail(ELOOP);
  if (name.error() != 0) return fail(name.error());
  const int fd =
      ::openat(name.folder(), name.leaf().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const bool reset = resetAttributesOf(fd, name.at());
  const int error = errno;
  ::close(fd);
  return reset ? true : fail(error);
}

bool resetAttributesOf(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  // Someone else's file that this user may already read and write (in a
  // shared folder, say) needs nothing reset; only its owner could.
  if (st.st_uid != ::geteuid() && ::access(("/proc/self/fd/" + std::to_string(fd)).c_str(), R_OK | W_OK) == 0)
    return true;
  // Nothing to reset is left alone: a change of mode is a change of the
  // file (its change time moves), which would have "Zapisz" sum it up anew.
  // A file system that keeps no modes has none to reset (the save then
  // tells whether the file can be written).
  const mode_t mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
  if (mode == (st.st_mode & 07777) || ::fchmod(fd, mode) == 0) return true;
  const int error = errno;
  // Where every file is the mount's (a FAT stick mounted for one user), no
  // file is anybody's to change: the file keeps what the stick shows.
  if (keepsNoModes(error, st) || (error == EPERM && folderTraits(path).noOwners)) return true;
  return fail(error);
}

}  // namespace native

}  // namespace platform
