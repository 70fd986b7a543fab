#pragma once
// Temporary files that a save, an open or an import writes before it puts
// them in place (a "Zapisz jako" writes "<name>.sqtvk.zapis-tmp.<process>.<random>"
// in the folder the user chose): each is recorded in the data folder before
// it is made, and the record is held by the process that works on it. A
// killed process leaves its record unheld, and the next start removes the
// temporary it names; a temporary whose process still runs is never
// touched. Paths are the system's own (UTF-8).
#include "platform/SystemPath.h"

#include <optional>
#include <string>
#include <sys/types.h>

class TTemporaryRecord {
 public:
  // Records `temporary` in the records folder of the data folder (the
  // folder of the working copy); when that cannot be done (a full data
  // disk), the work goes on unrecorded.
  TTemporaryRecord(const TSystemPath& dataFolder, const TSystemPath& temporary);
  // The temporary is in place or gone: its record goes.
  ~TTemporaryRecord();
  TTemporaryRecord(const TTemporaryRecord&) = delete;
  TTemporaryRecord& operator=(const TTemporaryRecord&) = delete;
  bool recorded() const { return fd_ >= 0; }

 private:
  TSystemPath record_;
  int fd_ = -1;
};

// The folder of the records in the data folder.
TSystemPath strFunTemporaryRecordsFolder(const TSystemPath& dataFolder);

// Removes every temporary whose record no running process holds (a
// regular file of this user's, with SQLite's companions of it) and those
// records. Gives the number of temporaries removed.
int iFunRemoveLeftTemporaries(const TSystemPath& dataFolder);

// Removes what a kill left of the program's own records in the data folder
// that are written aside as "<name>.nowy" (or "<name>.nowy.<process>.<random>",
// TNewFile) and renamed over "<name>" (the
// file the working copy belongs to, the shipped files installed): every
// such file of this user's there, with SQLite's companions of it. For the
// start only, before anything of the program writes there. Gives the
// number removed.
int iFunRemoveUnfinishedRecords(const TSystemPath& dataFolder);

// The hold of a temporary of this process's own (TNewFile): a write lock of
// its open file description on the file's first byte, which SQLite never
// locks, taken before a byte of it is written. A cleanup of any user or
// process that can read the file sees the hold and leaves the file alone.
// False when another holds it (EAGAIN, EACCES: a cleanup that took the
// empty file for a leftover) or the system refused (errno).
bool bFunHoldOwnTemporary(int fd);

// True for a name TNewFile makes from `stem` ("<stem>.<process id>.<random
// part>", the same folder).
bool bFunIsOwnTemporaryOf(const std::string& stem, const std::string& path);

// Removes the temporary at `path` with SQLite's companions of it while
// holding it, when it is a regular file this process can read (never
// through a link) and no process holds it. Gives whether it went.
bool bFunRemoveUnheldTemporary(const TSystemPath& path);

// bFunRemoveUnheldTemporary on every temporary TNewFile made from
// `stem`; gives how many went.
int iFunRemoveUnheldTemporaries(const TSystemPath& stem);
