/*
 * Provides the store's shared error text, the one connection kept open to the session's working
 * copy, and the log database. Reporting goes through ReportMutex: vFunReportError replaces the
 * error stream's text and logs it, and vFunSqlLogWrite logs whatever the stream holds.
 * TKeptConnection reuses its open database only while the same path, the same working-copy
 * generation and an unchanged file are found. Any other case lets it go and opens the file again.
 */
#include "DataStore.h"

#include "store/CppSQLite3.h"
#include "store/Operation.h"
#include "store/Folders.h"
#include "store/SqlText.h"
#include "platform/Cp1250.h"
#include "platform/Platform.h"

#include <exception>

// ---------------------------------------------------------------- error text

void TErrorStream::clear() {
  std::lock_guard lock(mutex_);
  text_.clear();
}

TErrorStream& TErrorStream::operator<<(std::string_view text) {
  std::lock_guard lock(mutex_);
  text_ += text;
  return *this;
}

// The number is formatted first and then appended through the string_view operator, so the lock is
// taken there once.
TErrorStream& TErrorStream::operator<<(long long number) { return *this << std::string_view(std::to_string(number)); }

std::string TErrorStream::str() const {
  std::lock_guard lock(mutex_);
  return text_;
}

bool TErrorStream::empty() const {
  std::lock_guard lock(mutex_);
  return text_.empty();
}

// ---------------------------------------------------------------- the working copy's connection

CppSQLite3DB* TKeptConnection::dbFunConnectionTo(const TSystemPath& path, TFileFailure& why) {
  // A kept connection is dropped when the name differs, when the working copy's generation has
  // moved on, or when the file at the name is no longer the one that was opened.
  const std::string& name = path.bytes();
  if (db_ && (name != path_ || tFunWorkingCopyIdentity(name).generation != generation_ ||
              !bFunWorkingCopyUnchangedAt(name, file_)))
    vFunLetGo();
  if (db_) return db_.get();
  // A file that is not the session's working copy is not even opened.
  if (!bFunMakeWorkingCopy(name) && !bFunSessionsWorkingCopyAt(name, why)) return nullptr;
  const TWorkingCopyIdentity held = tFunWorkingCopyIdentity(name);
  auto db = std::make_unique<CppSQLite3DB>();
  db->openFile(path);
  // The count goes up for every open, including one that the checks below then refuse.
  ++opened_;
  // The file SQLite opened is the session's, as its own descriptor says,
  // whatever took the name since it was looked at.
  TWorkingCopyState file;
  if (!bFunWorkingCopyState(db->fileDescriptor(), file))
    throw CppSQLite3Exception(SQLITE_CANTOPEN, "the working copy is not a file");
  // On refusal the local unique_ptr closes the freshly opened database. Nothing of the kept state
  // has been touched yet.
  if (!bFunIsSessionsWorkingCopy(held, db->fileDescriptor(), why)) return nullptr;
  // Path, generation and file state are recorded only after every check has passed. db_ is set
  // last, so a throw above leaves no connection half kept.
  path_ = name;
  generation_ = held.generation;
  file_ = file;
  db_ = std::move(db);
  return db_.get();
}

void TKeptConnection::vFunAfterUse() {
  // A connection that still has an unfinished statement is not kept for the next use.
  if (db_ && !db_->isIdle()) vFunLetGo();
  // This also refreshes file_ to the file's current state, which the next dbFunConnectionTo
  // compares against. If the state cannot be read, the connection goes.
  if (db_ && !bFunWorkingCopyState(db_->fileDescriptor(), file_)) vFunLetGo();
}

void TKeptConnection::vFunLetGo() {
  // Moving the connection out first empties db_ and path_ even if closing throws, so the next call
  // always opens afresh.
  std::unique_ptr<CppSQLite3DB> db = std::move(db_);
  path_.clear();
  if (!db) return;
  try {
    db->closeFile();
  } catch (const CppSQLite3Exception&) {
    // The destructor lets SQLite close it once its last statement ends.
  }
}

bool bFunIsWorkingCopy(const TSystemPath& path) {
  // Only a file named data_tmp.tmp lying directly in the main data folder counts.
  if (path.name() != "data_tmp.tmp") return false;
  TSystemPath folder;
  std::string ignored;
  return bFunFindMainDir(folder, ignored) && path.folder() == folder;
}

// ---------------------------------------------------------------- log

std::string strFunLogTime() {
  // The fields are not zero-padded, so a minute of 5 is written as "5", not "05".
  const platform::UtcTime t = platform::utcNow();
  return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + " " +
         std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

namespace {

void writeLogEntry(const std::string& fun, const std::string& message, int kind) {
  // Kind 0 goes to the error table and 1 to the info table. Any other kind writes nothing.
  const char* table = kind == 0 ? "error" : kind == 1 ? "info" : nullptr;
  if (!table) return;
  TSystemPath folder;
  std::string ignored;
  if (!bFunFindMainDir(folder, ignored)) return;  // no folder, no entry; never reported again
  const TSystemPath path = folder / "logs.sqdb";
  const std::string when = strFunLogTime();
  try {
    CppSQLite3DB db;
    db.openFile(path);
    // A table is created the first time an entry of its kind is written.
    if (!db.hasTable(table))
      db.runStatement(std::string("create table `") + table + "`( datetime TEXT, fun TEXT, info TEXT )");
    db.runStatement(std::string("insert into `") + table + "`( datetime, fun, info ) values( '" + sqlQuoted(when) +
                    "', '" + sqlQuoted(fun) + "', '" + sqlQuoted(message) + "' )");
    db.closeFile();
  } catch (const CppSQLite3Exception&) {
    // The entry is lost; the caller's own failure is what it reports.
  } catch (const std::exception&) {
  }
}

}  // namespace

void vFunSqlLogWrite(TDataStore* DataStore, const std::string& fun, int kind) {
  std::lock_guard lock(DataStore->ReportMutex);
  // The entry's text is whatever the error stream holds at this moment.
  writeLogEntry(fun, DataStore->ErrorStream.str(), kind);
}

void vFunSqlLogNote(TDataStore* DataStore, const std::string& fun, const std::string& text) {
  std::lock_guard lock(DataStore->ReportMutex);
  writeLogEntry(fun, text, 1);
}

void vFunReportError(TDataStore* DataStore, std::string_view message, const std::string& fun) {
  std::lock_guard lock(DataStore->ReportMutex);
  // The stream's text is replaced, not appended to. An empty fun sets the text without writing a
  // log entry.
  DataStore->ErrorStream.clear();
  DataStore->ErrorStream << message;
  if (!fun.empty()) writeLogEntry(fun, std::string(message), 0);
}

// Returns false when there is no data folder or no log file. Only the error table is read, and
// records are appended to list without clearing it first.
bool bFunSqlGetLogsData(TDataStore* DataStore, std::vector<TLogRecord>& list) {
  TSystemPath folder;
  std::string ignored;
  if (!bFunFindMainDir(folder, ignored)) return false;
  const TSystemPath path = folder / "logs.sqdb";
  if (!platform::fileExists(path)) return false;

  return bFunRunOnDatabase(DataStore, path, "Sql exception: ", "bFunSqlGetLogsData()", [&](CppSQLite3DB& db) {
    CppSQLite3Query q = db.runQuery("select * from `error`");
    while (!q.atEnd()) {
      TLogRecord r;
      r.datetime = q.textOrDefaultByName("datetime", "");
      r.fun = q.textOrDefaultByName("fun", "");
      r.info = q.textOrDefaultByName("info", "");
      list.push_back(std::move(r));
      q.step();
    }
    q.release();
    return true;
  });
}
