// `chicane play` in a real window on a virtual X display: a person's keys and clicks go in
// through the X server, and what the screen shows is read back and checked where the
// scene's camera and layout say things must be.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "XvfbDisplay.h"
#include "app/PlayLoop.h"
#include "app/PlayerGame.h"
#include "app/GameSetup.h"
#include "app/SpriteArt.h"
#include "front/CameraView.h"
#include "front/GameWindow.h"
#include "front/UiLayout.h"
#include "front/WorldPainter.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/ChaseCamera.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/MeshShape.h"
#include "platform/NetworkObjects.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "platform/TrackRoad.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomService.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "network/LobbyMenu.h"
#include "race/RaceManager.h"
#include "tuning/TuningManagerCar.h"

// The window's libraries keep memory to the end of the process that no caller can free
// (D-Bus opened by SDL, the GL driver's loader): leak checking is off for this program and
// the `chicane play` it starts; the sanitizers' other checks stay on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace chicane {
namespace {

namespace fs = std::filesystem;
using test::Screenshot;
using test::XvfbDisplay;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

const fs::path kShots = CHICANE_SCREENSHOTS;

// How far (0–255 per channel) a shown pixel may stray from the colour of what it shows,
// once the light's strength on it is taken out.
constexpr double kColourTolerance = 40;

// Whether a pixel shows `c` under some light between shade and full sun.
bool Shows(Screenshot::Pixel p, Color c) {
  const double cr = c.r * 255, cg = c.g * 255, cb = c.b * 255;
  const double k = (p.r * cr + p.g * cg + p.b * cb) / std::max(cr * cr + cg * cg + cb * cb, 1.0);
  if (k < 0.35 || k > 1.2) return false;
  return std::hypot(p.r - k * cr, p.g - k * cg, p.b - k * cb) < kColourTolerance;
}

std::string Describe(Screenshot::Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

int Brightness(Screenshot::Pixel p) { return p.r + p.g + p.b; }

// Pixels of a rectangle, a few pixels in from its edges, that do not show the flat colour `c`.
int PixelsOtherThan(const Screenshot& shot, const front::ScreenRect& r, Color c) {
  constexpr int kInset = 3;
  int count = 0;
  for (int y = static_cast<int>(r.y) + kInset; y < static_cast<int>(r.y + r.height) - kInset; ++y) {
    for (int x = static_cast<int>(r.x) + kInset; x < static_cast<int>(r.x + r.width) - kInset; ++x) {
      if (!shot.Inside(static_cast<float>(x), static_cast<float>(y))) continue;
      const auto p = shot.At(x, y);
      count += std::hypot(p.r - c.r * 255, p.g - c.g * 255, p.b - c.b * 255) > kColourTolerance;
    }
  }
  return count;
}

// Pixels of a rectangle that are nearly white, as the HUD's text is.
int WhitePixels(const Screenshot& shot, const front::ScreenRect& r) {
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (!shot.Inside(static_cast<float>(x), static_cast<float>(y))) continue;
      const auto p = shot.At(x, y);
      count += p.r > 225 && p.g > 225 && p.b > 225;
    }
  }
  return count;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (XvfbDisplay::Program().empty()) return;
    display_ = new XvfbDisplay(kWidth, kHeight);
    fs::create_directories(kShots);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!display_) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the package xvfb)";
    data_ = fs::temp_directory_path() / ("chicane-window-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data_);
    game_ = std::make_unique<app::PlayerGame>(app::PlayerGameOptions{
        .data = data_.string(), .server = {}, .seed = 7, .car = {}, .name = "Tester", .program = "test_front"});
    sprites_ = std::make_unique<app::SpriteArt>(game_->content(), game_->registry());
    window_ = std::make_unique<front::GameWindow>(
        front::WindowOptions{.width = kWidth, .height = kHeight, .vsync = false, .sprites = sprites_.get()});
    loop_ = std::make_unique<app::PlayLoop>(*game_, *window_);
    // These tests are about the lobby and the races it starts; the road to it from the splash
    // is tested apart.
    device().LoadSceneNow("Menu");
  }

  void TearDown() override {
    loop_.reset();
    window_.reset();
    sprites_.reset();
    game_.reset();
    if (!data_.empty()) fs::remove_all(data_);
  }

  Device& device() { return game_->device(); }
  Scene& scene() { return device().scene(); }
  RoomService& rooms() { return device().services().Get<NetworkObjects>().rooms(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(loop_->Frame(kFrame));
  }
  template <typename Done>
  bool FramesUntil(Done done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      if (!loop_->Frame(kFrame)) return false;
    }
    return done();
  }

  // A window pixel as the screen's pixel.
  [[nodiscard]] Vector2 OnScreen(Vector2 p) const {
    const Vector2 at = window_->screenPosition();
    return {at.x + p.x, at.y + p.y};
  }
  [[nodiscard]] front::ScreenRect RectOf(std::string_view path) {
    const GameObject* object = scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    const front::UiLayout layout(scene(), window_->width(), window_->height());
    const front::UiElement* e = object ? layout.Find(*object) : nullptr;
    EXPECT_NE(e, nullptr) << path << " is not shown";
    return e ? e->rect : front::ScreenRect{};
  }

  void Click(std::string_view path) {
    const Vector2 at = OnScreen(RectOf(path).Center());
    display_->MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
    Frames(2);
    display_->Button(true);
    Frames(2);
    display_->Button(false);
    Frames(2);
  }

  Screenshot Shot(const std::string& name) {
    Frames(1);
    Screenshot shot = display_->Capture();
    shot.Save(kShots / (name + ".png"));
    return shot;
  }

  static XvfbDisplay* display_;
  fs::path data_;
  std::unique_ptr<app::PlayerGame> game_;
  std::unique_ptr<app::SpriteArt> sprites_;
  std::unique_ptr<front::GameWindow> window_;
  std::unique_ptr<app::PlayLoop> loop_;
};

XvfbDisplay* WindowTest::display_ = nullptr;

// The mouse through the X server reaches the Device as touches: a drag as one finger that
// moves with it (y counting up the window), the wheel as two fingers closing or spreading.
TEST_F(WindowTest, TheMouseDragAndWheelReachTheDeviceAsTouches) {
  const Input& input = device().input();
  // The events of one call, until `seen` holds for the touches they make.
  const auto touchesUntil = [&](auto seen) {
    for (int i = 0; i < 600; ++i) {
      if (!window_->HandleEvents(device())) return false;
      if (seen(input.touches())) return true;
      device().Frame(kFrame);
    }
    return false;
  };
  Frames(3);
  const Vector2 from = OnScreen({600, 400});
  display_->MoveTo(static_cast<int>(from.x), static_cast<int>(from.y));
  Frames(2);
  display_->Button(true);
  ASSERT_TRUE(touchesUntil([](std::span<const Touch> t) { return t.size() == 1 && t[0].phase == TouchPhase::Began; }));
  EXPECT_FLOAT_EQ(input.touches()[0].position.x, 600);
  EXPECT_FLOAT_EQ(input.touches()[0].position.y, static_cast<float>(kHeight - 400));
  // Right and up the screen.
  display_->MoveTo(static_cast<int>(from.x) + 40, static_cast<int>(from.y) - 30);
  Vector2 moved;
  ASSERT_TRUE(touchesUntil([&](std::span<const Touch> t) {
    if (t.size() == 1 && t[0].phase == TouchPhase::Moved) moved = {moved.x + t[0].deltaPosition.x, moved.y + t[0].deltaPosition.y};
    return moved == Vector2{40, 30};
  })) << "moved by " << moved.x << ", " << moved.y;
  display_->Button(false);
  ASSERT_TRUE(touchesUntil([](std::span<const Touch> t) { return t.size() == 1 && t[0].phase == TouchPhase::Ended; }));

  struct Case {
    unsigned button;
    bool closing;
    const char* name;
  };
  for (const Case& c : {Case{4, true, "wheel up"}, Case{5, false, "wheel down"}}) {
    display_->Button(true, c.button);
    display_->Button(false, c.button);
    float spreading = 0;
    ASSERT_TRUE(touchesUntil([&](std::span<const Touch> t) {
      if (t.size() != 2 || t[0].phase != TouchPhase::Moved) return false;
      spreading = t[1].deltaPosition.x - t[0].deltaPosition.x;
      return true;
    })) << c.name << " made no pinch";
    EXPECT_EQ(spreading < 0, c.closing) << c.name << " spread the fingers by " << spreading;
    EXPECT_NE(spreading, 0) << c.name;
  }
}

constexpr const char* kCreate = "Lobby/Canvas/RacesPanel/Create";
constexpr const char* kStart = "Lobby/Canvas/CarPanel/Start";

Color ImageColour(const Scene& scene, std::string_view path) {
  const GameObject* o = scene.Find(path);
  const Image* image = o ? o->GetComponent<Image>() : nullptr;
  return image ? image->color : Color::Clear();
}

// Pixels of a rectangle in the colour `c` itself: pictures are drawn without light.
int PixelsShowing(const Screenshot& shot, const front::ScreenRect& r, Color c) {
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (!shot.Inside(static_cast<float>(x), static_cast<float>(y))) continue;
      const auto p = shot.At(x, y);
      count += std::hypot(p.r - c.r * 255, p.g - c.g * 255, p.b - c.b * 255) < kColourTolerance;
    }
  }
  return count;
}

TEST_F(WindowTest, ClickingCreateInTheLobbyCreatesARoom) {
  // The paint chosen in the garage for the starter car: green on the body, gold on the rims.
  constexpr CarPaint kPaint{5, 3};
  device().prefs().SetInt("CarColor0", kPaint.body);
  device().prefs().SetInt("RimColor0", kPaint.rims);
  ASSERT_TRUE(FramesUntil([&] { return rooms().InLobby(); }, 300)) << "the lobby never connected";
  Frames(2);
  const Screenshot lobby = Shot("lobby");
  const front::ScreenRect create = RectOf(kCreate);
  const Vector2 c = create.Center();
  // The button's panel beside its label, and its label's text in the middle.
  const auto panel = lobby.At(static_cast<int>(create.x + 6), static_cast<int>(c.y));
  EXPECT_TRUE(Shows(panel, ImageColour(scene(), kCreate))) << Describe(panel);
  EXPECT_GT(WhitePixels(lobby, create), 40) << "no label on the create button";
  EXPECT_FALSE(rooms().InRoom());

  Click(kCreate);
  ASSERT_TRUE(FramesUntil([&] { return rooms().InRoom(); }, 300)) << "the click created no room";
  EXPECT_TRUE(rooms().IsMasterClient());
  Frames(5);
  const Screenshot room = Shot("room");
  const front::ScreenRect start = RectOf(kStart);
  const auto startPanel = room.At(static_cast<int>(start.x + 6), static_cast<int>(start.Center().y));
  EXPECT_TRUE(Shows(startPanel, ImageColour(scene(), kStart))) << "no start button in the room: " << Describe(startPanel);

  // The player's car in its slot and the room's track are pictures over their panels; a free
  // slot keeps its bare panel.
  struct Picture {
    const char* path;
    bool drawn;
  };
  for (const Picture& p : {Picture{"Lobby/Canvas/CarPanel/Slot0/Image", true}, Picture{"Lobby/Canvas/CarPanel/Track", true},
                           Picture{"Lobby/Canvas/CarPanel/Slot1/Image", false}}) {
    const front::ScreenRect rect = RectOf(p.path);
    const int drawn = PixelsOtherThan(room, rect, ImageColour(scene(), p.path));
    const auto area = static_cast<int>(rect.width * rect.height);
    // A car's dark outline may come near the panel's colour; its body alone is a sixth.
    if (p.drawn) {
      EXPECT_GT(drawn * 6, area) << p.path << " is an empty panel: " << drawn << " of " << area << " pixels drawn";
    } else {
      EXPECT_LT(drawn * 50, area) << p.path << " shows a picture: " << drawn << " of " << area << " pixels drawn";
    }
  }
  // The player's car wears its paint, not the model's own.
  const auto geometry = app::MakeGeometryDevice(game_->content(), game_->registry(), "WindowTest");
  const GameObject* model = geometry->Instantiate("Car0", Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(model, nullptr);
  const auto* tuning = model->GetComponentInChildren<TuningManagerCar>(true);
  ASSERT_NE(tuning, nullptr);
  const front::ScreenRect slot = RectOf("Lobby/Canvas/CarPanel/Slot0/Image");
  const auto area = static_cast<int>(slot.width * slot.height);
  const Color own = model->transform().Find("Body")->gameObject().GetComponent<Renderer>()->material.color();
  const int body = PixelsShowing(room, slot, tuning->colors[kPaint.body]);
  EXPECT_GT(body * 10, area) << "the car is not in its paint: " << body << " of " << area << " pixels";
  EXPECT_LT(PixelsShowing(room, slot, own) * 10, body) << "the model's own paint shows";
  EXPECT_GT(PixelsShowing(room, slot, tuning->colorsRims[kPaint.rims]), 20) << "no rims of the chosen colour";
}

// The garage car stands on the workshop's floor, seen through the garage's camera: round the
// car the ground shows the floor, not the sky.
TEST_F(WindowTest, TheGarageCarStandsOnTheWorkshopFloor) {
  device().LoadSceneNow("Garage");
  Frames(3);
  GameObject* ok = scene().Find("Canvas/DailyGift/Ok");
  ASSERT_NE(ok, nullptr);
  ok->GetComponent<Button>()->Press();
  Frames(30);
  const Screenshot shot = Shot("garage");
  const Camera* camera = scene().FindObjectOfType<Camera>();
  ASSERT_NE(camera, nullptr);
  const front::CameraView view(camera->transform(), *camera, window_->width(), window_->height());
  const GameObject* floor = scene().Find("Workshop/Floor");
  const Color concrete = floor ? floor->GetComponent<Renderer>()->material.color() : Color::Clear();
  // Ground points in a ring round the car, beyond its sides and ends; the car or the
  // interface hides some of them.
  int seen = 0, onFloor = 0, sky = 0;
  for (int k = 0; k < 16; ++k) {
    const float angle = static_cast<float>(k) * 2 * 3.14159265f / 16;
    const auto at = view.Project({3.5f * std::sin(angle), 0.01f, 3.5f * std::cos(angle)});
    if (!at || !shot.Inside(at->x, at->y)) continue;
    ++seen;
    const auto p = shot.At(static_cast<int>(at->x), static_cast<int>(at->y));
    onFloor += floor && Shows(p, concrete);
    sky += Shows(p, camera->backgroundColor);
  }
  ASSERT_GE(seen, 4) << "the ground round the car is out of view";
  EXPECT_EQ(sky, 0) << sky << " of " << seen << " ground points round the car show the sky";
  EXPECT_GE(onFloor * 2, seen) << onFloor << " of " << seen << " ground points round the car show the floor";
}

TEST_F(WindowTest, ClicksOutsideAnyButtonDoNothing) {
  ASSERT_TRUE(FramesUntil([&] { return rooms().InLobby(); }, 300));
  // Just beside the create button, and on its label's far edge outside the button.
  const front::ScreenRect create = RectOf(kCreate);
  for (const Vector2 p : {Vector2{create.x - 8, create.Center().y}, Vector2{create.Center().x, create.y + create.height + 8}}) {
    const Vector2 at = OnScreen(p);
    display_->MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
    Frames(2);
    display_->Button(true);
    Frames(2);
    display_->Button(false);
    Frames(30);
    EXPECT_FALSE(rooms().InRoom()) << "a click at " << p.x << ", " << p.y << " created a room";
  }
}

// A downloaded player's picture as a device holds it: a light disc on a dark ground.
std::shared_ptr<const PicturePixels> DownloadedPicture() {
  constexpr int kSide = 16;
  auto picture = std::make_shared<PicturePixels>(PicturePixels{kSide, kSide, {}});
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool disc = std::hypot(x - 7.5, y - 7.5) < 5;
      const std::uint8_t v = disc ? 235 : 40;
      picture->rgba.insert(picture->rgba.end(), {v, v, static_cast<std::uint8_t>(disc ? 235 : 70), 255});
    }
  }
  return picture;
}

// A name plate shows the picture its material names, or the downloaded picture its texture
// carries: a light middle on a dark ground, whatever the light; a plate whose picture is
// unknown keeps its plain colour.
TEST_F(WindowTest, APlateShowsThePictureItsMaterialNames) {
  Frames(2);
  GameObject& eye = scene().CreateObject("PlateEye");
  eye.transform().SetPosition({0, 0, -3});
  eye.AddComponent<Camera>();
  struct PlateCase {
    const char* texture;
    std::shared_ptr<const PicturePixels> downloaded;
    bool pictured;
  };
  for (const PlateCase& c : {PlateCase{"Avatars/Default", nullptr, true}, PlateCase{"Avatars/Nobody", nullptr, false},
                             PlateCase{"games://hub/avatar/7", DownloadedPicture(), true},
                             PlateCase{"games://hub/avatar/8", nullptr, false}}) {
    GameObject& plate = scene().CreateObject(std::string("Plate ") + c.texture);
    auto& shape = plate.AddComponent<MeshShape>();
    shape.form = MeshForm::Quad;
    shape.size = {1, 1, 0};
    plate.AddComponent<Renderer>().material.SetMainTexture(Texture{c.texture, c.downloaded});
    const std::vector<std::uint8_t> rgb = window_->Picture(scene(), ShadowQuality::Disable);
    const Screenshot shot{window_->width(), window_->height(), rgb};
    const front::CameraView view(eye.transform(), *eye.GetComponent<Camera>(), window_->width(), window_->height());
    // The head, a little above the plate's middle, and the ground in its top-left corner.
    const auto head = view.Project({0, 0.12f, 0}), ground = view.Project({-0.4f, 0.4f, 0});
    ASSERT_TRUE(head && ground && shot.Inside(head->x, head->y) && shot.Inside(ground->x, ground->y));
    const auto h = shot.At(static_cast<int>(head->x), static_cast<int>(head->y));
    const auto g = shot.At(static_cast<int>(ground->x), static_cast<int>(ground->y));
    if (c.pictured) {
      EXPECT_GT(Brightness(h), Brightness(g) + 200) << "head " << Describe(h) << ", ground " << Describe(g);
      EXPECT_LT(Brightness(g), 300) << "the plate shows no picture: " << Describe(g);
    } else {
      EXPECT_NEAR(Brightness(h), Brightness(g), 6) << c.texture << ": head " << Describe(h) << ", ground " << Describe(g);
    }
    scene().Destroy(plate);
    Frames(1);
  }
}

// Every car of the race, with the point that a camera behind it should see: the middle of
// the cabin's back, under the name plate.
struct ShownCar {
  GameObject* car;
  Vector3 cabin;
  Color paint;
};

std::vector<ShownCar> Cars(RaceManager& manager) {
  std::vector<ShownCar> cars;
  for (const Ref<CarRaceControl>& c : manager.carControllers) {
    if (!c) continue;
    GameObject& car = c->gameObject();
    Transform* cabin = car.transform().Find("Body/Cabin");
    if (!cabin) continue;
    const auto* renderer = cabin->gameObject().GetComponent<Renderer>();
    const auto* shape = cabin->gameObject().GetComponent<MeshShape>();
    cars.push_back({&car, cabin->TransformPoint({0, -shape->size.y * 0.1f, -shape->size.z * 0.5f}),
                    renderer->material.color()});
  }
  return cars;
}

class RaceWindowTest : public WindowTest {
 protected:
  // Creates a room and starts the race with clicks, then waits for the start signal.
  void StartRace() {
    ASSERT_TRUE(FramesUntil([&] { return rooms().InLobby(); }, 300));
    Click(kCreate);
    ASSERT_TRUE(FramesUntil([&] { return rooms().InRoom(); }, 300));
    Frames(3);
    Click(kStart);
    ASSERT_TRUE(FramesUntil([&] { return device().sceneName().starts_with("RaceN"); }, 600)) << "the start click loaded no race";
    ASSERT_TRUE(FramesUntil(
        [&] {
          auto* m = scene().FindObjectOfType<RaceManager>();
          return m && m->state == RaceState::RACING && m->localCar;
        },
        1200))
        << "the race never started";
    manager_ = scene().FindObjectOfType<RaceManager>();
  }

  [[nodiscard]] front::CameraView View() {
    const Camera* camera = scene().FindObjectOfType<Camera>();
    return {camera->transform(), *camera, window_->width(), window_->height()};
  }

  // Holds keys for `frames` frames from the frame in which the Device first sees them as
  // (horizontal, vertical), then lets go until it sees them released: the X server delivers
  // in its own time, however fast the frames run.
  void Hold(std::initializer_list<unsigned long> keys, Vector2 axes, int frames) {
    const Input& input = device().input();
    for (unsigned long k : keys) display_->Key(k, true);
    ASSERT_TRUE(FramesUntil(
        [&] { return input.GetAxis("Horizontal") == axes.x && input.GetAxis("Vertical") == axes.y; }, 600))
        << "the keys never reached the game";
    Frames(frames);
    for (unsigned long k : keys) display_->Key(k, false);
    ASSERT_TRUE(FramesUntil([&] { return input.GetAxis("Horizontal") == 0 && input.GetAxis("Vertical") == 0; }, 600));
  }

  RaceManager* manager_ = nullptr;
};

TEST_F(RaceWindowTest, TheRoadTheCarsAndTheHudAreWhereTheCameraMustSeeThem) {
  StartRace();
  // Drive off the grid so that the camera settles behind the car.
  const Vector2 mouseAway = OnScreen({5, 5});
  display_->MoveTo(static_cast<int>(mouseAway.x), static_cast<int>(mouseAway.y));
  Hold({XK_Up}, {0, 1}, 90);
  const Screenshot shot = Shot("race");
  const front::CameraView view = View();

  GameObject* local = &manager_->localCar->gameObject();
  const std::vector<ShownCar> cars = Cars(*manager_);
  ASSERT_EQ(cars.size(), 4u);
  for (const ShownCar& car : cars) {
    if (car.car != local) continue;
    const auto at = view.Project(car.cabin);
    ASSERT_TRUE(at && shot.Inside(at->x, at->y)) << "the player's car is out of view";
    const auto p = shot.At(static_cast<int>(at->x), static_cast<int>(at->y));
    EXPECT_TRUE(Shows(p, car.paint)) << "the player's car at " << at->x << ", " << at->y << " shows " << Describe(p);
  }

  // The road some way ahead of the car, on its centre line.
  const TrackRoad* road = scene().FindObjectOfType<TrackRoad>();
  ASSERT_NE(road, nullptr);
  const Transform& car = local->transform();
  const Vector3 ahead = car.position() + car.forward() * 20.0f;
  Vector3 nearest = road->centerLine.front();
  for (const Vector3& p : road->centerLine) {
    if (Distance(p, ahead) < Distance(nearest, ahead)) nearest = p;
  }
  const GameObject* surface = scene().Find("Track/Road/Surface1");
  ASSERT_NE(surface, nullptr);
  const Color roadColour = surface->GetComponent<Renderer>()->material.color();
  const auto roadAt = view.Project(nearest);
  ASSERT_TRUE(roadAt && shot.Inside(roadAt->x, roadAt->y)) << "the road ahead is out of view";
  const auto roadPixel = shot.At(static_cast<int>(roadAt->x), static_cast<int>(roadAt->y));
  EXPECT_TRUE(Shows(roadPixel, roadColour)) << "the road ahead shows " << Describe(roadPixel);

  // The HUD: lap, position and speed labels hold their text and show it in their rectangles.
  EXPECT_EQ(manager_->lapGUI->text, "1/" + std::to_string(manager_->totalLaps));
  EXPECT_FALSE(manager_->positionGUI->text.empty());
  const auto* vehicle = manager_->localCar->GetComponent<VehicleController>();
  EXPECT_EQ(manager_->speedGUI->text, std::to_string(std::lround(vehicle->speed())) + " km/h");
  EXPECT_GT(vehicle->speed(), 10) << "the car held on the throttle is not under way";
  for (const char* label : {"Race/Hud/Lap", "Race/Hud/Position", "Race/Hud/Speed"}) {
    EXPECT_GT(WhitePixels(shot, RectOf(label)), 30) << label << " shows no text";
  }
  // Where no label is, the sky shows no white; nor the weapon image its panel in a race
  // without weapons.
  EXPECT_EQ(WhitePixels(shot, {static_cast<float>(kWidth) * 0.45f, 5, 60, 30}), 0);
  EXPECT_EQ(PixelsShowing(shot, RectOf("Race/Hud/WeaponImage"), ImageColour(scene(), "Race/Hud/WeaponImage")), 0);
}

TEST_F(RaceWindowTest, TheOtherCarsShowInTheirOwnColours) {
  StartRace();
  // The camera behind the last car of the grid sees the three before it.
  const std::vector<ShownCar> cars = Cars(*manager_);
  ASSERT_EQ(cars.size(), 4u);
  const ShownCar* last = &cars.front();
  const Vector3 forward = manager_->localCar->transform().forward();
  for (const ShownCar& c : cars) {
    if (Dot(c.car->transform().position(), forward) < Dot(last->car->transform().position(), forward)) last = &c;
  }
  auto* chase = scene().FindObjectOfType<ChaseCamera>();
  chase->SetTarget(&last->car->transform());
  chase->distance = 12;
  chase->height = 4;
  Frames(120);
  const Screenshot shot = Shot("grid");
  const front::CameraView view = View();
  int seen = 0;
  std::string report;
  for (const ShownCar& car : Cars(*manager_)) {
    const auto at = view.Project(car.cabin);
    if (!at || !shot.Inside(at->x, at->y)) continue;
    const auto p = shot.At(static_cast<int>(at->x), static_cast<int>(at->y));
    const bool shows = Shows(p, car.paint);
    seen += shows;
    report += car.car->name + " at " + std::to_string(static_cast<int>(at->x)) + "," + std::to_string(static_cast<int>(at->y)) +
              (shows ? " shows its paint; " : " shows " + Describe(p) + "; ");
  }
  // A car straight behind another may hide its cabin; most show.
  EXPECT_GE(seen, 3) << report;

  // The players panel shows every car's picture in the paint that car wears, not in its
  // model's own.
  const auto geometry = app::MakeGeometryDevice(game_->content(), game_->registry(), "WindowTest");
  const auto bodyColour = [](const GameObject& car) {
    return car.transform().Find("Body")->gameObject().GetComponent<Renderer>()->material.color();
  };
  for (int row = 1; row <= 4; ++row) {
    const std::string path = "Race/PlayersPanel/Row" + std::to_string(row);
    const auto* panel = scene().Find(path)->GetComponent<CarPanelGUI>();
    ASSERT_TRUE(panel && panel->carGUI) << path << " shows no car";
    const GameObject& car = panel->carGUI->gameObject();
    const GameObject* model = geometry->Instantiate(car.name, Vector3::Zero(), Quaternion::Identity());
    ASSERT_NE(model, nullptr) << car.name;
    const front::ScreenRect icon = RectOf(path + "/Icon");
    const int painted = PixelsShowing(shot, icon, bodyColour(car));
    EXPECT_GT(painted * 36, static_cast<int>(icon.width * icon.height))
        << path << " (" << car.name << ") shows " << painted << " pixels of its car's paint";
    if (bodyColour(*model) == bodyColour(car)) continue;
    const int own = PixelsShowing(shot, icon, bodyColour(*model));
    EXPECT_GT(painted, 3 * own) << path << " (" << car.name << ") shows " << own << " pixels of its model's own paint";
  }
}

TEST_F(RaceWindowTest, SteeringLeftMovesTheCarLeftAndRightMovesItRight) {
  StartRace();
  const Vector2 mouseAway = OnScreen({5, 5});
  display_->MoveTo(static_cast<int>(mouseAway.x), static_cast<int>(mouseAway.y));
  Hold({XK_Up}, {0, 1}, 60);
  struct Case {
    unsigned long key;
    float side;  // −1 left, +1 right
    const char* name;
  };
  for (const Case& c : {Case{XK_Left, -1, "left"}, Case{XK_Right, 1, "right"}, Case{XK_a, -1, "a"}, Case{XK_d, 1, "d"}}) {
    const Transform& car = manager_->localCar->transform();
    const Vector3 from = car.position(), right = car.right();
    Hold({XK_Up, c.key}, {c.side, 1}, 45);
    const float sideways = Dot(car.position() - from, right);
    EXPECT_GT(sideways * c.side, 0.5f) << c.name << " moved the car " << sideways << " m to the right";
    Hold({XK_Up}, {0, 1}, 40);
  }
}

// In the armed arena the HUD shows the weapon in hand as its picture over the image's panel,
// with its ammunition under it; Q steps to the next weapon, whose picture is another. In a
// race without weapons the image stays off: nothing but the sky where it would be.
TEST_F(RaceWindowTest, TheArenaHudShowsThePictureOfTheWeaponInHand) {
  ASSERT_TRUE(FramesUntil([&] { return rooms().InLobby(); }, 300));
  Click(kCreate);
  ASSERT_TRUE(FramesUntil([&] { return rooms().InRoom(); }, 300));
  constexpr const char* kWeapon = "Race/Hud/WeaponImage";
  const auto* lobby = scene().Find("Lobby")->GetComponent<LobbyMenu>();
  constexpr std::int32_t kArena = 4;
  for (int click = 0; click < 8 && lobby->trackIndex != kArena; ++click) Click("Lobby/Canvas/CarPanel/TrackNext");
  ASSERT_EQ(lobby->trackIndex, kArena);
  Click(kStart);
  ASSERT_TRUE(FramesUntil([&] { return device().sceneName() == "RaceN4"; }, 600)) << "the arena did not load";
  const auto image = [&] { return scene().Find(kWeapon)->GetComponent<Image>(); };
  ASSERT_TRUE(FramesUntil([&] { return image()->isActiveAndEnabled() && !image()->sprite.empty(); }, 600))
      << "the HUD shows no weapon";

  std::vector<Screenshot> shots;
  for (const char* weapon : {"Weapons/Gun", "Weapons/MineLayer", "Weapons/Twister"}) {
    ASSERT_TRUE(FramesUntil([&] { return image()->sprite.name == weapon; }, 600)) << "Q never reached " << weapon;
    shots.push_back(Shot(std::string("arena-") + (weapon + 8)));
    const front::ScreenRect rect = RectOf(kWeapon);
    const auto area = static_cast<int>(rect.width * rect.height);
    const int drawn = PixelsOtherThan(shots.back(), rect, image()->color);
    EXPECT_GT(drawn * 8, area) << weapon << ": " << drawn << " of " << area << " pixels drawn over the panel";
    EXPECT_GT(PixelsShowing(shots.back(), rect, image()->color) * 4, area) << weapon << " has no panel behind it";
    EXPECT_GT(WhitePixels(shots.back(), RectOf("Race/Hud/WeaponText")), 20) << "no ammunition under " << weapon;
    display_->Key(XK_q, true);
    Frames(2);
    display_->Key(XK_q, false);
  }
  const front::ScreenRect rect = RectOf(kWeapon);
  for (std::size_t a = 0; a < shots.size(); ++a) {
    const Screenshot& other = shots[(a + 1) % shots.size()];
    int differing = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        const auto p = shots[a].At(x, y), q = other.At(x, y);
        differing += std::hypot(p.r - q.r, p.g - q.g, p.b - q.b) > kColourTolerance;
      }
    }
    EXPECT_GT(differing * 10, static_cast<int>(rect.width * rect.height)) << "weapons " << a << " and the next look alike";
  }
}

// Whether the ray from `from` along `direction` passes through the middle part (`core` of
// each side) of the object's box, so that its end is well inside the box's shadow.
bool RayHitsBox(const GameObject& object, Vector3 from, Vector3 direction, float core) {
  const MeshShape* shape = object.GetComponent<MeshShape>();
  const Transform& node = object.transform();
  const Vector3 o = node.InverseTransformPoint(from);
  const Vector3 d = node.InverseTransformPoint(from + direction) - o;
  const Vector3 half = shape->size * (0.5f * core);
  float enter = 0, leave = 1e9f;
  for (int axis = 0; axis < 3; ++axis) {
    const float oa = axis == 0 ? o.x : axis == 1 ? o.y : o.z;
    const float da = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
    const float ca = axis == 0 ? shape->center.x : axis == 1 ? shape->center.y : shape->center.z;
    const float ha = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
    if (std::abs(da) < 1e-6f) {
      if (std::abs(oa - ca) > ha) return false;
      continue;
    }
    float t0 = (ca - ha - oa) / da, t1 = (ca + ha - oa) / da;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

TEST_F(RaceWindowTest, HardShadowsDarkenTheRoadBesideACarOnTheSideAwayFromTheSun) {
  StartRace();
  const Vector2 mouseAway = OnScreen({5, 5});
  display_->MoveTo(static_cast<int>(mouseAway.x), static_cast<int>(mouseAway.y));
  Frames(30);
  GameObject& car = manager_->localCar->gameObject();
  // The boxes of the car's body and cabin cast the shadow looked for.
  const GameObject& body = car.transform().Find("Body")->gameObject();
  const GameObject& cabin = car.transform().Find("Body/Cabin")->gameObject();
  const TrackRoad* road = scene().FindObjectOfType<TrackRoad>();
  ASSERT_NE(road, nullptr);
  Vector3 nearest = road->centerLine.front();
  for (const Vector3& p : road->centerLine) {
    if (Distance(p, car.transform().position()) < Distance(nearest, car.transform().position())) nearest = p;
  }
  const Color roadColour = scene().Find("Track/Road/Surface1")->GetComponent<Renderer>()->material.color();

  device().SetShadowQuality(ShadowQuality::Disable);
  const Screenshot off = Shot("shadows-off");
  const front::CameraView offView = View();
  device().SetShadowQuality(ShadowQuality::HardOnly);
  const Screenshot on = Shot("shadows-on");
  const front::CameraView onView = View();

  // Road points around the car whose way to the sun runs through the middle of its body or
  // cabin, and which the camera sees as road (not hidden behind the car).
  const Vector3 sun = front::TowardSun();
  const Transform& pose = car.transform();
  int hit = 0, shaded = 0, darker = 0;
  std::string report;
  for (float across = -4; across <= 4; across += 0.1f) {
    for (float along = -4; along <= 4; along += 0.1f) {
      Vector3 ground = pose.position() + pose.right() * across + pose.forward() * along;
      ground.y = nearest.y + 0.01f;
      if (!RayHitsBox(body, ground, sun, 0.9f) && !RayHitsBox(cabin, ground, sun, 0.9f)) continue;
      ++hit;
      const auto a = offView.Project(ground), b = onView.Project(ground);
      if (!a || !b || !off.Inside(a->x, a->y) || !on.Inside(b->x, b->y)) continue;
      const auto lit = off.At(static_cast<int>(a->x), static_cast<int>(a->y));
      if (!Shows(lit, roadColour)) continue;
      const auto dark = on.At(static_cast<int>(b->x), static_cast<int>(b->y));
      ++shaded;
      const bool isDarker = Brightness(dark) * 4 < Brightness(lit) * 3;
      darker += isDarker;
      if (!isDarker) report += Describe(lit) + " → " + Describe(dark) + "; ";
    }
  }
  ASSERT_GE(shaded, 10) << "too few road pixels in the car's shadow are in view (" << hit << " in its shadow)";
  EXPECT_GE(darker * 10, shaded * 9) << darker << " of " << shaded << " darker: " << report;

  // Sunlit road ahead keeps its brightness.
  const Vector3 ahead = pose.position() + pose.forward() * 20.0f;
  Vector3 roadAhead = road->centerLine.front();
  for (const Vector3& p : road->centerLine) {
    if (Distance(p, ahead) < Distance(roadAhead, ahead)) roadAhead = p;
  }
  const auto a = offView.Project(roadAhead), b = onView.Project(roadAhead);
  ASSERT_TRUE(a && b && off.Inside(a->x, a->y) && on.Inside(b->x, b->y));
  const int litAhead = Brightness(off.At(static_cast<int>(a->x), static_cast<int>(a->y)));
  const int onAhead = Brightness(on.At(static_cast<int>(b->x), static_cast<int>(b->y)));
  EXPECT_NEAR(onAhead, litAhead, 12);
}

// The program itself, as a person starts it: it opens its window, draws the first scene of the
// game's road and writes its last picture on quitting.
TEST(PlayProgramTest, ChicanePlayDrawsItsFirstSceneInAWindow) {
  if (XvfbDisplay::Program().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the package xvfb)";
  XvfbDisplay display(640, 360);
  const fs::path root = fs::temp_directory_path() / ("chicane-play-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path picture = root / "first.png";
  const std::string command = "LSAN_OPTIONS=detect_leaks=0 " + std::string(CHICANE_BINARY) + " play --size 640x360 --frames 60 --seed 1 --data " +
                              (root / "data").string() + " --screenshot " + picture.string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(fs::exists(picture));
  std::ifstream in(picture, std::ios::binary);
  char header[24] = {};
  in.read(header, sizeof header);
  // A PNG of the window's size: the width and height are the big-endian words at 16 and 20.
  const auto word = [&](int at) {
    return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
           (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
  };
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  EXPECT_EQ(word(16), 640);
  EXPECT_EQ(word(20), 360);
  fs::remove_all(root);
}

TEST(PlayProgramTest, ChicanePlayWithoutADisplaySaysSo) {
  const fs::path root = fs::temp_directory_path() / ("chicane-nodisplay-" + std::to_string(::getpid()));
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CHICANE_BINARY) +
                              " play --frames 1 --data " + (root / "data").string() + " 2>&1";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  const int status = ::pclose(out);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(text.find("chicane play: cannot open a window"), std::string::npos) << text;
  fs::remove_all(root);
}

}  // namespace
}  // namespace chicane
