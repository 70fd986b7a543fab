/*
 * Fetches the update's version file and installer over HTTP(S) with libcurl. openRequest builds a
 * handle with the options both requests share, including a transfer-info callback that polls the
 * caller's stop flag. optFunFetchVersion gathers the body through collectVersion and parses it.
 * vFunDownload streams the body through writeDownload into a ".part" file beside the target; on
 * the first piece TDownload checks the status and announced length before it opens that file.
 * After the transfer, the outcome is chosen from TDownload's own refusal first, then the libcurl
 * result, then the byte count, and only a whole, flushed and synced file is renamed onto the
 * target.
 */
#include "app/UpdateHttp.h"

#include "platform/Cp1250.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace update {
namespace {

namespace fs = std::filesystem;

// HTTPS, so an installer that will be run cannot be altered on the way.
constexpr char kDefaultServer[] = "https://aktualizacje.kestal.pl";

// Running out of this also ends the transfer with CURLE_OPERATION_TIMEDOUT, which vFunDownload
// reports as TooSlow.
constexpr long kConnectTimeoutSeconds = 20;

// curl_global_init must run before any easy handle is made and is not thread-safe, so call_once
// makes the first caller do it once for the process; its result is not checked.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets every return path of the callers free the handle without an explicit cleanup.
struct TCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using TCurl = std::unique_ptr<CURL, TCurlDeleter>;

// A nonzero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK; the four byte
// counts are ignored.
int stopCallback(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// A handle with the options every request of the update shares. libcurl
// calls stopCallback at least once a second, data or none.
TCurl openRequest(const std::string& url, const std::atomic<bool>& stop, const TTransferLimits& limits) {
  globalInit();
  TCurl curl(curl_easy_init());
  // A null handle goes back to the caller, which treats it as no connection.
  if (!curl) return curl;
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  // Keeps libcurl from using signals, which it would otherwise do for timeouts in name lookup on a
  // multi-threaded program.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves HTTPS for plain HTTP.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, url.rfind("https:", 0) == 0 ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // With the defaults, a transfer below 1024 bytes a second for 30 seconds on end is aborted with
  // CURLE_OPERATION_TIMEDOUT.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.floorBytesPerSecond);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.floorTime.count()));
  // The default ceiling of one hour is 3600000 ms, well within a long.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.ceiling.count()));
  // Without progress turned on, libcurl never calls the transfer-info function, and the stop flag
  // would go unread.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &stopCallback);
  // libcurl takes only a void*; stopCallback only loads the flag through it.
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
  return curl;
}

// Gives 0 when no response was received.
long responseCode(CURL* h) {
  long code = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// ---- The version file ------------------------------------------------------

constexpr std::size_t kVersionFileSize = 12;

struct TVersionBody {
  std::string bytes;
};

// libcurl always passes a size of 1, so count is the byte count. Returning less than count aborts
// with CURLE_WRITE_ERROR: a 13-byte body makes the size 13 > 12 and ends the request.
size_t collectVersion(char* data, size_t, size_t count, void* user) {
  auto* body = static_cast<TVersionBody*>(user);
  body->bytes.append(data, count);
  // A longer body is no version file: no need to read the rest.
  return body->bytes.size() > kVersionFileSize ? 0 : count;
}

// ---- The download ----------------------------------------------------------

struct TDownload {
  CURL* handle = nullptr;
  const TDownloadProgress* progress = nullptr;
  std::string partPath;  // UTF-8
  std::FILE* file = nullptr;
  bool started = false;
  // Stays -1 until start accepts the answer; then it holds the announced size, which received must
  // match exactly.
  long long length = -1;
  long long received = 0;
  std::optional<TDownloadOutcome> refused;  // our own reason to stop

  // Looks at the answer before its first byte is kept.
  bool start() {
    // Set first so a refused answer is not looked at again on the next piece.
    started = true;
    // With redirects followed, this is the status of the last answer.
    if (responseCode(handle) != 200) {
      refused = TDownloadOutcome::ConnectionFailed;
      return false;
    }
    curl_off_t announced = -1;
    // An empty answer is no installer: only a file of some length is kept.
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK || announced <= 0) {
      refused = TDownloadOutcome::NoContentLength;
      return false;
    }
    length = announced;
    if (progress->onLength) progress->onLength(length);
    // "wb" truncates any leftover part file from an earlier run.
    file = std::fopen(partPath.c_str(), "wb");
    if (!file) {
      refused = TDownloadOutcome::CannotCreateFile;
      return false;
    }
    if (progress->onWriting) progress->onWriting();
    return true;
  }

  // Can be called in any state: the file is closed only if open, and removing a missing part file
  // just sets ec, which is ignored.
  void discard() {
    if (file) std::fclose(file);
    file = nullptr;
    std::error_code ec;
    fs::remove(partPath, ec);
  }
};

// The first piece runs start. Returning 0 makes libcurl fail the transfer with a write error, and
// refused then tells the real reason.
size_t writeDownload(char* data, size_t, size_t count, void* user) {
  auto* d = static_cast<TDownload*>(user);
  if (!d->started && !d->start()) return 0;
  // A short write, for example on a full disk, stops the transfer.
  if (std::fwrite(data, 1, count, d->file) != count) {
    d->refused = TDownloadOutcome::CannotCreateFile;
    return 0;
  }
  d->received += static_cast<long long>(count);
  if (d->progress->onReceived) d->progress->onReceived(d->received);
  return count;
}

}  // namespace

std::string strFunServerAddress() {
  const char* set = std::getenv("TARVEK_UPDATE_URL");
  std::string address = set && *set ? set : kDefaultServer;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// {1, 6, 8} gives "1.6.8"; a negative part keeps its sign.
std::string strFunVersionText(const TVersion& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
}

// Equal versions give false.
bool bFunNewerVersion(const TVersion& offered, const TVersion& running) {
  if (offered.major != running.major) return offered.major > running.major;
  if (offered.minor != running.minor) return offered.minor > running.minor;
  return offered.build > running.build;
}

// Each number is read as little-endian bytes; the unsigned char cast stops bytes of 0x80 and above
// from sign-extending. Bytes 01 00 00 00 give 1, and FF FF FF FF give -1 once converted to
// int32_t.
std::optional<TVersion> optFunParseVersionFile(const std::string& body) {
  if (body.size() != kVersionFileSize) return std::nullopt;
  auto number = [&body](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(body[at + i])) << (8 * i);
    return static_cast<std::int32_t>(value);
  };
  return TVersion {number(0), number(4), number(8)};
}

// The default TTransferLimits apply.
std::optional<TVersion> optFunFetchVersion(const std::string& url, const std::atomic<bool>& stop) {
  TCurl curl = openRequest(url, stop, TTransferLimits {});
  if (!curl) return std::nullopt;
  TVersionBody body;
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collectVersion);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  // A body longer than 12 bytes has already failed the perform through collectVersion; a shorter
  // one is rejected by the parser.
  if (curl_easy_perform(curl.get()) != CURLE_OK || responseCode(curl.get()) != 200) return std::nullopt;
  return optFunParseVersionFile(body.bytes);
}

TDownloadOutcome vFunDownload(const std::string& url, const std::string& target, const TDownloadProgress& progress,
                              const std::atomic<bool>& stop, const TTransferLimits& limits) {
  // The caller's Windows-1250 path is turned into UTF-8 for the file system.
  const std::string targetPath = cp1250ToUtf8(target);
  std::error_code ec;
  // Removed first so that, after any failure, no old installer remains at the target.
  fs::remove(targetPath, ec);

  TCurl curl = openRequest(url, stop, limits);
  if (!curl) return TDownloadOutcome::ConnectionFailed;
  TDownload d;
  d.handle = curl.get();
  d.progress = &progress;
  d.partPath = targetPath + ".part";
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &writeDownload);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &d);
  const CURLcode result = curl_easy_perform(curl.get());

  // Checked before the libcurl result because the writer's own refusal also makes the perform fail
  // with a write error, which would otherwise read as Cut.
  if (d.refused) {
    d.discard();
    return *d.refused;
  }
  // The timeout result covers the connect timeout, the speed floor and the ceiling alike. A stop
  // or broken connection after the first piece counts as Cut, before it as ConnectionFailed.
  if (result != CURLE_OK) {
    d.discard();
    if (result == CURLE_OPERATION_TIMEDOUT) return TDownloadOutcome::TooSlow;
    return d.started ? TDownloadOutcome::Cut : TDownloadOutcome::ConnectionFailed;
  }
  // An empty body calls no writer: the answer is looked at here.
  if (!d.started && !d.start()) {
    d.discard();
    return *d.refused;
  }
  // An announced 1000 bytes with 600 received, or with more received, is not kept.
  if (d.received != d.length || d.received <= 0) {
    d.discard();
    return TDownloadOutcome::Cut;
  }
  // fflush moves the stdio buffer to the system, and fsync makes it reach the disk before the
  // rename exposes the file.
  const bool written = std::fflush(d.file) == 0 && ::fsync(fileno(d.file)) == 0;
  const bool closed = std::fclose(d.file) == 0;
  // Cleared so that discard does not close the file a second time.
  d.file = nullptr;
  if (!written || !closed) {
    d.discard();
    return TDownloadOutcome::CannotCreateFile;
  }
  // The part file sits in the same directory as the target, so the rename replaces it in one step.
  fs::rename(d.partPath, targetPath, ec);
  if (ec) {
    d.discard();
    return TDownloadOutcome::CannotCreateFile;
  }
  return TDownloadOutcome::Complete;
}

}  // namespace update
