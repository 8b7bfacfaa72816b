#pragma once
// A component that carries state in its object's stream: the owner writes it at the send
// rate, each copy reads the newest state that arrived.

namespace chicane {

class ViewStream;

class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(ViewStream& stream) = 0;
};

}  // namespace chicane
