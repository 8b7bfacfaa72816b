#pragma once
// Draws a scene's world through a camera: every shown Renderer whose object has a MeshShape,
// in its material's "_Color", lit by one sun and the sky.

#include "front/GlProgram.h"
#include "front/Meshes.h"

namespace chicane {
class Scene;
}

namespace chicane::front {

class CameraView;

class WorldPainter {
 public:
  WorldPainter();
  void Draw(const Scene& scene, const CameraView& view);

 private:
  GlProgram program_;
  Meshes meshes_;
  GLint worldToClip_, model_, rotation_, color_;
};

}  // namespace chicane::front
