#include "DataStore.h"

#include "store/CppSQLite3.h"
#include "store/Operation.h"
#include "store/Folders.h"
#include "store/SqlText.h"
#include "platform/Cp1250.h"
#include "platform/Platform.h"

#include <exception>

#include <sys/stat.h>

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

namespace {

// The file a name leads to now, and who may write it; false when none.
bool identityOf(const TSystemPath& path, dev_t& device, ino_t& inode, mode_t& mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  mode = st.st_mode;
  return true;
}

}  // namespace

CppSQLite3DB& TKeptConnection::dbFunConnectionTo(const TSystemPath& path) {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  const bool named = identityOf(path, device, inode, mode);
  // A file whose access changed is opened anew, as SQLite opens it now
  // (read-only, when it may no longer be written).
  if (db_ && (path.bytes() != path_ || !named || device != device_ || inode != inode_ || mode != mode_ ||
              db_->fileHeader() != header_))
    vFunLetGo();
  if (db_) return *db_;
  auto db = std::make_unique<CppSQLite3DB>();
  db->openFile(path);
  ++opened_;
  // The file the connection holds open is the one the name leads to right
  // after the open: the data folder is the user's alone.
  if (!identityOf(path, device_, inode_, mode_)) throw CppSQLite3Exception(SQLITE_CANTOPEN, "the working copy is gone");
  path_ = path.bytes();
  db_ = std::move(db);
  return *db_;
}

void TKeptConnection::vFunAfterUse() {
  if (db_ && !db_->isIdle()) vFunLetGo();
  if (db_) header_ = db_->fileHeader();
}

void TKeptConnection::vFunLetGo() {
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
  if (path.name() != "data_tmp.tmp") return false;
  TSystemPath folder;
  std::string ignored;
  return bFunFindMainDir(folder, ignored) && path.folder() == folder;
}

// ---------------------------------------------------------------- log

std::string strFunLogTime() {
  const platform::UtcTime t = platform::utcNow();
  return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + " " +
         std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

namespace {

void writeLogEntry(const std::string& fun, const std::string& message, int kind) {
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
  writeLogEntry(fun, DataStore->ErrorStream.str(), kind);
}

void vFunSqlLogNote(TDataStore* DataStore, const std::string& fun, const std::string& text) {
  std::lock_guard lock(DataStore->ReportMutex);
  writeLogEntry(fun, text, 1);
}

void vFunReportError(TDataStore* DataStore, std::string_view message, const std::string& fun) {
  std::lock_guard lock(DataStore->ReportMutex);
  DataStore->ErrorStream.clear();
  DataStore->ErrorStream << message;
  if (!fun.empty()) writeLogEntry(fun, std::string(message), 0);
}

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
