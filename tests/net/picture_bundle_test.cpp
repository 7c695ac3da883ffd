// Pictures and bundles from outside: whatever arrives is either read whole or refused.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>

#include "platform/bundles/bundle.h"
#include "platform/bundles/instantiate.h"
#include "platform/net/picture.h"
#include "platform/render/mesh.h"
#include "tests/net/local_server.h"
#include "tests/support/bundle_bytes.h"
#include "tests/support/fixture.h"

namespace {

net::Picture gradient(int w, int h) {
  net::Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.rgba.insert(p.rgba.end(),
                    {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), 90, 255});
  return p;
}

std::string jpeg_of(const net::Picture& p) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, p.rgba.data(), p.width, 0, p.height, TJPF_RGBA, &out, &size, TJSAMP_444, 95, 0);
  std::string s(reinterpret_cast<char*>(out), size);
  tjFree(out);
  tjDestroy(tj);
  return s;
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

TEST(Picture, PngAndJpegDecodeAndComeBackAsPng) {
  auto p = gradient(30, 20);
  auto png = net::encode_png(p);
  ASSERT_TRUE(png);
  EXPECT_EQ(net::sniff_picture(*png), net::PictureFormat::png);
  auto back = net::decode_picture(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, p.rgba);
  auto jpeg = jpeg_of(p);
  EXPECT_EQ(net::sniff_picture(jpeg), net::PictureFormat::jpeg);
  auto j = net::decode_picture(jpeg);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 30);
  EXPECT_EQ(j->height, 20);
}

TEST(Picture, DamagedOrOversizedPicturesAreRefused) {
  auto png = *net::encode_png(gradient(64, 64));
  auto jpeg = jpeg_of(gradient(64, 64));
  // A header claiming 100000 x 100000 pixels, with a correct checksum: refused before any
  // pixel memory is taken.
  std::string huge = png;
  put32(huge, 16, 100000);
  put32(huge, 20, 100000);
  put32(huge, 29, bundles::crc32(std::string_view(huge).substr(12, 17)));
  std::string flipped = png;
  flipped[png.size() / 2] ^= 0x55;
  std::string error;
  for (const std::string& bad :
       {png.substr(0, png.size() / 2), jpeg.substr(0, jpeg.size() / 2), huge, flipped,
        std::string("GIF89a...."), std::string(), std::string("\x89PNG\r\n\x1a\n")}) {
    EXPECT_FALSE(net::decode_picture(bad, &error)) << bad.size();
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE((net::decode_picture(huge, &error), error).find("out of bounds"), std::string::npos);
}

bundles::Bundle sample() {
  bundles::Prefab p;
  p.name = "Scenery";
  bundles::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  m.indices = {0, 1, 2};
  p.meshes.push_back(m);
  bundles::Node root;
  root.name = "Root";
  p.nodes.push_back(root);
  bundles::Node rock;
  rock.name = "Rock";
  rock.parent = 0;
  rock.position = {10, 0, -4};
  rock.scale = {3, 2, 3};
  rock.shape = bundles::Shape::sphere;
  rock.color = {0.6f, 0.4f, 0.2f, 1};
  rock.collider = bundles::ColliderShape::sphere;
  rock.radius = 0.5f;
  p.nodes.push_back(rock);
  bundles::Node ramp;
  ramp.name = "Ramp";
  ramp.parent = 1;
  ramp.shape = bundles::Shape::mesh;
  ramp.mesh = 0;
  p.nodes.push_back(ramp);
  bundles::Bundle b;
  b.assets.push_back(p);
  return b;
}

using testing_support::parts_bundle;
using testing_support::resealed;

TEST(Bundle, WrittenBundleReadsBackTheSame) {
  auto bytes = bundles::write_bundle(sample());
  std::string error;
  auto b = bundles::read_bundle(bytes, &error);
  ASSERT_TRUE(b) << error;
  const auto* p = b->find("Scenery");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->nodes.size(), 3u);
  EXPECT_EQ(p->nodes[1].name, "Rock");
  EXPECT_EQ(p->nodes[1].position, engine::Vec3(10, 0, -4));
  EXPECT_EQ(p->nodes[1].collider, bundles::ColliderShape::sphere);
  EXPECT_EQ(p->meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_FALSE(b->find("Other"));
}

TEST(Bundle, EveryTruncationAndEveryFlippedByteIsRefused) {
  auto bytes = bundles::write_bundle(sample());
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(bundles::read_bundle(bytes.substr(0, n))) << n;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] ^= 0x01;
    EXPECT_FALSE(bundles::read_bundle(damaged)) << at;
  }
}

TEST(Bundle, HostileContentWithAValidChecksumIsRefused) {
  auto bytes = bundles::write_bundle(sample());
  // Offsets within the first asset's blob: mesh count at its start.
  std::size_t table = 32, blob = table + 2 + 7 + 16;
  auto with = [&](std::size_t at, std::uint32_t v) {
    std::string s = bytes;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return resealed(s);
  };
  std::size_t mesh = blob + 4;
  std::size_t indices = mesh + 4 + 1 + 3 * 12 + 3 * 4 + 4;
  std::size_t nodes = indices + 3 * 4;
  std::size_t first_node = nodes + 4;
  struct Case {
    std::string bytes;
    std::string why;
  } cases[] = {
      {with(blob, 0xFFFFFFFF), "too many meshes"},
      {with(mesh, 5000000), "too many vertices"},
      {with(mesh, 4000000), "truncated"},
      {with(indices + 4, 7), "index out of range"},
      {with(nodes, 16000), "truncated"},
      {with(nodes, 16385), "16385 objects, more than the 16384 an instance may make"},
      {with(first_node, 0), "parent must be an earlier object"},
      {with(table + 2 + 7, 1u << 30), "outside the file"},
      {with(8, 2), "unsupported version 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(bundles::read_bundle(c.bytes, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  std::string longer = bytes + "x";
  std::string error;
  EXPECT_FALSE(bundles::read_bundle(longer, &error));
  EXPECT_NE(error.find("longer than its header says"), std::string::npos) << error;
  EXPECT_FALSE(bundles::read_bundle("not a bundle at all, clearly", &error));
  EXPECT_EQ(error, "not a bundle file");
}

// Two assets whose names differ in their last letter; the writer refuses what the cases make.
TEST(Bundle, AssetsSharingANameOrBytesAreRefused) {
  auto b = sample();
  b.assets.push_back(b.assets[0]);
  b.assets[1].name = "Scenerz";
  const std::string bytes = bundles::write_bundle(b);
  // The table: per asset a u16 name length, the 7-letter name, u64 offset and u64 length.
  const std::size_t second = 32 + 2 + 7 + 16, second_name = second + 2, second_offset = second_name + 7;
  std::string same_name = bytes;
  same_name[second_name + 6] = 'y';
  // The second entry names the first one's bytes, and the file ends where they do.
  std::string first_offset = bytes.substr(32 + 2 + 7, 8);
  std::uint64_t blob_end = 0;
  for (int i = 7; i >= 0; --i)
    blob_end = blob_end << 8 | static_cast<unsigned char>(bytes[second_offset + i]);
  std::string same_bytes = bytes.substr(0, blob_end);
  same_bytes.replace(second_offset, 8, first_offset);
  struct Case {
    std::string bytes;
    std::string why;
  } cases[] = {
      {resealed(same_name), "two assets named \"Scenery\""},
      {resealed(same_bytes), "asset \"Scenerz\" lies outside the file or over another"},
  };
  ASSERT_TRUE(bundles::read_bundle(bytes));
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(bundles::read_bundle(c.bytes, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

// Beyond these an instance would hold up the frame that places it, and the engine's walks
// through a hierarchy go as deep as it is.
TEST(Bundle, AnAssetNestsAtMostSixtyFourLevelsAndHasAtMost16384Objects) {
  struct Case {
    std::string bytes;
    std::string why;  // empty: it loads
  } cases[] = {
      {parts_bundle("S", 64, true), ""},
      {parts_bundle("S", 65, true), "object 64 lies 65 levels deep, more than the 64 an instance may nest"},
      {parts_bundle("S", 5000, true), "object 64 lies 65 levels deep"},
      {parts_bundle("S", 16384, false), ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto b = bundles::read_bundle(c.bytes, &error);
    EXPECT_EQ(static_cast<bool>(b), c.why.empty()) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  auto chain = bundles::read_bundle(parts_bundle("S", 64, true));
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->assets[0].nodes[63].parent, 62);
}

TEST(Bundle, TheWriterRefusesWhatTheLoaderWould) {
  auto b = sample();
  b.assets[0].nodes[2].mesh = 4;
  EXPECT_THROW(bundles::write_bundle(b), std::invalid_argument);
  b = sample();
  b.assets.push_back(b.assets[0]);
  EXPECT_THROW(bundles::write_bundle(b), std::invalid_argument);
  b = sample();
  for (int i = 0; i < 62; ++i) {
    bundles::Node n;
    n.parent = static_cast<std::int32_t>(b.assets[0].nodes.size() - 1);
    b.assets[0].nodes.push_back(n);
  }
  EXPECT_THROW(bundles::write_bundle(b), std::invalid_argument);  // 65 levels
  b = sample();
  b.assets[0].nodes.resize(16385, b.assets[0].nodes[1]);
  EXPECT_THROW(bundles::write_bundle(b), std::invalid_argument);
}

class BundleScene : public testing_support::WorldTest {};

TEST_F(BundleScene, AnInstanceIsATreeOfRenderedObjects) {
  auto b = *bundles::read_bundle(bundles::write_bundle(sample()));
  auto& root = bundles::instantiate(world(), b.assets[0]);
  frames(1);
  EXPECT_EQ(root.name(), "Root");
  auto* rock = root.child("Rock");
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->local_position(), engine::Vec3(10, 0, -4));
  auto* r = rock->get_component<render::MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->shape, render::Shape::sphere);
  auto* ramp = rock->child("Ramp");
  ASSERT_TRUE(ramp);
  ASSERT_TRUE(ramp->get_component<render::MeshRenderer>()->mesh);
  EXPECT_EQ(ramp->get_component<render::MeshRenderer>()->mesh->indices.size(), 3u);
}

}  // namespace
