#include "Platform.h"

#include "Cp1250.h"
#include "NativeFiles.h"
#include "PlatformParts.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace detail {

bool syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush a folder
  const int e = errno;
  ::close(fd);
  return ok ? true : fail(e);
}

}  // namespace detail

using detail::envText;
using detail::fail;
using detail::sys;

namespace {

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
  return native::resetAttributes(TSystemPath::fromText(path));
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
    if (native::sameFile(tst, st)) { ::close(in); return fail(EINVAL); }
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
    if (!native::writeAll(out, buf.data(), static_cast<size_t>(n))) { err = errno; break; }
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

namespace native {

using detail::folderOf;
using detail::keepsNoModes;
using detail::syncFolderOf;

namespace {

bool modeSet(int result, const TSystemPath& path) {
  if (result == 0) return true;
  const int error = errno;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && keepsNoModes(error, st)) return true;
  // Where every file is the mount's (a FAT stick mounted for one user), no
  // file is anybody's to change: the file keeps what the stick shows.
  return error == EPERM && folderTraits(path).noOwners ? true : fail(error);
}

}  // namespace

bool exists(const TSystemPath& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool folderTakesNewFiles(const TSystemPath& path) {
  return ::access(folderOf(path.bytes()).c_str(), W_OK | X_OK) == 0 ? true : fail(errno);
}

bool fileWritable(const TSystemPath& path) { return ::access(path.c_str(), W_OK) == 0 ? true : fail(errno); }

std::string randomNamePart() {
  std::random_device random;
  char part[17];
  std::snprintf(part, sizeof part, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
  return part;
}

bool removeFile(const TSystemPath& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(errno);
}

bool replaceFile(const TSystemPath& from, const TSystemPath& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(errno);
  return syncFolderOf(to.bytes());
}

bool syncFile(const TSystemPath& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const bool ok = ::fsync(fd) == 0;
  const int e = errno;
  ::close(fd);
  return ok ? true : fail(e);
}

int createPrivateFile(const TSystemPath& path, int flags) {
  // The umask can only narrow 0600; the file is never someone else's to read.
  const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) fail(errno);
  return fd;
}

bool makePrivateFile(const TSystemPath& path) {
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

bool setMode(const TSystemPath& path, mode_t mode) { return modeSet(::chmod(path.c_str(), mode), path); }

long long freeBytes(const TSystemPath& path) {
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

bool ownershipCopyable(const TSystemPath& from) {
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) return false;
  const uid_t user = ::geteuid();
  if (user == 0) return true;
  if (st.st_uid != user) return false;
  return inGroup(st.st_gid);
}

bool othersUnwritableFile(const TSystemPath& path, std::string& owner, bool& userInGroup) {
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

bool resetAttributes(const TSystemPath& path) {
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

}  // namespace native

}  // namespace platform
