// `hostile`: a hostile player against a live `chicane server` on 127.0.0.1. It prints one
// tab-separated line per act tried ("act", name, what was sent, the server log line that shows
// the refusal or "-", the players' game log line that shows it or "-", its own verdict on a
// load or "-", what it saw), then the server's memory and the canary's worst ping.
// scripts/hostile runs it against two real players and decides what was refused.

#include <CLI/CLI.hpp>

#include <iostream>

#include "HostileRun.h"

namespace {

std::string OrDash(const std::string& s) { return s.empty() ? "-" : s; }

}  // namespace

int main(int argc, char** argv) {
  chicane::hostile::HostileOptions options;
  CLI::App app("A hostile player against a live room server on 127.0.0.1");
  int port = options.port;
  int serverPid = 0;
  app.add_option("--port", port, "UDP port of the server on 127.0.0.1")->required()->check(CLI::Range(1, 65535));
  app.add_option("--room", options.room, "the players' room")->capture_default_str();
  app.add_option("--players", options.playersBeforeJoining, "join once this many players are in the room")
      ->capture_default_str();
  app.add_option("--game-version", options.gameVersion, "the players' game version")->capture_default_str();
  app.add_option("--server-pid", serverPid, "the server's process, for its memory");
  app.add_option("--lobby-peers", options.lobbyPeers, "peers in the lobby while rooms churn")->capture_default_str();
  app.add_option("--stalled", options.stalledLobbyPeers, "lobby peers that stop reading")->capture_default_str();
  app.add_option("--lobby-rooms", options.lobbyRooms, "rooms held open while rooms churn")->capture_default_str();
  app.add_option("--lobby-seconds", options.lobbySeconds, "how long rooms churn")->capture_default_str();
  app.add_option("--churn", options.churnPerSecond, "rooms created and left per second")->capture_default_str();
  app.add_option("--oversized-peers", options.oversizedPeers, "peers sending one oversized packet each")
      ->capture_default_str();
  app.add_option("--garbage", options.garbageDatagrams, "random datagrams to send")->capture_default_str();
  app.add_option("--flood", options.floodCreations, "creations sent in one burst")->capture_default_str();
  app.add_option("--patience", options.patienceSeconds, "longest wait for the players, seconds")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  options.port = static_cast<std::uint16_t>(port);
  options.serverPid = serverPid;
  options.progress = [](const std::string& step) { std::cout << "progress\t" << step << std::endl; };

  chicane::hostile::HostileRun run(options);
  const chicane::hostile::RunReport report = run.Run();
  for (const auto& act : report.acts)
    std::cout << "act\t" << act.name << "\t" << act.tried << "\t" << OrDash(act.serverLog) << "\t" << OrDash(act.deviceLog) << "\t"
              << OrDash(act.refused) << "\t"
              << OrDash(act.seen)
              << "\n";
  if (report.memoryBefore && report.memoryAfter) {
    std::cout << "memory\t" << report.memoryBefore->residentKiB << "\t" << report.memoryAfter->peakKiB << "\t"
              << report.memoryAfter->residentKiB << "\n";
  }
  std::cout << "ping\t" << report.pingsSent << "\t" << report.pongs << "\t"
            << static_cast<int>(report.worstPingSeconds * 1000) << "\n";
  if (!report.failure.empty()) std::cout << "failure\t" << report.failure << "\n";
  return report.completed ? 0 : 1;
}
