#pragma once
// The component types that content files may name, with their field schemas. Built once at
// start-up and read-only afterwards, so any number of Devices can share one. Each game folder
// registers its own types here; the engine's scene loader reads them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class ComponentRegistry {
 public:
  struct Type {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldEntry> fields;
    [[nodiscard]] const FieldEntry* FindField(std::string_view field) const;
  };

  // Registers T under `name`; T's static Fields(schema), when it has one, lists its fields.
  template <typename T>
  void Register(std::string name) {
    Type type{name, [] { return std::make_unique<T>(); }, {}};
    if constexpr (requires(FieldSchema<T>& s) { T::Fields(s); }) {
      FieldSchema<T> schema(type.fields);
      T::Fields(schema);
    }
    Add(std::move(type));
  }

  [[nodiscard]] const Type* Find(std::string_view name) const;

 private:
  void Add(Type type);
  std::unordered_map<std::string, Type> types_;
};

}  // namespace chicane
