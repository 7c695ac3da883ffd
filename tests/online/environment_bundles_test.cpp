// The environment bundles the build makes from data/bundles: they load, hold the objects the
// races count on, and their meshes are closed and wound outwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/bundles/bundle.h"
#include "tests/scenery/solids.h"

namespace {

namespace fs = std::filesystem;

// Beside the program: build/.../app/cityracer and build/.../bundles.
fs::path bundle_dir() {
  const char* program = std::getenv("CR_CITYRACER");
  // Going up twice drops the program's name and then its folder, so build/x/app/cityracer gives
  // build/x/bundles. An unset variable gives an empty path, which the test takes as its cue to
  // skip.
  return program ? fs::path(program).parent_path().parent_path() / "bundles" : fs::path();
}

// Counts by name only the nodes whose parent is 0; a node with the same name under another parent
// adds nothing.
std::map<std::string, int> count_names(const bundles::Prefab& p) {
  std::map<std::string, int> n;
  for (const auto& node : p.nodes)
    if (node.parent == 0) ++n[node.name];
  return n;
}

TEST(EnvironmentBundles, LoadWithTheirObjectsAndClosedMeshes) {
  struct Case {
    const char* file;
    const char* asset;
    std::map<std::string, int> at_least;
  };
  const Case cases[] = {
      {"WinterEnvironment",
       "CombinedEnvironment",
       {{"Pine", 140}, {"Snowman", 8}, {"Snowdrift", 45}, {"Peak", 16}}},
      {"DesertEnvironment", "Desert Environment", {{"Dune", 55}, {"Rock", 80}, {"Cactus", 60}, {"Mesa", 10}}},
  };
  if (bundle_dir().empty()) GTEST_SKIP() << "CR_CITYRACER is not set";
  for (const Case& c : cases) {
    std::string error;
    auto bundle = bundles::read_bundle_file(bundle_dir() / c.file, &error);
    // A failed ASSERT leaves the whole test, so the null bundle is not dereferenced below and
    // later cases do not run.
    ASSERT_TRUE(bundle) << c.file << ": " << error;
    const bundles::Prefab* prefab = bundle->find(c.asset);
    ASSERT_NE(prefab, nullptr) << c.file;
    const auto names = count_names(*prefab);
    for (const auto& [name, count] : c.at_least) {
      auto it = names.find(name);
      // The match is exact: with 140 asked for, 139 and 141 both fail. A name that is absent
      // counts as 0.
      EXPECT_EQ(it == names.end() ? 0 : it->second, count) << c.file << " " << name;
    }
    for (std::size_t k = 0; k < prefab->meshes.size(); ++k) {
      render::MeshData m;
      m.positions = prefab->meshes[k].positions;
      m.indices = prefab->meshes[k].indices;
      const auto report = scenery_test::check_solids(m);
      EXPECT_EQ(report.open_edges, 0) << c.file << " mesh " << k;
      EXPECT_EQ(report.inward_solids, 0) << c.file << " mesh " << k;
      // Without this, a mesh in which no solid was found could pass the two zero checks above.
      EXPECT_GT(report.solids, 0) << c.file << " mesh " << k;
    }
  }
}

}  // namespace
