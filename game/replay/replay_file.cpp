/*
 * Turns a recording into bytes and back. The bytes begin with a magic word, the format and the
 * version, go on with the race's settings, stored values, frame runs, result, standings, laps and
 * path, and end with an eight-byte checksum of everything before it. Decoding looks at the head,
 * then at the checksum, and then reads from the start again under range checks. Writer and Reader
 * must take the fields in the same order and widths, so a change on one side needs its match on
 * the other and a new format number.
 */
#include "game/replay/replay_file.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace replay {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint8_t kFormat = 1;

// What changed in a run, ahead of its fields.
enum Changed : std::uint8_t { kInputChanged = 1, kTiltChanged = 2, kDtChanged = 4, kScaleChanged = 8 };

constexpr std::size_t kMaxName = 4096;      // keys, names, versions
constexpr std::size_t kMaxText = 1u << 20;  // stored string values
constexpr double kMaxFrameTime = 10;
constexpr double kMaxScale = 100;

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  // Bytes are taken as unsigned, so the checksum does not depend on whether char has a sign.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

class Writer {
 public:
  void bytes(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  // The lowest byte goes first whatever the machine's own order: 0x0102 in two bytes is written as
  // 02 01.
  void fixed(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits go in each byte, low bits first, and the top bit says that more follow. 300 is
  // written as AC 02: its low seven bits are 2C, marked with 80, and 2 remains.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  void f32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
  void f64(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
  void text(std::string_view s) {
    varint(s.size());
    bytes(s.data(), s.size());
  }

  std::string out;
};

// Every read checks what is left first; the first failure names what was being read and
// stops the rest.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t left() const { return in_.size() - at_; }
  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  bool bytes(void* p, std::size_t n, const char* what) {
    if (!ok()) return false;
    if (left() < n) {
      fail(std::string("it is cut short in its ") + what);
      return false;
    }
    std::memcpy(p, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  // n may be at most 8, the size of the buffer. Once a read has failed the result is 0, so callers
  // can go on and test ok() later.
  std::uint64_t fixed(int n, const char* what) {
    unsigned char b[8] = {};
    if (!bytes(b, static_cast<std::size_t>(n), what)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return v;
  }
  std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(fixed(1, what)); }
  std::uint64_t varint(const char* what) {
    std::uint64_t v = 0;
    // The shifts run from 0 to 63, which makes ten bytes at most; a tenth byte that still
    // announces another is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = u8(what);
      if (!ok()) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail(std::string("its ") + what + " is not a number");
    return 0;
  }
  // A count of items that each take at least `item_bytes`: never more than the bytes left
  // could hold, so nothing is reserved for items that are not there.
  std::size_t count(const char* what, std::size_t item_bytes, std::size_t max) {
    std::uint64_t n = varint(what);
    // Dividing the bytes left, instead of multiplying the count, cannot overflow. With 100 bytes
    // left and 32 an item, a count of 3 passes and 4 is refused.
    if (ok() && (n > max || n > left() / item_bytes)) fail(std::string("its ") + what + " is out of range");
    return ok() ? static_cast<std::size_t>(n) : 0;
  }
  float f32(const char* what) { return std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4, what))); }
  double f64(const char* what) { return std::bit_cast<double>(fixed(8, what)); }
  std::string text(const char* what, std::size_t max) {
    std::size_t n = count(what, 1, max);
    std::string s(n, '\0');
    if (n) bytes(s.data(), n, what);
    return ok() ? s : std::string();
  }
  // A finite number within [lo, hi].
  template <class T>
  T within(T v, T lo, T hi, const char* what) {
    // The finite test refuses NaN and the infinities. The value is returned even when it is
    // refused, so callers have to look at ok().
    if (ok() && !(std::isfinite(v) && v >= lo && v <= hi))
      fail(std::string("its ") + what + " is out of range");
    return v;
  }
  bool flag(const char* what) {
    std::uint8_t v = u8(what);
    if (ok() && v > 1) fail(std::string("its ") + what + " is out of range");
    return v == 1;
  }
  int small_int(const char* what, int lo, int hi) {
    // Four bytes are read as a signed number before the range check, so FF FF FF FF is -1 and not
    // a huge value.
    auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed(4, what)));
    if (ok() && (v < lo || v > hi)) fail(std::string("its ") + what + " is out of range");
    return v;
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  std::string error_;
};

// Writes only the fields that differ from the run before, behind a mask that names them. A run
// that changes nothing but the input takes one byte of mask, two of input and one of count, 4 in
// all for up to 127 frames.
void write_step(Writer& w, const Step& s, const Step& before, std::uint32_t frames) {
  std::uint8_t mask = 0;
  if (s.input != before.input) mask |= kInputChanged;
  // Bits are compared instead of values, so a change from 0.0 to -0.0 is written too and the
  // numbers come back exactly.
  if (std::bit_cast<std::uint32_t>(s.tilt) != std::bit_cast<std::uint32_t>(before.tilt)) mask |= kTiltChanged;
  if (std::bit_cast<std::uint64_t>(s.dt) != std::bit_cast<std::uint64_t>(before.dt)) mask |= kDtChanged;
  if (std::bit_cast<std::uint64_t>(s.scale) != std::bit_cast<std::uint64_t>(before.scale))
    mask |= kScaleChanged;
  w.u8(mask);
  if (mask & kInputChanged) w.fixed(s.input, 2);
  if (mask & kTiltChanged) w.f32(s.tilt);
  if (mask & kDtChanged) w.f64(s.dt);
  if (mask & kScaleChanged) w.f64(s.scale);
  w.varint(frames);
}

// The kind byte is 0 for a key that had no value, 1 for an int, 2 for a float and 3 for a string;
// read_value relies on the same numbers. Kind 0 matters, because the race also depends on having
// found a key missing.
void write_value(Writer& w, const StoredValue& v) {
  w.text(v.key);
  if (!v.value) {
    w.u8(0);
  } else if (const int* i = std::get_if<int>(&*v.value)) {
    w.u8(1);
    w.fixed(static_cast<std::uint32_t>(*i), 4);
  } else if (const float* f = std::get_if<float>(&*v.value)) {
    w.u8(2);
    w.f32(*f);
  } else {
    w.u8(3);
    w.text(std::get<std::string>(*v.value));
  }
}

StoredValue read_value(Reader& r) {
  StoredValue v;
  v.key = r.text("stored key", kMaxName);
  switch (r.u8("stored value")) {
    case 0:
      break;
    case 1:
      v.value =
          prefs::Value(std::in_place_type<int>,
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(r.fixed(4, "stored value"))));
      break;
    case 2: {
      // Any float the store held is kept as it was, bit for bit, even one that is not finite.
      v.value = prefs::Value(std::in_place_type<float>, r.f32("stored value"));
      break;
    }
    case 3:
      v.value = prefs::Value(std::in_place_type<std::string>, r.text("stored value", kMaxText));
      break;
    default:
      // The size of an unknown kind cannot be told, so nothing after it could be read in step.
      r.fail("its stored value of " + v.key + " is of no known kind");
  }
  return v;
}

}  // namespace

// Compares numbers by their bits, as write_step does. Two frames that differ only in the sign of a
// zero stay apart, and a NaN equals itself.
bool same(const Step& a, const Step& b) {
  return a.input == b.input && std::bit_cast<std::uint32_t>(a.tilt) == std::bit_cast<std::uint32_t>(b.tilt) &&
         std::bit_cast<std::uint64_t>(a.dt) == std::bit_cast<std::uint64_t>(b.dt) &&
         std::bit_cast<std::uint64_t>(a.scale) == std::bit_cast<std::uint64_t>(b.scale);
}

std::uint64_t Recording::frames() const {
  std::uint64_t n = 0;
  for (const Run& r : runs) n += r.frames;
  return n;
}

void Recording::append(const Step& s) {
  // Equal frames in a row share one run, so 600 of them cost a single entry. A full 32-bit count
  // starts a new run instead of wrapping to 0.
  if (!runs.empty() && same(runs.back().step, s) && runs.back().frames < UINT32_MAX)
    ++runs.back().frames;
  else
    runs.push_back({s, 1});
}

std::string encode(const Recording& r) {
  Writer w;
  w.bytes(kMagic, sizeof kMagic);
  w.u8(kFormat);
  w.text(r.version);
  w.text(r.scene);
  w.fixed(static_cast<std::uint32_t>(r.level), 4);
  w.fixed(static_cast<std::uint32_t>(r.chapter), 4);
  w.fixed(r.course_hash, 8);
  w.u8(r.lap_level ? 1 : 0);
  w.u8(r.tilt_steering ? 1 : 0);
  w.f64(r.physics_carry);

  w.varint(r.stored.size());
  for (const auto& v : r.stored) write_value(w, v);

  w.varint(r.runs.size());
  // The first run is written against a default Step, and decode starts from the same default.
  // Changing those defaults would change what existing files mean.
  Step before;
  for (const Run& run : r.runs) {
    write_step(w, run.step, before, run.frames);
    before = run.step;
  }

  w.u8(static_cast<std::uint8_t>(r.outcome));
  w.f64(r.race_time);
  w.fixed(r.fingerprint, 8);
  w.varint(r.standings.size());
  for (const auto& s : r.standings) {
    w.text(s.name);
    w.fixed(static_cast<std::uint32_t>(s.place), 4);
  }
  w.varint(r.laps.size());
  for (double t : r.laps) w.f64(t);
  w.varint(r.path.size());
  for (const Pose& p : r.path) {
    w.f32(p.time);
    for (float v : p.position) w.f32(v);
    for (float v : p.rotation) w.f32(v);
  }
  // The hash is worked out before its own bytes are appended, so it covers everything except
  // itself.
  w.fixed(fnv1a(w.out), 8);
  // The string is a member of w, so without the move it would be copied.
  return std::move(w.out);
}

// Tests neither the format number nor the checksum, so it can name the version of a file that
// decode refuses.
std::optional<std::string> peek_version(std::string_view bytes) {
  Reader r(bytes);
  char magic[sizeof kMagic];
  if (!r.bytes(magic, sizeof magic, "head") || std::memcmp(magic, kMagic, sizeof magic) != 0)
    return std::nullopt;
  r.u8("head");
  std::string version = r.text("version", kMaxName);
  if (!r.ok()) return std::nullopt;
  return version;
}

std::optional<Recording> decode(std::string_view bytes, std::string* error) {
  auto refuse = [&](std::string why) -> std::optional<Recording> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.size() > kMaxFileBytes) return refuse("it is larger than a replay can be");
  Reader r(bytes);
  char magic[sizeof kMagic];
  if (!r.bytes(magic, sizeof magic, "head") || std::memcmp(magic, kMagic, sizeof magic) != 0)
    return refuse("it is not a cityracer replay");
  const std::uint8_t format = r.u8("head");
  // Tested ahead of the checksum, so a file in another format is reported as that and not as
  // damaged.
  if (r.ok() && format != kFormat)
    return refuse("it is in replay format " + std::to_string(format) + "; this build reads format " +
                  std::to_string(kFormat));
  Recording out;
  out.version = r.text("version", kMaxName);
  if (!r.ok()) return refuse(r.error());
  // The magic word and the checksum take 8 bytes each, so nothing under 16 can hold both.
  if (bytes.size() < 8 + sizeof kMagic) return refuse("it is cut short");
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  if (tail.fixed(8, "checksum") != fnv1a(body))
    return refuse("it is damaged or cut short (its checksum does not match)");

  // From here on the bytes are as written; they are still checked, since anyone can write a
  // file with a matching checksum.
  Reader b(body);
  // The head is read again to move past it. This reader sees the body alone, so no field can reach
  // into the checksum.
  b.bytes(magic, sizeof magic, "head");
  b.u8("head");
  b.text("version", kMaxName);
  out.scene = b.text("scene", kMaxName);
  out.level = b.small_int("level", 0, 1000);
  out.chapter = b.small_int("chapter", INT32_MIN, INT32_MAX);
  out.course_hash = b.fixed(8, "course");
  out.lap_level = b.flag("race kind");
  out.tilt_steering = b.flag("steering");
  out.physics_carry = b.within(b.f64("physics"), 0.0, 1.0, "physics carry");

  // The least a stored value takes is 2 bytes, the length of an empty key and the kind. A run
  // below also takes at least 2, its mask and a one-byte count.
  const std::size_t stored = b.count("stored values", 2, 1'000'000);
  for (std::size_t i = 0; i < stored && b.ok(); ++i) out.stored.push_back(read_value(b));

  const std::size_t runs = b.count("frames", 2, kMaxFrames);
  Step before;
  std::uint64_t frames = 0;
  for (std::size_t i = 0; i < runs && b.ok(); ++i) {
    // Fields the mask does not name carry over from the run before.
    Step s = before;
    const std::uint8_t mask = b.u8("frames");
    // An unknown bit could stand for a field of unknown size, which would put all later reads out
    // of step.
    if (mask & ~(kInputChanged | kTiltChanged | kDtChanged | kScaleChanged)) b.fail("its frames are damaged");
    if (mask & kInputChanged) s.input = static_cast<std::uint16_t>(b.fixed(2, "frames"));
    if (mask & kTiltChanged) s.tilt = b.within(b.f32("frames"), -1.0f, 1.0f, "tilt");
    if (mask & kDtChanged) s.dt = b.within(b.f64("frames"), 0.0, kMaxFrameTime, "frame time");
    if (mask & kScaleChanged) s.scale = b.within(b.f64("frames"), 0.0, kMaxScale, "time scale");
    if (s.input & ~kAllInputs) b.fail("its frames hold inputs of no known kind");
    const std::uint64_t n = b.varint("frames");
    // A run of 0 frames is refused because playback would still run it once. The 32-bit limit on n
    // is tested before n is added to the sum, and it also lets the cast below keep the whole
    // number.
    if (b.ok() && (n < 1 || n > UINT32_MAX || frames + n > kMaxFrames))
      b.fail("its frame count is out of range");
    frames += n;
    out.runs.push_back({s, static_cast<std::uint32_t>(n)});
    before = s;
  }

  const std::uint8_t outcome = b.u8("outcome");
  // The range is tested on the raw byte, so a recording that is handed out holds a known outcome.
  if (b.ok() && outcome > static_cast<std::uint8_t>(Outcome::fail)) b.fail("its outcome is of no known kind");
  out.outcome = static_cast<Outcome>(outcome);
  out.race_time = b.within(b.f64("race time"), 0.0, 1e9, "race time");
  out.fingerprint = b.fixed(8, "outcome");
  // A standing takes at least 5 bytes, one for the length of its name and four for the place.
  const std::size_t standings = b.count("standings", 5, 1000);
  for (std::size_t i = 0; i < standings && b.ok(); ++i) {
    Standing s;
    s.name = b.text("standings", kMaxName);
    s.place = b.small_int("standings", 0, 1000);
    out.standings.push_back(std::move(s));
  }
  const std::size_t laps = b.count("laps", 8, 1'000'000);
  for (std::size_t i = 0; i < laps && b.ok(); ++i)
    out.laps.push_back(b.within(b.f64("laps"), 0.0, 1e9, "lap time"));
  // A pose is eight floats of 4 bytes, one of time, three of position and four of rotation, which
  // makes 32.
  const std::size_t poses = b.count("path", 32, 100'000'000);
  for (std::size_t i = 0; i < poses && b.ok(); ++i) {
    Pose p;
    p.time = b.within(b.f32("path"), 0.0f, 1e9f, "path");
    for (float& v : p.position) v = b.within(b.f32("path"), -1e7f, 1e7f, "path");
    for (float& v : p.rotation) v = b.within(b.f32("path"), -1.0f, 1.0f, "path");
    out.path.push_back(p);
  }
  if (b.ok() && b.left() != 0) b.fail("it has bytes after its end");
  // A failure above only stops the loops and further reads. Here it becomes the answer, so a
  // half-filled recording is not returned.
  if (!b.ok()) return refuse(b.error());
  return out;
}

}  // namespace replay
