/*
 * Runs web requests through libcurl on one worker thread and hands their results to the game once
 * a frame. Http::start checks the address, makes a Transfer that both threads share and queues it
 * on Worker, whose loop begins it, drives it and ends it in finish. There a saved file is moved
 * into place and `finished` is stored last. Http::publish, called by a world hook, copies progress
 * and results from Transfer into Request, so callers read plain fields without a lock. Cancelling
 * travels the other way, through the atomic `cancel` flag and a wakeup of the worker.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/engine/world.h"
#include "platform/net/temporaries.h"
#include "platform/net/url.h"

namespace net {

// One transfer as the worker runs it. The worker writes the result fields and then sets
// `finished` (release); the frame loop reads them only after seeing `finished` (acquire).
struct Transfer {
  std::string url;
  std::string body;
  bool post = false;
  Options options;

  // Read by publish while the worker is still adding to it, hence atomic.
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::int64_t> expected{-1};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};

  std::string error;
  long status = 0;
  std::string text;

  // The worker's own.
  CURL* easy = nullptr;
  // While the transfer runs, -1 means the body is kept in `text`.
  int fd = -1;
  std::uint64_t flushed_to = 0;  // bytes already handed to the disk's write-back
  std::string temp_path;
  // Set by a callback just before it aborts the transfer, so that complete can report this reason
  // instead of curl's general write error.
  std::string write_error;
  long header_status = 0;  // of the answer whose head is arriving
  // Curl writes into this buffer, so it must live as long as `easy` does; running_ keeps the
  // Transfer alive for that time.
  char curl_error[CURL_ERROR_SIZE] = {};
};

namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Turns seconds into whole milliseconds: 15 gives 15000. Zero, negative and NaN give 0, which the
// negated test catches together. The cap of 1e6 seconds gives 1,000,000,000, which still fits a
// 32-bit long. A fraction below a millisecond also becomes 0, so a caller that needs a real limit
// must raise it to 1.
long millis(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > 1e6) seconds = 1e6;
  return static_cast<long>(seconds * 1000);
}

// Curl calls this on the worker thread for each piece of the body. Any return value other than `n`
// makes curl end the transfer, which is how the size limit and disk errors stop it.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // The announced length is known before the first byte: whoever sees bytes sees it too (the
  // progress callback, which also reports it, may come only later).
  if (t->expected.load(std::memory_order_relaxed) < 0 && t->easy) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      t->expected.store(static_cast<std::int64_t>(length), std::memory_order_relaxed);
  }
  std::uint64_t total = t->received.load(std::memory_order_relaxed) + n;
  // Checked before anything is stored, so a piece that crosses the limit is dropped whole. With a
  // limit of 16777216 and 16777000 bytes received, a piece of 300 makes 16777300 and is refused.
  if (total > t->options.max_bytes) {
    t->write_error = "response larger than " + std::to_string(t->options.max_bytes) + " bytes";
    return 0;  // ends the transfer with a write error
  }
  if (t->fd >= 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    for (std::size_t done = 0; done < n;) {
      ssize_t w = write(t->fd, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        t->write_error = std::string("cannot write the download: ") + std::strerror(errno);
        return 0;
      }
      done += static_cast<std::size_t>(w);
    }
    // Start writing to the disk while the rest arrives, so the final sync has little left to do.
    constexpr std::uint64_t kWriteBack = 4u << 20;
    // Asks for write-back in steps of at least 4 MiB (4194304 bytes), from the last flushed offset
    // up to the current end. This only starts the writing; finish still needs fsync before the
    // rename.
    if (total - t->flushed_to >= kWriteBack) {
      sync_file_range(t->fd, static_cast<off_t>(t->flushed_to), static_cast<off_t>(total - t->flushed_to),
                      SYNC_FILE_RANGE_WRITE);
      t->flushed_to = total;
    }
  } else {
    t->text.append(data, n);
  }
  t->received.store(total, std::memory_order_release);
  return n;
}

// A form post carries its fields (a password, for the registration) to every address it is
// redirected to, so it follows a redirect only to where it was sent. The check runs on the
// redirect's head, before anything is sent to the new address.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (!t->post) return n;
  std::string_view line(data, n);
  // Only the received character is lowered, so the prefix must be given in lower case.
  auto starts = [&](std::string_view prefix) {
    return line.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), line.begin(),
                      [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
  };
  // Each answer's head starts with a status line, so the status is replaced for every hop. In
  // "HTTP/1.1 302 Found" the first space is at 8 and the three characters from 9 give 302; a line
  // without a space gives 0.
  if (starts("http/")) {
    std::size_t space = line.find(' ');
    t->header_status =
        space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
  } else if (t->header_status / 100 == 3 && starts("location:")) {
    const char* from = nullptr;
    // A relative location is resolved against the address that sent it, which after an earlier
    // redirect is no longer the one first asked for.
    if (curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &from) != CURLE_OK || !from) from = t->url.c_str();
    std::string to = origin(redirect_target(from, line.substr(9)));
    // Compared with the original address and not with the previous hop, so a chain of redirects
    // cannot drift away step by step.
    if (to != origin(t->url)) {
      t->write_error = "refused a redirect to another host (" +
                       (to.empty() ? std::string("an unreadable address") : to) + ")";
      return 0;  // ends the transfer with a write error
    }
  }
  return n;
}

// Curl reports 0 while the total is unknown, which is stored as -1. Returning 1 makes curl abort,
// so a cancel also takes effect in the middle of a transfer.
int on_progress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  t->expected.store(dltotal > 0 ? static_cast<std::int64_t>(dltotal) : -1, std::memory_order_relaxed);
  return t->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

bool interfaces_up() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the transfer find out
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    int family = i->ifa_addr->sa_family;
    if ((family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING))
      up = true;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

// --- the worker thread -------------------------------------------------------------------

class Http::Worker {
 public:
  Worker() {
    global_init();
    multi_ = curl_multi_init();
    // Started in the body, after all members are constructed, because run uses the mutex and the
    // queues at once.
    thread_ = std::thread([this] { run(); });
  }
  // The order matters: set the flag under the lock, wake the worker out of its poll, join it, and
  // only then free the multi handle it was using.
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  // Called from the frame loop. The lock covers just the push, and curl_multi_wakeup is the one
  // multi call that may come from another thread while the worker polls.
  void submit(std::shared_ptr<Transfer> t) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
  }
  void wake() { curl_multi_wakeup(multi_); }

 private:
  // Each round takes the queued transfers, drops the cancelled ones, lets curl move data,
  // completes what has ended and then sleeps. Apart from wakeups, construction and cleanup, only
  // this thread touches `multi_`.
  void run() {
    for (;;) {
      std::vector<std::shared_ptr<Transfer>> fresh;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) break;
        fresh.swap(incoming_);
      }
      // Begun outside the lock, since creating files can take time and submit must not wait for
      // it.
      for (auto& t : fresh) begin(std::move(t));
      for (std::size_t i = 0; i < running_.size();) {
        if (running_[i]->cancel.load()) {
          finish(*running_[i], "cancelled");
          // The next element moves into slot `i`, so the index advances only when nothing was
          // erased.
          running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running_.begin(), running_.end(), [&](const std::shared_ptr<Transfer>& t) {
          return t->easy == msg->easy_handle;
        });
        if (it == running_.end()) continue;
        // The result code is passed by value because finish removes the handle, after which `msg`
        // is no longer valid.
        complete(**it, msg->data.result);
        running_.erase(it);
      }
      // Sleeps until there is network activity, a wakeup or the timeout. A wakeup sent before the
      // poll starts makes it return at once, so a submit in between is not missed.
      curl_multi_poll(multi_, nullptr, 0, running_.empty() ? 1000 : 100, nullptr);
    }
    for (auto& t : running_) finish(*t, "cancelled");
    running_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    // These were never begun and own no handle or file, so setting the error and the flag is
    // enough.
    for (auto& t : incoming_) {
      t->error = "cancelled";
      t->finished.store(true, std::memory_order_release);
    }
    incoming_.clear();
  }

  // Sets up a transfer on the worker thread. Every failure here still ends with `finished` set,
  // since publish would otherwise wait for it for ever; only a transfer that curl accepted enters
  // running_.
  void begin(std::shared_ptr<Transfer> t) {
    const Options& o = t->options;
    if (!o.save_to.empty()) {
      // Locked while it is written: a start that clears away what killed runs left behind
      // leaves it alone.
      t->fd = create_temporary(o.save_to, t->temp_path);
      if (t->fd < 0) {
        t->error = "cannot create " + o.save_to + ".*: " + std::strerror(errno);
        t->finished.store(true, std::memory_order_release);
        return;
      }
    }
    CURL* e = curl_easy_init();
    if (!e) {
      finish(*t, "out of memory");
      return;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curl_error);
    // Only the web: no file://, no other protocol, also not after a redirect.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.max_redirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Raised to at least 1 because curl takes 0 as its own default connect timeout, not as no
    // waiting.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, millis(o.connect_timeout)));
    if (long ms = millis(o.timeout)) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Also at least 1: a time of 0 would switch the stall check off.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(o.stall_seconds)));
    // Lets curl refuse a too large announced length early; on_body counts the bytes for answers
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_bytes));
    // Turns an answer of 400 or above into an error, so an error page is not saved as the wanted
    // file.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "cityracer");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    if (t->post) {
      // Curl does not copy the form data, so `body` must stay unchanged in the Transfer until the
      // handle is gone. The explicit size means no terminating zero is relied on.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      finish(*t, "cannot start the transfer");
      return;
    }
    running_.push_back(std::move(t));
  }

  // Picks the most telling error text, such as "HTTP 404", and reads the status first, because
  // finish frees the handle.
  void complete(Transfer& t, CURLcode code) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    std::string error;
    if (!t.write_error.empty() && code == CURLE_WRITE_ERROR) {
      error = t.write_error;
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
      error = "response larger than " + std::to_string(t.options.max_bytes) + " bytes";
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
      error = "HTTP " + std::to_string(t.status);
    } else if (code != CURLE_OK) {
      error = t.curl_error[0] ? t.curl_error : curl_easy_strerror(code);
    }
    finish(t, error);
  }

  // Releases the transfer's handle and file and hands the result to the frame loop.
  void finish(Transfer& t, std::string error) {
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.fd >= 0) {
      // Each step runs only while `error` is still empty: sync the data, verify it, rename it. A
      // failure in one skips the rest and removes the temporary file, so save_to is replaced only
      // by a checked, complete file.
      if (error.empty() && fsync(t.fd) != 0)
        error = std::string("cannot write the download: ") + std::strerror(errno);
      // The descriptor, and with it the lock, stays until the file is in place or gone.
      if (error.empty() && t.options.verify) error = t.options.verify(t.temp_path);
      if (error.empty() && std::rename(t.temp_path.c_str(), t.options.save_to.c_str()) != 0)
        error = "cannot store " + t.options.save_to + ": " + std::strerror(errno);
      if (error.empty()) {
        // The new name must reach the disk too before the caller records the file as present.
        std::string dir = std::filesystem::path(t.options.save_to).parent_path().string();
        // A bare file name has no parent path, so the current directory is synced instead.
        int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
          fsync(fd);
          close(fd);
        }
      } else {
        std::remove(t.temp_path.c_str());
      }
      close(t.fd);
      t.fd = -1;
    }
    t.error = std::move(error);
    // Must stay the last write: once publish sees it, the frame loop reads the error, status and
    // text and may move the text away.
    t.finished.store(true, std::memory_order_release);
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stop_ = false;
  std::vector<std::shared_ptr<Transfer>> incoming_;
  std::vector<std::shared_ptr<Transfer>> running_;  // the worker's own
};

// --- the frame loop's side -----------------------------------------------------------------

float Request::progress() const {
  if (done_) return 1;
  if (expected_ <= 0) return 0;
  double p = static_cast<double>(received_) / static_cast<double>(expected_);
  // Held below 1 while the request runs: 500 of 1000 bytes gives 0.5, and all 1000 give 0.999
  // until publish marks it done.
  return static_cast<float>(std::min(p, 0.999));
}

// Done at once for the caller; the worker learns of it from the flag, and the next publish drops
// the request and wakes the worker.
void Request::cancel() {
  if (done_) return;
  if (transfer_) transfer_->cancel.store(true);
  done_ = true;
  error_ = "cancelled";
}

Http::Http(engine::World& world) : world_(world), worker_(std::make_unique<Worker>()) {
  world.add_hook(engine::Hook::http, [this](engine::World&) { publish(); });
}

Http::~Http() {
  for (auto& r : active_)
    if (r->transfer_) r->transfer_->cancel.store(true);
  // Joins the worker, which ends whatever is still running or queued.
  worker_.reset();
}

RequestPtr Http::get(std::string url, Options options) {
  return start(std::move(url), {}, false, std::move(options));
}

RequestPtr Http::post_form(std::string url, const FormFields& fields, Options options) {
  return start(std::move(url), encode_form(fields), true, std::move(options));
}

RequestPtr Http::start(std::string url, std::string body, bool post, Options options) {
  auto request = std::make_shared<Request>();
  // A leading space before the scheme is skipped, as address parsing elsewhere does.
  request->url_ = trim(url);
  // A request refused here is done on return and never enters active_, so publish can count on
  // each active request having a transfer.
  auto fail_now = [&](std::string why) {
    request->done_ = true;
    request->error_ = std::move(why);
    return request;
  };
  if (!parse_web_address(request->url_)) return fail_now("not an http or https address");
  if (!reachable(world_, request->url_)) return fail_now(kUnreachable);
  auto t = std::make_shared<Transfer>();
  t->url = request->url_;
  t->body = std::move(body);
  t->post = post;
  t->options = std::move(options);
  request->transfer_ = t;
  active_.push_back(request);
  worker_->submit(std::move(t));
  return request;
}

void Http::publish() {
  bool offline = !world_.device().network_reachable;
  for (auto& r : active_) {
    Transfer& t = *r->transfer_;
    // Tested before `finished`, so a cancelled request keeps its error even if the transfer
    // completed meanwhile.
    if (r->done_) continue;  // cancelled by its owner
    if (t.finished.load(std::memory_order_acquire)) {
      r->received_ = t.received.load();
      r->expected_ = t.expected.load();
      r->status_ = t.status;
      r->error_ = t.error;
      // Moving is allowed because the worker no longer touches a finished transfer.
      if (r->error_.empty() && t.options.save_to.empty()) r->text_ = std::move(t.text);
      r->done_ = true;
    } else if (offline) {
      t.cancel.store(true);
      r->done_ = true;
      r->error_ = kUnreachable;
    } else {
      r->received_ = t.received.load(std::memory_order_acquire);
      r->expected_ = t.expected.load(std::memory_order_relaxed);
    }
  }
  // A request nobody holds any more (its timed step ended) is not worth finishing.
  for (auto& r : active_)
    if (!r->done_ && r.use_count() == 1) {
      r->transfer_->cancel.store(true);
      r->done_ = true;
      r->error_ = "cancelled";
    }
  bool any_cancelled = false;
  // Dropping the request does not free a running Transfer, since the worker holds its own
  // reference until it has seen the cancel.
  std::erase_if(active_, [&](const RequestPtr& r) {
    if (!r->done_) return false;
    if (!r->transfer_->finished.load(std::memory_order_acquire)) any_cancelled = true;
    return true;
  });
  if (any_cancelled) worker_->wake();
}

Http& http(engine::World& world) {
  return world.service<Http>();
}

bool reachable(engine::World& world, const std::string& url) {
  if (!world.device().network_reachable) return false;
  auto parts = parse_web_address(trim(url));
  // Loopback works without any other interface, so it is settled before the interfaces are looked
  // at.
  if (parts && is_loopback_host(parts->host)) return true;
  return interfaces_up();
}

// Escapes byte by byte: the pair "a b" and "1&2" becomes "a+b=1%262", where '&' is 0x26 and its
// halves 2 and 6 index the digits. The unsigned char keeps bytes above 127 from giving a negative
// index.
std::string encode_form(const FormFields& fields) {
  auto escape = [](const std::string& s) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
        out += static_cast<char>(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string body;
  for (const auto& [name, value] : fields) {
    // Empty only before the first pair, since each pair adds at least "=".
    if (!body.empty()) body += '&';
    body += escape(name) + "=" + escape(value);
  }
  return body;
}

}  // namespace net
