#include "TrackShapes.h"

namespace chicane::trackgen {

std::vector<TrackShape> TrackShapes() {
  return {
      // A long oval with one kinked straight: flat out, two fast hairpins.
      {0,
       {{0, -90}, {200, -90}, {330, -70}, {390, 0}, {330, 70}, {200, 90}, {0, 80}, {-200, 90}, {-330, 70},
        {-390, 0}, {-330, -70}, {-200, -90}},
       14},
      // A bean: a wide sweeper, a tight hairpin at the waist and an esses section.
      {1,
       {{0, 0}, {224, -42}, {448, 0}, {588, 140}, {560, 322}, {406, 406}, {280, 322}, {210, 210}, {98, 210},
        {14, 322}, {-140, 364}, {-280, 266}, {-294, 98}, {-182, 14}},
       14},
      // A long circuit: a back straight, a chicane, a double-apex bend and a loop at the end.
      {2,
       {{0, 0}, {325, 0}, {585, 13}, {676, 104}, {624, 208}, {676, 312}, {611, 429}, {442, 468}, {260, 416},
        {156, 468}, {0, 494}, {-195, 468}, {-338, 364}, {-364, 208}, {-299, 78}, {-169, 0}},
       14},
      // A short technical track: many corners of different radius, little straight.
      {3,
       {{0, 0}, {120, -10}, {200, 40}, {210, 130}, {150, 190}, {60, 170}, {20, 230}, {50, 290}, {20, 340}, {-40, 360},
        {-140, 320}, {-170, 220}, {-130, 145}, {-160, 80}, {-110, 10}},
       14},
  };
}

}  // namespace chicane::trackgen
