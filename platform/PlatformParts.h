#pragma once
// What the files of platform/ share among themselves: the error of the last
// failed call, the system's bytes of a Windows-1250 path, and the rules for
// a file system without Unix modes and for flushing a folder. Only for the
// files of platform/.
#include <string>
#include <sys/stat.h>

namespace platform::detail {

// Records `code` as lastError(); always false.
bool fail(int code);

// The system's bytes (UTF-8) of a path kept as Windows-1250 text.
std::string sys(const std::string& path);

// The value of an environment variable, empty when unset.
std::string envText(const char* name);

// The folder a path lies in ("." for a bare name, "/" for the root).
std::string folderOf(const std::string& path);

// Flushes the folder a path lies in, so a rename there is durable.
bool syncFolderOf(const std::string& path);

// The one rule for a file system that keeps no Unix modes or owners (a FAT
// stick): changing them answers ENOSYS or EOPNOTSUPP, or EPERM on a file of
// this user's own (which a Unix file system always lets its owner change).
// There the work goes on without them. Any other answer (EACCES, EROFS, EIO,
// EPERM on someone else's file) stays a failure, so a file that must be
// private never stays readable on a file system that could make it so.
bool keepsNoModes(int error, const struct stat& file);

}  // namespace platform::detail
