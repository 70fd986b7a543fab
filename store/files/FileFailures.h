#pragma once
// How a failed file operation is told to the user: the cause (the system's
// error code, SQLite's result code, or what the file turned out to be) and
// the Polish sentence that says what to do about it.
#include "platform/SystemPath.h"

#include <string>

class CppSQLite3DB;
class CppSQLite3Exception;

// Why a file operation failed.
struct TFileFailure {
  int systemError = 0;       // the operating system's error code, 0 when none
  int sqliteCode = 0;        // SQLite's result code, 0 when SQLite did not fail
  bool notDocument = false;  // the file is readable but holds no document
  bool inUse = false;        // another program holds the document locked
  bool notRegular = false;   // a named pipe, a device or a socket, no file
  // "Zapisz" found the file no longer the one opened or last saved (a
  // colleague saved it, another file took its name): nothing was written.
  bool changedSinceOpened = false;
  // A save into the document itself was interrupted and has not been put
  // back yet: the document is refused until that user's next start.
  bool interruptedSave = false;
  // A save into the document itself failed and not even the document's old
  // state could be put back (the disk does not keep what it is given): that
  // state is kept in `keptCopy`, a document file beside the working copy.
  bool notPutBack = false;
  std::string keptCopy;
  // The working copy this session made is no longer under its name
  // (deleted, or another file put there by another program or another copy
  // of the program): what is there is never written into a class file.
  bool notSessionsWorkingCopy = false;
  // The name is a symbolic link someone else put in a folder others may
  // write: nothing is written through it.
  bool foreignLink = false;
  // Someone who may write the folder put another file under a name the
  // save used: found before the save's file took the document's name
  // (nothing was replaced), or after it (`otherFilePut`: that other file
  // now stands under the document's name, not the user's data).
  bool otherFileFound = false;
  bool otherFilePut = false;
  // The open document's name now leads to another file (`otherFile`) than
  // the one opened or last saved there: nothing was written.
  bool leadsElsewhere = false;
  std::string otherFile;
  // The open document's folder is no longer the one it was opened from or
  // last saved into (it, or a folder above it, was replaced, by a link for
  // instance): nothing was written there.
  bool folderReplaced = false;
  // The target is someone else's file that others may read more than the
  // document the data come from: they are not written into it.
  bool moreOpenThanSource = false;
  // Not a failure: the data were saved and the file stands under its name,
  // but the disk did not confirm the change of its folder (its flush failed
  // with `systemError`); after a crash of the machine the folder might still
  // show the file as it was.
  bool notConfirmed = false;
  // Someone else's file that this user may not write, which is why the
  // save was refused: its owner's name (Windows-1250), said with what would
  // let the user save, and whether the user is in the file's group.
  std::string othersFileOwner;
  bool userInFilesGroup = false;
  // Where the failure is a refused permission on `path` and that is someone
  // else's file the user may not write, names its owner (above).
  void vFunNameOwnerOf(const TSystemPath& path);
  // The failure of a file the user picked, from platform::native::TPickedFile.
  static TFileFailure ofPickedFile(int error);
  // The number shown after "Kod błędu: ": the system's error code, else
  // SQLite's; "" when there is no code to show.
  std::string strFunCode() const;
  // A Polish sentence (Windows-1250, ending in "\n") that tells the user
  // what to do about the cause, or "" when the code says nothing plainer.
  std::string strFunAdvice() const;
};

// The sentence of TFileFailure::strFunAdvice for a system error code alone.
std::string strFunSystemErrorAdvice(int systemError);

// How every file failure is told to the user: the sentence that says what
// to do (where the cause has a plainer name), then "Kod błędu: " and the
// number (where there is one). Windows-1250, no line break at either end.
std::string strFunFailureLines(const TFileFailure& why);

// A failure of the access layer on a connection, as a file failure: SQLite's
// code and the system's error behind it. Always false.
bool bFunSqliteFailure(TFileFailure& why, const CppSQLite3Exception& e, const CppSQLite3DB* db = nullptr);
