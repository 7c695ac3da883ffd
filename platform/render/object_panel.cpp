/*
 * Draws a debugging panel with Dear ImGui and writes edits straight back to the live world. Events
 * reach ImGui through handle(), and draw() then builds the whole panel anew for the frame:
 * hierarchy() sets selected_, selected() shows that object, and component() passes each registered
 * field to field(). Values are read from the world every frame, and setters run only when a
 * control reports a change. While the panel is hidden, neither events nor frames reach ImGui.
 */
#include "platform/render/object_panel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/format.h"
#include "platform/engine/type_info.h"
#include "platform/render/quality.h"

namespace render {

namespace {

using engine::Value;

// One field as an editor control where the registry can set it, else as the console prints it.
void field(const engine::FieldInfo& f, void* self) {
  // The controls edit a local copy of this value, so the object changes only through the
  // registry's setter.
  Value v = f.get(self);
  const char* label = f.name.c_str();
  using K = Value::Kind;
  if (f.set) {
    switch (v.kind) {
      case K::boolean: {
        bool b = v.b;
        if (ImGui::Checkbox(label, &b)) f.set(self, Value::boolean(b));
        return;
      }
      case K::integer: {
        int i = static_cast<int>(v.i);
        if (ImGui::InputInt(label, &i)) f.set(self, Value::integer(i));
        return;
      }
      case K::real:
      case K::real64: {
        float d = static_cast<float>(v.d);
        // One float control serves both kinds; the value goes back as the kind it came from.
        if (ImGui::DragFloat(label, &d, 0.05f))
          f.set(self, v.kind == K::real ? Value::real(d) : Value::real64(d));
        return;
      }
      case K::vec2: {
        float xy[2] = {v.v.x, v.v.y};
        if (ImGui::DragFloat2(label, xy, 0.5f)) f.set(self, Value::vec2({xy[0], xy[1]}));
        return;
      }
      case K::vec3: {
        float xyz[3] = {v.v.x, v.v.y, v.v.z};
        if (ImGui::DragFloat3(label, xyz, 0.05f)) f.set(self, Value::vec3({xyz[0], xyz[1], xyz[2]}));
        return;
      }
      case K::color: {
        float c[4] = {v.c.r, v.c.g, v.c.b, v.c.a};
        if (ImGui::ColorEdit4(label, c)) f.set(self, Value::color({c[0], c[1], c[2], c[3]}));
        return;
      }
      // Kinds without a control leave the switch and are printed as text, as are fields without a
      // setter.
      default:
        break;
    }
  }
  ImGui::TextWrapped("%s: %s", label, engine::format_value(v).c_str());
}

}  // namespace

// The ImGui context must exist before the style and the two backends are set up; the destructor
// takes them down in reverse.
Inspector::Inspector(SDL_Window* window, void* gl_context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the player's working folder
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, gl_context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

Inspector::~Inspector() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool Inspector::wants_text() const {
  // ImGui refreshes this flag when a frame starts, so while the panel is hidden it could still
  // hold an old value.
  return visible_ && ImGui::GetIO().WantTextInput;
}

bool Inspector::handle(const SDL_Event& e) {
  if (!visible_) return false;
  // ImGui sees the event before the game is asked, and the capture flags read below date from the
  // last ImGui frame.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void Inspector::hierarchy(engine::SceneObject& o) {
  if (o.being_destroyed()) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
  if (!o.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  // The object's address serves as the ID, so siblings with equal names stay separate nodes. The
  // "%s" keeps a percent sign in a name from being read as a format.
  bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name().c_str());
  if (!o.active_in_hierarchy()) ImGui::PopStyleColor();
  // This asks about the item submitted last, so it must directly follow the tree node.
  if (ImGui::IsItemClicked()) selected_ = &o;
  if (open) {
    // Walks a copy of the child list, so the loop does not depend on the object's own list staying
    // unchanged.
    for (auto* ch : std::vector<engine::SceneObject*>(o.children())) hierarchy(*ch);
    ImGui::TreePop();
  }
}

void Inspector::component(engine::Component& c) {
  const engine::TypeInfo& type = c.type_info();
  // Scopes the widget IDs to this component; otherwise two components with the same field label
  // would share a control's state.
  ImGui::PushID(&c);
  if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
    bool on = c.enabled();
    if (ImGui::Checkbox("enabled", &on)) c.set_enabled(on);
    std::vector<const engine::TypeInfo*> chain;
    // Inserting at the front reverses the walk from derived to base, so inherited fields are
    // listed first.
    for (const engine::TypeInfo* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
    // The accessors get an untyped pointer made from engine::Component*, so they have to convert
    // back from that same type.
    void* self = static_cast<engine::Component*>(&c);
    for (const engine::TypeInfo* t : chain)
      for (const auto& f : t->fields)
        if (!f.is_static) field(f, self);
  }
  ImGui::PopID();
}

void Inspector::selected(engine::SceneObject& o) {
  ImGui::Text("%s", o.path().c_str());
  ImGui::Text("tag %s", o.tag().c_str());
  bool active = o.active_self();
  if (ImGui::Checkbox("active", &active)) o.set_active(active);
  engine::Vec3 p = o.local_position(), e = o.local_euler_angles(), s = o.local_scale();
  // ImGui writes three floats from this address, which relies on x, y and z lying next to each
  // other.
  if (ImGui::DragFloat3("position", &p.x, 0.1f)) o.set_local_position(p);
  if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) o.set_local_rotation(engine::quat_from_euler(e));
  if (ImGui::DragFloat3("scale", &s.x, 0.05f)) o.set_local_scale(s);
  for (const auto& c : o.components())
    if (!c->being_destroyed()) component(*c);
}

void Inspector::draw(engine::World& world, const FrameStats& stats, double frame_ms) {
  if (!visible_) return;
  // Both backends start their frame before ImGui does, because they supply its display size, input
  // and time.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  // The position and size apply on first use only, so moving the window lasts for the session;
  // with no settings file, the next run starts here again.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(440, 640), ImGuiCond_FirstUseEver);
  ImGui::Begin("Inspector (F1)");
  ImGui::Text("scene %s (%d)", world.active_scene_name().c_str(), world.active_scene_index());
  ImGui::Text("%.2f ms a frame, %d views, %d meshes, %d draws", frame_ms, stats.views, stats.meshes,
              stats.draw_calls);
  float scale = static_cast<float>(world.time_scale());
  if (ImGui::SliderFloat("time scale", &scale, 0, 2)) world.set_time_scale(scale);
  int q = quality();
  const char* names[kQualityLevels];
  for (int k = 0; k < kQualityLevels; ++k) names[k] = quality_name(k);
  if (ImGui::Combo("quality", &q, names, kQualityLevels)) set_quality(q);

  if (ImGui::BeginChild("hierarchy", ImVec2(0, 220), true)) {
    for (auto* root : world.roots()) hierarchy(*root);
  }
  // EndChild() is due even when BeginChild() returned false, unlike the tree nodes, which are
  // popped only when open.
  ImGui::EndChild();
  if (auto* o = selected_.get())
    selected(*o);
  else
    ImGui::TextDisabled("select an object");
  ImGui::End();

  ImGui::Render();
  // Selects the window's own framebuffer, as an offscreen one may still be bound after the scene.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace render
