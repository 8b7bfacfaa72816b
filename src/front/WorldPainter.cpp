/*
 * Draws the world in up to two passes over the same renderers. With shadows on, a depth pass from
 * the sun runs first and hands its matrix to the colour pass, which projects each fragment back
 * into that map to test it. Both passes place a mesh through ModelOf, so a surface and its shadow
 * agree. Texture unit 0 holds the depth map and unit 1 the current plate's picture. The OpenGL
 * objects belong to the painter, so a context must be current when it is built, used and
 * destroyed.
 */
#include "front/WorldPainter.h"

#include "front/CameraView.h"
#include "front/Matrix.h"
#include "front/SpriteTextures.h"
#include "platform/MeshShape.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace chicane::front {

namespace {

// The attribute locations are fixed here and must agree with the vertex layout of the meshes. The
// normal goes through the rotation alone, so the object's position and scale do not bend it.
constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 worldToClip;
uniform mat4 worldToShadow;
uniform mat4 model;
uniform mat3 rotation;
out vec3 worldNormal;
out vec4 shadowPosition;
out vec2 texCoord;
void main() {
  texCoord = uv;
  vec4 world = model * vec4(position, 1.0);
  worldNormal = rotation * normal;
  shadowPosition = worldToShadow * world;
  gl_Position = worldToClip * world;
}
)";

// What faces away from the sun, or lies in its shadow, keeps the sky's light. A picture (a
// name plate's avatar) shows as it is, whatever the light, as a screen would.
constexpr const char* kWorldFragment = R"(#version 330 core
in vec3 worldNormal;
in vec4 shadowPosition;
in vec2 texCoord;
uniform vec4 color;
uniform vec3 sun;
uniform bool shadowed;
uniform sampler2D shadowMap;
uniform bool textured;
uniform sampler2D picture;
out vec4 fragment;
void main() {
  if (textured) {
    fragment = color * texture(picture, texCoord);
    return;
  }
  float facing = max(dot(normalize(worldNormal), sun), 0.0);
  float sunlit = 1.0;
  if (shadowed && facing > 0.0) {
    vec3 p = shadowPosition.xyz * 0.5 + 0.5;
    if (all(greaterThanEqual(p, vec3(0.0))) && all(lessThanEqual(p, vec3(1.0)))) {
      float bias = mix(0.004, 0.0008, facing);
      if (p.z - bias > texture(shadowMap, p.xy).r) sunlit = 0.0;
    }
  }
  float light = 0.45 + 0.6 * facing * sunlit;
  fragment = vec4(min(color.rgb * light, vec3(1.0)), color.a);
}
)";

// Reads only the position, at the same location as in the world shader, so both passes can draw
// the same meshes.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 worldToClip;
uniform mat4 model;
void main() { gl_Position = worldToClip * model * vec4(position, 1.0); }
)";

// Empty because the depth is written without it and the shadow framebuffer has no colour.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The shadow map covers a square this wide around the eye, and this deep along the sun.
constexpr int kShadowMapSize = 2048;
// 80 m to each side makes 160 m over 2048 texels, about 8 cm a texel; a wider square gives coarser
// shadow edges.
constexpr float kShadowHalfWidth = 80;   // metres
// The map's depth from 0 to 1 spans 300 m, so the fragment shader's bias of 0.0008 to 0.004 is
// 0.24 m to 1.2 m along the ray. Changing this depth changes those distances too.
constexpr float kShadowHalfDepth = 150;  // metres

// Read from right to left: the mesh is sized, then moved to the shape's centre, then posed with
// its node. With size 2 and centre 1 on an axis, a mesh point at 0.5 lands at 0.5 × 2 + 1 = 2 in
// the node's space.
Mat4 ModelOf(const GameObject& object, const MeshShape& shape) {
  const Transform& node = object.transform();
  return Mat4::Pose(node.position(), node.rotation(), node.lossyScale()) * Mat4::Translation(shape.center) *
         Mat4::Scaling(shape.size);
}

// An orthographic look along the sun's rays at `centre`: rows are the light's right, up and
// ray direction, each scaled into clip space.
Mat4 SunView(Vector3 centre) {
  const Vector3 ray = TowardSun() * -1.0f;
  // The ray must not be parallel to the z axis, or this product is zero and gives no direction.
  const Vector3 right = Cross(Vector3{0, 0, 1}, ray).Normalized();
  // Already unit length, as the ray and right are perpendicular unit vectors.
  const Vector3 up = Cross(ray, right);
  Mat4 m;
  // A point 40 m to the right of the centre gets x = 40 / 80 = 0.5; one beyond 80 m leaves clip
  // space and casts no shadow.
  const Vector3 rows[3] = {right * (1 / kShadowHalfWidth), up * (1 / kShadowHalfWidth), ray * (1 / kShadowHalfDepth)};
  for (int r = 0; r < 3; ++r) {
    m.at(r, 0) = rows[r].x;
    m.at(r, 1) = rows[r].y;
    m.at(r, 2) = rows[r].z;
    // Row · p − row · centre equals row · (p − centre), which puts the centre at the origin of
    // clip space.
    m.at(r, 3) = -Dot(rows[r], centre);
  }
  return m;
}

}  // namespace

// The raw vector is about 1.0025 long. The shader takes a dot product with it as a cosine, and
// SunView scales by it, so both need the exact unit length.
Vector3 TowardSun() { return Vector3{-0.35f, 0.85f, -0.4f}.Normalized(); }

// Members are initialised in the order the header declares them: both programs come before the
// uniform locations, which are asked of them. The shadow map waits for the first draw that needs
// it.
WorldPainter::WorldPainter()
    : program_(kWorldVertex, kWorldFragment),
      depthProgram_(kDepthVertex, kDepthFragment),
      worldToClip_(program_.Uniform("worldToClip")),
      model_(program_.Uniform("model")),
      rotation_(program_.Uniform("rotation")),
      color_(program_.Uniform("color")),
      worldToShadow_(program_.Uniform("worldToShadow")),
      shadowed_(program_.Uniform("shadowed")),
      shadowMap_(program_.Uniform("shadowMap")),
      sun_(program_.Uniform("sun")),
      textured_(program_.Uniform("textured")),
      picture_(program_.Uniform("picture")),
      depthWorldToClip_(depthProgram_.Uniform("worldToClip")),
      depthModel_(depthProgram_.Uniform("model")) {}

// Both names are still 0 if no draw ever had shadows on.
WorldPainter::~WorldPainter() {
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

void WorldPainter::CreateShadowMap() {
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // The null pointer reserves the storage without filling it; DrawShadowMap clears it before each
  // use.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  // Nearest texels: hard edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // With no colour attachment, OpenGL 3.3 counts the framebuffer as complete only if no colour
  // buffer is drawn to or read from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Redraws the whole map on each call, since casters and the centre may have moved. It leaves the
// depth program in use and culling off, so Draw sets its own state afterwards.
Mat4 WorldPainter::DrawShadowMap(const Scene& scene, Vector3 centre) {
  if (!shadowFramebuffer_) CreateShadowMap();
  GLint viewport[4];
  // Kept so that the colour pass gets back the caller's viewport after the map's 2048 × 2048 one.
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides of every caster: a thin plate casts as much as a box.
  glDisable(GL_CULL_FACE);
  const Mat4 sunView = SunView(centre);
  depthProgram_.Use();
  glUniformMatrix4fv(depthWorldToClip_, 1, GL_FALSE, sunView.m.data());
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    if (!renderer->isActiveAndEnabled() || !renderer->castShadows) continue;
    const MeshShape* shape = renderer->gameObject().GetComponent<MeshShape>();
    if (!shape) continue;
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, ModelOf(renderer->gameObject(), *shape).m.data());
    meshes_.Draw(shape->form);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return sunView;
}

void WorldPainter::Draw(const Scene& scene, const CameraView& view, ShadowQuality shadows, SpriteTextures& pictures) {
  glEnable(GL_DEPTH_TEST);
  // With blending off, a colour's alpha does not let anything behind it show through.
  glDisable(GL_BLEND);
  // Every setting but Disable gives the same hard shadows.
  const bool shadowed = shadows != ShadowQuality::Disable;
  // Must come before the colour pass, which samples the finished map. Without shadows the matrix
  // is a mere filler, as the shader then skips the lookup.
  const Mat4 worldToShadow = shadowed ? DrawShadowMap(scene, view.eyePosition()) : Mat4{};
  // The camera's mirror from the engine's left-handed axes into OpenGL's turns the outer
  // faces' anticlockwise winding clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  program_.Use();
  glUniformMatrix4fv(worldToClip_, 1, GL_FALSE, view.worldToClip().m.data());
  glUniformMatrix4fv(worldToShadow_, 1, GL_FALSE, worldToShadow.m.data());
  const Vector3 sun = TowardSun();
  glUniform3f(sun_, sun.x, sun.y, sun.z);
  // The shader's light is 0.45 in shadow and up to 0.45 + 0.6 = 1.05 facing the sun, with each
  // channel then capped at 1.
  glUniform1i(shadowed_, shadowed ? 1 : 0);
  glUniform1i(shadowMap_, 0);
  glUniform1i(picture_, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTexture_ : 0);
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const GameObject& object = renderer->gameObject();
    const MeshShape* shape = object.GetComponent<MeshShape>();
    if (!shape) continue;
    const Mat4 turn = Mat4::Rotation(object.transform().rotation());
    // Listed column by column, the order OpenGL expects when the transpose flag is GL_FALSE.
    const float turn3[9] = {turn.at(0, 0), turn.at(1, 0), turn.at(2, 0), turn.at(0, 1), turn.at(1, 1),
                            turn.at(2, 1), turn.at(0, 2), turn.at(1, 2), turn.at(2, 2)};
    const Material& material = renderer->material;
    const Color c = material.HasColor("_Color") ? material.color() : Color::White();
    // Only a plate shows its picture: the solids' textures are patterns of their paint.
    const Texture texture = shape->form == MeshForm::Quad ? material.mainTexture() : Texture{};
    // Null when there is no picture to show; the plate is then lit and coloured like a solid.
    const TexturePicture* picture = texture.empty() ? nullptr : pictures.Get(texture);
    glUniformMatrix4fv(model_, 1, GL_FALSE, ModelOf(object, *shape).m.data());
    glUniformMatrix3fv(rotation_, 1, GL_FALSE, turn3);
    glUniform4f(color_, c.r, c.g, c.b, c.a);
    glUniform1i(textured_, picture ? 1 : 0);
    if (picture) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, picture->texture);
      // Unit 0 is made active again, as the rest of the loop and the shadow map's binding assume
      // it.
      glActiveTexture(GL_TEXTURE0);
    }
    meshes_.Draw(shape->form);
  }
  // Unbinds both units and ends with unit 0 active. Depth testing stays on and clockwise front
  // faces stay set for whatever draws next.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

}  // namespace chicane::front
