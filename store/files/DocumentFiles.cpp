#include "DocumentFiles.h"

#include "store/tables/CppSQLite3.h"
#include "store/files/DocumentFileParts.h"
#include "store/files/DocumentLocks.h"
#include "store/files/NewFile.h"
#include "store/files/WorkingCopy.h"
#include "platform/NativeFiles.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace native = platform::native;

namespace docfiles {

bool fromSystem(TFileFailure& why) {
  why.systemError = platform::lastError();
  return false;
}

bool fromSqlite(TFileFailure& why, const CppSQLite3Exception& e, const CppSQLite3DB* db) {
  return bFunSqliteFailure(why, e, db);
}

bool fromErrno(TFileFailure& why, int error) {
  why.systemError = error;
  return false;
}

TSystemPath dataFolderOf(const TSystemPath& workingCopy) {
  const std::string& path = workingCopy.bytes();
  const auto slash = path.rfind('/');
  return TSystemPath(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

namespace {

// The one rule of what lies beside a document: a companion counts only when
// it is a regular file of the document's own owner.
bool counts(const struct stat& document, const struct stat& companion) {
  return S_ISREG(companion.st_mode) && companion.st_uid == document.st_uid;
}

}  // namespace

int openOwnCompanion(const TSystemPath& document, const char* companion) {
  if (std::strcmp(companion, "-shm") == 0) return -1;
  struct stat doc {};
  if (::stat(document.c_str(), &doc) != 0) return -1;
  const int fd = ::open(document.beside(companion).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !counts(doc, st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool removeOwnCompanions(const TSystemPath& document, TFileFailure& why) {
  struct stat doc {};
  if (::stat(document.c_str(), &doc) != 0) return fromSystem(why);
  for (const char* companion : kCompanions) {
    const TSystemPath path = document.beside(companion);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && counts(doc, st) && !native::removeFile(path)) return fromSystem(why);
  }
  return true;
}

bool copyAllBytes(int from, int to, TFileFailure& why) {
  int error = 0;
  loff_t at = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(from, &at, to, nullptr, std::size_t {1} << 30, 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    // The rest (all of it where the kernel does not copy, as between two
    // file systems) goes through the buffer; an end told too early as well.
    if (n < 0 && errno != EXDEV && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL && errno != EBADF)
      error = errno;
    break;
  }
  std::vector<char> buffer(1 << 20);
  while (error == 0) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    if (!native::writeAll(to, buffer.data(), static_cast<size_t>(got))) error = errno;
    at += got;
  }
  return error == 0 ? true : fromErrno(why, error);
}

void removeQuietly(const TSystemPath& path) {
  TFileFailure ignored;
  bFunDeleteDatabaseFiles(path, ignored);
}

bool readCountedText(std::istream& in, const char* word, std::string& text) {
  std::string given;
  long long length = -1;
  if (!(in >> given >> length) || given != word || in.get() != '\n') return false;
  // What is left of the record bounds the length before any byte is taken.
  const std::streamsize left = in.rdbuf() ? in.rdbuf()->in_avail() : 0;
  if (length < 0 || length >= left) return false;
  text.assign(static_cast<std::size_t>(length), '\0');
  return in.read(text.data(), static_cast<std::streamsize>(length)) && in.get() == '\n';
}

namespace {

std::function<void(const std::string&)>& saveStepHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

}  // namespace

void saveStep(const std::string& step) {
  if (saveStepHook()) saveStepHook()(step);
}


// Reads up to `size` bytes at `at`; fewer only at the end of the file.
ssize_t readAt(int fd, char* data, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool carriesMark(int fd) {
  char header[sizeof kSaveMark];
  return readAt(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
         std::memcmp(header, kSaveMark, sizeof kSaveMark) == 0;
}

TFile::TFile(const TSystemPath& path, int flags) : fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600)) {}

TFile::~TFile() {
  if (fd >= 0) ::close(fd);
}

bool refusedAsMarked(int fd, TFileFailure& why) {
  if (!carriesMark(fd)) return false;
  if (TDocumentHold::heldElsewhere(fd)) {
    why.inUse = true;
    why.sqliteCode = SQLITE_BUSY;
  } else {
    why.interruptedSave = true;
  }
  return true;
}

// A record appears in one step: made aside as a new file of the data
// folder's (TNewFile), written, flushed where it must be, renamed into
// place. What a kill leaves aside goes at the next start.
bool writeMarker(const TSystemPath& marker, const std::string& text, TFileFailure& why, bool durable) {
  const native::TResolvedName name(marker);
  if (name.error() != 0) return fromErrno(why, name.error());
  TNewFile next({}, name.folder(), name.folderPath(), name.leaf() + ".nowy", TNewFileMode {});
  if (!next.made()) return fromErrno(why, next.error());
  if (!native::writeAll(next.fd(), text.data(), text.size(), 0)) return fromErrno(why, errno);
  if (durable && ::fsync(next.fd()) != 0) return fromErrno(why, errno);
  if (!next.place(name.leaf(), true, why)) return false;
  // A marker that must outlive a crash is none until the disk confirms it.
  if (why.notConfirmed) {
    why.notConfirmed = false;
    if (durable) return false;
    why.systemError = 0;
  }
  return true;
}

// The committed state of the working copy, byte for byte, into `out` (a new
// file of the save's): read under SQLite's shared lock of a connection of
// this program's own, which first rolls back a journal a killed write left
// and keeps every writer of the working copy off it while its bytes are
// copied. A working copy that keeps a WAL becomes one without first, so
// that all of it is in the file.
bool copyCommittedBytes(const TSystemPath& workingCopy, int out, TFileFailure& why) {
  int in = -1;
  bool copied = false;
  {
    CppSQLite3DB source;
    try {
      bFunMakeWorkingCopy(workingCopy);  // a new document's, empty; held from now on
      source.openSystemPath(workingCopy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      CppSQLite3Query mode = source.runQuery("pragma journal_mode");
      const bool wal = !mode.atEnd() && mode.textAt(0) == "wal";
      mode.release();
      if (wal) source.runStatement("pragma journal_mode=DELETE");
      source.runStatement("begin");
      CppSQLite3Query read = source.runQuery("select count(*) from sqlite_master");
      read.release();
      in = ::open(workingCopy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      // Only the working copy this session made goes into a class file.
      copied = in >= 0 ? bFunIsSessionsWorkingCopy(workingCopy, in, why) && copyAllBytes(in, out, why)
                       : fromErrno(why, errno);
      source.runStatement("commit");
      source.closeFile();
    } catch (const CppSQLite3Exception& e) {
      fromSqlite(why, e, &source);
      why.notDocument = false;
      why.inUse = false;
      copied = false;
    }
  }
  // Closed only once SQLite let go of the file: closing a descriptor of it
  // lets go of every lock this process has on it.
  if (in >= 0) ::close(in);
  return copied;
}

}  // namespace docfiles

void vFunSetSaveStepHook(std::function<void(const std::string& step)> hook) {
  docfiles::saveStepHook() = std::move(hook);
}

using namespace docfiles;

bool bFunDeleteDatabaseFiles(const TSystemPath& path, TFileFailure& why) {
  if (!native::removeFile(path)) return fromSystem(why);
  for (const char* companion : kCompanions)
    if (!native::removeFile(path.beside(companion))) return fromSystem(why);
  return true;
}

TSystemPath strFunSaveInProgressPath(const TSystemPath& document) { return document.beside(".zapis-tmp"); }
