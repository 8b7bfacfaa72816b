// The simulated networks as a listener sees them: every notification on a later frame than
// the call, timed on the Device's frame clock, reproducible from the Device's seed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceRandom.h"
#include "services/AdSimulation.h"
#include "support/TestDevice.h"

namespace chicane::services {
namespace {

// Writes each notification with the frame and time it came in.
class Heard final : public AdNetworkAListener, public AdNetworkBListener {
 public:
  // Keeps a reference to the Device for its clock, so the Device must outlive the listener.
  explicit Heard(Device& d) : device_(d) {}
  // The three vectors run in parallel: entry i of each describes the same notification. Note is
  // the one place that appends, which keeps them aligned.
  std::vector<std::string> lines;
  std::vector<std::int64_t> frames;
  std::vector<double> times;

  void OnInitializationComplete() override { Note("init"); }
  void OnInitializationFailed(AdNetworkAError e, std::string_view) override { Note("init failed " + std::string(Name(e))); }
  void OnPlacementLoaded(std::string_view id) override { Note("loaded " + std::string(id)); }
  void OnPlacementFailedToLoad(std::string_view id, AdNetworkAError e, std::string_view) override {
    Note("load failed " + std::string(id) + " " + std::string(Name(e)));
  }
  void OnShowFailure(std::string_view id, AdNetworkAError e, std::string_view) override {
    Note("show failed " + std::string(id) + " " + std::string(Name(e)));
  }
  void OnShowStart(std::string_view id) override { Note("start " + std::string(id)); }
  void OnShowClick(std::string_view id) override { Note("click " + std::string(id)); }
  void OnShowComplete(std::string_view id, ShowCompletionState s) override {
    Note("complete " + std::string(id) + " " + std::string(Name(s)));
  }
  // The B prefix tells this network's notifications from network A's, since both write into one
  // list.
  void OnInitialized(bool ok) override { Note(ok ? "B init" : "B init failed"); }
  void OnInterstitialDismissed() override { Note("B interstitial dismissed"); }
  void OnRewardedVideoDismissed() override { Note("B rewarded dismissed"); }
  void OnRewardedVideoCompleted(std::int32_t) override { Note("B rewarded completed"); }

 private:
  void Note(std::string line) {
    lines.push_back(std::move(line));
    frames.push_back(device_.time().frameCount);
    times.push_back(device_.time().unscaledTime);
  }
  Device& device_;
};

// A started Device with the simulation installed and a listener ready. Members are destroyed in
// reverse order, so the listener goes before the Device it refers to; the simulation pointer is
// not owned here.
struct Sim {
  test::TestDevice t;
  AdSimulation* simulation = nullptr;
  std::unique_ptr<Heard> heard;

  explicit Sim(const std::string& option, std::uint64_t seed = 3) {
    t.content.AddScene("Empty", {"Empty", {{"objects", nlohmann::json::array()}}});
    t.Start();
    // The seeded random source is in place before the simulation is installed, so that a run can
    // be repeated from its seed.
    DeviceRandom::Install(*t.device, seed);
    AdSimulationSettings settings;
    EXPECT_EQ(ApplyAdsOption(option, settings), std::nullopt);
    // Install returns null when the settings are disabled, so the option "off" must not be used
    // with this helper: A() and B() dereference the pointer.
    simulation = AdSimulation::Install(*t.device, settings);
    t.device->LoadSceneNow("Empty");
    heard = std::make_unique<Heard>(*t.device);
  }
  // Steps of a thirtieth of a second mean a notification can come up to about 0.033 s after it is
  // due.
  void Run(double seconds) { t.device->RunFor(seconds, 1.0f / 30.0f); }
  SimulatedAdNetworkA& A() { return simulation->networkA(); }
  SimulatedAdNetworkB& B() { return simulation->networkB(); }
};

TEST(AdSimulationTest, NotificationsComeOnALaterFrameAfterTheLatency) {
  Sim s("fill=1,failure=0,latency=0,length=1");
  s.A().Initialize("p", false, *s.heard);
  s.A().Load("video");            // asked before initialisation completed: loads when it does
  s.A().Load("noSuchPlacement");  // refused, but not inside the call either
  EXPECT_TRUE(s.heard->lines.empty());
  // No frame has run since the calls above, so this is the frame they were made in.
  const std::int64_t asked = s.t.device->time().frameCount;
  s.Run(0.2);
  // Without this check an empty list would pass the loop below without testing anything.
  ASSERT_GE(s.heard->lines.size(), 3u);
  for (std::int64_t frame : s.heard->frames) EXPECT_GT(frame, asked);

  Sim slow("fill=1,failure=0,latency=2,length=1");
  slow.A().Initialize("p", false, *slow.heard);
  slow.A().Load("video");
  slow.Run(5);
  EXPECT_EQ(slow.heard->lines, (std::vector<std::string>{"init", "loaded video"}));
  // The early load starts its own latency once initialisation completes, so the answers fall at 2
  // s and 2 + 2 = 4 s. The tolerance of 0.05 s allows for one frame of rounding.
  EXPECT_NEAR(slow.heard->times[0], 2, 0.05);
  EXPECT_NEAR(slow.heard->times[1], 4, 0.05);
}

TEST(AdSimulationTest, NetworkAAnswersEachRequestAsItsSettingsSay) {
  struct Case {
    const char* settings;
    const char* project;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"fill=1,failure=0", "p", {"init", "loaded video", "start video", "complete video COMPLETED"}},
      {"fill=0,failure=0", "p", {"init", "load failed video NO_FILL", "show failed video NOT_READY"}},
      {"fill=1,failure=1", "p", {"init", "load failed video INTERNAL_ERROR", "show failed video NOT_READY"}},
      {"fill=1,failure=0", "", {"init failed INVALID_ARGUMENT", "load failed video NOT_INITIALIZED",
                                "show failed video NOT_READY"}},
  };
  for (const Case& c : cases) {
    Sim s(std::string(c.settings) + ",latency=1,length=2");
    s.A().Initialize(c.project, false, *s.heard);
    // Half a second is less than the latency of 1 s, so Load is asked while initialisation is
    // still pending. Where both succeed, they answer at about 1 s and 2 s, well before Show at 3.5
    // s.
    s.Run(0.5);
    s.A().Load("video");
    s.Run(3);
    // Show is called even where the load failed, to check that it answers NOT_READY.
    s.A().Show("video", *s.heard);
    s.Run(5);
    // Comparing the whole list also catches extra, repeated or misordered notifications.
    EXPECT_EQ(s.heard->lines, c.heard) << c.settings << " " << c.project;
  }
}

TEST(AdSimulationTest, NetworkBCachesAfterInitialisingAndShowsFromItsCache) {
  Sim s("fill=1,failure=0,skip=0,latency=1,length=2");
  s.B().CacheInterstitial();  // before anyone listens the network has not started
  s.Run(3);
  EXPECT_FALSE(s.B().HasCachedInterstitial());
  s.B().Subscribe(*s.heard);
  // Subscribing starts the network; 1.5 s outlasts its latency of 1 s, so the cache requests below
  // find it initialised.
  s.Run(1.5);
  s.B().CacheInterstitial();
  s.B().CacheRewardedVideo();
  EXPECT_FALSE(s.B().HasCachedInterstitial());
  s.Run(1.5);
  ASSERT_TRUE(s.B().HasCachedInterstitial());
  ASSERT_TRUE(s.B().HasCachedRewardedVideo());
  s.B().ShowRewardedVideo();
  // Showing uses up the cached ad at once, not when the ad ends.
  EXPECT_FALSE(s.B().HasCachedRewardedVideo());
  EXPECT_TRUE(s.simulation->showing());
  // Long enough for the ad's 2 s, after which completion must be heard before dismissal.
  s.Run(5);
  EXPECT_FALSE(s.simulation->showing());
  EXPECT_EQ(s.heard->lines, (std::vector<std::string>{"B init", "B rewarded completed", "B rewarded dismissed"}));
  // One that stops listening hears nothing more.
  s.B().Unsubscribe(*s.heard);
  // The interstitial cached earlier has not been shown yet, so there is an ad to show; the count
  // staying at 3 proves the listener is detached.
  s.B().ShowInterstitial();
  s.Run(3);
  EXPECT_EQ(s.heard->lines.size(), 3u);
}

TEST(AdSimulationTest, SameSeedSameAnswersAndAdsOffInstallsNone) {
  // Builds a new Sim for each call, so nothing but the seed differs between runs.
  const auto answers = [](std::uint64_t seed) {
    Sim s("fill=0.5,failure=0.2,latency=0.1,length=0.1", seed);
    s.A().Initialize("p", false, *s.heard);
    // Each wait outlasts what it waits for: 0.3 s covers initialisation and the first load at 0.1
    // s each, and 0.5 s covers an ad of 0.1 s. Forty rounds give two seeds ample chance to differ.
    for (int i = 0; i < 40; ++i) {
      s.A().Load("video");
      s.Run(0.3);
      s.A().Show("video", *s.heard);
      s.Run(0.5);
    }
    return s.heard->lines;
  };
  EXPECT_EQ(answers(11), answers(11));
  EXPECT_NE(answers(11), answers(12));

  test::TestDevice t;
  t.Start();
  DeviceRandom::Install(*t.device, 1);
  AdSimulationSettings off;
  off.enabled = false;
  // With ads off neither network is registered as a service, so code that looks one up must be
  // ready for null.
  EXPECT_EQ(AdSimulation::Install(*t.device, off), nullptr);
  EXPECT_EQ(t.device->services().Find<AdNetworkA>(), nullptr);
  EXPECT_EQ(t.device->services().Find<AdNetworkB>(), nullptr);
}

}  // namespace
}  // namespace chicane::services
