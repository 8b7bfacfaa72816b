#pragma once
// A linked pair of shaders. A shader that does not compile or link is a programming error of
// this front end, reported with the driver's message.

#include <string>

#include "front/Gl.h"

namespace chicane::front {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace chicane::front
