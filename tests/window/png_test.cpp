// Screenshots are read by tools we do not control: what the encoder writes must decode to the
// same pixels with every checksum right.
#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "tests/window/png_read.h"

namespace {

render::Image pattern(int w, int h) {
  render::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < img.rgba.size(); ++i)
    // Rows that go down as well as up exercise the "up" filter's wrap-around.
    img.rgba[i] = static_cast<std::uint8_t>((i * 37 + (i / (w * 4)) * 101) ^ (i >> 3));
  return img;
}

TEST(Png, RoundTripsEveryPixelAtAwkwardSizes) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {13, 1}, {17, 9}, {640, 360}}) {
    render::Image img = pattern(w, h);
    std::string error;
    auto back = window_test::decode_png(render::encode_png(img), &error);
    ASSERT_TRUE(back) << w << "x" << h << ": " << error;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba) << w << "x" << h;
  }
}

TEST(Png, FlatFramesCompressWell) {
  render::Image img;
  img.width = 1280;
  img.height = 720;
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 200);
  EXPECT_LT(render::encode_png(img).size(), 20'000u);
}

TEST(Png, WriteFailsForAFolderThatIsNotThere) {
  EXPECT_FALSE(render::write_png("/nonexistent-folder/x.png", pattern(2, 2)));
}

}  // namespace
