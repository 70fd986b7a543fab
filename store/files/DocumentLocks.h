#pragma once
// How documents are held against other programs and other saves while they
// are read or written: a hold over SQLite's lock bytes, taken on a
// descriptor of the document itself. SQLite never opens a document where it
// lies (it would apply whatever lies beside it); it works only on the
// program's private copies. Only for the files of store/files.
#include "store/files/FileFailures.h"
#include "platform/SystemPath.h"

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

class CppSQLite3DB;

namespace docfiles {

// Opens one of the program's private copies of a document: a writer of
// this program's that holds it makes the open fail within a moment.
void openDocument(CppSQLite3DB& db, const TSystemPath& path, int flags);

// Removes what interrupted saves beside the document left, unless a save
// is at work on it (it holds its own file).
void removeUnheldLeftover(const TSystemPath& target);

// Where the file system refuses every lock (a network folder without its
// lock service), a save holds the document by a file beside it,
// ".~lock.<name of the document>#", made only where no such file is
// (O_EXCL), never through a link, which names its holder in four lines:
// the account, the machine, the process and since when (UTC, as
// "2026-12-13 08:15:02"). Another save of the document, of any account on
// any machine, finds it there and is refused as "in use". One whose holder
// is gone (a process of this machine that no longer runs, or a file left
// empty for more than a minute) is taken over. It goes when the hold ends,
// while it is still the file made here.
class TLockFile {
 public:
  // Takes the lock file of the document at `path`, waiting up to `waitMs`
  // for its holder. 1: taken; 0: held by another (`holder`: its lines);
  // -1: the folder takes no such file (errno), so nothing can hold the
  // document there.
  int take(const TSystemPath& path, int waitMs, std::string* holder = nullptr);
  TLockFile() = default;
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile();
  // The lock file's name for the document at `path`.
  static TSystemPath nameFor(const TSystemPath& path);

 private:
  // True when the lock file open at `fd` is left by a holder that is gone.
  static bool abandoned(int fd);
  TSystemPath path_;
  int fd_ = -1;
};

// A document held against every other user of SQLite's locks while its
// bytes are read or written here: a write lock over SQLite's lock bytes (the
// pending byte, the reserved byte and the shared range of its file format),
// taken on a descriptor of the file itself. The lock belongs to the open
// file description, so no other descriptor of the file closed in this
// process lets go of it; it ends when the object goes.
class TDocumentHold {
 public:
  TDocumentHold() = default;
  TDocumentHold(const TDocumentHold&) = delete;
  TDocumentHold& operator=(const TDocumentHold&) = delete;
  ~TDocumentHold() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Opens the regular file at `path` for writing (never through a symbolic
  // link, never making it) and takes the lock, waiting up to `waitMs` for
  // whoever holds it; another holder makes it fail with `inUse`. Only on a
  // file system that keeps no locks (native::folderTraits, found with a file
  // of the program's own there) is the document held otherwise: by its lock
  // file (TLockFile); elsewhere a lock the system refuses (ENOLCK while the
  // kernel is short of lock records) is asked for again within the wait and
  // then fails with the system's reason.
  bool take(const TSystemPath& path, int waitMs, TFileFailure& why);
  // The same for a save that puts a new file in the document's place: only
  // SQLite's reserved byte, which every writer takes first (another save of
  // the document here or elsewhere, a writer through SQLite), so readers go
  // on reading the old file meanwhile. A document this user may only read
  // (its own, read-only) is held by a read lock of that byte, which keeps
  // every writer through SQLite off it but not another save of its owner's.
  bool takeToReplace(const TSystemPath& path, int waitMs, TFileFailure& why);
  // The same as a reader: the file opened for reading, a read lock over
  // SQLite's shared range, so that no writer of SQLite's (nor a save here)
  // changes it while it is read, and readers share it. Where the file
  // system keeps no locks, a reader takes no lock file: it reads unheld.
  bool takeShared(const TSystemPath& path, int waitMs, TFileFailure& why);
  int fd() const { return fd_; }
  const struct stat& file() const { return file_; }
  // True when another open of the file (a save, a put-back, a writer
  // through SQLite) holds a write lock that this hold would wait for.
  static bool heldElsewhere(int fd);

 private:
  static constexpr off_t kPendingByte = 0x40000000;
  static constexpr off_t kLockBytes = 2 + 510;  // pending, reserved, shared range
#ifdef F_OFD_SETLK
  static constexpr int kLockCommand = F_OFD_SETLK;
#else
  static constexpr int kLockCommand = F_SETLK;
#endif
  static bool busy(TFileFailure& why);
  bool takeLockFile(const TSystemPath& path, int waitMs, TFileFailure& why);
  // `saving`: a save's hold, which takes the lock file where the file
  // system keeps no locks.
  bool lock(const TSystemPath& path, int flags, short type, off_t start, off_t length, int waitMs, TFileFailure& why,
            bool saving);
  int fd_ = -1;
  struct stat file_ {};
  std::optional<TLockFile> lockFile_;
};

}  // namespace docfiles
