#pragma once
// A component told that its object was made through the room networking service: on every
// device, the creator's included, once the object is awake and before its first frame, with
// the creator's actor number. An engine hook, never a remote call: no other device can
// send it.

#include <cstdint>

namespace chicane {

class NetworkCreationObserver {
 public:
  virtual ~NetworkCreationObserver() = default;
  virtual void OnNetworkInstantiate(std::int32_t creator) = 0;
};

}  // namespace chicane
