#pragma once
// File calls on paths as the operating system names them: the bytes that
// the file dialog or the command line gave (UTF-8), never passed through
// the program's code page, so any name opens and saves as exactly itself.
// Failures leave the system's error code in platform::lastError().
#include "platform/SystemPath.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::native {

// Something is there under that name (a dangling symbolic link counts).
bool exists(const TSystemPath& path);
bool isDirectory(const std::string& path);
// A file the user picked, opened for reading as it is checked: the open
// never waits (a named pipe without a writer cannot hang it) and the check
// looks at the opened descriptor, so what was checked is what is read,
// whatever takes the name in the meantime. error() is 0 for a regular file
// this process can read; otherwise the error code that says why not
// (ENOENT, EACCES, EISDIR for a folder, EINVAL for a named pipe, a device or
// a socket, ...). Every command that reads a file the user named goes
// through it.
class TPickedFile {
 public:
  explicit TPickedFile(const TSystemPath& path);
  ~TPickedFile();
  TPickedFile(const TPickedFile&) = delete;
  TPickedFile& operator=(const TPickedFile&) = delete;

  int error() const { return error_; }
  // Its size in bytes when it was opened.
  long long size() const { return size_; }
  // The whole content; false with lastError() set when it cannot be read.
  bool readAll(std::string& bytes) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  long long size_ = 0;
};
// TPickedFile(path).error(): the check alone.
int readableFileError(const TSystemPath& path);
// A name the user gave, resolved once: the folder it ends in opened as a
// descriptor, and its last part in that folder; from then on the program
// works from that descriptor, whatever takes the names on the way. A
// symbolic link under the last part is followed only when it is this
// user's own, whoever owns the folder it lies in and whoever may write
// there. Any other link (a colleague's, the folder owner's) ends the
// resolution: foreignLink() is true and the name is that link, which
// nothing of the program follows. A dangling link of the user's own leads
// to the name it points to. The folders above are reached as the kernel
// reaches them; which folder that was is folderDevice() and folderInode(),
// for a later look that it is still the same one.
class TResolvedName {
 public:
  explicit TResolvedName(const TSystemPath& path);
  ~TResolvedName();
  TResolvedName(const TResolvedName&) = delete;
  TResolvedName& operator=(const TResolvedName&) = delete;

  // 0, or why the folder cannot be reached (ENOENT, EACCES, ELOOP, EISDIR
  // for a name that ends in a folder's own name, ...).
  int error() const { return error_; }
  bool foreignLink() const { return foreignLink_; }
  // True when the name given was a link that was followed.
  bool followedLink() const { return followedLink_; }
  int folder() const { return folder_; }
  // Which folder the name ends in (0 and 0 when it could not be reached).
  std::uint64_t folderDevice() const { return folderDevice_; }
  std::uint64_t folderInode() const { return folderInode_; }
  const std::string& leaf() const { return leaf_; }
  // The folder's name and the whole name as resolved, for messages and
  // records; no call of the program opens them again.
  TSystemPath folderPath() const { return TSystemPath(folderPath_); }
  TSystemPath path() const { return TSystemPath(folderPath_ == "/" ? "/" + leaf_ : folderPath_ + "/" + leaf_); }
  // The name reached through the folder's descriptor, for calls that take
  // a path ("/proc/self/fd/<descriptor>/<last part>").
  TSystemPath at() const;
  // Where the folder lies, as the system names it through its descriptor:
  // no link in it, whatever name led there (empty when unknown).
  std::string folderPlace() const;

 private:
  int folder_ = -1;
  int error_ = 0;
  bool foreignLink_ = false, followedLink_ = false;
  std::uint64_t folderDevice_ = 0, folderInode_ = 0;
  std::string folderPath_, leaf_;
};
// The same file: the same device and inode.
inline bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
// True while `name` (in the folder open at `folder`; AT_FDCWD for a path)
// is a name of the file open at `fd`, which has not been unlinked; a
// symbolic link under `name` is never followed.
bool stillNamed(int folder, const std::string& name, int fd);
// The file open at `fd` opened anew for reading by `name` (as stillNamed
// reaches it), so that what is read is what the disk gives back (a stick's
// cached pages are dropped at an open): its descriptor, or -1 with errno
// set (EIO when the name leads to another file now).
int openedAnew(int folder, const std::string& name, int fd);
// Writes all `size` bytes from where the file stands, or at `at` where it
// is not negative; false with errno set (EIO where the system took no byte
// without saying why) when it cannot.
bool writeAll(int fd, const char* data, size_t size, off_t at = -1);
// True when a new file can be made in the folder of the path; false with
// the system's reason in lastError() (EACCES, EROFS, ENOENT, ...).
bool folderTakesNewFiles(const TSystemPath& path);
// True when the existing file can be written by this process; false with
// the reason in lastError(), as folderTakesNewFiles.
bool fileWritable(const TSystemPath& path);
// What the file system of a folder keeps, as the program finds it with a
// file of its own made there (a private one, unnamed at once): whether a
// lock of that file is refused as such a file system refuses one (ENOLCK,
// ENOSYS, EOPNOTSUPP or EINVAL: a network share without its lock service)
// and whether that file is somebody else's than this user's (a FAT stick,
// where every file is the mount's). Where the folder takes no new file the
// folder itself is asked for the locks. Found once per folder for the life
// of the process. A refusal in a shortage never decides: ENOLCK counts only
// when it lasts longer than a kernel short of lock records refuses for a
// moment, and not at all while a lock of a file of no folder is refused too
// (nothing is kept then; the caller goes on as where locks are kept). A
// folder that granted this process a lock (noteLockGranted) keeps locks.
struct TFolderTraits {
  bool noLocks = false;
  bool noOwners = false;
};
TFolderTraits folderTraits(const TSystemPath& path);  // the folder of `path`
bool offersNoLocks(const TSystemPath& path);
// A lock of a file in the folder of `path` was granted.
void noteLockGranted(const TSystemPath& path);
// Told once for each folder found to keep no locks (for the log).
void setNoLocksNotice(std::function<void(const std::string& folder)> notice);
// A part of a file name nobody can foresee (16 hex digits from the
// system's random source), for the names of the program's own files in
// folders others may write.
std::string randomNamePart();
// Removes a file; a file that is not there is no failure.
bool removeFile(const TSystemPath& path);
// Renames in one step over whatever the target was, then makes the rename
// durable (the folder is flushed).
bool replaceFile(const TSystemPath& from, const TSystemPath& to);
// Flushes a written file to the disk.
bool syncFile(const TSystemPath& path);
// Makes a new file (never an existing file, never through a symbolic
// link) that only this user may read and write (0600 whatever the umask)
// from the moment it exists. Gives the
// descriptor opened with `flags` (O_RDWR, O_WRONLY, ...), or -1 with
// lastError() set.
int createPrivateFile(const TSystemPath& path, int flags);
// createPrivateFile, closed at once, when nothing is there yet, so that a
// database made there keeps that mode; an existing file, or a symbolic
// link, is left as it is. Only for the program's own files in its data
// folder, which nobody else may write.
bool makePrivateFile(const TSystemPath& path);
// Sets the permission bits of a file, by its name or its descriptor. A file
// system that keeps no Unix modes or owners (a FAT stick: ENOSYS,
// EOPNOTSUPP, or EPERM on a file of this user's own, or by its name EPERM in
// a folder whose files are all the mount's: folderTraits) is no failure:
// the file keeps what that file system shows. Any other failure is one
// (EACCES, EROFS, EPERM on someone else's file). Every change of mode or
// owner of the program's goes by this rule.
bool setMode(const TSystemPath& path, mode_t mode);
bool setModeOf(int fd, mode_t mode);
// The mode of a new file of the user's: 0666 less the umask, as every
// program's new files take it.
mode_t newFileMode();
// The bytes this user may still write on the file system of the path; -1
// when that cannot be learnt.
long long freeBytes(const TSystemPath& path);
// True when a new file of this process can be given the owner and the
// group of `from` (it is the user's own, in one of the user's groups, or
// the user is the superuser).
bool ownershipCopyable(const TSystemPath& from);
// True when the path is a file of another user that this user may not
// write: `owner` gets the owner's name (Windows-1250; the number where the
// account has no name) and `userInGroup` whether this user is a member of
// the file's group (so that the owner could let the group write it).
bool othersUnwritableFile(const TSystemPath& path, std::string& owner, bool& userInGroup);
// Gives the file open at `fd` the owner `owner` where the system allows it
// (the superuser), the group `group` where the system allows it (a group
// the user is not in is silently kept as it was; -1: none asked), and then
// the permission bits `mode` (setModeOf's rule; set last, as a change of
// owner may clear set-id bits).
bool giveOwnershipOf(int fd, mode_t mode, uid_t owner, gid_t group);
// Makes the file readable and writable by its owner. Someone else's file
// that this process may already read and write is left as it is (true), and
// so is a file on a file system that keeps no modes (setMode). The name is
// resolved as TResolvedName resolves it (a link that is not the user's own
// fails with ELOOP) and only a regular file is changed, through its
// descriptor.
bool resetAttributes(const TSystemPath& path);
// The same for the file open at `fd` (`path`: a name of its folder's, for
// what that folder's file system keeps).
bool resetAttributesOf(int fd, const TSystemPath& path);

}  // namespace platform::native

namespace platform {

// A write beyond the file-size limit then fails with its error instead of
// ending the process (SIGXFSZ is ignored).
void ignoreFileSizeSignal();

}  // namespace platform
