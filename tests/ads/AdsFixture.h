#pragma once
// A Device whose first scene holds the ads scheduler, and a garage scene with a wallet that
// the scheduler pays free coins into. The ad networks are either the simulated ones or the
// scripted ones below, which record every call and deliver a notification only when the
// test says so.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/FreeCoinsReceiver.h"
#include "ads/RegisterAdsComponents.h"
#include "platform/AdNetworkA.h"
#include "platform/AdNetworkB.h"
#include "platform/DeviceRandom.h"
#include "services/AdSimulation.h"
#include "support/TestDevice.h"

namespace chicane::test {

// The garage's side of a rewarded video: counts what it was paid.
class Wallet : public Component, public FreeCoinsReceiver {
 public:
  std::int32_t coins = 0;
  void FreeCoinsReward() override { coins += 1000; }
};

class ScriptedNetworkA final : public AdNetworkA {
 public:
  void Initialize(std::string_view projectId, bool testMode, AdNetworkAListener& l) override {
    calls.push_back("Initialize " + std::string(projectId) + (testMode ? " test" : ""));
    listener = &l;
  }
  void Load(std::string_view placementId) override { calls.push_back("Load " + std::string(placementId)); }
  void Show(std::string_view placementId, AdNetworkAListener& l) override {
    calls.push_back("Show " + std::string(placementId));
    listener = &l;
  }
  void Forget(AdNetworkAListener& l) override {
    if (listener == &l) listener = nullptr;
  }
  [[nodiscard]] long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  std::vector<std::string> calls;
  AdNetworkAListener* listener = nullptr;
};

class ScriptedNetworkB final : public AdNetworkB {
 public:
  [[nodiscard]] bool HasCachedInterstitial() const override { return interstitial; }
  void ShowInterstitial() override {
    calls.push_back("ShowInterstitial");
    interstitial = false;
  }
  void CacheInterstitial() override { calls.push_back("CacheInterstitial"); }
  [[nodiscard]] bool HasCachedRewardedVideo() const override { return rewardedVideo; }
  void ShowRewardedVideo() override {
    calls.push_back("ShowRewardedVideo");
    rewardedVideo = false;
  }
  void CacheRewardedVideo() override { calls.push_back("CacheRewardedVideo"); }
  void Subscribe(AdNetworkBListener& l) override { listeners.push_back(&l); }
  void Unsubscribe(AdNetworkBListener& l) override { std::erase(listeners, &l); }
  [[nodiscard]] long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  bool interstitial = false;
  bool rewardedVideo = false;
  std::vector<std::string> calls;
  std::vector<AdNetworkBListener*> listeners;
};

struct AdsFixture {
  static constexpr float kFrame = 1.0f / 30.0f;

  TestDevice t;
  services::AdSimulation* simulation = nullptr;
  std::vector<std::string> adverts;  // "A interstitial completed", as the simulation reports them

  explicit AdsFixture(std::int32_t market = 0, float delay = 60) {
    RegisterAdsComponents(t.registry);
    t.registry.Register<Wallet>("Wallet");
    const nlohmann::json ads = {{"name", "Ads"},
                                {"components",
                                 {{{"type", "AdsManager"},
                                   {"fields", {{"market", market}, {"networkAProjectId", "p"}, {"delayBetweenAds", delay}}}}}}};
    t.content.AddScene("Menu", {"Menu", {{"objects", {ads, {{"name", "Lobby"}}}}}});
    t.content.AddScene("Garage", {"Garage", {{"objects", {ads, {{"name", "Main"}, {"components", {{{"type", "Wallet"}}}}}}}}});
    t.Start();
    DeviceRandom::Install(*t.device, 7);
  }

  // The simulated networks with `option` over settings that draw nothing: every request
  // fills, nothing fails or is skipped, answers take 1 s and an interstitial lasts 3 s.
  void Simulate(const std::string& option = "") {
    services::AdSimulationSettings settings;
    EXPECT_EQ(services::ApplyAdsOption("fill=1,failure=0,skip=0,latency=1,length=3", settings), std::nullopt);
    if (!option.empty()) {
      EXPECT_EQ(services::ApplyAdsOption(option, settings), std::nullopt);
    }
    simulation = services::AdSimulation::Install(*t.device, settings);
    simulation->SetReporter([this](const services::AdvertReport& r) {
      adverts.push_back(r.network + " " + r.kind + " " + r.outcome);
    });
  }
  void Script(ScriptedNetworkA& a, ScriptedNetworkB& b) {
    t.device->services().Provide<AdNetworkA>(&a);
    t.device->services().Provide<AdNetworkB>(&b);
  }

  void Load(const char* scene = "Menu") { t.device->LoadSceneNow(scene); }
  [[nodiscard]] AdsManager& Ads() const {
    AdsManager* ads = AdsManager::Instance(*t.device);
    EXPECT_NE(ads, nullptr);
    return *ads;
  }
  [[nodiscard]] std::int32_t Coins() const {
    const Wallet* w = t.device->scene().FindObjectOfType<Wallet>();
    return w ? w->coins : 0;
  }
  [[nodiscard]] double Now() const { return t.device->time().time; }
  void RunUntil(double time) {
    while (Now() < time - 1e-6) t.device->Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.device->Frame(kFrame);
  }
  [[nodiscard]] long LogCount(const std::string& line) const {
    const auto& lines = t.device->log().Lines();
    return std::count(lines.begin(), lines.end(), line);
  }
};

}  // namespace chicane::test
