#pragma once
// How a loader hands field values to components. Components declare their fields once
// (FieldSchema); the scene loader implements this reader over its file format. Each Read
// either sets the value or reports a damaged field, which fails the load with the file,
// object and field named.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/TemplateRef.h"
#include "platform/Texture.h"
#include "platform/Value.h"

namespace chicane {

class Material;

class FieldReader {
 public:
  virtual ~FieldReader() = default;

  virtual void Read(bool& v) = 0;
  virtual void Read(std::int32_t& v) = 0;
  virtual void Read(float& v) = 0;
  virtual void Read(double& v) = 0;
  virtual void Read(std::string& v) = 0;
  virtual void Read(Vector2& v) = 0;
  virtual void Read(Vector3& v) = 0;
  virtual void Read(Quaternion& v) = 0;  // Euler angles in degrees
  virtual void Read(Color& v) = 0;
  virtual void Read(Sprite& v) = 0;
  virtual void Read(Texture& v) = 0;
  virtual void Read(Material& v) = 0;
  virtual void Read(TemplateRef& v) = 0;
  virtual void Read(Value& v) = 0;  // a loosely typed argument: bool, integer, float or text
  // A named member of a compound value; a missing member leaves its default.
  virtual void ReadMember(std::string_view name, const std::function<void()>& read) = 0;
  // References are resolved once every object of the file exists; `assign` receives the
  // target object and says whether it holds what the field needs (false: damaged field).
  // `expected` names what the field needs, for the message when the target lacks it.
  virtual void ReadReference(const std::type_info& expected,
                             std::function<bool(GameObject&)> assign) = 0;
  // Lists: ReadList gives the length, then each element is read inside ReadElement.
  virtual std::size_t ReadList() = 0;
  virtual void ReadElement(std::size_t index, const std::function<void()>& read) = 0;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

// What a reference field of type T* or Ref<T> finds on its target object.
template <typename T>
[[nodiscard]] T* ResolveReference(GameObject& o) {
  if constexpr (std::is_same_v<T, GameObject>) return &o;
  else if constexpr (std::is_same_v<T, Transform>) return &o.transform();
  else return o.GetComponent<T>();
}

template <typename T>
void ReadField(FieldReader& r, T& v) {
  if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::int32_t>(v);
    r.Read(raw);
    v = static_cast<T>(raw);
  } else if constexpr (std::is_pointer_v<T>) {
    r.ReadReference(typeid(std::remove_pointer_t<T>), [&v](GameObject& o) {
      v = ResolveReference<std::remove_pointer_t<T>>(o);
      return v != nullptr;
    });
  } else if constexpr (IsRef<T>::value) {
    r.ReadReference(typeid(typename T::element_type), [&v](GameObject& o) {
      auto* p = ResolveReference<typename T::element_type>(o);
      v = p;
      return p != nullptr;
    });
  } else if constexpr (IsVector<T>::value) {
    // The vector gets its final length before any element is read, so the references that
    // resolve later still find their element.
    v.assign(r.ReadList(), typename T::value_type{});
    for (std::size_t i = 0; i < v.size(); ++i) r.ReadElement(i, [&r, &v, i] { ReadField(r, v[i]); });
  } else {
    r.Read(v);
  }
}

}  // namespace chicane
