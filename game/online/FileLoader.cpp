/*
 * Runs one promotion load as a coroutine: it compares the server's list with the stored copy,
 * shuffles the entries, publishes them through the statics of GernalFuntions and makes the first
 * one the chosen game. A changed list has its pictures requested one by one; after that, only a
 * missing picture of the chosen game is fetched. When the request fails or brings an empty answer,
 * the stored copy takes the list's place. The loader can disappear during any wait, so the
 * sequence checks its reference after each one before going on.
 */
#include "game/online/FileLoader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "game/online/GernalFuntions.h"
#include "game/online/redirection_list.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/net/settings.h"
#include "platform/net/temporaries.h"
#include "platform/net/url.h"

namespace {

constexpr std::uint64_t kMaxListBytes = 256 * 1024;

// A file that cannot be opened gives the same empty string as an empty file, so callers cannot
// tell the two apart.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Another sequence may be reading the file: it sees the old or the new content, never half.
// The temporary is locked while it is written, so a sequence clearing away what a killed run
// left behind leaves it alone.
bool write_atomically(const std::string& path, const std::string& content) {
  std::string temp;
  int fd = net::create_temporary(path, temp);
  if (fd < 0) return false;
  bool ok = true;
  // One write may take only part of the data: of 10000 bytes, a first call that returns 4096
  // leaves done at 4096 and the next call offers the remaining 5904. An interrupted call is
  // repeated, while a return of 0 counts as failure and so cannot loop forever.
  for (std::size_t done = 0; ok && done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The rename happens only after all bytes were written, and it swaps the file in as one step.
  // The descriptor is closed last, so a lock held through it lasts until the temporary name is
  // gone.
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  ::close(fd);
  return ok;
}

// Works on its own copy, so load_sequence can still walk the parsed list in the server's order.
// The generator is seeded once per process and moves on with each call.
std::vector<PromoFile> shuffled(std::vector<PromoFile> entries) {
  static std::mt19937 rng{std::random_device{}()};
  std::shuffle(entries.begin(), entries.end(), rng);
  return entries;
}

std::vector<PromoFile> parse(const std::string& text) {
  return online::parse_redirection_list(text, GernalFuntions::RedirectImageUrl,
                                        net::settings().store_details);
}

net::Options picture_options() {
  net::Options o;
  o.timeout = 10;
  o.max_bytes = net::kMaxPictureBytes;
  return o;
}

// The picture a finished request brought, or nothing, with a log line saying why.
std::optional<net::Picture> fetched_picture(const net::Request& request) {
  // The request must be done by now. Both failures end as an empty result, so the caller just
  // skips that picture.
  if (!request.succeeded()) {
    engine::log_warning("the picture " + request.url() + " was not downloaded: " + request.error(),
                        "FileLoader");
    return std::nullopt;
  }
  std::string error;
  auto decoded = net::decode_picture(request.text(), &error);
  if (!decoded)
    engine::log_warning("the picture " + request.url() + " cannot be read: " + error, "FileLoader");
  return decoded;
}

// The loader goes when its sequence ends; with its host it goes anyway.
struct LoaderGuard {
  engine::Ref<FileLoader> self;
  ~LoaderGuard() {
    // Runs on every way out of the coroutine, also when its frame is dropped half-way. The
    // reference is empty if the loader is already gone, and the two checks avoid destroying it
    // again while it or its object is on the way out.
    if (self && !self->being_destroyed() && !self->object().being_destroyed()) self->world().destroy(*self);
  }
};

engine::Routine load_sequence(engine::Ref<FileLoader> self, engine::World* w) {
  LoaderGuard guard{self};
  // Has to come before the list address is built and before parse() passes on RedirectImageUrl,
  // since both start out empty in a new process.
  GernalFuntions::configure();
  for (const std::string& gone :
       net::remove_stale_temporaries(FileLoader::pictures_folder(*w),
                                     [](std::string_view stem) { return online::is_picture_name(stem); }))
    engine::log_debug("removed the unfinished picture " + gone, "FileLoader");
  // The old copy is read before the new list can overwrite it; the comparison below depends on
  // that.
  const std::string copy_path = FileLoader::list_copy_path(*w);
  const std::string cached = online::cached_form(read_text(copy_path));

  net::Options list_options;
  list_options.timeout = 10;
  list_options.max_bytes = kMaxListBytes;
  auto request = net::http(*w).get(GernalFuntions::RedirectFilePath + GernalFuntions::PackageName + ".txt",
                                   list_options);
  // The lambda refers to the local request; both live in the coroutine's frame, so the reference
  // stays valid across the wait.
  auto listed = [&request] { return request->done(); };
  co_await engine::until(listed);
  if (!self) co_return;

  std::vector<PromoFile> entries;
  // A successful but empty answer goes to the fallback as well, so it never replaces the stored
  // copy.
  if (request->succeeded() && !request->text().empty()) {
    const std::string fresh = net::trim(request->text());
    const bool changed = fresh != cached;
    // The list is stored before its pictures. If the run ends in between, the next one sees an
    // unchanged list and skips the loop, and the chosen picture is fetched on its own further
    // down. If storing fails, the load goes on and the next run finds the list changed again.
    if (changed && !write_atomically(copy_path, fresh + "\n"))
      engine::log_warning("cannot keep the cross-promotion list copy " + copy_path, "FileLoader");
    auto parsed = parse(fresh);
    entries = shuffled(parsed);
    GernalFuntions::ListReadyForPromote = entries;
    if (entries.empty()) co_return;
    if (changed) {
      // One picture at a time, in the server's order; one that fails is logged and the loop moves
      // on to the next.
      for (const PromoFile& e : parsed) {
        auto picture = net::http(*w).get(e.imageUrls, picture_options());
        auto fetched = [&picture] { return picture->done(); };
        co_await engine::until(fetched);
        if (!self) co_return;
        if (auto decoded = fetched_picture(*picture))
          self->SaveTexture(*decoded, online::last_segment(e.imageUrls));
      }
    }
  } else {
    if (cached.empty()) {
      // The line is the game's own; the copy on the terminal says what failed.
      const std::string why = request->succeeded() ? "an empty answer" : request->error();
      engine::log_error(
          "oops", "cross-promotion list " + request->url() + " (" + why + ", and no copy on this device)");
      co_return;
    }
    entries = shuffled(parse(cached));
    GernalFuntions::ListReadyForPromote = entries;
    if (entries.empty()) co_return;
  }
  const PromoFile chosen = entries.front();
  GernalFuntions::ReadyForRedirection = chosen;

  const std::string name = online::last_segment(chosen.imageUrls);
  // A stored picture needs no further request, so the popup can be permitted from the cached list
  // even without a connection.
  if (!FileLoader::picture_file(*w, name).empty()) {
    GernalFuntions::PopupPermission = true;
    co_return;
  }
  auto picture = net::http(*w).get(chosen.imageUrls, picture_options());
  auto fetched = [&picture] { return picture->done(); };
  co_await engine::until(fetched);
  if (!self) co_return;
  if (auto decoded = fetched_picture(*picture)) self->SaveTexture(*decoded, name);
  if (!picture->succeeded()) co_return;
  GernalFuntions::PopupPermission = true;
}

}  // namespace

// The coroutine gets a reference instead of a bare pointer, because it can still be waiting when
// the loader is destroyed.
engine::Routine FileLoader::LoadDynamicAds() {
  return load_sequence(engine::Ref<FileLoader>(this), &world());
}

bool FileLoader::SaveTexture(const net::Picture& texture, const std::string& PictureName) {
  // The name comes from the server's list: only a picture name ever becomes a file, and only
  // in the pictures folder.
  if (!online::is_picture_name(PictureName)) {
    engine::log_warning("picture name \"" + PictureName + "\" refused", "FileLoader");
    return false;
  }
  auto png = net::encode_png(texture);
  if (!png) return false;
  const std::string folder = pictures_folder(world());
  std::error_code ec;
  // Creates one level only. Its error is not looked at, because a missing folder shows up as a
  // failed write just below.
  std::filesystem::create_directory(folder, ec);
  if (!write_atomically(folder + "/" + PictureName, *png)) {
    engine::log_error("cannot store the picture " + folder + "/" + PictureName, "FileLoader");
    return false;
  }
  return true;
}

std::optional<Sprite> FileLoader::LoadSprite(engine::World& world, const std::string& ImageName) {
  std::string file = picture_file(world, ImageName);
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  // The size is checked before the whole file is read into memory; the error code covers a file
  // that vanished since the lookup.
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > net::kMaxPictureBytes) return std::nullopt;
  // The decoding proves that the file is a picture and gives its size; the pixels are dropped and
  // the Sprite keeps just the path.
  auto picture = net::decode_picture(read_text(file));
  if (!picture) return std::nullopt;
  return Sprite{file, picture->width, picture->height};
}

void FileLoader::start_for(engine::Component& host) {
  if (GernalFuntions::RequestUpdate) return;
  // The loader sits on the host's object, but the host runs the routine, so the sequence stops
  // with the host.
  auto& loader = host.object().add_component<FileLoader>();
  host.start_routine(loader.LoadDynamicAds());
}

// No separator is added: a data path of "/data/app" gives "/data/appRedirection", next to the
// folder and not inside it.
std::string FileLoader::list_copy_path(engine::World& world) {
  return world.device().persistent_data_path + "Redirection";
}

std::string FileLoader::pictures_folder(engine::World& world) {
  return world.device().persistent_data_path + "/promo_pictures";
}

std::string FileLoader::picture_file(engine::World& world, const std::string& name) {
  if (!online::is_picture_name(name)) return {};
  std::error_code ec;
  // The order matters: a picture in the pictures folder hides one of the same name in the older
  // place.
  for (std::string file :
       {pictures_folder(world) + "/" + name, world.device().persistent_data_path + "/" + name})
    if (std::filesystem::is_regular_file(file, ec)) return file;
  return {};
}

ENGINE_REFLECT(FileLoader) {
  t.field("ext", &FileLoader::ext);
}
