#pragma once
// The working copy this session of the program made and holds: which file
// it is (its device and inode, and its birth time where the file system
// keeps one), recorded when the session made it (an open, an import, a
// first student, a save of a new document) or took back the one an ended
// session left. Only that file is ever copied into a class file: a file
// that has since taken the working copy's name (another program's, or a
// second copy of this one) is refused, never written over someone's class.
// The identity is kept here and nowhere else; whatever keeps the working
// copy open (the data store's kept connection) asks here whether it is
// still that file.
// Paths are the system's own (UTF-8).
#include "store/files/FileFailures.h"
#include "platform/SystemPath.h"

#include <cstdint>
#include <string>

struct TWorkingCopyIdentity {
  bool tracked = false;  // the session made, took back or let go of a working copy under the path
  bool held = false;     // and holds one there now: the file below
  std::uint64_t device = 0, inode = 0;
  long long bornSeconds = 0, bornNanoseconds = 0;  // 0 where the file system keeps no birth time
  // Changes whenever the session's working copy under any path does (made,
  // taken back, let go): one number tells that nothing changed.
  std::uint64_t generation = 0;
};

// The file open at `fd` is the working copy the session has just made
// under `path` (a copy renamed into its place, say).
void vFunHoldWorkingCopy(const TSystemPath& path, int fd);

// Makes an empty working copy (private to the user) under `path` when
// nothing is there and the session holds none there, and holds it. True
// when the session now holds the file under `path`; false otherwise (a file
// the session did not make, or none where the session's own is gone).
bool bFunMakeWorkingCopy(const TSystemPath& path);

// Holds the file under `path` (the working copy an ended session left,
// which the user takes back). False when there is none.
bool bFunTakeBackWorkingCopy(const TSystemPath& path);

// The session holds no working copy under `path` any more (it was
// deleted): whatever comes there later is not its own.
void vFunLetGoWorkingCopy(const TSystemPath& path);

// True when the file under `path` is the working copy the session holds
// there, or when nothing is there and the session holds none (a new
// document, whose save makes it); otherwise false, with
// `why.notSessionsWorkingCopy` set. Asked before a save looks at the class
// file; the save itself asks again of the descriptor it reads.
bool bFunSessionsWorkingCopyAt(const TSystemPath& path, TFileFailure& why);

// What the session holds under `path`.
TWorkingCopyIdentity tFunWorkingCopyIdentity(const TSystemPath& path);

// True when the file open at `fd` is the working copy the session holds
// under `path`; otherwise false, with `why.notSessionsWorkingCopy` set. A
// path the process never made, took back or let go of a working copy under
// belongs to no session (the store used on its own): its file is taken as
// it is.
bool bFunIsSessionsWorkingCopy(const TSystemPath& path, int fd, TFileFailure& why);

// The same, of the file open at `fd`, against what the session held when
// `held` was taken (tFunWorkingCopyIdentity).
bool bFunIsSessionsWorkingCopy(const TWorkingCopyIdentity& held, int fd, TFileFailure& why);

// A file as it is now: which file it is (device, inode, birth time), and
// when its content or its access last changed (its status change time:
// every write moves it, whoever writes, through SQLite or not).
struct TWorkingCopyState {
  std::uint64_t device = 0, inode = 0;
  long long bornSeconds = 0, bornNanoseconds = 0;
  long long changedSeconds = 0, changedNanoseconds = 0;
  bool operator==(const TWorkingCopyState&) const = default;
};

// The state of the file open at `fd`; false when it is no regular file.
bool bFunWorkingCopyState(int fd, TWorkingCopyState& state);

// True when the name `path` (never followed through a link) leads to the
// very file `state` is of, not changed since.
bool bFunWorkingCopyUnchangedAt(const TSystemPath& path, const TWorkingCopyState& state);
