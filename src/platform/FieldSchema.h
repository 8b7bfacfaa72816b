#pragma once
// The fields of a component type, as a scene editor would set them: a name for each public
// member, and how to read it. A component declares them in a static function
//
//   static void Fields(auto& f) {
//     f.Field("totalLaps", &RaceManager::totalLaps);
//     f.Field("spawnPoints", &RaceManager::spawnPoints);
//   }

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/FieldReader.h"

namespace chicane {

class Component;

// One named field of any component type, type-erased for the loader.
struct FieldEntry {
  std::string name;
  std::function<void(Component&, FieldReader&)> read;
};

template <typename C>
class FieldSchema {
 public:
  explicit FieldSchema(std::vector<FieldEntry>& out) : out_(out) {}

  // Members of a base class count too, so a derived component lists its base's fields
  // by calling the base's Fields with the same schema.
  template <typename T, typename B>
    requires std::is_base_of_v<B, C>
  void Field(std::string name, T B::*member) {
    out_.push_back({std::move(name), [member](Component& c, FieldReader& r) {
                      ReadField(r, static_cast<C&>(c).*member);
                    }});
  }

 private:
  std::vector<FieldEntry>& out_;
};

}  // namespace chicane
