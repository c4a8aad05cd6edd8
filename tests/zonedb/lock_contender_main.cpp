// A second process for the zone lock tests, started through the launcher.
//   lock_contender contend <lock> <inside> <rounds>
//     takes and releases the lock `rounds` times; while holding it, it keeps
//     the file <inside> present for a while. Exit 3: the lock was not taken,
//     4: <inside> was there already (two holders at once), 5: the release
//     failed, 2: bad arguments.
//   lock_contender hold <lock> [content]
//     takes the lock, optionally overwrites it with `content` (as a process
//     that broke and took it over would), and exits without releasing it.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/test_support.h"
#include "zonedb/zone_lock.h"

namespace {

using namespace std::chrono_literals;

int contend(const std::string& lock, const std::string& inside, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    if (pc::zonedb::acquireZoneLock(lock).token == 0) return 3;
    if (pc::test::fileExists(inside)) return 4;
    pc::test::writeFile(inside, "");
    std::this_thread::sleep_for(60ms);
    std::remove(inside.c_str());
    if (pc::zonedb::releaseZoneLock(lock) != pc::zonedb::kLockRemoved) return 5;
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "contend" && argc == 5) return contend(argv[2], argv[3], std::atoi(argv[4]));
  if (mode == "hold" && (argc == 3 || argc == 4)) {
    if (pc::zonedb::acquireZoneLock(argv[2]).token == 0) return 3;
    if (argc == 4) pc::test::writeFile(argv[2], std::string(argv[3]) + '\0');
    std::exit(0);  // the exit handler decides what happens to the lock
  }
  return 2;
}
