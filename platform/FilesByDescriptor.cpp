#include "NativeFiles.h"

#include "Platform.h"
#include "PlatformParts.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace detail {

bool keepsNoModes(int error, const struct stat& file) {
  return error == ENOSYS || error == EOPNOTSUPP || (error == EPERM && file.st_uid == ::geteuid());
}

}  // namespace detail

namespace native {

using detail::fail;
using detail::folderOf;
using detail::keepsNoModes;

TPickedFile::TPickedFile(const TSystemPath& path) {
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

int readableFileError(const TSystemPath& path) { return TPickedFile(path).error(); }

bool stillNamed(int folder, const std::string& name, int fd) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
         ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, opened);
}

int openedAnew(int folder, const std::string& name, int fd) {
  const int again = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (again < 0) return -1;
  struct stat held {}, named {};
  if (::fstat(fd, &held) != 0 || ::fstat(again, &named) != 0 || !sameFile(held, named)) {
    ::close(again);
    errno = EIO;
    return -1;
  }
  return again;
}

bool writeAll(int fd, const char* data, size_t size, off_t at) {
  for (size_t done = 0; done < size;) {
    const ssize_t put = at < 0 ? ::write(fd, data + done, size - done)
                               : ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

TResolvedName::TResolvedName(const TSystemPath& path) {
  if (path.empty()) {
    error_ = ENOENT;
    return;
  }
  std::string current = path.bytes();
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

TSystemPath TResolvedName::at() const { return TSystemPath("/proc/self/fd/" + std::to_string(folder_) + "/" + leaf_); }

std::string TResolvedName::folderPlace() const {
  if (folder_ < 0) return {};
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(folder_)).c_str(), buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

bool setModeOf(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return true;
  const int error = errno;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && keepsNoModes(error, st) ? true : fail(error);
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

bool resetAttributesOf(int fd, const TSystemPath& path) {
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
