/*
 * Gives the platform layer its shared error code, text and path helpers, and the program's
 * folders, user name and current UTC time. fail() records an errno value in a per-thread slot that
 * lastError() reads back. commonDataFolder takes the first usable base: its own variable, an
 * absolute XDG_DATA_HOME, or HOME (else the account's home) plus "/.local/share"; it then creates
 * that folder tree. programFolder and utcNow return the overrides set through gMutex when one is
 * present, and otherwise ask the system.
 */
#include "Platform.h"

#include "Cp1250.h"
#include "PlatformParts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace detail {
namespace {

// Per thread, so one thread's failure never replaces the code another thread is about to read.
thread_local int tLastError = 0;

}  // namespace

// Always returns false, so a caller can write `return fail(errno)`.
bool fail(int code) {
  tLastError = code;
  return false;
}

std::string sys(const std::string& path) { return cp1250ToUtf8(path); }

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace detail

using detail::envText;
using detail::fail;

namespace {

std::mutex gMutex;  // guards the two overrides below
std::optional<std::string> gProgramFolder;
std::function<UtcTime()> gClock;

// mkdir -p on a UTF-8 path.
bool makePath(const std::string& utf8) {
  if (utf8.empty()) return fail(ENOENT);
  struct stat st {};
  if (::stat(utf8.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? true : fail(ENOTDIR);
  const auto slash = utf8.find_last_of('/');
  // Parents are made first; slash > 0 stops at the root, so "/a/b" recurses only into "/a".
  if (slash != std::string::npos && slash > 0 && !makePath(utf8.substr(0, slash))) return false;
  // EEXIST counts as success, for a folder that appeared between the stat and this mkdir.
  if (::mkdir(utf8.c_str(), 0777) != 0 && errno != EEXIST) return fail(errno);
  return true;
}

}  // namespace

int lastError() { return detail::tLastError; }

bool commonDataFolder(std::string& folder) {
  std::string base = envText("TARVEK_COMMON_DATA_DIR");
  if (base.empty()) {
    base = envText("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as an empty one is.
    if (base.empty() || base[0] != '/') {
      std::string home = envText("HOME");
      if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
      }
      if (home.empty()) return fail(ENOENT);
      base = home + "/.local/share";
    }
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The program keeps paths in Windows-1250: a folder whose name that code
  // page cannot spell is refused rather than turned into another path.
  std::string text = cp1250FromUtf8(base);
  if (cp1250ToUtf8(text) != base) return fail(EILSEQ);
  if (!makePath(base)) return false;
  folder = std::move(text);
  return true;
}

std::string programFolder() {
  {
    std::lock_guard lock(gMutex);
    if (gProgramFolder) return *gProgramFolder;
  }
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no terminator; n is the length, and a failure (n < 0) gives an empty result.
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  const auto slash = exe.find_last_of('/');
  // An executable at "/prog" gives "/".
  return cp1250FromUtf8(slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash));
}

void setProgramFolder(std::optional<std::string> folder) {
  std::lock_guard lock(gMutex);
  gProgramFolder = std::move(folder);
}

std::string userName() {
  std::string n = envText("TARVEK_USER_NAME");
  if (n.empty()) {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) n = pw->pw_name;
  }
  if (n.empty()) n = envText("USER");
  if (n.empty()) n = std::to_string(::geteuid());
  // "a/b" becomes "a_b".
  for (char& c : n)
    if (c == '/') c = '_';
  return cp1250FromUtf8(n);
}

UtcTime utcNow() {
  {
    std::lock_guard lock(gMutex);
    // The clock runs while gMutex is held, so a clock that calls setUtcClock or setProgramFolder
    // would block forever.
    if (gClock) return gClock();
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::gmtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0: March 2024 gives 2024 and 3.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void setUtcClock(std::function<UtcTime()> clock) {
  std::lock_guard lock(gMutex);
  gClock = std::move(clock);
}

}  // namespace platform
