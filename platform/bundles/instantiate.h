#pragma once
// Creating an instance of a bundle's prefab in the world: one object per node, with the
// node's transform, a mesh renderer for its shape and a collider where it has one.
#include "platform/bundles/bundle.h"
#include "platform/engine/world.h"

namespace bundles {

// The new root object, in the active scene (or under `parent`). Callbacks of the new
// components wait until every field is filled in. The time grows with the objects alone; the
// loader bounds their number and depth (kMaxNodes, kMaxDepth) so one frame can place them.
engine::SceneObject& instantiate(engine::World& world, const Prefab& prefab,
                                 engine::SceneObject* parent = nullptr);

}  // namespace bundles
