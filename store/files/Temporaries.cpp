#include "Temporaries.h"

#include "platform/NativeFiles.h"
#include "store/files/DocumentFileParts.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace native = platform::native;

namespace {

std::atomic<unsigned> gNumber {0};

// Files SQLite may keep beside a database written as a temporary.
const char* const kCompanions[] = {"", "-journal", "-wal", "-shm"};

// The hold of a temporary (TNewFile): a lock of the open file
// description on the file's first byte. Its maker takes it for writing; a
// cleanup takes it for reading, so it gets it only while nobody works on
// the file, and keeps it while it removes the file.
bool takeHold(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
    if (errno != EINTR) return false;
  return true;
}

// The one rule of what a cleanup may remove: a regular file of this
// user's own. A file under such a name in a folder others may write is
// another user's when it is not the user's (it is never removed), and a
// symbolic link is never followed.
bool ownRegular(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

// A regular file of this user's (a symbolic link is never followed)
// opened for reading without waiting, or -1.
int openRegular(const TSystemPath& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !ownRegular(st)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // What was opened decides: the name may have gone to another file since.
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !ownRegular(st))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Removes the companions of a removed temporary that are the user's own.
void removeOwnCompanionsOf(const TSystemPath& temporary) {
  for (const char* companion : kCompanions) {
    struct stat st {};
    const TSystemPath other = temporary.beside(companion);
    if (*companion != '\0' && ::lstat(other.c_str(), &st) == 0 && ownRegular(st)) ::unlink(other.c_str());
  }
}

// Removes what a record names, when it is a file of this user's (never
// through a symbolic link, never a folder) that no process holds: a name
// that another process made anew after the record's process died is left
// to it.
int removeNamed(const TSystemPath& temporary) {
  const int fd = openRegular(temporary);
  if (fd >= 0 && !takeHold(fd, F_RDLCK) && (errno == EAGAIN || errno == EACCES)) {
    ::close(fd);
    return 0;
  }
  struct stat st {};
  const int removed = ::lstat(temporary.c_str(), &st) == 0 && ownRegular(st) && ::unlink(temporary.c_str()) == 0;
  removeOwnCompanionsOf(temporary);
  if (fd >= 0) ::close(fd);
  return removed;
}

}  // namespace

TSystemPath strFunTemporaryRecordsFolder(const TSystemPath& dataFolder) {
  return TSystemPath(dataFolder.bytes() + "/pliki-tymczasowe");
}

TTemporaryRecord::TTemporaryRecord(const TSystemPath& dataFolder, const TSystemPath& temporary) {
  if (dataFolder.empty()) return;
  const TSystemPath folder = strFunTemporaryRecordsFolder(dataFolder);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    // The folder is there only while it holds records.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    const TSystemPath name = folder /
                             (std::to_string(::getpid()) + "-" + std::to_string(gNumber.fetch_add(1)) + ".rekord");
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST || errno == ENOENT) continue;  // a name in use, or the folder just went
      return;
    }
    // Held until the record goes: a start that finds it held leaves the
    // temporary to the process at work on it.
    struct stat st {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
      ::unlink(name.c_str());
      ::close(fd);
      return;
    }
    if (st.st_nlink == 0) {  // a start took it for a dead one's before it was held
      ::close(fd);
      continue;
    }
    // Not flushed: after a crash of the machine a temporary whose record
    // the disk lost is removed by the next open or save of its document.
    if (!native::writeAll(fd, temporary.bytes().data(), temporary.bytes().size())) {
      ::unlink(name.c_str());
      ::close(fd);
      return;
    }
    record_ = name;
    fd_ = fd;
  }
}

TTemporaryRecord::~TTemporaryRecord() {
  if (fd_ < 0) return;
  ::unlink(record_.c_str());
  ::close(fd_);
  ::rmdir(record_.folder().c_str());  // fails while other records are there
}

int iFunRemoveLeftTemporaries(const TSystemPath& dataFolder) {
  if (dataFolder.empty()) return 0;
  const TSystemPath folder = strFunTemporaryRecordsFolder(dataFolder);
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  int removed = 0;
  for (const std::string& name : names) {
    const TSystemPath record = folder / name;
    const int fd = ::open(record.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A record someone else put here names nothing of this user's; one
    // that a running process holds names a temporary still at work.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    std::string temporary;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) temporary.append(buffer, static_cast<std::size_t>(n));
    if (!temporary.empty() && temporary.find('\0') == std::string::npos) removed += removeNamed(TSystemPath(temporary));
    ::unlink(record.c_str());
    ::close(fd);
  }
  ::rmdir(folder.c_str());
  return removed;
}

int iFunRemoveUnfinishedRecords(const TSystemPath& dataFolder) {
  static constexpr std::string_view kAside = ".nowy";
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(dataFolder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      // "<name>.nowy", or a new file made aside for it ("<name>.nowy.<process>.<random>").
      const std::size_t aside = name.rfind(".nowy.");
      if ((name.size() > kAside.size() && name.substr(name.size() - kAside.size()) == kAside) ||
          (aside != std::string_view::npos &&
           bFunIsOwnTemporaryOf(std::string(name.substr(0, aside + kAside.size())), std::string(name))))
        names.emplace_back(name);
    }
    ::closedir(dir);
  }
  int removed = 0;
  for (const std::string& name : names) removed += removeNamed(dataFolder / name);
  return removed;
}

bool bFunHoldOwnTemporary(int fd) { return takeHold(fd, F_WRLCK); }

bool bFunIsOwnTemporaryOf(const std::string& stem, const std::string& path) {
  if (path.size() <= stem.size() + 1 || path.compare(0, stem.size(), stem) != 0 || path[stem.size()] != '.')
    return false;
  const std::string rest = path.substr(stem.size() + 1);
  const auto dot = rest.find('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < rest.size() &&
         rest.find_first_not_of("0123456789") == dot &&
         rest.find_first_not_of("0123456789abcdef", dot + 1) == std::string::npos;
}

bool bFunRemoveUnheldTemporary(const TSystemPath& path) {
  const int fd = openRegular(path);
  if (fd < 0) return false;
  // Removed only while the name is still the file held: a name another
  // process took since is left to it.
  const bool held = takeHold(fd, F_RDLCK);
  if (held) docfiles::saveStep("removing " + path.bytes());
  const bool removed = held && native::stillNamed(AT_FDCWD, path.bytes(), fd) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  if (removed) removeOwnCompanionsOf(path);
  return removed;
}

int iFunRemoveUnheldTemporaries(const TSystemPath& stem) {
  const std::string& given = stem.bytes();
  const auto slash = given.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : given.substr(0, slash);
  const std::string prefix = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
  std::vector<TSystemPath> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (bFunIsOwnTemporaryOf(given, prefix + entry->d_name)) names.emplace_back(prefix + entry->d_name);
    ::closedir(dir);
  }
  int removed = 0;
  for (const TSystemPath& name : names) removed += bFunRemoveUnheldTemporary(name) ? 1 : 0;
  return removed;
}
