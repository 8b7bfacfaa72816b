#include "front/WorldPainter.h"

#include "front/CameraView.h"
#include "platform/MeshShape.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace chicane::front {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 worldToClip;
uniform mat4 model;
uniform mat3 rotation;
out vec3 worldNormal;
void main() {
  worldNormal = rotation * normal;
  gl_Position = worldToClip * model * vec4(position, 1.0);
}
)";

// The sun stands high in the south-west; what faces away from it keeps the sky's light.
constexpr const char* kFragment = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
out vec4 fragment;
void main() {
  vec3 sun = normalize(vec3(-0.35, 0.85, -0.4));
  float light = 0.45 + 0.6 * max(dot(normalize(worldNormal), sun), 0.0);
  fragment = vec4(min(color.rgb * light, vec3(1.0)), color.a);
}
)";

}  // namespace

WorldPainter::WorldPainter()
    : program_(kVertex, kFragment),
      worldToClip_(program_.Uniform("worldToClip")),
      model_(program_.Uniform("model")),
      rotation_(program_.Uniform("rotation")),
      color_(program_.Uniform("color")) {}

void WorldPainter::Draw(const Scene& scene, const CameraView& view) {
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // The camera's mirror from the engine's left-handed axes into OpenGL's turns the outer
  // faces' anticlockwise winding clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  program_.Use();
  glUniformMatrix4fv(worldToClip_, 1, GL_FALSE, view.worldToClip().m.data());
  for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const GameObject& object = renderer->gameObject();
    const MeshShape* shape = object.GetComponent<MeshShape>();
    if (!shape) continue;
    const Transform& node = object.transform();
    const Quaternion rotation = node.rotation();
    const Mat4 model = Mat4::Pose(node.position(), rotation, node.lossyScale()) * Mat4::Translation(shape->center) *
                       Mat4::Scaling(shape->size);
    const Mat4 turn = Mat4::Rotation(rotation);
    const float turn3[9] = {turn.at(0, 0), turn.at(1, 0), turn.at(2, 0), turn.at(0, 1), turn.at(1, 1),
                            turn.at(2, 1), turn.at(0, 2), turn.at(1, 2), turn.at(2, 2)};
    const Material& material = renderer->material;
    const Color c = material.HasColor("_Color") ? material.color() : Color::White();
    glUniformMatrix4fv(model_, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(rotation_, 1, GL_FALSE, turn3);
    glUniform4f(color_, c.r, c.g, c.b, c.a);
    meshes_.Draw(shape->form);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

}  // namespace chicane::front
