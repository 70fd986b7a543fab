#include "NewFile.h"

#include "platform/NativeFiles.h"
#include "platform/Platform.h"
#include "store/files/DocumentFileParts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TNewFile::TNewFile(const TSystemPath& dataFolder, int folder, const TSystemPath& folderPath, const std::string& stem,
                   const TNewFileMode& mode)
    : folder_(folder), folderPath_(folderPath) {
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = stem + "." + std::to_string(::getpid()) + "." + platform::native::randomNamePart();
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;  // another process's
    // Recorded before it is made, for a name nobody had: the record never
    // names another process's file for long.
    record_.reset();
    const TSystemPath named(folderPath_.bytes() + "/" + name);
    if (!dataFolder.empty()) record_.emplace(dataFolder, named);
    docfiles::saveStep("naming " + named.bytes());
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      error_ = errno;
      record_.reset();
      if (error_ == EEXIST) continue;
      return;
    }
    // Held before a byte is written. A cleanup that took the empty file for
    // a leftover in the moment before holds it or has removed it: it is
    // left to that cleanup and another name is made. A file system without
    // such locks keeps the file unheld (a cleanup then never removes it;
    // the next start does, by its record).
    if (!bFunHoldOwnTemporary(fd) && (errno == EAGAIN || errno == EACCES)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    name_ = name;
    if (!isThis(name_)) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    error_ = 0;
  }
  if (fd_ < 0) {
    record_.reset();
    if (error_ == 0) error_ = EEXIST;
    return;
  }
  // Its final mode, owner and group before its first byte: a private
  // document's copy is never open to anyone, not even for a moment, and a
  // mode is never given by a name that someone may have put a link under.
  // Where the file made is not the user's (a FAT stick, whose files are all
  // the mount's), the file system keeps no modes or owners to give.
  struct stat made {};
  const bool keepsModes = ::fstat(fd_, &made) == 0 && (made.st_uid == ::geteuid() || ::geteuid() == 0);
  if (keepsModes && !platform::native::giveOwnershipOf(fd_, mode.mode, mode.owner, mode.group)) {
    error_ = platform::lastError();
    if (isThis(name_)) ::unlinkat(folder_, name_.c_str(), 0);
    ::close(fd_);
    fd_ = -1;
    record_.reset();
  }
}

TNewFile::~TNewFile() {
  if (fd_ < 0) return;
  // A name that leads elsewhere now is someone else's to keep.
  if (!placed_ && isThis(name_)) ::unlinkat(folder_, name_.c_str(), 0);
  ::close(fd_);
}

bool TNewFile::isThis(const std::string& name) const { return platform::native::stillNamed(folder_, name, fd_); }

int TNewFile::openedAnew() const { return platform::native::openedAnew(folder_, name_, fd_); }

// Takes `target`, where nothing may be under it, on a file system without
// a rename that keeps what it finds there: a second name where the file
// system gives one; else (a FAT stick) the name is claimed first by an
// empty file of this save's own, made only where nothing is (O_EXCL), and
// the finished file replaces it only while it is still that very file.
// A file made under the name in the meantime is never replaced (EEXIST).
int TNewFile::placeWhereNothingIs(const std::string& target) {
  if (::linkat(folder_, name_.c_str(), folder_, target.c_str(), 0) == 0) {
    if (isThis(name_)) ::unlinkat(folder_, name_.c_str(), 0);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  const int claim =
      ::openat(folder_, target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (claim < 0) return errno;
  docfiles::saveStep("claimed");
  int result = 0;
  if (!platform::native::stillNamed(folder_, target, claim))
    result = EEXIST;  // another file took the name from the claim
  else if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
    result = errno;
  // A claim that was not replaced goes while it is still the claim.
  if (result != 0 && platform::native::stillNamed(folder_, target, claim)) ::unlinkat(folder_, target.c_str(), 0);
  ::close(claim);
  return result;
}

bool TNewFile::place(const std::string& target, bool replace, TFileFailure& why) {
  if (!isThis(name_)) {
    why.otherFileFound = true;
    return false;
  }
  int result = 0;
  if (replace) {
    result = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0 ? 0 : errno;
  } else {
    result = ::renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (result == EINVAL || result == ENOSYS || result == ENOTSUP) result = placeWhereNothingIs(target);
    if (result == EEXIST) {
      why.otherFileFound = true;
      return false;
    }
  }
  if (result != 0) {
    why.systemError = result;
    return false;
  }
  placed_ = true;
  docfiles::saveStep("renamed " + target);
  // The file stands under its name from here on: a folder whose flush
  // fails still shows it, so the save is one, only not confirmed by the
  // disk (some file systems cannot flush a folder at all: EINVAL).
  if (::fsync(folder_) != 0 && errno != EINVAL) {
    why.notConfirmed = true;
    why.systemError = errno;
  }
  if (!isThis(target)) {
    why.notConfirmed = false;
    why.systemError = 0;
    why.otherFilePut = true;
    return false;
  }
  return true;
}
