#pragma once
// The OpenGL 3.3 core entry points. The system's libGL exports every core function, and both
// the window's GLX context and the offscreen EGL context dispatch through it, so no loader is
// needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
