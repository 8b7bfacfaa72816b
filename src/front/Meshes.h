#pragma once
// The unit solids that every MeshShape is drawn from, each in its own vertex array of
// positions, normals and picture coordinates: a box and a cylinder (along X) one unit across,
// centred on the origin, and a unit square in the XY plane.

#include "front/Gl.h"
#include "platform/MeshShape.h"

namespace chicane::front {

class Meshes {
 public:
  Meshes();
  ~Meshes();
  Meshes(const Meshes&) = delete;
  Meshes& operator=(const Meshes&) = delete;

  // Binds the solid's vertex array and draws it.
  void Draw(MeshForm form) const;

 private:
  struct Mesh {
    GLuint array = 0, buffer = 0;
    GLsizei vertices = 0;
  };
  Mesh meshes_[3];
};

}  // namespace chicane::front
