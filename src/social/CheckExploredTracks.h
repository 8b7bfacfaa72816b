#pragma once
// The explored-tracks bookkeeping of a race scene: starting a scene marks it explored, and once
// every race scene of the tracks that count is marked, the explore-all-tracks achievement is
// unlocked (again at every later start). A mark is the scene's own name + "Explored", and the
// count reads the marks of the race scenes "RaceN" + index, the names the lobby loads.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class CheckExploredTracks : public Component {
 public:
  std::int32_t tracksCount = 4;

  static void Fields(auto& f) { f.Field("tracksCount", &CheckExploredTracks::tracksCount); }

 protected:
  void Start() override;
};

}  // namespace chicane
