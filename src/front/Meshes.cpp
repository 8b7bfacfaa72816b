/*
 * Computes the vertices of three unit shapes, uploads each once into a static buffer, and
 * afterwards only binds and draws them. The shapes are found by MeshForm's numeric value, so their
 * order in the constructor has to follow that enum. A GL context must be current from construction
 * to destruction.
 */
#include "front/Meshes.h"

#include <cmath>
#include <vector>

namespace chicane::front {

namespace {

// Eight floats in a row, 32 bytes; the attribute offsets in the Meshes constructor depend on this
// order.
struct Vertex {
  float x, y, z, nx, ny, nz;
  float u, v;  // picture coordinates, rows from the top
};

// Faces wind anticlockwise seen from outside, in the engine's axes (u × v = n).
void Face(std::vector<Vertex>& out, Vector3 n, Vector3 u, Vector3 v) {
  // The face's corners at n ± u ± v, half a unit from the centre.
  const Vector3 c = n * 0.5f;
  const Vector3 corners[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                              c - u * 0.5f + v * 0.5f};
  // The picture stands upright along v, its left edge at −u.
  const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    out.push_back({corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z, uvs[i][0], uvs[i][1]});
  }
}

std::vector<Vertex> Box() {
  std::vector<Vertex> v;
  const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // Each call keeps u × v = n, here y × z = x; exchanging u and v would reverse the winding and
  // turn the face inward.
  Face(v, x, y, z);
  Face(v, -x, z, y);
  Face(v, y, z, x);
  Face(v, -y, x, z);
  Face(v, z, x, y);
  Face(v, -z, y, x);
  return v;
}

// Each of the 16 sides adds two triangles for the wall and one for each end, 12 vertices, so 192
// in all. Wall normals point straight out from the axis at each edge, so light runs smoothly
// around, while the ends have flat normals of their own. All picture coordinates are 0: a picture
// does not wrap around this shape.
std::vector<Vertex> Cylinder() {
  constexpr int kSides = 16;
  std::vector<Vertex> v;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
    const float y0 = 0.5f * std::cos(a0), z0 = 0.5f * std::sin(a0);
    const float y1 = 0.5f * std::cos(a1), z1 = 0.5f * std::sin(a1);
    const float ny0 = std::cos(a0), nz0 = std::sin(a0), ny1 = std::cos(a1), nz1 = std::sin(a1);
    v.insert(v.end(), {{-0.5f, y0, z0, 0, ny0, nz0, 0, 0},
                       {0.5f, y1, z1, 0, ny1, nz1, 0, 0},
                       {0.5f, y0, z0, 0, ny0, nz0, 0, 0},
                       {-0.5f, y0, z0, 0, ny0, nz0, 0, 0},
                       {-0.5f, y1, z1, 0, ny1, nz1, 0, 0},
                       {0.5f, y1, z1, 0, ny1, nz1, 0, 0}});
    v.insert(v.end(), {{0.5f, 0, 0, 1, 0, 0, 0, 0}, {0.5f, y0, z0, 1, 0, 0, 0, 0}, {0.5f, y1, z1, 1, 0, 0, 0, 0}});
    v.insert(v.end(), {{-0.5f, 0, 0, -1, 0, 0, 0, 0}, {-0.5f, y1, z1, -1, 0, 0, 0, 0}, {-0.5f, y0, z0, -1, 0, 0, 0, 0}});
  }
  return v;
}

std::vector<Vertex> Quad() {
  std::vector<Vertex> v;
  // A zero normal leaves the face's centre at the origin, so the square lies in the plane z = 0.
  Face(v, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The normal then faces -Z, towards a viewer who looks along the engine's forward.
  for (Vertex& p : v) p.nz = -1;
  return v;
}

}  // namespace

Meshes::Meshes() {
  const std::vector<Vertex> data[3] = {Box(), Cylinder(), Quad()};
  for (int i = 0; i < 3; ++i) {
    Mesh& m = meshes_[i];
    glGenVertexArrays(1, &m.array);
    glGenBuffers(1, &m.buffer);
    glBindVertexArray(m.array);
    glBindBuffer(GL_ARRAY_BUFFER, m.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[i].size() * sizeof(Vertex)), data[i].data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
    m.vertices = static_cast<GLsizei>(data[i].size());
  }
  // Unbound, so that later attribute calls cannot alter the last shape's array.
  glBindVertexArray(0);
}

Meshes::~Meshes() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.buffer);
    glDeleteVertexArrays(1, &m.array);
  }
}

void Meshes::Draw(MeshForm form) const {
  // Solids show only their outer faces; a plate shows both of its sides.
  if (form == MeshForm::Quad) glDisable(GL_CULL_FACE);
  const Mesh& m = meshes_[static_cast<int>(form)];
  glBindVertexArray(m.array);
  glDrawArrays(GL_TRIANGLES, 0, m.vertices);
  // The solids drawn next rely on culling; it is switched on here whatever it was before.
  if (form == MeshForm::Quad) glEnable(GL_CULL_FACE);
}

}  // namespace chicane::front
