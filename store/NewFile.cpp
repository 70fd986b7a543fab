#include "NewFile.h"

#include "platform/NativeFiles.h"
#include "platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TNewFile::TNewFile(const std::string& dataFolder, int folder, const std::string& folderPath, const std::string& stem,
                   const TNewFileMode& mode)
    : folder_(folder), folderPath_(folderPath) {
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = stem + "." + std::to_string(::getpid()) + "." + platform::native::randomNamePart();
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;  // another process's
    // Recorded before it is made, for a name nobody had: the record never
    // names another process's file for long.
    record_.reset();
    if (!dataFolder.empty()) record_.emplace(dataFolder, folderPath_ + "/" + name);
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

bool TNewFile::isThis(const std::string& name) const {
  struct stat opened {}, named {};
  return ::fstat(fd_, &opened) == 0 && opened.st_nlink > 0 &&
         ::fstatat(folder_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

int TNewFile::openedAnew() const {
  const int again = ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (again < 0) return -1;
  struct stat held {}, named {};
  if (::fstat(fd_, &held) != 0 || ::fstat(again, &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    ::close(again);
    errno = EIO;
    return -1;
  }
  return again;
}

bool TNewFile::place(const std::string& target, bool replace, TFileFailure& why) {
  if (!isThis(name_)) {
    why.otherFileFound = true;
    return false;
  }
  int result = 0;
  if (replace) {
    result = ::renameat(folder_, name_.c_str(), folder_, target.c_str());
  } else {
    result = ::renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
      // A file system without that kind of rename: a second name, then the
      // first goes (while it is still this file's).
      result = ::linkat(folder_, name_.c_str(), folder_, target.c_str(), 0);
      if (result == 0 && isThis(name_)) ::unlinkat(folder_, name_.c_str(), 0);
      // Nor a second name (a FAT stick, whose files are all its one
      // user's): a name still free is taken by a plain rename.
      struct stat taken {};
      if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
        result = ::fstatat(folder_, target.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 ? -1 : 0;
        if (result != 0) errno = EEXIST;
        if (result == 0) result = ::renameat(folder_, name_.c_str(), folder_, target.c_str());
      }
    }
    if (result != 0 && errno == EEXIST) {
      why.otherFileFound = true;
      return false;
    }
  }
  if (result != 0) {
    why.systemError = errno;
    return false;
  }
  placed_ = true;
  if (::fsync(folder_) != 0 && errno != EINVAL) {  // some file systems cannot flush a folder
    why.systemError = errno;
    return false;
  }
  if (!isThis(target)) {
    why.otherFilePut = true;
    return false;
  }
  return true;
}
