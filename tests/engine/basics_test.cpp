// The log, transforms, the device clock and the reflection registry.
#include <limits>

#include "platform/engine/clock.h"
#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

// Drives the engine through its public calls and checks what comes back: line counts, positions,
// dates and values read by name. Each test builds the log or world it needs and steps the world by
// hand, since the clock moves and destroyed objects go away as steps run. The reflection test
// finds a component's members by string, which works because the ENGINE_REFLECT blocks name them
// for the registry it searches.
TEST(Log, KeepsCountsAndRecentLinesOnly) {
  engine::Log log;
  for (int i = 0; i < 10000; ++i) log.write("every frame");
  log.write("once");
  EXPECT_EQ(log.count("every frame"), 10000u);
  EXPECT_EQ(log.count("once"), 1u);
  EXPECT_EQ(log.count("never"), 0u);
  EXPECT_LE(log.recent().size(), engine::Log::kRecentLines);
  std::uint64_t dropped = 0;
  auto unread = log.take_unread(&dropped);
  // The kept lines are bounded, and those pushed out unread are reported as dropped, so 10000
  // repeats plus one more write must add up to 10001.
  EXPECT_EQ(unread.size() + dropped, 10001u);
  EXPECT_EQ(unread.back(), "once");
  log.write("later");
  EXPECT_EQ(log.take_unread(&dropped), (std::vector<std::string>{"later"}));
  EXPECT_EQ(dropped, 0u);
}

TEST(Transform, WorldValuesFollowParents) {
  engine::World w;
  auto& parent = w.create_object("parent");
  parent.set_local_position({10, 0, 0});
  parent.set_local_rotation(engine::quat_from_euler({0, 90, 0}));
  auto& child = w.create_object("child", &parent);
  // A quarter turn about y carries local z onto world x, so 5 along the child's z gives x = 10 + 5
  // = 15 and leaves z at 0.
  child.set_local_position({0, 0, 5});
  auto p = child.position();
  EXPECT_NEAR(p.x, 15, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  child.set_position({0, 1, 0});
  EXPECT_NEAR(child.position().y, 1, 1e-4);
  EXPECT_NEAR(child.euler_angles().y, 90, 1e-3);
  child.set_parent(nullptr);  // keeps the local transform
  EXPECT_NEAR(child.position().x, child.local_position().x, 1e-6);
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (engine::Vec3 e : {engine::Vec3(0, 0, 0), engine::Vec3(30, 45, 10), engine::Vec3(90, 0, 0),
                         engine::Vec3(10, 270, 350), engine::Vec3(0, 180, 0)}) {
    engine::Vec3 back = engine::euler_from_quat(engine::quat_from_euler(e));
    engine::Quat a = engine::quat_from_euler(e), b = engine::quat_from_euler(back);
    // The same rotation can come back as different angles, so quaternions are compared. q and -q
    // are one rotation, hence the absolute value: 1 and -1 both count as equal.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Clock, ParsesFormatsAndCountsDays) {
  auto dt = engine::parse_datetime("2026-12-23 09:30:05");
  ASSERT_TRUE(dt);
  EXPECT_EQ(engine::format_datetime(*dt), "2026-12-23 09:30:05");
  auto leap = engine::parse_datetime("2024-02-29 00:00:00");
  ASSERT_TRUE(leap);
  EXPECT_EQ(engine::to_seconds(*engine::parse_datetime("2024-03-01 00:00:00")) - engine::to_seconds(*leap),
            86400);
  for (const char* bad : {"2023-02-29 00:00:00", "2026-13-01 00:00:00", "2026-12-23 24:00:00", "2026-12-23",
                          "2026-12-23T09:30:05", "abcd-ef-gh ij:kl:mn"})
    EXPECT_FALSE(engine::parse_datetime(bad)) << bad;
  // -1 is included because division that rounds towards zero would put a second before zero on the
  // wrong day.
  for (std::int64_t s :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{951782400}, std::int64_t{4102444799}})
    EXPECT_EQ(engine::to_seconds(engine::from_seconds(s)), s);
}

TEST(Clock, OnceSetItAdvancesWithUnscaledFrames) {
  engine::World w;
  w.clock().set(*engine::parse_datetime("2026-01-01 23:59:59"));
  // Sixty steps of 1/60 make one second, enough to carry 23:59:59 past midnight. At scale 0,
  // scaled time would add nothing.
  w.set_time_scale(0);
  for (int i = 0; i < 60; ++i) w.step(1.0 / 60);
  EXPECT_EQ(engine::format_datetime(w.clock().now_datetime()), "2026-01-02 00:00:00");
}

struct Entry {
  ENGINE_RECORD(Entry)
  int Position = 0;
  std::string name;
};

class Reflected : public engine::Component {
  ENGINE_COMPONENT(Reflected)
  int count = 0;
  float speed = 0;
  std::vector<Entry> entries;
  static inline int shared = 7;
  std::string last;
  void Add(int n, const std::string& why) {
    count += n;
    last = why;
  }
  int Twice(int n) { return 2 * n; }
};

}  // namespace

ENGINE_REFLECT(Entry) {
  t.field("Position", &Entry::Position).field("name", &Entry::name);
}
ENGINE_REFLECT(Reflected) {
  t.field("count", &Reflected::count)
      .field("speed", &Reflected::speed)
      .field("entries", &Reflected::entries)
      .static_field("shared", &Reflected::shared)
      .op("Add", &Reflected::Add)
      .op("Twice", &Reflected::Twice);
}

namespace {

TEST(Reflection, FieldsStaticsAndOperationsByName) {
  engine::World w;
  auto& r = w.create_object("r").add_component<Reflected>();
  r.entries.resize(1);
  r.entries[0].Position = 3;
  r.entries[0].name = "a";
  const engine::TypeInfo* info = engine::registry().find("Reflected");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->is_component);
  EXPECT_NE(info->find_field("enabled"), nullptr);  // from the component base

  // A void* loses its type, so it has to be made from the pointer type the accessors expect. For a
  // component that is engine::Component*, whose address can differ from the derived object's.
  void* self = static_cast<engine::Component*>(&r);
  EXPECT_TRUE(info->find_field("count")->set(self, engine::Value::integer(5)));
  EXPECT_EQ(r.count, 5);
  EXPECT_FALSE(info->find_field("count")->set(self, engine::Value::text("5")));
  // An int field refuses a value beyond its range instead of wrapping.
  EXPECT_FALSE(info->find_field("count")->set(self, engine::Value::integer(std::int64_t{1} << 40)));
  EXPECT_EQ(info->find_field("shared")->get(nullptr).i, 7);

  auto list = info->find_field("entries")->get(self);
  ASSERT_EQ(list.kind, engine::Value::Kind::list);
  // An item of the list carries its own type and a pointer to the record, so the next look-up goes
  // through rec.type.
  const auto& rec = (*list.list)[0];
  ASSERT_EQ(rec.kind, engine::Value::Kind::record);
  EXPECT_EQ(rec.type->find_field("Position")->get(rec.record).i, 3);

  std::string error;
  info->find_op("Add")->call(self, {engine::Value::integer(2), engine::Value::text("bonus")}, &error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(r.count, 7);
  EXPECT_EQ(r.last, "bonus");
  EXPECT_EQ(info->find_op("Twice")->call(self, {engine::Value::integer(21)}, &error).i, 42);

  // Arguments are checked before the call and numbered from 1, so both bad calls leave count at 5
  // + 2 = 7. Each message replaces what the string held.
  info->find_op("Add")->call(self, {engine::Value::text("x"), engine::Value::text("y")}, &error);
  EXPECT_EQ(error, "argument 1 should be int");
  info->find_op("Add")->call(self, {}, &error);
  EXPECT_EQ(error, "takes 2 argument(s), 0 given");
  EXPECT_EQ(r.count, 7);
}

TEST(Reflection, ReferencesToDestroyedTargetsReadAbsent) {
  engine::World w;
  auto& a = w.create_object("a");
  engine::Ref<engine::SceneObject> ref(&a);
  EXPECT_EQ(engine::ValueTraits<engine::Ref<engine::SceneObject>>::to(ref).kind, engine::Value::Kind::object);
  w.destroy(a);
  w.step(0.01);
  EXPECT_EQ(engine::ValueTraits<engine::Ref<engine::SceneObject>>::to(ref).kind, engine::Value::Kind::absent);
}

}  // namespace
