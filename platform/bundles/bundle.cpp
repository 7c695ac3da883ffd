/*
 * Converts bundles between file bytes and Prefab structs, in both directions. Reading goes from
 * read_bundle_file to read_bundle, then to read_prefab for each table entry; a Reader moves a
 * cursor over the bytes and throws Failure at the first bad field. Writing starts in write_bundle,
 * which checks and encodes every prefab first, then builds the table from the blob sizes and the
 * header last, because the header holds the size and checksum of the rest. Both directions share
 * check_prefab for the rules that span several fields. The order of fields in the read and write
 * functions is the format, so they must change together.
 */
#include "platform/bundles/bundle.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

// Node record, in order: i32 parent, u16 name length, name, 3 f32 position, 4 f32 rotation
// (w x y z), 3 f32 scale, u8 shape, u32 mesh, 4 f32 colour, u8 flags (1: casts shadows),
// u8 collider, u8 trigger, 3 f32 centre, 3 f32 size, f32 radius, f32 height.
// Mesh record: u32 vertex count, u8 has colours, positions (3 f32 each), colours (4 u8 each,
// when present), u32 index count, indices (u32 each).

namespace bundles {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'B', 'U', 'N', 'D', 'L', 'E'};
// The header fields add up to 8 + 4 + 4 + 8 + 4 + 4. The table and the range covered by the
// checksum both begin at this offset.
constexpr std::size_t kHeaderBytes = 32;
// The smallest possible node record, 102 bytes with an empty name. read_prefab uses it to refuse
// an impossible node count before reserving memory.
constexpr std::size_t kNodeFixedBytes = 4 + 2 + 12 + 16 + 12 + 1 + 4 + 16 + 1 + 1 + 1 + 12 + 12 + 4 + 4;

// Internal to this file: read_bundle turns it into the error text and write_bundle into
// std::invalid_argument, so callers do not see it.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --- reading -----------------------------------------------------------------------------

class Reader {
 public:
  // Holds a view, not a copy, so the bytes must outlive the Reader. The second argument opens each
  // error message.
  Reader(std::string_view bytes, std::string where) : b_(bytes), where_(std::move(where)) {}
  std::size_t left() const { return b_.size() - at_; }
  std::size_t at() const { return at_; }
  // Compares n with what is left instead of adding it to the cursor, so a huge n cannot wrap round
  // and pass.
  void need(std::size_t n) const {
    if (n > left()) fail("truncated");
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw Failure(where_ + ": " + why + " at byte " + std::to_string(at_));
  }
  template <class T>
  T uint() {
    need(sizeof(T));
    T v = 0;
    // Builds the value from the lowest byte up, whatever the host's byte order: 01 02 read as u16
    // gives 1 + (2 << 8) = 513. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended.
    for (std::size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(b_[at_ + i])) << (8 * i));
    at_ += sizeof(T);
    return v;
  }
  std::uint8_t u8() { return uint<std::uint8_t>(); }
  std::uint16_t u16() { return uint<std::uint16_t>(); }
  std::uint32_t u32() { return uint<std::uint32_t>(); }
  std::uint64_t u64() { return uint<std::uint64_t>(); }
  // Copies the bits unchanged, so FF FF FF FF becomes -1, the parent value of a root.
  std::int32_t i32() {
    std::uint32_t u = u32();
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  float f32() {
    std::uint32_t u = u32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    // The cursor has already moved on, so the byte reported is the one after the number.
    if (!std::isfinite(f)) fail("a number that is not finite");
    return f;
  }
  engine::Vec3 vec3() {
    // Separate declarators are evaluated left to right, which keeps file order; calls placed in
    // function arguments would have no fixed order.
    float x = f32(), y = f32(), z = f32();
    return {x, y, z};
  }
  std::string name() {
    std::uint16_t n = u16();
    // Both the limit and the remaining input are checked before the name is copied. Bytes from
    // 0x80 up pass the control character test, so UTF-8 text is accepted.
    if (n > kMaxName) fail("a name longer than " + std::to_string(kMaxName) + " bytes");
    need(n);
    std::string s(b_.substr(at_, n));
    at_ += n;
    for (unsigned char c : s)
      if (c < 0x20 || c == 0x7f) fail("a name with a control character");
    return s;
  }
  // The result points into the input and lives no longer than it does.
  std::string_view bytes(std::size_t n) {
    need(n);
    auto s = b_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  std::string_view b_;
  std::size_t at_ = 0;
  std::string where_;
};

std::string too_many_objects(std::size_t n) {
  return std::to_string(n) + " objects, more than the " + std::to_string(kMaxNodes) + " an instance may make";
}

// Throws Failure at the first broken rule. Indices are tested here rather than during parsing
// because they can only be judged once the whole prefab is known, and because write_bundle needs
// the same test for prefabs that were never parsed.
void check_prefab(const Prefab& p, const std::string& where) {
  auto fail = [&](const std::string& why) { throw Failure(where + ": " + why); };
  if (p.nodes.empty()) fail("no objects");
  if (p.meshes.size() > kMaxMeshes) fail("too many meshes");
  if (p.nodes.size() > kMaxNodes) fail(too_many_objects(p.nodes.size()));
  for (std::size_t m = 0; m < p.meshes.size(); ++m) {
    const Mesh& mesh = p.meshes[m];
    std::string at = "mesh " + std::to_string(m);
    if (mesh.positions.size() > kMaxVertices || mesh.indices.size() > kMaxIndices) fail(at + " is too large");
    if (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size())
      fail(at + ": colours do not match");
    if (mesh.indices.size() % 3 != 0) fail(at + ": indices are not whole triangles");
    // A mesh without positions therefore cannot have any index.
    for (auto i : mesh.indices)
      if (i >= mesh.positions.size()) fail(at + ": index out of range");
    for (const auto& v : mesh.positions)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        fail(at + ": a corner not finite");
  }
  // Depth of each node, counting the root as 1. Parents come earlier, so a parent's level is known
  // when its child is reached: parents -1, 0, 1 give levels 1, 2, 3.
  std::vector<std::uint32_t> level(p.nodes.size());
  for (std::size_t i = 0; i < p.nodes.size(); ++i) {
    const Node& n = p.nodes[i];
    std::string at = "object " + std::to_string(i);
    // Demanding a smaller parent index rules out cycles and a second root in one pass. The
    // negative test has to come before the cast to an unsigned type.
    if (i == 0 ? n.parent != -1 : (n.parent < 0 || static_cast<std::size_t>(n.parent) >= i))
      fail(at + ": parent must be an earlier object");
    level[i] = i == 0 ? 1 : level[static_cast<std::size_t>(n.parent)] + 1;
    if (level[i] > kMaxDepth)
      fail(at + " lies " + std::to_string(level[i]) + " levels deep, more than the " +
           std::to_string(kMaxDepth) + " an instance may nest");
    if (n.name.size() > kMaxName) fail(at + ": name too long");
    if (static_cast<int>(n.shape) > static_cast<int>(Shape::mesh)) fail(at + ": unknown shape");
    if (static_cast<int>(n.collider) > static_cast<int>(ColliderShape::mesh)) fail(at + ": unknown collider");
    // The mesh index counts only for nodes that use it; a box without a mesh collider may carry
    // any value.
    if ((n.shape == Shape::mesh || n.collider == ColliderShape::mesh) && n.mesh >= p.meshes.size())
      fail(at + ": mesh index out of range");
    float len = std::sqrt(n.rotation.w * n.rotation.w + n.rotation.x * n.rotation.x +
                          n.rotation.y * n.rotation.y + n.rotation.z * n.rotation.z);
    // Negated so that NaN fails as well. The length need not be 1: (2, 0, 0, 0) passes.
    if (!(len > 1e-6f) || !std::isfinite(len)) fail(at + ": rotation is not a rotation");
    for (float f : {n.position.x, n.position.y, n.position.z, n.scale.x, n.scale.y, n.scale.z, n.color.r,
                    n.color.g, n.color.b, n.color.a, n.center.x, n.center.y, n.center.z, n.size.x, n.size.y,
                    n.size.z, n.radius, n.height})
      if (!std::isfinite(f)) fail(at + ": a number that is not finite");
    if (std::fabs(n.position.x) > 1e6f || std::fabs(n.position.y) > 1e6f || std::fabs(n.position.z) > 1e6f ||
        std::fabs(n.scale.x) > 1e5f || std::fabs(n.scale.y) > 1e5f || std::fabs(n.scale.z) > 1e5f)
      fail(at + ": placed or scaled beyond any scene");
    // Sizes are free to be negative when there is no collider to use them.
    if (n.collider != ColliderShape::none &&
        (n.size.x < 0 || n.size.y < 0 || n.size.z < 0 || n.radius < 0 || n.height < 0))
      fail(at + ": negative collider size");
  }
}

// Each count is held against its limit and then against the bytes left before memory is reserved,
// so a short file cannot ask for a large allocation.
Mesh read_mesh(Reader& r) {
  Mesh m;
  std::uint32_t vertices = r.u32();
  bool colors = r.u8() != 0;
  if (vertices > kMaxVertices) r.fail("too many vertices");
  // A position takes 12 bytes and a colour 4, so 1000 coloured vertices need 16000 bytes.
  std::size_t per = 12 + (colors ? 4 : 0);
  r.need(static_cast<std::size_t>(vertices) * per);  // before allocating anything for them
  m.positions.reserve(vertices);
  for (std::uint32_t i = 0; i < vertices; ++i) m.positions.push_back(r.vec3());
  if (colors) {
    m.colors.reserve(vertices);
    for (std::uint32_t i = 0; i < vertices; ++i) {
      float c[4];
      for (float& x : c) x = static_cast<float>(r.u8()) / 255.0f;
      m.colors.push_back({c[0], c[1], c[2], c[3]});
    }
  }
  std::uint32_t indices = r.u32();
  if (indices > kMaxIndices) r.fail("too many indices");
  r.need(static_cast<std::size_t>(indices) * 4);
  m.indices.reserve(indices);
  for (std::uint32_t i = 0; i < indices; ++i) m.indices.push_back(r.u32());
  return m;
}

// Every read moves the cursor, so these statements must stay in record order. Shape and collider
// bytes are checked before the cast to their enum; the parent and mesh indices are left to
// check_prefab.
Node read_node(Reader& r) {
  Node n;
  n.parent = r.i32();
  n.name = r.name();
  n.position = r.vec3();
  float w = r.f32(), x = r.f32(), y = r.f32(), z = r.f32();
  n.rotation = engine::Quat(w, x, y, z);
  n.scale = r.vec3();
  std::uint8_t shape = r.u8();
  if (shape > static_cast<std::uint8_t>(Shape::mesh)) r.fail("unknown shape " + std::to_string(shape));
  n.shape = static_cast<Shape>(shape);
  n.mesh = r.u32();
  float c[4];
  for (float& f : c) f = r.f32();
  n.color = {c[0], c[1], c[2], c[3]};
  // Only the lowest bit is looked at; the others are ignored.
  n.cast_shadows = (r.u8() & 1) != 0;
  std::uint8_t collider = r.u8();
  if (collider > static_cast<std::uint8_t>(ColliderShape::mesh))
    r.fail("unknown collider " + std::to_string(collider));
  n.collider = static_cast<ColliderShape>(collider);
  n.trigger = r.u8() != 0;
  n.center = r.vec3();
  n.size = r.vec3();
  n.radius = r.f32();
  n.height = r.f32();
  return n;
}

// The Reader covers just this blob, so byte positions in its messages count from the start of the
// asset, not of the file.
Prefab read_prefab(std::string_view blob, const std::string& name) {
  Reader r(blob, "asset \"" + name + "\"");
  Prefab p;
  p.name = name;
  std::uint32_t meshes = r.u32();
  if (meshes > kMaxMeshes) r.fail("too many meshes");
  // Nine bytes is the smallest mesh: a vertex count, the colour byte and an index count. Ten
  // meshes need at least 90.
  r.need(static_cast<std::size_t>(meshes) * 9);
  for (std::uint32_t i = 0; i < meshes; ++i) p.meshes.push_back(read_mesh(r));
  std::uint32_t nodes = r.u32();
  if (nodes > kMaxNodes) r.fail(too_many_objects(nodes));
  r.need(static_cast<std::size_t>(nodes) * kNodeFixedBytes);
  p.nodes.reserve(nodes);
  for (std::uint32_t i = 0; i < nodes; ++i) p.nodes.push_back(read_node(r));
  // Leftover bytes mean the counts and the table's length disagree.
  if (r.left() != 0) r.fail("unexpected bytes after the last object");
  check_prefab(p, "asset \"" + name + "\"");
  return p;
}

// --- writing -----------------------------------------------------------------------------

class Writer {
 public:
  // The argument's type decides how many bytes are written, which is why callers cast to an exact
  // width.
  template <class T>
  void uint(T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void f32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    uint(u);
  }
  void vec3(const engine::Vec3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void name(const std::string& s) {
    // The length is cut to 16 bits, so names must be within kMaxName by now; write_bundle and
    // check_prefab see to that.
    uint(static_cast<std::uint16_t>(s.size()));
    out += s;
  }
  std::string out;
};

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 and so 128, and 1.2 gives 255. Colours
// read back can differ slightly from those written.
std::uint8_t to_byte(float f) {
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  return static_cast<std::uint8_t>(std::lround(f * 255.0f));
}

// Mirrors read_prefab, read_mesh and read_node field by field, and expects a prefab that
// check_prefab has accepted.
std::string write_prefab(const Prefab& p) {
  Writer w;
  w.uint(static_cast<std::uint32_t>(p.meshes.size()));
  for (const Mesh& m : p.meshes) {
    w.uint(static_cast<std::uint32_t>(m.positions.size()));
    w.uint(static_cast<std::uint8_t>(m.colors.empty() ? 0 : 1));
    for (const auto& v : m.positions) w.vec3(v);
    for (const auto& c : m.colors) {
      w.uint(to_byte(c.r));
      w.uint(to_byte(c.g));
      w.uint(to_byte(c.b));
      w.uint(to_byte(c.a));
    }
    w.uint(static_cast<std::uint32_t>(m.indices.size()));
    for (auto i : m.indices) w.uint(i);
  }
  w.uint(static_cast<std::uint32_t>(p.nodes.size()));
  for (const Node& n : p.nodes) {
    // A root's -1 is written as FFFFFFFF, which Reader::i32 turns back into -1.
    w.uint(static_cast<std::uint32_t>(n.parent));
    w.name(n.name);
    w.vec3(n.position);
    w.f32(n.rotation.w);
    w.f32(n.rotation.x);
    w.f32(n.rotation.y);
    w.f32(n.rotation.z);
    w.vec3(n.scale);
    w.uint(static_cast<std::uint8_t>(n.shape));
    w.uint(n.mesh);
    w.f32(n.color.r);
    w.f32(n.color.g);
    w.f32(n.color.b);
    w.f32(n.color.a);
    w.uint(static_cast<std::uint8_t>(n.cast_shadows ? 1 : 0));
    w.uint(static_cast<std::uint8_t>(n.collider));
    w.uint(static_cast<std::uint8_t>(n.trigger ? 1 : 0));
    w.vec3(n.center);
    w.vec3(n.size);
    w.f32(n.radius);
    w.f32(n.height);
  }
  return w.out;
}

// Built once, on the first call. Entry i is what eight single-bit CRC steps make of the byte i, so
// crc32 can take a whole byte per lookup.
const std::array<std::uint32_t, 256>& crc_table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

// Starts from all ones and inverts at the end; empty input gives 0.
std::uint32_t crc32(std::string_view bytes) {
  const auto& t = crc_table();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = t[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// A linear search. The pointer refers into `assets`, so changing that vector can invalidate it.
const Prefab* Bundle::find(std::string_view name) const {
  for (const auto& a : assets)
    if (a.name == name) return &a;
  return nullptr;
}

// Goes from cheap tests to costly ones: size, magic, version and header fields, then the checksum,
// and only then the table and the blobs. Any failure discards what was built so far.
std::optional<Bundle> read_bundle(std::string_view bytes, std::string* error) {
  try {
    if (bytes.size() > kMaxFileBytes)
      throw Failure("bundle larger than " + std::to_string(kMaxFileBytes) + " bytes");
    Reader r(bytes, "bundle");
    // The size test comes first so that memcmp never runs past a short input.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
      if (bytes.size() < kHeaderBytes && bytes.size() >= sizeof kMagic &&
          std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0)
        throw Failure("bundle: truncated header");
      throw Failure("not a bundle file");
    }
    r.bytes(sizeof kMagic);
    std::uint32_t version = r.u32();
    if (version != kVersion) throw Failure("bundle: unsupported version " + std::to_string(version));
    std::uint32_t count = r.u32();
    std::uint64_t size = r.u64();
    std::uint32_t crc = r.u32();
    if (r.u32() != 0) throw Failure("bundle: unknown header flags");
    // Tested before the checksum so that a file cut short is reported as truncated rather than
    // damaged.
    if (size != bytes.size())
      throw Failure(
          "bundle: " + std::string(size > bytes.size() ? "truncated" : "longer than its header says") + " (" +
          std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes)");
    if (crc32(bytes.substr(kHeaderBytes)) != crc) throw Failure("bundle: checksum mismatch (damaged file)");
    if (count > kMaxAssets) throw Failure("bundle: too many assets");
    struct Entry {
      std::string name;
      std::uint64_t offset, length;
    };
    std::vector<Entry> table;
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
      Entry e;
      e.name = r.name();
      e.offset = r.u64();
      e.length = r.u64();
      if (!names.insert(e.name).second) r.fail("two assets named \"" + e.name + "\"");
      table.push_back(std::move(e));
    }
    // Blobs may not start before the table ends; from then on each must start at or after the end
    // of the one before.
    std::uint64_t end_of_table = r.at(), previous_end = end_of_table;
    Bundle b;
    for (const auto& e : table) {
      // Subtracting from the file size avoids overflow in offset + length. In a file of 100 bytes,
      // offset 60 with length 50 is refused because only 40 remain.
      if (e.offset < previous_end || e.offset > bytes.size() || e.length > bytes.size() - e.offset)
        throw Failure("bundle: asset \"" + e.name + "\" lies outside the file or over another");
      previous_end = e.offset + e.length;
      b.assets.push_back(read_prefab(bytes.substr(e.offset, e.length), e.name));
    }
    // The last blob has to reach the end of the file; with no assets, the table itself must.
    if (previous_end != bytes.size()) throw Failure("bundle: bytes that belong to no asset");
    return b;
  } catch (const Failure& f) {
    if (error) *error = f.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "bundle: out of memory";
  }
  return std::nullopt;
}

std::optional<Bundle> read_bundle_file(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    if (error) *error = file.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    if (error) *error = file.string() + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    if (error) *error = file.string() + ": cannot read";
    return std::nullopt;
  }
  // Collected even when the caller passes no `error`, so that the path can be put in front of the
  // reason.
  std::string why;
  auto b = read_bundle(bytes, &why);
  if (!b && error) *error = file.string() + ": " + why;
  return b;
}

std::string check_bundle_file(const std::filesystem::path& file) {
  std::string error;
  return read_bundle_file(file, &error) ? std::string() : error;
}

// Throws std::invalid_argument before returning any bytes when a limit or rule is broken.
std::string write_bundle(const Bundle& b) {
  if (b.assets.size() > kMaxAssets) throw std::invalid_argument("too many assets");
  std::set<std::string, std::less<>> names;
  std::vector<std::string> blobs;
  for (const auto& a : b.assets) {
    if (a.name.size() > kMaxName || !names.insert(a.name).second)
      throw std::invalid_argument("asset name \"" + a.name + "\" too long or used twice");
    try {
      check_prefab(a, "asset \"" + a.name + "\"");
    } catch (const Failure& f) {
      throw std::invalid_argument(f.what());
    }
    blobs.push_back(write_prefab(a));
  }
  Writer table;
  std::uint64_t table_bytes = 0;
  // An entry is a 2-byte length, the name and two 8-byte numbers. Offsets count from the start of
  // the file, so the table's size must be known first: a single asset named "car" takes 21 bytes
  // and its blob starts at 32 + 21 = 53.
  for (const auto& a : b.assets) table_bytes += 2 + a.name.size() + 16;
  std::uint64_t offset = kHeaderBytes + table_bytes;
  for (std::size_t i = 0; i < b.assets.size(); ++i) {
    table.name(b.assets[i].name);
    table.uint(offset);
    table.uint(static_cast<std::uint64_t>(blobs[i].size()));
    offset += blobs[i].size();
  }
  std::string body = table.out;
  for (const auto& blob : blobs) body += blob;
  Writer head;
  head.out.append(kMagic, sizeof kMagic);
  head.uint(kVersion);
  head.uint(static_cast<std::uint32_t>(b.assets.size()));
  head.uint(static_cast<std::uint64_t>(kHeaderBytes + body.size()));
  // Covers the table and the blobs, the same range read_bundle checks, so the body must be
  // complete by now.
  head.uint(crc32(body));
  head.uint(static_cast<std::uint32_t>(0));
  if (kHeaderBytes + body.size() > kMaxFileBytes) throw std::invalid_argument("bundle too large");
  return head.out + body;
}

}  // namespace bundles
