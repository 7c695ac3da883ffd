// Frames drawn offscreen (EGL, Mesa's software renderer where there is no GPU) and checked
// pixel by pixel against small scenes whose every colour is known.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "platform/anim/particles.h"
#include "platform/console/console.h"
#include "platform/engine/log.h"
#include "platform/net/picture.h"
#include "platform/render/atlas.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/render/sky.h"
#include "platform/render/textures.h"
#include "platform/render/ui_layout.h"
#include "platform/render/views.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"
#include "tests/window/png_read.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kW = 320, kH = 180;

struct Rgb {
  int r, g, b;
};

Rgb at(const render::Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2]};
}

std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(Rgb c, Color want, int tolerance = 12) {
  auto close = [&](int got, float w) {
    return std::abs(got - static_cast<int>(w * 255 + 0.5f)) <= tolerance;
  };
  return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
}

int brightness(Rgb c) {
  return c.r + c.g + c.b;
}

class Render : public testing_support::WorldTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    context_ = render::OffscreenContext::create(&error).release();
    if (!context_) why_ = error;
  }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL context: " << why_;
    ASSERT_TRUE(context_->make_current());
    renderer = std::make_unique<render::Renderer>();
    saved_quality = render::quality();
    world().input().set_screen_size(Vec2(kW, kH));
  }
  void TearDown() override {
    renderer.reset();
    render::set_quality(saved_quality);
  }

  engine::SceneObject& mesh(const std::string& name, render::Shape shape, Vec3 at, Vec3 scale, Color c,
                            bool unlit = false) {
    auto& o = world().create_object(name);
    o.set_position(at);
    o.set_local_scale(scale);
    auto& r = o.add_component<render::MeshRenderer>();
    r.shape = shape;
    r.color = c;
    r.unlit = unlit;
    return o;
  }
  render::Camera& camera(Vec3 at, Vec3 euler = Vec3(0)) {
    auto& o = world().create_object("Camera");
    o.set_position(at);
    o.set_rotation(engine::quat_from_euler(euler));
    return o.add_component<render::Camera>();
  }
  void sun(Vec3 euler) {
    auto& o = world().create_object("Sun");
    o.set_rotation(engine::quat_from_euler(euler));
    o.add_component<render::Light>();
  }
  // Where a world point lands in the frame, rows from the top.
  Vec2 project(Vec3 p) {
    auto views = render::collect_views(world(), kW, kH);
    glm::vec4 q = views.front().projection * views.front().view * glm::vec4(p, 1);
    Vec2 ndc = Vec2(q) / q.w;
    return Vec2((ndc.x * 0.5f + 0.5f) * kW, (0.5f - ndc.y * 0.5f) * kH);
  }
  render::Image frame() { return renderer->capture(world(), kW, kH); }

  static render::OffscreenContext* context_;
  static std::string why_;
  std::unique_ptr<render::Renderer> renderer;
  int saved_quality = 0;
};

render::OffscreenContext* Render::context_ = nullptr;
std::string Render::why_;

TEST_F(Render, MeshesShowTheirColoursWhereTheCameraSeesThemOverTheSky) {
  camera(Vec3(0, 1, -10));
  sun(Vec3(50, 0, 0));
  const Color red{1, 0, 0, 1}, blue{0.1f, 0.3f, 1, 1};
  mesh("Red Box", render::Shape::box, Vec3(0, 1, 0), Vec3(2), red, true);
  mesh("Blue Ball", render::Shape::sphere, Vec3(4, 1, 0), Vec3(2), blue);
  render::Image img = frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);

  Rgb centre = at(img, kW / 2, kH / 2);
  EXPECT_TRUE(near(centre, red)) << centre;  // unlit: its own colour, barely fogged at 10 m
  Vec2 ball = project(Vec3(4, 1, -1));       // the ball's face towards the camera
  Rgb b = at(img, static_cast<int>(ball.x), static_cast<int>(ball.y));
  EXPECT_GT(b.b, b.r + 40) << b;  // lit blue
  EXPECT_GT(b.b, 60) << b;
  Rgb sky = at(img, kW / 2, 4);
  EXPECT_GT(sky.b, sky.r) << sky;  // blue above
  EXPECT_GT(brightness(sky), 300) << sky;
  Rgb below = at(img, 4, kH - 4);
  EXPECT_LT(brightness(below), brightness(sky)) << below;  // the ground under the horizon is darker
}

TEST_F(Render, TheSkyRunsFromTheGroundThroughTheHorizonToTheZenithWithTheSunsGlow) {
  const render::SkyColors sky;
  auto colour = [](Vec3 c) { return Color{c.r, c.g, c.b, 1}; };
  // Level, with the sun low behind the camera: no glow in view.
  render::Camera& cam = camera(Vec3(0, 2, 0));
  cam.fieldOfView = 90;
  sun(Vec3(10, 0, 0));
  render::Image img = frame();
  // The row just above the middle looks half a pixel above level.
  Rgb horizon = at(img, kW / 2, kH / 2 - 1), top = at(img, kW / 2, 0), bottom = at(img, kW / 2, kH - 1);
  EXPECT_TRUE(near(horizon, colour(sky.horizon))) << horizon;
  EXPECT_TRUE(near(bottom, colour(sky.ground))) << bottom;  // 45 degrees down: long past a sixth
  // 45 degrees up is part way to the zenith's deeper blue.
  EXPECT_LT(top.r, horizon.r) << top;
  EXPECT_GT(top.r, static_cast<int>(sky.zenith.r * 255)) << top;

  // Turned to face the sun, 10 degrees up: it glows there and less off to the side.
  cam.object().set_rotation(engine::quat_from_euler(Vec3(0, 180, 0)));
  img = frame();
  const int sun_row = kH / 2 - static_cast<int>(std::tan(glm::radians(10.0f)) * kH / 2);
  Rgb at_sun = at(img, kW / 2, sun_row), aside = at(img, kW / 8, sun_row);
  EXPECT_GT(brightness(at_sun), brightness(aside) + 60) << at_sun << " " << aside;
  EXPECT_GT(at_sun.r, horizon.r + 30) << at_sun;
}

// A scene's sky: an overcast one is its clouds' colour overhead at every quality (the low one
// looks its clouds up once, the others twice), a clear one its gradient with the sun's disc.
TEST_F(Render, TheScenesSkyShowsItsCloudsAndTheSunsDisc) {
  render::Camera& cam = camera(Vec3(0, 2, 0), Vec3(-70, 0, 0));  // looking steeply up
  cam.fieldOfView = 30;
  auto& sun_object = world().create_object("Sun");
  sun_object.set_rotation(engine::quat_from_euler(Vec3(70, 180, 0)));  // high, in front
  sun_object.add_component<render::Light>();
  auto& sky = world().create_object("Sky").add_component<render::Sky>();
  sky.zenith = {0.1f, 0.2f, 0.9f, 1};
  sky.horizon = {0.5f, 0.6f, 0.9f, 1};
  sky.clouds = {0.9f, 0.5f, 0.2f, 1};  // unlike any sky colour
  struct Case {
    float cover;
    int quality;
  };
  for (const Case c : {Case{1, 1}, Case{1, 3}, Case{0, 1}, Case{0, 3}}) {
    SCOPED_TRACE("cover " + std::to_string(c.cover) + " quality " + std::to_string(c.quality));
    render::set_quality(c.quality);
    sky.cloudCover = c.cover;
    render::Image img = frame();
    // Away from the sun, which is straight ahead in the middle of the view.
    Rgb aside = at(img, kW / 8, kH / 8);
    if (c.cover > 0.5f) {
      EXPECT_GT(aside.r, aside.b + 60) << aside;  // the orange clouds, not the blue sky
    } else {
      EXPECT_GT(aside.b, aside.r + 60) << aside;
      Rgb disc = at(img, kW / 2, kH / 2);
      EXPECT_GT(brightness(disc), 3 * 240) << disc;  // the sun's disc, white hot
    }
  }
}

// Solids are drawn without the faces turned away from the camera: with a face wound the wrong
// way the camera would see through the near side to what is inside.
TEST_F(Render, SolidsHideWhatIsInsideThemFromEverySide) {
  struct Side {
    Vec3 eye, euler;
  };
  const Side sides[] = {{{0, 0, -6}, {0, 0, 0}},  {{0, 0, 6}, {0, 180, 0}}, {{6, 0, 0}, {0, -90, 0}},
                        {{-6, 0, 0}, {0, 90, 0}}, {{0, 6, 0}, {90, 0, 0}},  {{0, -6, 0}, {-90, 0, 0}}};
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  mesh("Inside", render::Shape::box, Vec3(0), Vec3(0.5f), red, true);
  auto& cam = world().create_object("Camera");
  cam.add_component<render::Camera>();
  for (render::Shape shape : {render::Shape::box, render::Shape::cylinder, render::Shape::sphere})
    for (Vec3 scale : {Vec3(2), Vec3(-2, 2, 2)}) {  // a mirroring scale turns the winding over
      auto& solid = mesh("Solid", shape, Vec3(0), scale, white, true);
      for (const Side& s : sides) {
        cam.set_position(s.eye);
        cam.set_rotation(engine::quat_from_euler(s.euler));
        Rgb c = at(frame(), kW / 2, kH / 2);
        EXPECT_TRUE(near(c, white)) << "shape " << static_cast<int>(shape) << " scale " << scale.x << " from "
                                    << s.eye.x << "," << s.eye.y << "," << s.eye.z << ": " << c;
      }
      world().destroy(solid);
      frames(1);
    }
}

TEST_F(Render, ASecondCameraDrawsItsCornerOverTheFirst) {
  render::Camera& main = camera(Vec3(0, 1, -10));
  mesh("Red Box", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  // A map of a green field far off to the side, in the top right quarter of the screen.
  mesh("Field", render::Shape::plane, Vec3(500, 0, 0), Vec3(200, 1, 200), {0, 1, 0, 1}, true);
  auto& map = camera(Vec3(500, 50, 0), Vec3(90, 0, 0));
  map.orthographic = true;
  map.orthographicSize = 20;
  map.depth = 1;
  map.viewportOrigin = Vec2(0.75f, 0.75f);
  map.viewportSize = Vec2(0.25f, 0.25f);
  render::Image img = frame();
  Rgb corner = at(img, kW - 10, 10);
  EXPECT_TRUE(near(corner, {0, 1, 0, 1})) << corner;
  Rgb centre = at(img, kW / 2, kH / 2);
  EXPECT_TRUE(near(centre, {1, 0, 0, 1})) << centre;
  Rgb outside = at(img, kW - 10, kH / 2);  // below the map: the main camera's sky
  EXPECT_FALSE(near(outside, {0, 1, 0, 1}, 60)) << outside;

  // The map's depth starts afresh: the main camera's box right in front of it does not hide it.
  main.object().set_position(Vec3(0, 1, -1.6f));
  img = frame();
  EXPECT_TRUE(near(at(img, kW / 2, kH / 2), {1, 0, 0, 1}));
  corner = at(img, kW - 10, 10);
  EXPECT_TRUE(near(corner, {0, 1, 0, 1})) << corner;

  map.depth = -1;  // drawn first, then covered by the main camera
  img = frame();
  EXPECT_FALSE(near(at(img, kW - 10, 10), {0, 1, 0, 1}, 60));
}

TEST_F(Render, ADetailedMeshGivesWayToItsCoarseCopyFarOff) {
  render::Camera& cam = camera(Vec3(0, 1, -10));
  mesh("Near", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true)
      .get_component<render::MeshRenderer>()
      ->maxDistance = 20;
  mesh("Far", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {0, 1, 0, 1}, true)
      .get_component<render::MeshRenderer>()
      ->minDistance = 20;
  Rgb centre = at(frame(), kW / 2, kH / 2);
  EXPECT_TRUE(near(centre, {1, 0, 0, 1})) << centre;
  cam.object().set_position(Vec3(0, 1, -40));
  centre = at(frame(), kW / 2, kH / 2);
  EXPECT_TRUE(near(centre, {0, 1, 0, 1})) << centre;
  // 11 m off: the detailed mesh at the high quality, the coarse copy at the low one, which
  // draws coarse copies at under half their distance.
  cam.object().set_position(Vec3(0, 1, -12));
  for (auto [q, want] : {std::pair{1, Color{1, 0, 0, 1}}, std::pair{3, Color{0, 1, 0, 1}}}) {
    render::set_quality(q);
    centre = at(frame(), kW / 2, kH / 2);
    EXPECT_TRUE(near(centre, want)) << render::quality_name(q) << ": " << centre;
  }
}

TEST_F(Render, ACostlyDetailedMeshGivesWayNearerAtTheLowerQualities) {
  camera(Vec3(0, 1, -17));  // about 15 m from the boxes' bounds
  auto& fine = *mesh("Near", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true)
                    .get_component<render::MeshRenderer>();
  fine.maxDistance = 40;
  auto& coarse = *mesh("Far", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {0, 1, 0, 1}, true)
                      .get_component<render::MeshRenderer>();
  coarse.minDistance = 40;
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    bool costly;
    int quality;
    Color want;
  };
  for (const Case& c : {Case{false, 1, red}, Case{true, 1, red}, Case{false, 2, red}, Case{true, 2, green},
                        Case{true, 3, green}}) {
    fine.costlyDetail = coarse.costlyDetail = c.costly;
    render::set_quality(c.quality);
    const Rgb centre = at(frame(), kW / 2, kH / 2);
    EXPECT_TRUE(near(centre, c.want))
        << render::quality_name(c.quality) << (c.costly ? ", costly: " : ": ") << centre;
  }
}

TEST_F(Render, ACameraDrawsOnlyTheLayersOfItsMask) {
  auto& cam = camera(Vec3(0, 1, -10));
  auto& box = mesh("Scenery Box", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  box.get_component<render::MeshRenderer>()->layer = 8;
  EXPECT_TRUE(near(at(frame(), kW / 2, kH / 2), {1, 0, 0, 1}));
  cam.cullingMask &= ~(1u << 8);
  EXPECT_FALSE(near(at(frame(), kW / 2, kH / 2), {1, 0, 0, 1}, 60));
  box.get_component<render::MeshRenderer>()->layer = 40;  // no layer of any mask: always drawn
  EXPECT_TRUE(near(at(frame(), kW / 2, kH / 2), {1, 0, 0, 1}));
}

TEST_F(Render, EveryQualityLevelFramesTheSameScene) {
  camera(Vec3(0, 1, -10));
  sun(Vec3(50, 0, 0));
  mesh("Red Box", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  for (int q = 0; q < render::kQualityLevels; ++q) {
    render::set_quality(q);
    render::Image img = frame();
    EXPECT_TRUE(near(at(img, kW / 2, kH / 2), {1, 0, 0, 1})) << render::quality_name(q);
    // The box's edge stays where it was: the lower resolutions are scaled back to the window.
    Vec2 left_edge = project(Vec3(-1, 1, -1));
    EXPECT_TRUE(near(at(img, static_cast<int>(left_edge.x) + 3, kH / 2), {1, 0, 0, 1}, 40)) << q;
    EXPECT_FALSE(near(at(img, static_cast<int>(left_edge.x) - 3, kH / 2), {1, 0, 0, 1}, 60)) << q;
  }
}

TEST_F(Render, TheSunCastsShadowsWhenTheQualityHasThem) {
  camera(Vec3(0, 1.5f, -8));
  sun(Vec3(90, 0, 0));  // straight down: the shadow falls right under the roof
  mesh("Ground", render::Shape::plane, Vec3(0), Vec3(100, 1, 100), {0.7f, 0.7f, 0.7f, 1});
  mesh("Roof", render::Shape::box, Vec3(0, 3, 0), Vec3(4, 0.5f, 4), {0.7f, 0.7f, 0.7f, 1});
  Vec2 under = project(Vec3(0, 0, 0)), open = project(Vec3(0, 0, -5));
  auto pixel = [](const render::Image& img, Vec2 p) {
    return at(img, static_cast<int>(p.x), static_cast<int>(p.y));
  };

  render::set_quality(3);
  ASSERT_EQ(render::quality_settings(3).shadow_map_size, 0);
  render::Image plain = frame();
  // Soft and hard shadows are built as separate shader variants: each level with shadows.
  for (int q = 0; q < render::kQualityLevels; ++q) {
    if (render::quality_settings(q).shadow_map_size == 0) continue;
    render::set_quality(q);
    render::Image shadowed = frame();
    EXPECT_LT(brightness(pixel(shadowed, under)) + 60, brightness(pixel(plain, under)))
        << render::quality_name(q) << ": " << pixel(shadowed, under) << " vs " << pixel(plain, under);
    EXPECT_NEAR(brightness(pixel(shadowed, open)), brightness(pixel(plain, open)), 24)
        << render::quality_name(q);
  }
}

// A detailed mesh and its coarse copy in different places, so the shadow tells which cast it:
// the coarse copy, whether the mesh is scenery or a car's (costly) detail.
TEST_F(Render, AMeshCastsItsShadowFromItsCoarseCopy) {
  camera(Vec3(0, 1.5f, -8));
  sun(Vec3(90, 0, 0));
  mesh("Ground", render::Shape::plane, Vec3(0), Vec3(100, 1, 100), {0.7f, 0.7f, 0.7f, 1});
  auto& fine = *mesh("Fine Roof", render::Shape::box, Vec3(-2, 3, 0), Vec3(2, 0.5f, 2), {0.7f, 0.7f, 0.7f, 1})
                    .get_component<render::MeshRenderer>();
  fine.maxDistance = 40;
  auto& coarse =
      *mesh("Coarse Roof", render::Shape::box, Vec3(2, 3, 0), Vec3(2, 0.5f, 2), {0.7f, 0.7f, 0.7f, 1})
           .get_component<render::MeshRenderer>();
  coarse.minDistance = 40;
  const Vec2 under_fine = project(Vec3(-2, 0, 0)), under_coarse = project(Vec3(2, 0, 0));
  auto lum = [](const render::Image& img, Vec2 p) {
    return brightness(at(img, static_cast<int>(p.x), static_cast<int>(p.y)));
  };
  render::set_quality(1);
  for (bool costly : {false, true}) {
    fine.costlyDetail = coarse.costlyDetail = costly;
    // The fine roof is the one the camera draws (the coarse one is out of its range), yet the
    // darker spot on the ground lies under the coarse one.
    const render::Image img = frame();
    EXPECT_LT(lum(img, under_coarse) + 60, lum(img, under_fine)) << (costly ? "costly" : "scenery");
  }
}

TEST_F(Render, SeeThroughMeshesBlendOverWhatIsBehind) {
  camera(Vec3(0, 1, -10));
  mesh("Back", render::Shape::box, Vec3(0, 1, 5), Vec3(6), {0, 0, 1, 1}, true);
  mesh("Glass", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 0.5f}, true);
  Rgb c = at(frame(), kW / 2, kH / 2);
  // Both of the glass box's faces tint what is behind it.
  EXPECT_GT(c.r, 150) << c;
  EXPECT_GT(c.b, 40) << c;
  EXPECT_LT(c.g, 20) << c;
}

// A textured plane seen from straight above: each pixel shows the texel its spot of the plane
// maps to, after the material's scale and offset, repeating or stretching its edge past 0..1,
// with the texture's cut-out letting the red floor below show through.
TEST_F(Render, MainTexturesAreDrawnAtTheMaterialsOffsetAndWrapMode) {
  render::Camera& cam = camera(Vec3(0, 10, 0), Vec3(90, 0, 0));
  cam.orthographic = true;
  cam.orthographicSize = 5;
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  mesh("Floor", render::Shape::plane, Vec3(0, -1, 0), Vec3(100, 1, 100), red, true);
  constexpr float kSide = 8;
  auto& plane = mesh("Arrows", render::Shape::plane, Vec3(0), Vec3(kSide, 1, kSide), white, true);
  auto& r = *plane.get_component<render::MeshRenderer>();
  r.mainTexture = "arrows";
  const render::Image& tex = *render::builtin_texture("arrows");
  auto opaque = [&](int x, int y) {
    x = std::clamp(x, 0, tex.width - 1);
    y = std::clamp(y, 0, tex.height - 1);
    return tex.pixel(x, y)[3] >= 128;
  };

  struct Case {
    Vec2 scale, offset;
    bool repeat;
  };
  const Case cases[] = {
      {{1, 1}, {0, 0}, false},     {{1, 1}, {0, 0.25f}, true}, {{1, 1}, {0, -0.6f}, true},
      {{1, 1}, {0, 0.5f}, false},  {{1, 2}, {0, 0}, true},     {{1, 1}, {0.3f, 0}, true},
      {{1, 1}, {0, -0.5f}, false},
  };
  for (const Case& c : cases) {
    r.mainTextureScale = c.scale;
    r.mainTextureOffset = c.offset;
    r.mainTextureRepeat = c.repeat;
    render::Image img = frame();
    int checked = 0;
    for (int i = 1; i < 20; ++i)
      for (int j = 1; j < 20; ++j) {
        Vec2 local(static_cast<float>(i) / 20 - 0.5f, static_cast<float>(j) / 20 - 0.5f);
        Vec2 uv = (local + 0.5f) * c.scale + c.offset;
        if (c.repeat) uv -= glm::floor(uv);
        // Texel centres past the edge all read the edge's texel.
        int tx = static_cast<int>(std::floor(uv.x * static_cast<float>(tex.width)));
        int ty = static_cast<int>(std::floor(uv.y * static_cast<float>(tex.height)));
        bool want = opaque(tx, ty);
        // Only where the texels around agree, so filtering cannot decide it.
        bool settled = true;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) settled = settled && opaque(tx + dx, ty + dy) == want;
        if (!settled) continue;
        Vec2 px = project(Vec3(local.x * kSide, 0, local.y * kSide));
        Rgb got = at(img, static_cast<int>(px.x), static_cast<int>(px.y));
        EXPECT_TRUE(near(got, want ? white : red, 40))
            << "offset " << c.offset.x << "," << c.offset.y << " scale " << c.scale.y << " repeat "
            << c.repeat << " at " << local.x << "," << local.y << ": " << got;
        ++checked;
      }
    EXPECT_GT(checked, 150);
  }
}

// A facade tile lies over a wall in world metres from the box's foot: its texels and the
// frame's pixels rise and fall together wherever the tile is not changing under the filter,
// at the ground floor and in the storeys repeated above it.
TEST_F(Render, AtlasTilesLieOnWallsInMetresFromTheFootOfTheBox) {
  const render::AtlasPixels& atlas = render::texture_atlas();
  struct Case {
    const char* tile;
    float eye_height;  // the camera looks level at the wall from here
  };
  render::Camera& cam = camera(Vec3(0));
  cam.orthographic = true;
  cam.orthographicSize = 3;
  sun(Vec3(30, 20, 0));
  // 12 m wide and 30 m tall, its foot on the ground at y = 0; its near face at z = -0.5.
  auto& wall = mesh("Wall", render::Shape::box, Vec3(0, 15, 0), Vec3(12, 30, 1), Color{1, 1, 1, 1});
  for (const Case c : {Case{"brick_terrace", 3}, Case{"brick_terrace", 17}, Case{"cream_stone", 10}}) {
    SCOPED_TRACE(c.tile + std::string(" at ") + std::to_string(c.eye_height));
    const render::AtlasTile& tile = render::atlas_tiles()[render::atlas_tile(c.tile)];
    cam.object().set_position(Vec3(0, c.eye_height, -20));
    wall.get_component<render::MeshRenderer>()->atlasTile = c.tile;
    render::Image img = frame();
    const int s = atlas.size, layer = render::atlas_tile(c.tile);
    auto texel = [&](int x, int y) {
      x = ((x % s) + s) % s;
      y = ((y % s) + s) % s;
      const std::uint8_t* p = &atlas.levels[0][((static_cast<std::size_t>(layer) * s + y) * s + x) * 4];
      return (p[0] + p[1] + p[2]) / 3.0;
    };
    std::vector<double> want, got;
    for (int i = 0; i < 60; ++i)
      for (int j = 0; j < 40; ++j) {
        const float x = -4.5f + 9.0f * i / 60, y = c.eye_height - 2.5f + 5.0f * j / 40;
        const float u = (x + 6) / tile.width;
        float v = y / tile.height;
        if (v > tile.repeat_from)
          v = tile.repeat_from + std::fmod(v - tile.repeat_from, 1 - tile.repeat_from);
        const int tx = static_cast<int>(u * s), ty = static_cast<int>(v * s);
        double lo = 1e9, hi = -1e9;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            lo = std::min(lo, texel(tx + dx, ty + dy));
            hi = std::max(hi, texel(tx + dx, ty + dy));
          }
        if (hi - lo > 12) continue;
        const Vec2 px = project(Vec3(x, y, -0.5f));
        want.push_back(texel(tx, ty));
        got.push_back(brightness(at(img, static_cast<int>(px.x), static_cast<int>(px.y))));
      }
    ASSERT_GT(want.size(), 150u);
    // Pearson's correlation: one flat face under one sun scales the texels by one factor.
    auto mean = [](const std::vector<double>& a) {
      return std::accumulate(a.begin(), a.end(), 0.0) / a.size();
    };
    const double mw = mean(want), mg = mean(got);
    double cov = 0, vw = 0, vg = 0;
    for (std::size_t k = 0; k < want.size(); ++k) {
      cov += (want[k] - mw) * (got[k] - mg);
      vw += (want[k] - mw) * (want[k] - mw);
      vg += (got[k] - mg) * (got[k] - mg);
    }
    EXPECT_GT(cov / std::sqrt(vw * vg), 0.9);
  }
}

// Lit windows glow: on a wall the sun does not reach they are as bright as their texels, while
// the unlit glass beside them stays dark.
TEST_F(Render, LitWindowsOfAnAtlasTileShineOnAWallInShade) {
  render::Camera& cam = camera(Vec3(0, 18, -20));
  cam.orthographic = true;
  cam.orthographicSize = 6;
  sun(Vec3(30, 0, 0));  // from behind the camera's back: travelling +z, it lights the far face
  auto& wall = mesh("Tower", render::Shape::box, Vec3(0, 20, 0), Vec3(24, 40, 1), Color{1, 1, 1, 1});
  wall.get_component<render::MeshRenderer>()->atlasTile = "dusk_tower";
  render::Image img = frame();
  const render::AtlasPixels& atlas = render::texture_atlas();
  const render::AtlasTile& tile = render::atlas_tiles()[render::atlas_tile("dusk_tower")];
  const int s = atlas.size, layer = render::atlas_tile("dusk_tower");
  double glowing = 0, dark = 0;
  int n_glowing = 0, n_dark = 0;
  for (int i = 0; i < 80; ++i)
    for (int j = 0; j < 40; ++j) {
      const float x = -10.0f + 20.0f * i / 80, y = 13.0f + 10.0f * j / 40;
      const float u = (x + 12) / tile.width;
      float v = y / tile.height;
      v = tile.repeat_from + std::fmod(v - tile.repeat_from, 1 - tile.repeat_from);
      const int tx = static_cast<int>(u * s) % s, ty = static_cast<int>(v * s) % s;
      bool settled = true;
      const std::uint8_t* p = &atlas.levels[0][((static_cast<std::size_t>(layer) * s + ty) * s + tx) * 4];
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const int xx = (tx + dx + s) % s, yy = (ty + dy + s) % s;
          const std::uint8_t* q = &atlas.levels[0][((static_cast<std::size_t>(layer) * s + yy) * s + xx) * 4];
          settled = settled && (q[3] > 200) == (p[3] > 200);
        }
      if (!settled) continue;
      const Vec2 px = project(Vec3(x, y, -0.5f));
      const int b = brightness(at(img, static_cast<int>(px.x), static_cast<int>(px.y)));
      if (p[3] > 200) {
        glowing += b / static_cast<double>(p[0] + p[1] + p[2]);
        ++n_glowing;
      } else {
        dark += b;
        ++n_dark;
      }
    }
  ASSERT_GT(n_glowing, 50);
  ASSERT_GT(n_dark, 50);
  EXPECT_GT(glowing / n_glowing, 0.8);       // near their own colour
  EXPECT_LT(dark / n_dark, 3 * 255 * 0.35);  // the shaded wall and its unlit glass
}

TEST_F(Render, BrokenMeshesAreSkippedNotFatal) {
  camera(Vec3(0, 1, -10));
  auto& o = mesh("No Data", render::Shape::mesh, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  mesh("Flat", render::Shape::box, Vec3(0, 1, 0), Vec3(0), {0, 1, 0, 1});  // zero scale
  auto data = std::make_shared<render::MeshData>();
  data->positions = {{0, 0, 0}, {1, 0, 0}};  // not even a triangle
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = data;
  Rgb c = at(frame(), kW / 2, kH / 2);
  EXPECT_FALSE(near(c, {1, 0, 0, 1}, 60)) << c;
  EXPECT_FALSE(near(c, {0, 1, 0, 1}, 60)) << c;
}

TEST_F(Render, SceneMeshesAreUploadedOnceAndFreedWithTheirData) {
  camera(Vec3(0, 1, -10));
  auto data = std::make_shared<render::MeshData>();
  data->positions = {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  auto& o = mesh("Triangle", render::Shape::mesh, Vec3(0, 0, 0), Vec3(1), {1, 1, 0, 1}, true);
  o.get_component<render::MeshRenderer>()->mesh = data;
  auto& copy = mesh("Same Triangle", render::Shape::mesh, Vec3(3, 0, 0), Vec3(1), {1, 1, 0, 1}, true);
  copy.get_component<render::MeshRenderer>()->mesh = data;
  Rgb c = at(frame(), kW / 2, static_cast<int>(project(Vec3(0, 0.5f, 0)).y));
  EXPECT_TRUE(near(c, {1, 1, 0, 1})) << c;
  EXPECT_EQ(renderer->stats().meshes, 2);

  // Other data for the same renderer is drawn as the new data, its vertex colours times the material's.
  auto other = std::make_shared<render::MeshData>();
  other->positions = {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  other->colors = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
  world().destroy(copy);
  data.reset();
  o.get_component<render::MeshRenderer>()->mesh = other;
  o.get_component<render::MeshRenderer>()->color = {1, 1, 1, 1};
  frames(1);
  c = at(frame(), kW / 2, static_cast<int>(project(Vec3(0, 0.5f, 0)).y));
  EXPECT_TRUE(near(c, {0, 0, 1, 1})) << c;
}

TEST_F(Render, TheInterfaceIsDrawnOverTheSceneWhereItIsHit) {
  camera(Vec3(0, 1, -10));
  auto& hud = scenes::canvas(world(), "HUD");
  auto& button = scenes::button(world(), hud, "Pause Button", "", Vec2(880, 470), Vec2(110, 110));
  auto& panel = scenes::panel(world(), hud, "Panel", true, Vec2(800, 300), Vec2(0, -300));
  panel.get_component<ui::Image>()->color = {0, 0, 0, 1};
  auto& text = scenes::label(world(), panel, "Title", "WWWWWW", Vec2(0), 120);
  text.color = {1, 1, 1, 1};
  render::Image img = frame();

  auto r = render::screen_rect(button, Vec2(kW, kH));
  ASSERT_TRUE(r);
  Rgb b = at(img, static_cast<int>(r->center().x), static_cast<int>(r->center().y));
  EXPECT_TRUE(near(b, button.color)) << b;

  auto t = render::screen_rect(text, Vec2(kW, kH));
  ASSERT_TRUE(t);
  int lit = 0, dark = 0;
  for (int y = static_cast<int>(t->min.y); y < static_cast<int>(t->max.y); ++y)
    for (int x = static_cast<int>(t->min.x); x < static_cast<int>(t->max.x); ++x)
      (brightness(at(img, x, y)) > 600 ? lit : dark) += 1;
  EXPECT_GT(lit, 50);    // the letters
  EXPECT_GT(dark, lit);  // and the panel between them
}

// The caret is drawn where the text ends, also in a field with no text yet.
TEST_F(Render, AFieldBeingTypedIntoShowsItsCaret) {
  camera(Vec3(0, 1, -10));
  auto& hud = scenes::canvas(world(), "HUD");
  auto& field = world().create_object("Name", &hud).add_component<ui::InputField>();
  field.size = Vec2(1800, 300);
  field.color = {0.9f, 0.9f, 0.9f, 1};
  auto r = render::screen_rect(field, Vec2(kW, kH));
  ASSERT_TRUE(r);
  // Columns of the field's inside holding a dark pixel: the caret's and the letters'.
  auto dark_columns = [&] {
    render::Image img = frame();
    std::vector<int> columns;
    for (int x = static_cast<int>(r->min.x) + 1; x < static_cast<int>(r->max.x) - 1; ++x)
      for (int y = static_cast<int>(r->min.y) + 1; y < static_cast<int>(r->max.y) - 1; ++y)
        if (brightness(at(img, x, y)) < 300) {
          columns.push_back(x);
          break;
        }
    return columns;
  };
  EXPECT_TRUE(dark_columns().empty());
  field.editing = true;
  std::vector<int> caret = dark_columns();
  ASSERT_FALSE(caret.empty());
  EXPECT_LT(caret.back() - caret.front(), 4);  // one thin bar
  EXPECT_LT(caret.front(), r->min.x + 10);     // at the left, where the text starts

  field.text = "WW";
  field.caretPosition = 2;
  std::vector<int> written = dark_columns();
  field.editing = false;
  std::vector<int> letters = dark_columns();
  ASSERT_FALSE(letters.empty());
  EXPECT_GT(written.back(), letters.back());  // the caret stands after the last letter
}

// A 4x4 picture in four 2x2 quadrants: red top left, green top right, blue bottom left, white
// bottom right.
std::string quadrants_png() {
  net::Picture p;
  p.width = p.height = 4;
  p.rgba.resize(64);
  const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* c = colours[(y / 2) * 2 + x / 2];
      std::uint8_t* px = &p.rgba[static_cast<std::size_t>(y * 4 + x) * 4];
      px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
    }
  return *net::encode_png(p);
}

TEST_F(Render, AnImagesSpriteFileIsDrawnOverItsRectangleTintedByItsColour) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cr-sprite-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  const std::string good = write("quadrants.png", quadrants_png());
  const std::string broken = write("broken.png", quadrants_png().substr(0, 40));
  camera(Vec3(0, 1, -10));
  auto& hud = scenes::canvas(world(), "HUD");
  auto image = [&](const std::string& name, Vec2 at, const std::string& sprite, Color tint) -> ui::Image& {
    auto& i = world().create_object(name, &hud).add_component<ui::Image>();
    i.anchored_position = at;
    i.size = Vec2(400, 400);
    i.sprite = sprite;
    i.color = tint;
    return i;
  };
  auto& plain = image("Plain", Vec2(-700, 270), good, {1, 1, 1, 1});
  auto& tinted = image("Tinted", Vec2(-200, 270), good, {0.5f, 0.5f, 1, 1});
  auto& half = image("Half", Vec2(300, 270), good, {1, 1, 1, 1});
  half.fillAmount = 0.5f;
  // Turned half a turn about the view: the picture stands on its head, red at the bottom right.
  auto& turned = image("Turned", Vec2(-450, -270), good, {1, 1, 1, 1});
  turned.object().set_local_rotation(engine::quat_from_euler(Vec3(0, 0, 180)));
  auto& bad = image("Broken", Vec2(750, 250), broken, {0.2f, 0.6f, 0.2f, 1});
  auto& named = image("Icon Name", Vec2(750, -250), "coin", {0.9f, 0.7f, 0.1f, 1});
  for (auto* i : {&bad, &named}) i->size = Vec2(200, 200);

  // The picture's quadrants where they lie in the rectangle: (x, y) as fractions of it.
  auto sample = [&](const render::Image& img, const ui::Image& i, float fx, float fy) {
    auto r = render::screen_rect(i, Vec2(kW, kH));
    return at(img, static_cast<int>(r->min.x + (r->max.x - r->min.x) * fx),
              static_cast<int>(r->min.y + (r->max.y - r->min.y) * fy));
  };
  struct Case {
    const ui::Image* image;
    float fx, fy;
    Color want;
  };
  const Case cases[] = {
      {&plain, 0.25f, 0.25f, {1, 0, 0, 1}},      {&plain, 0.75f, 0.25f, {0, 1, 0, 1}},
      {&plain, 0.25f, 0.75f, {0, 0, 1, 1}},      {&plain, 0.75f, 0.75f, {1, 1, 1, 1}},
      {&tinted, 0.25f, 0.25f, {0.5f, 0, 0, 1}},  {&tinted, 0.75f, 0.75f, {0.5f, 0.5f, 1, 1}},
      {&half, 0.25f, 0.25f, {1, 0, 0, 1}},       {&half, 0.25f, 0.75f, {0, 0, 1, 1}},
      {&turned, 0.75f, 0.75f, {1, 0, 0, 1}},     {&turned, 0.25f, 0.25f, {1, 1, 1, 1}},
      {&bad, 0.5f, 0.5f, {0.2f, 0.6f, 0.2f, 1}}, {&named, 0.5f, 0.5f, {0.9f, 0.7f, 0.1f, 1}},
  };
  render::Image first = frame();
  for (const Case& c : cases)
    EXPECT_TRUE(near(sample(first, *c.image, c.fx, c.fy), c.want))
        << c.image->object().name() << " at " << c.fx << ", " << c.fy << ": "
        << sample(first, *c.image, c.fx, c.fy);
  // Past its fill the half-filled image shows the scene behind it, not the picture's right half.
  EXPECT_FALSE(near(sample(first, half, 0.75f, 0.25f), {0, 1, 0, 1}));

  // Read once: the picture stays after its file is gone, and the broken file is reported once.
  std::filesystem::remove_all(dir);
  render::Image later = frame();
  EXPECT_TRUE(near(sample(later, plain, 0.75f, 0.25f), {0, 1, 0, 1}));
  std::uint64_t reports = 0;
  for (const std::string& line : engine::log().recent_from("render")) {
    if (line.find("the picture ") == 0) {
      EXPECT_NE(line.find(broken), std::string::npos) << line;  // never the icon name
      ++reports;
    }
  }
  EXPECT_EQ(reports, 1u);
}

TEST_F(Render, HeadlessScreenshotsDrawOffscreenAtTheScreenSize) {
  camera(Vec3(0, 1, -10));
  mesh("Red Box", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cr-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ostringstream out;
  console::Console console(world(), out);
  std::string file = (dir / "shot.png").string();
  EXPECT_EQ(console.run_line("screen 200 100", 1), console::kPassed);
  EXPECT_EQ(console.run_line("screenshot \"" + file + "\"", 2), console::kPassed) << out.str();
  std::string error;
  auto img = window_test::read_png(file, &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, 200);
  EXPECT_EQ(img->height, 100);
  EXPECT_TRUE(near(at(*img, 100, 50), {1, 0, 0, 1})) << at(*img, 100, 50);

  for (const char* bad : {"screenshot", "screenshot shot.jpg", "screenshot /nonexistent-folder/x.png"}) {
    out.str("");
    EXPECT_EQ(console.run_line(bad, 3), console::kScriptError) << bad;
    EXPECT_NE(out.str().find("screenshot"), std::string::npos) << out.str();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(Render, FramesLargerThanOpenGLDrawsAreRefused) {
  std::ostringstream out;
  console::Console console(world(), out);
  EXPECT_EQ(console.run_line("screen 2000000000 2000000000", 1), console::kScriptError);
  EXPECT_NE(out.str().find("at most 16384 pixels"), std::string::npos) << out.str();
  // A size set past the console is refused by the output itself, before any pixel is drawn.
  world().input().set_screen_size(Vec2(20000, 100));
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("cr-too-wide-" + std::to_string(::getpid()) + ".png");
  out.str("");
  EXPECT_EQ(console.run_line("screenshot \"" + file.string() + "\"", 2), console::kScriptError);
  EXPECT_NE(out.str().find("a frame of 20000x100 pixels is larger than this OpenGL draws"), std::string::npos)
      << out.str();
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

}  // namespace

namespace {

// A red block on a see-through floor: with a mirror its reflection shows red through the floor
// under it; without one the floor shows the ground under it.
TEST_F(Render, AMirrorShowsWhatStandsOnTheFloorUnderIt) {
  camera(Vec3(0, 2, -10), Vec3(12, 0, 0));
  mesh("Block", render::Shape::box, Vec3(0, 1, 0), Vec3(2), {1, 0, 0, 1}, true);
  mesh("Floor", render::Shape::plane, Vec3(0, 0, 0), Vec3(60, 1, 60), {0.1f, 0.1f, 0.1f, 0.5f}, true);
  auto& mirror = world().create_object("Mirror").add_component<render::Mirror>();
  mirror.strength = 0.8f;
  const Vec2 below = project(Vec3(0, -0.6f, -1));
  Rgb with = at(frame(), static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_GT(with.r, with.g + 60) << with;
  mirror.set_enabled(false);
  Rgb without = at(frame(), static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_LT(without.r, without.g + 20) << without;
}

// A glowing particle in front of the camera lights the frame at a quality with effects, and is
// not drawn at the one without.
TEST_F(Render, EffectsAreDrawnAtTheQualitiesThatHaveThem) {
  camera(Vec3(0, 1, -10));
  mesh("Wall", render::Shape::box, Vec3(0, 1, 5), Vec3(20, 20, 1), {0.1f, 0.1f, 0.1f, 1}, true);
  anim::set_effects_share(world(), 1);
  auto& glow = world().create_object("Glow").add_component<anim::Particles>();
  glow.blend = anim::Blend::glow;
  anim::Particle p;
  p.position = Vec3(0, 1, 0);
  p.size = 3;
  p.life = 10;
  p.color = p.fade = {1, 0.5f, 0, 1};
  ASSERT_TRUE(glow.emit(p));
  render::set_quality(1);
  Rgb lit = at(frame(), kW / 2, kH / 2);
  render::set_quality(3);
  Rgb low = at(frame(), kW / 2, kH / 2);
  EXPECT_GT(lit.r, low.r + 100) << lit << " vs " << low;
  EXPECT_TRUE(near(low, {0.1f, 0.1f, 0.1f, 1})) << low;
}

}  // namespace
