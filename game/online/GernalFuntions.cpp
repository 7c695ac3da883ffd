/*
 * Fills the shared promotion addresses from the settings and exposes the shared state to
 * reflection.
 */
#include "game/online/GernalFuntions.h"

#include "platform/engine/reflect.h"
#include "platform/net/settings.h"
#include "platform/net/url.h"

void GernalFuntions::configure() {
  const net::Settings& s = net::settings();
  // Only empty values are filled, so repeated calls change nothing and a value set beforehand
  // stays in force.
  if (RedirectImageUrl.empty()) RedirectImageUrl = net::join(s.promo_server, "/images/");
  if (RedirectFilePath.empty()) RedirectFilePath = net::join(s.promo_server, "/RedirectionFiles/");
  if (PackageName.empty()) PackageName = s.package_name;
}

ENGINE_REFLECT(GernalFuntions) {
  using G = GernalFuntions;
  t.static_field("ListReadyForPromote", &G::ListReadyForPromote)
      .static_field("RedirectImageUrl", &G::RedirectImageUrl)
      .static_field("RedirectFilePath", &G::RedirectFilePath)
      .static_field("PackageName", &G::PackageName);
  // Described by hand because the value is optional: the getter gives an empty Value until a load
  // has chosen a game. It ignores its object pointer, as the field is static.
  engine::FieldInfo chosen;
  chosen.name = "ReadyForRedirection";
  chosen.kind = "record PromoFile";
  chosen.is_static = true;
  chosen.get = [](void*) {
    return G::ReadyForRedirection ? engine::ValueTraits<PromoFile>::to(*G::ReadyForRedirection)
                                  : engine::Value{};
  };
  t.info().fields.push_back(std::move(chosen));
  t.static_field("RequestUpdate", &G::RequestUpdate).static_field("PopupPermission", &G::PopupPermission);
}
