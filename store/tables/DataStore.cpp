#include "DataStore.h"

#include "store/tables/CppSQLite3.h"
#include "store/files/DocumentFileParts.h"
#include "store/tables/Operation.h"
#include "store/Folders.h"
#include "store/tables/SqlText.h"
#include "platform/Cp1250.h"
#include "platform/Platform.h"

#include <chrono>
#include <exception>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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

// A new connection to the file under `path` when that file is the
// session's working copy as `held` records it, as the descriptor SQLite
// opened it with shows, whatever took the name since it was looked at;
// else no connection, with `why` set. Throws CppSQLite3Exception.
// A file missing under the name is made only where `make` says so.
std::unique_ptr<CppSQLite3DB> connectionToHeld(const TSystemPath& path, const TWorkingCopyIdentity& held,
                                               TWorkingCopyState& file, TFileFailure& why, bool make = true) {
  auto db = std::make_unique<CppSQLite3DB>();
  db->openFile(path, make);
  if (!bFunWorkingCopyState(db->fileDescriptor(), file))
    throw CppSQLite3Exception(SQLITE_CANTOPEN, "the working copy is not a file");
  if (!bFunIsSessionsWorkingCopy(held, db->fileDescriptor(), why)) return nullptr;
  return db;
}

}  // namespace

TKeptConnection::~TKeptConnection() {
  // A connection still to be made where no thread could be had is not made.
  if (prepared_.valid() && prepared_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
    prepared_.wait();
  for (std::future<void>& closing : closing_) closing.wait();
}

CppSQLite3DB* TKeptConnection::dbFunConnectionTo(const TSystemPath& path, TFileFailure& why) {
  const std::string& name = path.bytes();
  takePrepared();
  if (kept_.db && (name != kept_.path || tFunWorkingCopyIdentity(path).generation != kept_.generation ||
                   !bFunWorkingCopyUnchangedAt(path, kept_.file)))
    closeAside(std::move(kept_.db));  // idle between operations
  if (kept_.db) return kept_.db.get();
  // A file that is not the session's working copy is not even opened.
  if (!bFunMakeWorkingCopy(path) && !bFunSessionsWorkingCopyAt(path, why)) return nullptr;
  const TWorkingCopyIdentity held = tFunWorkingCopyIdentity(path);
  TOpened opened;
  opened.db = connectionToHeld(path, held, opened.file, why);
  if (!opened.db) return nullptr;
  opened.path = name;
  opened.generation = held.generation;
  kept_ = std::move(opened);
  ++opened_;
  return kept_.db.get();
}

void TKeptConnection::vFunAfterUse() {
  if (kept_.db && !kept_.db->isIdle()) vFunLetGo();
  if (kept_.db && !bFunWorkingCopyState(kept_.db->fileDescriptor(), kept_.file)) vFunLetGo();
}

void TKeptConnection::vFunLetGo() {
  std::lock_guard lock(Mutex);
  dropPrepared();
  std::unique_ptr<CppSQLite3DB> db = std::move(kept_.db);
  kept_ = TOpened();
  if (!db) return;
  try {
    db->closeFile();
  } catch (const CppSQLite3Exception&) {
    // The destructor lets SQLite close it once its last statement ends.
  }
}

void TKeptConnection::vFunPrepare(const TSystemPath& path, int formerFile) {
  std::lock_guard lock(Mutex);
  // Between operations the kept connection is idle: it can end anywhere.
  if (kept_.db && !kept_.db->isIdle()) vFunLetGo();
  closeAside(std::move(kept_.db), formerFile);
  kept_ = TOpened();
  dropPrepared();
  const TWorkingCopyIdentity held = tFunWorkingCopyIdentity(path);
  if (!held.held) return;
  // Where no thread can be had, the first operation makes it.
  prepared_ = docfiles::runAside([path, held] {
    TOpened opened;
    try {
      TFileFailure ignored;
      // Made ahead, it never makes a file: one deleted meanwhile stays so.
      opened.db = connectionToHeld(path, held, opened.file, ignored, false);
      if (!opened.db) return opened;
      // Any statement that names a table reads the schema of all of them.
      opened.db->runIntQuery("select count(*) from sqlite_master");
      opened.path = path.bytes();
      opened.generation = held.generation;
    } catch (const CppSQLite3Exception&) {
      // The next operation opens its own and tells what fails.
      opened = TOpened();
    }
    return opened;
  });
}

void TKeptConnection::dropPrepared() {
  // One still to be made where no thread could be had is not made at all.
  if (prepared_.valid() && prepared_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
    closeAside(prepared_.get().db);
  prepared_ = {};
}

void TKeptConnection::takePrepared() {
  if (!prepared_.valid()) return;
  TOpened opened = prepared_.get();
  if (!opened.db) return;
  closeAside(std::move(kept_.db));
  kept_ = std::move(opened);
  ++opened_;
}

void TKeptConnection::closeAside(std::unique_ptr<CppSQLite3DB> db, int fd) {
  std::erase_if(closing_, [](const std::future<void>& closing) {
    return closing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  if (!db && fd < 0) return;
  std::future<void> closing = docfiles::runAside([db = std::shared_ptr<CppSQLite3DB>(std::move(db)), fd]() mutable {
    if (db) {
      try {
        db->closeFile();
      } catch (const CppSQLite3Exception&) {
        // Its destructor lets SQLite close it.
      }
      db.reset();
    }
    if (fd >= 0) ::close(fd);
  });
  // Where no thread can be had, it is done now.
  if (closing.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
    closing.get();
  else
    closing_.push_back(std::move(closing));
}

TWorkingCopyReplacement::TWorkingCopyReplacement(TKeptConnection& kept, const TSystemPath& path)
    : kept_(kept), path_(path) {
  former_ = ::open(path.bytes().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

TWorkingCopyReplacement::~TWorkingCopyReplacement() {
  if (former_ >= 0) ::close(former_);
}

void TWorkingCopyReplacement::vFunReplaced() { kept_.vFunPrepare(path_, std::exchange(former_, -1)); }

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
