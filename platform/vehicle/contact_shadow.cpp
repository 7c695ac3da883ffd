#include "platform/vehicle/contact_shadow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"

namespace vehicle {

ENGINE_REFLECT(ContactShadow) {
  t.field("darkness", &ContactShadow::darkness).field("layer", &ContactShadow::layer);
}

namespace {

// A unit square's worth of rounded patch in x-z: opaque black in the middle, clear at the rim,
// through two rings so the fade is soft. Vertex alpha carries the fade.
std::shared_ptr<const render::MeshData> patch_mesh() {
  static const std::shared_ptr<const render::MeshData> kMesh = [] {
    constexpr int kSegments = 20;
    const float rings[] = {0.0f, 0.36f, 0.5f};
    const float alpha[] = {1.0f, 0.85f, 0.0f};
    auto m = std::make_shared<render::MeshData>();
    m->positions.push_back({0, 0, 0});
    m->colors.push_back({0, 0, 0, alpha[0]});
    for (int r = 1; r < 3; ++r)
      for (int s = 0; s < kSegments; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / kSegments;
        // A squarish outline (a superellipse), closer to a car's footprint than a disc.
        const float c = std::cos(a), d = std::sin(a);
        const float x = std::copysign(std::pow(std::fabs(c), 0.6f), c),
                    z = std::copysign(std::pow(std::fabs(d), 0.6f), d);
        m->positions.push_back({x * rings[r], 0, z * rings[r]});
        m->colors.push_back({0, 0, 0, alpha[r]});
      }
    auto at = [](int ring, int s) {
      return ring == 0 ? 0u : static_cast<std::uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments));
    };
    for (int s = 0; s < kSegments; ++s) {
      m->indices.insert(m->indices.end(), {at(0, 0), at(1, s + 1), at(1, s)});
      m->indices.insert(m->indices.end(),
                        {at(1, s), at(1, s + 1), at(2, s + 1), at(1, s), at(2, s + 1), at(2, s)});
    }
    for (std::size_t i = 0; i < m->positions.size(); ++i) m->normals.push_back({0, 1, 0});
    m->double_sided = false;  // seen from above only
    return m;
  }();
  return kMesh;
}

}  // namespace

void ContactShadow::on_late_frame() {
  auto* car = object().get_component<CarController>();
  if (!car) return;
  if (!patch_) {
    auto& o = world().create_object("Contact Shadow", &object());
    auto& r = o.add_component<render::MeshRenderer>();
    r.shape = render::Shape::mesh;
    r.mesh = patch_mesh();
    r.unlit = true;
    r.castShadows = false;
    r.layer = layer;
    patch_ = &r;
  }
  // Where the tyres meet the ground, in the car's axes: below each wheel's hardpoint by the
  // suspension's length and the tyre's radius.
  const auto& wheels = car->wheels();
  const auto& models = changeable_wheels();
  const float radius =
      models[static_cast<std::size_t>(std::clamp(car->wheelModel, 0, static_cast<int>(models.size()) - 1))]
          .radius;
  engine::Vec3 lo(1e9f), hi(-1e9f);
  for (const WheelState& w : wheels) {
    const engine::Vec3 contact = w.hardpoint - engine::Vec3(0, w.length + radius, 0);
    lo = glm::min(lo, contact);
    hi = glm::max(hi, contact);
  }
  // Out past the tyres by a little, and longer than the wheelbase for the overhangs.
  const float width = (hi.x - lo.x) + 2 * 0.75f, length = (hi.z - lo.z) * 1.5f + 1.4f;
  engine::SceneObject& o = patch_->object();
  // A few centimetres up, clear of the road's surface in the depth buffer.
  o.set_local_position(
      engine::Vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f + 0.04f, (lo.z + hi.z) * 0.5f));
  o.set_local_scale(engine::Vec3(width, 1, length));
  // Colour alpha under 1 draws it blended, over the road.
  patch_->color = {0, 0, 0, std::clamp(darkness, 0.0f, 0.99f)};
}

}  // namespace vehicle
