#pragma once
// Joins a Device to the room networking service: services the client in frame step 1 (so
// every notification, call and state arrives between frames, on the main thread), maps view
// ids to scene objects, makes the copies that other devices create, writes the owned
// objects' state streams at the send rate in frame step 5, and loads scenes with the room's
// messages held until the new scene has run its first frame.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Device.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/rooms/RoomListener.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

class NetworkBridge final : public DeviceSystem, public NetworkObjects, private RoomListener {
 public:
  NetworkBridge(Device& device, std::unique_ptr<RoomService> rooms);
  ~NetworkBridge() override;

  // Gives `device` a bridge over `rooms` and offers both as services.
  static NetworkBridge& Install(Device& device, std::unique_ptr<RoomService> rooms);

  // DeviceSystem
  void DeliverIncoming() override;
  void SendOutgoing() override;
  void SceneLoaded() override;

  // NetworkObjects
  [[nodiscard]] RoomService& rooms() override { return *rooms_; }
  GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                          std::int32_t group, const Values& data) override;
  bool Destroy(GameObject& object) override;
  void LoadLevel(std::string_view sceneName) override;
  [[nodiscard]] NetworkView* Find(std::int32_t viewId) const override;
  [[nodiscard]] double ServerTime() const override;
  void Register(NetworkView& view) override;
  void Unregister(NetworkView& view) override;

 private:
  // RoomListener
  void OnLevelLoadRequested(std::string_view scene) override;
  void OnViewCreated(const ViewCreation& creation) override;
  void OnViewDestroyed(std::int32_t viewId, std::int32_t sender) override;
  void OnRemoteCall(std::int32_t viewId, std::string_view method, std::int32_t sender,
                    const Values& args) override;
  void OnViewState(std::int32_t viewId, std::int32_t sender, const Values& values) override;

  [[nodiscard]] double Now() const { return device_.time().unscaledTime; }

  Device& device_;
  std::unique_ptr<RoomService> rooms_;
  std::unordered_map<std::int32_t, Ref<NetworkView>> views_;
  // Set by our own Instantiate while the service reports the creation back to us at once.
  GameObject* ownCreation_ = nullptr;
  // A scene loaded for the room: messages stay held until it has run one whole frame.
  enum class Release : std::uint8_t {
    None = 0,          // nothing held on our account
    AwaitingScene = 1, // the requested scene has not loaded yet
    AfterFrame = 2,    // loaded; release at the end of its first frame
  };
  Release release_ = Release::None;
};

}  // namespace chicane
