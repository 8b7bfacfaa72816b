#pragma once
// Draws a scene's world through a camera: every shown Renderer whose object has a MeshShape,
// in its material's "_Color", lit by one sun and the sky; a plate whose picture is known
// shows that picture. With hard shadows on, the renderers
// that cast shadows first draw the sun's depth map, and whatever it hides from the sun keeps
// only the sky's light.

#include "front/GlProgram.h"
#include "front/Meshes.h"
#include "platform/Math.h"
#include "platform/ShadowQuality.h"

namespace chicane {
class Scene;
}

namespace chicane::front {

class CameraView;
class SpriteTextures;
struct Mat4;

// Towards the sun, which stands high in the south-west (unit length).
[[nodiscard]] Vector3 TowardSun();

class WorldPainter {
 public:
  WorldPainter();
  ~WorldPainter();
  WorldPainter(const WorldPainter&) = delete;
  WorldPainter& operator=(const WorldPainter&) = delete;

  // `pictures` gives the plates' pictures (their material's "_MainTex") by name.
  void Draw(const Scene& scene, const CameraView& view, ShadowQuality shadows, SpriteTextures& pictures);

 private:
  // Fills the depth map around `centre`; returns world → the map's clip space.
  Mat4 DrawShadowMap(const Scene& scene, Vector3 centre);
  void CreateShadowMap();

  GlProgram program_;
  GlProgram depthProgram_;
  Meshes meshes_;
  GLint worldToClip_, model_, rotation_, color_, worldToShadow_, shadowed_, shadowMap_, sun_, textured_, picture_;
  GLint depthWorldToClip_, depthModel_;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
};

}  // namespace chicane::front
