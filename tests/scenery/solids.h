#pragma once
// What makes a merged mesh of solids safe to draw one-sided: every edge is met once each way
// (no holes, no flipped faces beside good ones), and each connected solid encloses a positive
// volume (its faces turn outwards, not in).
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

#include "platform/render/mesh.h"

namespace scenery_test {

struct SolidReport {
  int open_edges = 0;     // directed edges not matched by one the other way
  int inward_solids = 0;  // connected pieces whose volume comes out negative
  int solids = 0;
};

inline SolidReport check_solids(const render::MeshData& m) {
  // Corners that coincide are one corner: the kit gives each face its own vertices.
  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<int> weld(m.positions.size());
  for (std::size_t k = 0; k < m.positions.size(); ++k) {
    const auto& p = m.positions[k];
    auto key = std::make_tuple(std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000));
    weld[k] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
  }
  std::vector<int> parent(ids.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  std::map<std::pair<int, int>, int> edges;
  std::vector<std::pair<int, double>> volumes;  // triangle's first corner, its signed volume
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const int a = weld[m.indices[t]], b = weld[m.indices[t + 1]], c = weld[m.indices[t + 2]];
    if (a == b || b == c || a == c) continue;  // no area: no side to face
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      ++edges[{p, q}];
      parent[root(p)] = root(q);
    }
    const auto& pa = m.positions[m.indices[t]];
    const auto& pb = m.positions[m.indices[t + 1]];
    const auto& pc = m.positions[m.indices[t + 2]];
    volumes.emplace_back(a, glm::dot(glm::dvec3(pa), glm::cross(glm::dvec3(pb), glm::dvec3(pc))) / 6.0);
  }
  SolidReport r;
  for (const auto& [e, n] : edges) {
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != n) ++r.open_edges;
  }
  std::map<int, double> volume;
  for (auto [corner, v] : volumes) volume[root(corner)] += v;
  for (auto [piece, v] : volume) {
    ++r.solids;
    if (v <= 0) ++r.inward_solids;
  }
  return r;
}

}  // namespace scenery_test
