#pragma once
// The name plate over a car: the driver's picture and name, turned every frame to face the
// same way as the chase camera so that it stays readable. The device that creates a car
// initialises the plate on every device with one call, NetInitAvatar, which also tells each
// device's tracker whether the car is a bot. This device's own car shows no plate.

#include <array>
#include <string>
#include <string_view>

#include "platform/ChaseCamera.h"
#include "platform/FieldSchema.h"
#include "platform/Renderer.h"
#include "platform/Routine.h"
#include "platform/Text3D.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "race/CarGUI.h"
#include "race/CarNamePlate.h"

namespace chicane {

class PlayerAvatar : public CarNamePlate {
 public:
  Renderer* avatar = nullptr;  // the picture surface
  Text3D* Name = nullptr;
  Texture texture;             // the default picture, until a downloaded one replaces it
  CarGUI* carGui = nullptr;
  ChaseCamera* _camera = nullptr;
  Transform* avatarTransform = nullptr;
  Transform* cameraTransform = nullptr;
  bool init = false;

  static void Fields(auto& f) {
    f.Field("avatar", &PlayerAvatar::avatar);
    f.Field("Name", &PlayerAvatar::Name);
    f.Field("texture", &PlayerAvatar::texture);
    f.Field("carGui", &PlayerAvatar::carGui);
    f.Field("_camera", &PlayerAvatar::_camera);
    f.Field("avatarTransform", &PlayerAvatar::avatarTransform);
    f.Field("cameraTransform", &PlayerAvatar::cameraTransform);
    f.Field("init", &PlayerAvatar::init);
  }

  PlayerAvatar();

  // Initialises the plate of this car on every device, this one included. A bot's name is
  // drawn here, by the car's creator, and travels with the call, so that every device's
  // plate and results table name the bot alike.
  void InitAvatar(bool bot) override;
  [[nodiscard]] std::string ShownName() const override;
  // `botName`: the creator's draw; one that is not on the list is replaced by a local draw.
  void NetInitAvatar(bool bot, const std::string& botName);
  [[nodiscard]] std::string RandomName();
  // A name from the list that no other plate of the scene shows, when a few draws find one.
  [[nodiscard]] std::string UnusedRandomName();
  [[nodiscard]] static bool IsBotName(std::string_view name);
  // Shows the picture at `url` once it has arrived; a failed fetch leaves the plate as it is.
  Routine DownloadPicture(std::string url);

  static constexpr std::array<std::string_view, 81> kBotNames = {
      "Noah",     "Liam",        "Mason",     "Jacob",    "William",  "Ethan",    "James",   "Alexander",
      "Michael",  "Benjamin",    "Elijah",    "Daniel",   "Aiden",    "Logan",    "Matthew", "Lucas",
      "Jackson",  "David",       "Oliver",    "Jayden",   "Joseph",   "Gabriel",  "Samuel",  "Carter",
      "Anthony",  "John",        "Dylan",     "Luke",     "Henry",    "Andrew",   "Isaac",   "Christopher",
      "Joshua",   "Wyatt",       "Sebastian", "Owen",     "Caleb",    "Nathan",   "Ryan",    "Jack",
      "Hunter",   "Levi",        "Christian", "Jaxon",    "Julian",   "Landon",   "Grayson", "Jonathan",
      "Isaiah",   "Charles",     "Thomas",    "Aaron",    "Eli",      "Connor",   "Jeremiah", "Cameron",
      "Josiah",   "Adrian",      "Colton",    "Jordan",   "Brayden",  "Nicholas", "Robert",  "Angel",
      "Hudson",   "Lincoln",     "Evan",      "Dominic",  "Austin",   "Gavin",    "Nolan",   "Parker",
      "Adam",     "Chase",       "Jace",      "Ian",      "Cooper",   "Easton",   "Kevin",   "Jose",
      "Tyler"};

 protected:
  void Update() override;
};

}  // namespace chicane
