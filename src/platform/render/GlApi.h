#pragma once

// The OpenGL 3.3 core entry points. The system's libGL exports every core function, so the
// engine calls them directly; this header is included only by the drawing code, never by models.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
