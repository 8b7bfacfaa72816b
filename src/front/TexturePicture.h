#pragma once
// A picture uploaded to OpenGL, as the interface draws it: its texture and its size.

#include "front/Gl.h"

namespace chicane::front {

struct TexturePicture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
};

}  // namespace chicane::front
