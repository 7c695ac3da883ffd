/*
 * Creates an OpenGL 3.3 core context without a window, through EGL's surfaceless platform.
 * create() goes from display to API, context and make_current(), and stops at the first failure
 * with a reason in *error. The context has no default framebuffer, so drawing needs a framebuffer
 * object.
 */
#include "platform/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace render {

namespace {

// eglGetError() reports the latest EGL call on this thread and then resets, so this must run
// before another EGL call. EGL_BAD_ALLOC, for instance, reads 0x3003.
std::string egl_error(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* error) {
  auto get_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) {
    *error = "EGL has no platform displays";
    return nullptr;
  }
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    *error = egl_error("EGL surfaceless display");
    return nullptr;
  }
  // From here on an early return destroys c, whose destructor cleans up whatever was set so far.
  auto c = std::unique_ptr<OffscreenContext>(new OffscreenContext);
  c->display_ = display;
  // EGL defaults to OpenGL ES, so desktop OpenGL must be bound before the context is created.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = egl_error("binding desktop OpenGL");
    return nullptr;
  }
  const EGLint config_attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, config_attrs, &config, 1, &count);
  const EGLint context_attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
  // If no configuration matched, the context is made without one, which needs the driver to
  // support that extension.
  c->context_ =
      eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attrs);
  if (c->context_ == EGL_NO_CONTEXT) {
    c->context_ = nullptr;
    *error = egl_error("an OpenGL 3.3 core context");
    return nullptr;
  }
  if (!c->make_current()) {
    *error = egl_error("making the context current");
    return nullptr;
  }
  return c;
}

bool OffscreenContext::make_current() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // A context still current would only be marked for deletion, so it is released first. Another
  // context that is current stays untouched.
  if (context_ && eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised for the life of the process: every surfaceless context
  // shares it, and terminating it would unload the driver under any other one.
}

}  // namespace render
