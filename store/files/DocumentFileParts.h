#pragma once
// What the loading, the locking and the saving of documents share: the files
// SQLite keeps beside a database, and how a failure is recorded. Only for
// the files of store/files.
#include "store/files/DocumentFiles.h"
#include "store/files/FileFailures.h"
#include "store/files/OpenedFile.h"
#include "platform/SystemPath.h"

#include <functional>
#include <future>
#include <istream>
#include <sys/types.h>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace docfiles {

// Starts `work` on a thread of its own, for the caller to take its result
// when it needs it. Where no thread can be started (the user's limit of
// processes is reached, memory is short), the work is done on the calling
// thread instead, when its result is taken: the work goes on, only without
// the overlap.
template <class Work>
std::future<std::invoke_result_t<Work&>> runAside(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}

// Files SQLite may keep beside a database.
inline constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// The failure of the system call just made; always false.
bool fromSystem(TFileFailure& why);

bool fromSqlite(TFileFailure& why, const CppSQLite3Exception& e, const CppSQLite3DB* db = nullptr);

bool fromErrno(TFileFailure& why, int error);

// The data folder, where the working copy lies and temporaries are recorded.
TSystemPath dataFolderOf(const TSystemPath& workingCopy);

// What lies beside a document: a companion (journal, WAL) counts only when
// it is a regular file of the document's own owner; any other (someone
// else's file in a shared folder, a link, a pipe) is never applied. Opens
// the companion for reading and gives its descriptor, or -1 when there is
// none that counts. The shared memory ("-shm") never counts: SQLite makes
// it anew from the WAL.
int openOwnCompanion(const TSystemPath& document, const char* companion);

// Removes the companions that count beside a document (its owner's own
// regular files: journal, WAL, shared memory) once nothing of them belongs
// to what the document now holds; any other file is left where it lies.
// False, with the system's reason, when one that counts cannot go.
bool removeOwnCompanions(const TSystemPath& document, TFileFailure& why);

// Writes every byte that can be read from `from` (from its start) into
// `to` (a new file, from where it stands): by the kernel where it copies
// between the two file systems, else through a buffer.
bool copyAllBytes(int from, int to, TFileFailure& why);

// Reads a text that a record of the program's gives with its length,
// "<word> <length>\n<text>\n", into `text`. False when the record does not
// hold that: another word, or a length the rest of the record cannot hold
// (a damaged record is no record, never a reason to stop the program).
bool readCountedText(std::istream& in, const char* word, std::string& text);

// Deletes a database file and its companions, whatever fails.
void removeQuietly(const TSystemPath& path);

// A file of the data folder opened as a descriptor that closes itself
// (never through a symbolic link; made 0600 where O_CREAT makes it).
struct TFile {
  int fd = -1;
  TFile(const TSystemPath& path, int flags);
  explicit TFile(int descriptor) : fd(descriptor) {}  // one opened otherwise, closed here
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
};

// Writes a small file of the data folder in one step: written aside,
// flushed, renamed into place (0600). One that is not `durable` is not
// flushed: after a crash of the machine it may be gone or empty, which its
// reader takes for none.
bool writeMarker(const TSystemPath& marker, const std::string& text, TFileFailure& why, bool durable = true);

// The header of a document while a save into it writes it: SQLite's
// signature (its first 16 bytes) replaced, so SQLite refuses the file and
// this program's open recognises it. The save writes it first and the
// document's own header last.
inline constexpr char kSaveMark[] = "Tarvek zapis 3\0";
static_assert(sizeof kSaveMark == 16);

// True when the file open at `fd` begins with the mark.
bool carriesMark(int fd);

// Reads up to `size` bytes at `at`; fewer only at the end of the file. -1
// with errno set on a failure. (Writes: platform::native::writeAll.)
ssize_t readAt(int fd, char* data, size_t size, off_t at);

// Tells the step hook of vFunSetSaveStepHook (tests) that a save reached `step`.
void saveStep(const std::string& step);

// The one place a save reads the working copy: its committed state, byte
// for byte, into `out` (a new file of the save's), read under SQLite's
// shared lock of a connection of this program's own, which first rolls
// back a journal a killed write left and keeps every writer of the working
// copy off it while its bytes are copied. A working copy that keeps a WAL
// becomes one without first, so that all of it is in the file. A working
// copy that does not exist yet is made as an empty database.
bool copyCommittedBytes(const TSystemPath& workingCopy, int out, TFileFailure& why);

// The save into the document itself, for a folder that takes no new file
// (DocumentSaveInPlace.cpp): `target` is the document reached through its
// folder's descriptor, which every call of the save opens it by; `resolved`
// its name as resolved, which the record of the save keeps for a put-back
// after a kill; `document` the name the user gave.
bool saveInPlace(const TSystemPath& workingCopy, const TSystemPath& target, const TSystemPath& resolved,
                 TFileFailure& why, const TOpenedFile* expected, TOpenedFile* written, const TSystemPath& document);

// True when the document open at `fd` carries the mark: `why` says a save
// into it was interrupted, or that the save still holds it (`inUse`).
bool refusedAsMarked(int fd, TFileFailure& why);

}  // namespace docfiles
