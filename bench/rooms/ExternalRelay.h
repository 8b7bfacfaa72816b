#pragma once
// A `chicane server` already running on 127.0.0.1, which this program did not start: the room
// side's clients connect to it, and its CPU is read from /proc. Its traffic is not seen here.

#include <memory>
#include <string>

#include "Relay.h"

namespace chicane::rooms::bench {

class ExternalRelay final : public Relay {
 public:
  // Null, with `error` set, when the process `pid` cannot be read.
  [[nodiscard]] static std::unique_ptr<ExternalRelay> Listen(const LoadWindow& window, LoadSettings settings,
                                                             int pid, std::string& error);

  [[nodiscard]] std::string_view Name() const override { return "extern"; }
  // Nothing to serve: the server thread waits out its turn.
  void Service(double now) override;
  [[nodiscard]] UdpTraffic Traffic() const override { return {}; }
  [[nodiscard]] double CpuSeconds() const override;
  [[nodiscard]] std::uint64_t Faults() const override { return 0; }
  [[nodiscard]] std::unique_ptr<CarGroup> Clients(int firstRoom, int rooms) override;

 private:
  ExternalRelay(const LoadWindow& window, LoadSettings settings, int pid)
      : window_(window), settings_(settings), pid_(pid) {}

  const LoadWindow& window_;
  LoadSettings settings_;
  int pid_;
};

}  // namespace chicane::rooms::bench
