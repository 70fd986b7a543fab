#include "DocumentLocks.h"

#include "store/tables/CppSQLite3.h"
#include "store/files/DocumentFiles.h"
#include "store/files/DocumentFileParts.h"
#include "store/files/Temporaries.h"
#include "platform/NativeFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <signal.h>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace native = platform::native;

namespace docfiles {

void openDocument(CppSQLite3DB& db, const TSystemPath& path, int flags) {
  db.setBusyWait(kDocumentBusyWaitMs);
  db.openSystemPath(path, flags);
}

TSystemPath TLockFile::nameFor(const TSystemPath& document) {
  const std::string& path = document.bytes();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return TSystemPath(".~lock." + path + "#");
  return TSystemPath(path.substr(0, slash + 1) + ".~lock." + path.substr(slash + 1) + "#");
}

namespace {

// The lines of a lock file made now by this process.
std::string holderLines() {
  std::string user;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) user = pw->pw_name;
  if (user.empty()) user = std::to_string(::geteuid());
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  const std::time_t now = std::time(nullptr);
  std::tm utc {};
  char since[32] = {};
  if (::gmtime_r(&now, &utc)) std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S", &utc);
  return user + "\n" + host + "\n" + std::to_string(::getpid()) + "\n" + since + "\n";
}

std::string contentOf(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t n; text.size() < 4096 && (n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

}  // namespace

bool TLockFile::abandoned(int fd) {
  const std::string text = contentOf(fd);
  struct stat st {};
  if (text.empty())
    return ::fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtime > 60;  // made by a save killed at once
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  char host[256] = {};
  if (lines.size() < 3 || ::gethostname(host, sizeof host - 1) != 0 || lines[1] != host) return false;
  char* end = nullptr;
  const long pid = std::strtol(lines[2].c_str(), &end, 10);
  if (pid <= 0 || *end != 0 || pid == ::getpid()) return false;
  // A process of another account that runs answers EPERM: it holds it.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int TLockFile::take(const TSystemPath& path, int waitMs, std::string* holder) {
  const TSystemPath name = nameFor(path);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const std::string lines = holderLines();
      if (!native::writeAll(fd, lines.data(), lines.size(), 0)) {
        const int error = errno;
        ::unlink(name.c_str());
        ::close(fd);
        errno = error;
        return -1;
      }
      path_ = name;
      fd_ = fd;
      return 1;
    }
    if (errno != EEXIST) return -1;
    // There: its holder's, or left by a save that is gone (then it goes,
    // while it is still that file, and the name is made anew).
    const int there = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (there >= 0) {
      const bool gone = abandoned(there);
      if (holder) *holder = contentOf(there);
      if (gone && native::stillNamed(AT_FDCWD, name.bytes(), there)) ::unlink(name.c_str());
      ::close(there);
      if (gone) continue;
    } else if (errno != ENOENT) {
      return -1;  // a link or a folder under that name: nothing of the program's
    }
    if (std::chrono::steady_clock::now() >= until) return 0;
    ::usleep(2000);
  }
}

TLockFile::~TLockFile() {
  if (fd_ < 0) return;
  if (native::stillNamed(AT_FDCWD, path_.bytes(), fd_)) ::unlink(path_.c_str());
  ::close(fd_);
}

bool TDocumentHold::takeLockFile(const TSystemPath& path, int waitMs, TFileFailure& why) {
  lockFile_.emplace();
  const int taken = lockFile_->take(path, waitMs);
  if (taken == 0) {
    lockFile_.reset();
    return busy(why);
  }
  if (taken < 0) {
    const int error = errno;
    lockFile_.reset();
    // A folder that takes no new file of this user's: no other save of his
    // can be at work there, and a colleague's cannot make a file either.
    if (error == EACCES || error == EPERM || error == EROFS) return true;
    return fromErrno(why, error);
  }
  return true;
}

bool TDocumentHold::take(const TSystemPath& path, int waitMs, TFileFailure& why) {
  return lock(path, O_RDWR, F_WRLCK, kPendingByte, kLockBytes, waitMs, why, true);
}

bool TDocumentHold::takeToReplace(const TSystemPath& path, int waitMs, TFileFailure& why) {
  if (::access(path.c_str(), W_OK) == 0 || errno != EACCES)
    return lock(path, O_RDWR, F_WRLCK, kPendingByte + 1, 1, waitMs, why, true);
  return lock(path, O_RDONLY, F_RDLCK, kPendingByte + 1, 1, waitMs, why, true);
}

bool TDocumentHold::takeShared(const TSystemPath& path, int waitMs, TFileFailure& why) {
  return lock(path, O_RDONLY, F_RDLCK, kPendingByte + 2, kLockBytes - 2, waitMs, why, false);
}

bool TDocumentHold::lock(const TSystemPath& path, int flags, short type, off_t start, off_t length, int waitMs,
                         TFileFailure& why, bool saving) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return fromErrno(why, errno);
    if (::fstat(fd_, &file_) != 0) return fromErrno(why, errno);
    if (!S_ISREG(file_.st_mode)) return fromErrno(why, EINVAL);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    bool granted = true;
    for (bool asked = false; ::fcntl(fd_, kLockCommand, &lock) != 0;) {
      const int error = errno;
      const bool refused = error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
      // A file system without locks holds nothing: the work goes on unheld,
      // as its only user's. A refusal anywhere else (a kernel short of lock
      // records, in a folder that granted locks) is waited out and then
      // told, never taken for leave to go on unheld.
      if (refused && !asked && native::offersNoLocks(path)) {
        granted = false;
        break;
      }
      asked = asked || refused;
      if (!refused && error != EAGAIN && error != EACCES && error != EINTR) return fromErrno(why, error);
      if (std::chrono::steady_clock::now() >= until) return refused ? fromErrno(why, error) : busy(why);
      ::usleep(2000);
    }
    if (granted) native::noteLockGranted(path);
    // A save there holds the document by its lock file instead (a reader
    // reads unheld).
    if (!granted && saving && !lockFile_ && !takeLockFile(path, waitMs, why)) return false;
    // The name may have gone to another file meanwhile (a save beside it
    // that held it renamed its new file there): that file is held instead,
    // so the caller sees the document as it is now.
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && native::sameFile(now, file_)) return true;
    if (std::chrono::steady_clock::now() >= until) return busy(why);
  }
}

bool TDocumentHold::heldElsewhere(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kPendingByte;
  lock.l_len = kLockBytes;
#ifdef F_OFD_GETLK
  const int command = F_OFD_GETLK;
#else
  const int command = F_GETLK;
#endif
  return ::fcntl(fd, command, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool TDocumentHold::busy(TFileFailure& why) {
  why.inUse = true;
  why.sqliteCode = SQLITE_BUSY;
  return false;
}

void removeUnheldLeftover(const TSystemPath& target) {
  const TSystemPath stem = strFunSaveInProgressPath(target);
  iFunRemoveUnheldTemporaries(stem);
  // The one name an earlier version wrote: its save held the document.
  if (!native::exists(stem)) return;
  TDocumentHold held;
  TFileFailure ignored;
  if (held.take(target, 0, ignored)) bFunRemoveUnheldTemporary(stem);
}

}  // namespace docfiles
