// Reading and writing values, run against the in-memory store, the file store, and the file
// store after it has been closed and opened again, which must all behave the same.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/store.h"
#include "tests/prefs/prefs_test_support.h"

namespace {

using prefs::Store;
using prefs::Value;
using prefs_test::TempDir;

// Writes values through one store and reads them back, with each test run once for each backing.
// The fixture opens the store the backing calls for; tests write through store() and read through
// settled(), which for the reopened backing first closes and reopens the file, so the reads then
// come from what was saved. A reference from an earlier store() or settled() call dangles after
// such a reopening and must be fetched again. Every test also fails if the store logged anything.
enum class Backing { kMemory, kFile, kReopenedFile };

// These become test name suffixes, so they must be distinct and purely alphanumeric. The switch
// has no default, which lets the compiler warn about a new enumerator left out here.
const char* name_of(Backing backing) {
  switch (backing) {
    case Backing::kMemory:
      return "Memory";
    case Backing::kFile:
      return "File";
    case Backing::kReopenedFile:
      return "ReopenedFile";
  }
  return "Unknown";
}

void PrintTo(Backing backing, std::ostream* out) {
  *out << name_of(backing);
}

void set_value(Store& store, std::string_view key, const Value& value) {
  // A variant holds one alternative at a time, so just one of the three pointers is non-null and
  // one setter runs.
  if (const int* i = std::get_if<int>(&value)) store.set_int(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.set_float(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.set_string(key, *s);
}

// Floats compare by bits (so -0.0 is not 0.0), except that any NaN matches any NaN.
bool same_float(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // 0.0f and -0.0f are equal under ==, but their bits are 0x00000000 and 0x80000000.
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same_value(const std::optional<Value>& a, const Value& b) {
  // The index check keeps int 0 apart from 0.0f, and guarantees that the std::get<float> below
  // cannot throw.
  if (!a || a->index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&*a)) return same_float(*f, std::get<float>(b));
  return *a == b;
}

class StoreValues : public testing::TestWithParam<Backing> {
 protected:
  void SetUp() override {
    // Cleared before opening, so that lines logged by the open itself count in TearDown.
    engine::log().clear();
    store_ = open_store();
  }
  // The message is evaluated only when the check fails, so [0] is never taken from an empty list.
  void TearDown() override { EXPECT_TRUE(prefs_test::prefs_lines().empty()) << prefs_test::prefs_lines()[0]; }

  std::unique_ptr<Store> open_store() {
    return GetParam() == Backing::kMemory ? Store::in_memory() : Store::open(dir_ / "prefs.db");
  }

  Store& store() { return *store_; }
  // The store as later reads see it: for ReopenedFile, closed and opened again first.
  Store& settled() {
    if (GetParam() == Backing::kReopenedFile) {
      // Closed first on purpose: a plain assignment would open the second store while the first
      // still had the file open.
      store_.reset();
      store_ = open_store();
    }
    return *store_;
  }

  // Members are destroyed in reverse order, so the store closes before its folder goes; keep dir_
  // declared first.
  TempDir dir_;
  std::unique_ptr<Store> store_;
};

INSTANTIATE_TEST_SUITE_P(Backings, StoreValues,
                         testing::Values(Backing::kMemory, Backing::kFile, Backing::kReopenedFile),
                         [](const auto& info) { return std::string(name_of(info.param)); });

TEST_P(StoreValues, EachKindReadsBackAndOtherKindsYieldTheirFallback) {
  // No fallback equals a value in the list below, so a fallback cannot pass for a stored value.
  constexpr int kIntFallback = 42;
  constexpr float kFloatFallback = 4.25f;
  const std::string kStringFallback = "fallback";
  using F = std::numeric_limits<float>;
  // The limits, signed zero, denormal, infinities and NaN are where a detour through text or
  // another number type would lose something; SQLite, for one, turns a NaN bound as a double into
  // NULL. The string "0" checks that text is not read as a number.
  const std::vector<Value> cases = {
      Value(0),
      Value(-7),
      Value(std::numeric_limits<int>::max()),
      Value(std::numeric_limits<int>::min()),
      Value(0.0f),
      Value(-0.0f),
      Value(0.1f),
      Value(-123456.789f),
      Value(F::max()),
      Value(F::lowest()),
      Value(F::denorm_min()),
      Value(F::infinity()),
      Value(-F::infinity()),
      Value(F::quiet_NaN()),
      Value(std::string()),
      Value(std::string("hello")),
      Value(std::string("0")),
  };
  // All values are written before settled() is called, so a single reopening covers them all.
  for (std::size_t i = 0; i < cases.size(); ++i) set_value(store(), "k" + std::to_string(i), cases[i]);

  Store& s = settled();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string key = "k" + std::to_string(i);
    const Value& value = cases[i];
    SCOPED_TRACE(key);
    EXPECT_TRUE(s.has_key(key));
    EXPECT_TRUE(same_value(s.find(key), value));
    const int* i_value = std::get_if<int>(&value);
    const float* f_value = std::get_if<float>(&value);
    const std::string* s_value = std::get_if<std::string>(&value);
    // For k1, which holds the int -7, get_int gives -7 while get_float gives 4.25 and get_string
    // gives "fallback": a getter of another kind does not convert.
    EXPECT_EQ(s.get_int(key, kIntFallback), i_value ? *i_value : kIntFallback);
    EXPECT_TRUE(same_float(s.get_float(key, kFloatFallback), f_value ? *f_value : kFloatFallback));
    EXPECT_EQ(s.get_string(key, kStringFallback), s_value ? *s_value : kStringFallback);
  }
}

TEST_P(StoreValues, AbsentKeyYieldsFallbackOrZero) {
  // One stored key makes sure the lookups miss in a store that is not empty.
  store().set_int("present", 1);
  Store& s = settled();
  EXPECT_FALSE(s.has_key("absent"));
  EXPECT_FALSE(s.find("absent").has_value());
  EXPECT_EQ(s.get_int("absent", -3), -3);
  EXPECT_EQ(s.get_float("absent", 2.5f), 2.5f);
  EXPECT_EQ(s.get_string("absent", "none"), "none");
  EXPECT_EQ(s.get_int("absent"), 0);
  EXPECT_EQ(s.get_float("absent"), 0.0f);
  EXPECT_EQ(s.get_string("absent"), "");
}

TEST_P(StoreValues, SettingAnotherKindReplacesKindAndValue) {
  store().set_int("k", 5);
  store().set_string("k", "five");
  // The fallback -1 shows that the old 5 is gone and that "five" is not offered as an int. Each
  // settled() call reopens the file again for that backing, and store() afterwards returns the
  // newest store.
  EXPECT_EQ(settled().get_int("k", -1), -1);
  EXPECT_EQ(settled().get_string("k"), "five");

  store().set_float("k", 5.5f);
  EXPECT_EQ(settled().get_string("k", "gone"), "gone");
  EXPECT_EQ(settled().get_float("k"), 5.5f);

  store().set_int("k", 6);
  EXPECT_EQ(settled().get_float("k", -1.0f), -1.0f);
  EXPECT_EQ(settled().get_int("k"), 6);
}

TEST_P(StoreValues, DeleteRemovesOnlyThatKeyAndDeletingAnAbsentKeyIsHarmless) {
  store().set_int("a", 1);
  store().set_string("b", "two");
  store().delete_key("a");
  store().delete_key("never-set");
  // The second delete of "a" meets a key that did exist, unlike "never-set".
  store().delete_key("a");

  Store& s = settled();
  EXPECT_FALSE(s.has_key("a"));
  EXPECT_EQ(s.get_int("a", -1), -1);
  EXPECT_EQ(s.get_string("b"), "two");

  // `s` is still valid here, as no settled() call has come since; the next line ends that.
  s.set_int("a", 3);
  EXPECT_EQ(settled().get_int("a"), 3);
}

TEST_P(StoreValues, KeysAndValuesKeepEveryCharacter) {
  // The explicit length 12 counts 8 letters, the NUL and 3 letters; a plain literal would end at
  // the NUL. The quotes and placeholders would do harm if keys were pasted into SQL text.
  const std::vector<std::string> texts = {
      "",
      " ",
      "it's",
      "\"double\" and 'single' quotes",
      "'); DROP TABLE prefs; --",
      "?1 :name @x $y",
      "100% _under_ score*",
      "back\\slash",
      "tab\tnew\nline\rreturn",
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",         // Cyrillic
      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",     // CJK
      "\xf0\x9f\x8f\x8e\xef\xb8\x8f racing car",  // astral-plane emoji and a selector
      "\xff\xfe not UTF-8 \xc3",                  // bytes that are not valid UTF-8
      std::string("embedded\0nul", 12),
      std::string(1000, 'k'),
      std::string(100000, 'v'),
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    store().set_string(texts[i], texts[i]);
    // The second key checks that keys are not cut short: if they ended at a NUL, both keys of the
    // "embedded" text would be the same, and this int would replace the string.
    store().set_int(texts[i] + "#index", static_cast<int>(i));
  }
  Store& s = settled();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.get_string(texts[i], "missing"), texts[i]);
    EXPECT_EQ(s.get_int(texts[i] + "#index", -1), static_cast<int>(i));
  }
}

TEST_P(StoreValues, ManyWritesToFewKeysKeepTheLastOfEach) {
  // Enough commits for the write-ahead log to be checkpointed and reused several times.
  for (int n = 1; n <= 600; ++n) {
    // 600 writes here, 200 of the float and 120 of the string make 920. As 600 divides by both 3
    // and 5, the last round writes all three keys, which gives 600, 600 * 0.5 = 300 and
    // "racer-600" below.
    store().set_int("coin", n);
    if (n % 3 == 0) store().set_float("odometer", static_cast<float>(n) * 0.5f);
    if (n % 5 == 0) store().set_string("driver", "racer-" + std::to_string(n));
  }
  Store& s = settled();
  EXPECT_EQ(s.get_int("coin"), 600);
  EXPECT_EQ(s.get_float("odometer"), 300.0f);
  EXPECT_EQ(s.get_string("driver"), "racer-600");
}

}  // namespace
