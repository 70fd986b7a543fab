#pragma once
// The one data-store object, the error convention of the data-store
// operations, and the error log "logs.sqdb".
#include "store/tables/CppSQLite3.h"
#include "store/tables/Records.h"
#include "store/files/WorkingCopy.h"

#include <cstdint>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QPicture;
class QPainter;

// The last error message of the data store (Windows-1250). Guarded, so a
// worker thread's failure report cannot interleave with the GUI thread's.
class TErrorStream {
 public:
  void clear();
  TErrorStream& operator<<(std::string_view text);
  TErrorStream& operator<<(long long number);
  TErrorStream& operator<<(int number) { return *this << static_cast<long long>(number); }
  std::string str() const;
  bool empty() const;

 private:
  mutable std::recursive_mutex mutex_;
  std::string text_;
};

// The one SQLite connection the data store keeps to its working copy:
// opening a connection parses the schema of every student's table, so a
// connection per operation would make every click cost as much as the
// school is large. Every operation still reads and writes the file itself
// (SQLite keeps no rows between transactions that it does not check
// against the file), and between operations the connection holds no
// transaction, no statement and no lock: a save may copy the file's bytes
// and another connection may write it at any moment.
// Which file the working copy is, is the session's record of it
// (WorkingCopy.h), and nothing else: the connection is opened only on the
// file the session holds under the name (checked on the descriptor SQLite
// opened it with), and kept while the session has recorded no other working
// copy since and the name still leads to that very file. A working copy put
// in place anew (an open, a new document, one taken back) is opened anew; a
// file that took the name behind the session (deleted and made again, or
// another file renamed over it) is never read nor written through it: the
// operation is refused, as "Zapisz" refuses to save it (a path no session
// recorded, the store used on its own, is the file its name leads to). The
// connection is also opened anew when the file changed since the last
// operation other than through it (its change time moved: bytes written, or
// its mode changed, after which SQLite may open it read-only): SQLite tells
// its connections of a change made through SQLite by the change counter in
// the file's header, but not of bytes written into the file by anything
// else.
class TKeptConnection {
 public:
  TKeptConnection() = default;
  TKeptConnection(const TKeptConnection&) = delete;
  TKeptConnection& operator=(const TKeptConnection&) = delete;
  // Waits for the connections it closes and prepares on other threads.
  ~TKeptConnection();

  // The kept connection, or a new one to the file under `path` (the former
  // closed) when that is the session's working copy, made now where the
  // session has none yet. Null, with `why.notSessionsWorkingCopy` set, when
  // the file under `path` is not the session's working copy. Throws
  // CppSQLite3Exception.
  CppSQLite3DB* dbFunConnectionTo(const TSystemPath& path, TFileFailure& why);
  // After an operation: a connection left holding a transaction or a
  // statement (a failure half-way) is closed, which rolls it back.
  void vFunAfterUse();
  // Closes the connection (the next operation opens one again).
  void vFunLetGo();
  // The session has just put a new working copy under `path` (an open):
  // the connection to the file it replaced, and `formerFile` (a descriptor
  // of that file held across the replacement, or -1), are closed on a
  // thread of their own, where the file system gives back the file's
  // blocks, as many as the school is large; and a connection to the new
  // file is made and its schema read on another thread, for the next
  // operation to take once it is done (checked as every kept connection
  // is). So neither costs the first click after an open.
  void vFunPrepare(const TSystemPath& path, int formerFile = -1);
  // How many connections have been opened to a working copy so far (one
  // made ahead counts when an operation takes it).
  int iFunOpened() const { return opened_; }
  // Held by an operation for as long as it uses the connection.
  std::recursive_mutex Mutex;

 private:
  // A connection with what it was opened on.
  struct TOpened {
    std::unique_ptr<CppSQLite3DB> db;
    std::string path;
    std::uint64_t generation = 0;  // of the session's record when it was opened
    TWorkingCopyState file;        // the file as the last operation left it
  };
  // The connection made ahead, once it is there, becomes the kept one.
  void takePrepared();
  // The connection made ahead is not wanted: closed aside once it is there.
  void dropPrepared();
  // Closes `db` (idle) and `fd` on a thread of their own.
  void closeAside(std::unique_ptr<CppSQLite3DB> db, int fd = -1);

  TOpened kept_;
  int opened_ = 0;
  std::future<TOpened> prepared_;
  std::vector<std::future<void>> closing_;
};

// Held by an open across the replacement of the working copy under `path`:
// the file there now stays open until the open is done, so that its
// replacement gives back none of its blocks in the user's wait; once the
// new one is in place (vFunReplaced), it goes with the kept connection
// (TKeptConnection::vFunPrepare).
class TWorkingCopyReplacement {
 public:
  TWorkingCopyReplacement(TKeptConnection& kept, const TSystemPath& path);
  TWorkingCopyReplacement(const TWorkingCopyReplacement&) = delete;
  TWorkingCopyReplacement& operator=(const TWorkingCopyReplacement&) = delete;
  ~TWorkingCopyReplacement();
  void vFunReplaced();

 private:
  TKeptConnection& kept_;
  TSystemPath path_;
  int former_ = -1;
};

class TDataStore {
 public:
  TErrorStream ErrorStream;
  // The two page pictures and their canvases: made, drawn and owned by the
  // drawing side; absent until it makes them.
  QPicture* Page1Metafile = nullptr;
  QPicture* Page2Metafile = nullptr;
  QPainter* Page1Canvas = nullptr;
  QPainter* Page2Canvas = nullptr;
  bool bCalibMode = false;

  // Held across "rewrite the error text, then log it" so two threads'
  // reports never mix; recursive, so a report may nest inside a caller's.
  std::recursive_mutex ReportMutex;

  // The connection to the working copy (the data folder's "data_tmp.tmp").
  TKeptConnection WorkingCopy;
};

// Whether `path` is the working copy of the data folder of this user.
bool bFunIsWorkingCopy(const TSystemPath& path);

// Appends one entry whose text is the current content of ErrorStream:
// kind 0 into table `error`, kind 1 into `info`. Never fails towards the
// caller and never touches ErrorStream.
void vFunSqlLogWrite(TDataStore* DataStore, const std::string& fun, int kind);

// Appends `text` (Windows-1250) to table `info` under `fun`, as
// vFunSqlLogWrite does, without the error text.
void vFunSqlLogNote(TDataStore* DataStore, const std::string& fun, const std::string& text);

// Appends one record per row of table `error`, in stored order. A log that
// does not exist gives false and leaves ErrorStream untouched.
bool bFunSqlGetLogsData(TDataStore* DataStore, std::vector<TLogRecord>& list);

// The failure step of every operation: ErrorStream becomes the message, an
// entry is logged under `fun` (unless `fun` is empty), as one guarded step.
void vFunReportError(TDataStore* DataStore, std::string_view message, const std::string& fun);

// "year.month.day hour:minute:second" of the injectable UTC clock, no leading zeros.
std::string strFunLogTime();
