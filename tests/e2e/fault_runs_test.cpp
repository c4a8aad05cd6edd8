// Runs on a machine that misbehaves: full disks, FIFOs where files should be,
// an allocation limit and eight runs in one zone. Every one ends with its
// report and status, never as a success and never blocked. (A lock that can
// never be taken ends a run on the fatal channel: ZoneQueries.)
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/system_fixtures.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

// One 10 x 10 square, and a minimum width of 0.1 that the run prints scaled.
void prepare(const WorkZone& wz) {
  wz.writeContours(squares({{0, 0, 10, 1}}));
  wz.writeParameters({{2, "12.0"}, {58, "0.1"}});
}

// Every other output on a full disk is lost (RunFailures); the record file
// replaces whatever had its name, the link included.
TEST(FaultRuns, RecordFileReplacesALinkToAFullDisk) {
  if (const char* why = unsupported(SystemService::fullDevice)) GTEST_SKIP() << why;
  WorkZone wz;
  prepare(wz);
  fs::create_symlink(fullDevice(), wz.tmpFile("contour.bin"));
  const RunResult r = wz.run({"F"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(endsWith(r.out, " DONE\n\n")) << r.out;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(wz.tmpFile("contour.bin"))));
}

// A FIFO is never opened to be read: it is a file that cannot be opened. An
// unreadable contour file stops the run in the record runtime (status 2);
// the other inputs are done without, with their defaults.
TEST(FaultRuns, FifosInPlaceOfInputsNeverBlockTheRun) {
  if (const char* why = unsupported(SystemService::fifos)) GTEST_SKIP() << why;
  const std::string done = "\n OUTPUT : poches.res\n";
  for (const auto& [fifo, database, status, expected] :
       {std::tuple("tmp/trxcon.inf", false, 2,
                   std::string(" Fichier <zone>/tmp/trxcon.inf iomode= 1, err= 2\n Program terminated.\n")),
        std::tuple("tmp/outil.par", false, 0, " 1 pockets\n" + done),
        std::tuple("tmp/offset2.err", true, 0, " 1 pockets [width > 0.200mm]\n" + done),
        std::tuple("zone.inf", true, 0, " 1 pockets [width > 0.100mm]\n" + done)}) {  // the default scale
    WorkZone wz;
    prepare(wz);
    if (database) writeFile(wz.zoneFile("zone.inf"), zoneDatabase({scaleRecord(2.0f)}));
    fs::remove(wz.zoneFile(fifo));
    EXPECT_TRUE(makeFifo(wz.zoneFile(fifo)));
    const RunResult r = wz.run({"x"}, {"TRX_TRXFILES_VERBOSE=on"});
    EXPECT_TRUE(fs::is_fifo(wz.zoneFile(fifo))) << fifo;  // left in place
    EXPECT_EQ(r.exitStatus, status) << fifo;
    std::string lines = expected;
    if (const std::size_t at = lines.find("<zone>"); at != std::string::npos) lines.replace(at, 6, wz.zone());
    EXPECT_TRUE(contains(r.out, lines)) << fifo << r.out;
    EXPECT_EQ(endsWith(r.out, " DONE\n\n"), status == 0) << fifo << r.out;
  }
}

// Eight runs in one zone at once: each waits its turn for the lock, reads the
// database's scale and finishes; no lock file is left behind.
TEST(FaultRuns, EightRunsContendingForTheZoneLockAllFinish) {
  WorkZone wz;
  prepare(wz);
  writeFile(wz.zoneFile("zone.inf"), zoneDatabase({scaleRecord(2.0f)}));
  std::vector<std::unique_ptr<ChildProcess>> runs;
  for (int i = 0; i < 8; ++i) runs.push_back(std::make_unique<ChildProcess>(wz.launch({"x"})));
  int finished = 0;
  for (const auto& run : runs) {
    const ProcessOutcome r = run->wait();
    if (r.exitStatus == 0 && contains(fromDisk(r.out), " 1 pockets [width > 0.200mm]\n")) ++finished;
  }
  EXPECT_EQ(finished, 8);
  EXPECT_FALSE(fs::exists(wz.zoneFile("zone.lck")));
}

// The run under a memory limit: arrays that cannot be had end in the boxed
// report and status 1.
TEST(FaultRuns, AllocationLimitEndsInTheBoxedReport) {
  if (const char* why = unsupported(SystemService::memoryLimit)) GTEST_SKIP() << why;
  constexpr std::size_t kLimit = std::size_t{20} << 20;
  const auto limitedRun = [&](const WorkZone& wz) {
    Launch launch = wz.launch({"x"});
    launch.memoryLimit = kLimit;
    const ProcessOutcome r = runProcess(launch);
    return std::pair(r.exitStatus, fromDisk(r.out));
  };
  WorkZone small;
  prepare(small);
  if (limitedRun(small).first != 0) GTEST_SKIP() << "the program does not start under the limit (sanitizers?)";

  // 400,000 separators: a contour array of many megabytes.
  WorkZone large;
  large.writeParameters({});
  writeFile(large.tmpFile("trxcon.inf"),
            contourInfoBytes(std::vector<std::vector<float>>(400000, {99999.0f, 99999.0f, 99999.0f})));
  const auto [status, out] = limitedRun(large);
  EXPECT_EQ(status, 1);

  // A file whose size promises far more records than it holds (garbage after
  // its records): the arrays its size would size cannot be had under the
  // limit, so the run counts first and ends exactly as on the records alone.
  WorkZone padded;
  prepare(padded);
  std::string bytes = readFile(padded.tmpFile("trxcon.inf"));
  bytes.append(std::size_t{40} << 20, '\xff');
  writeFile(padded.tmpFile("trxcon.inf"), bytes);
  const auto [paddedStatus, paddedOut] = limitedRun(padded);
  EXPECT_EQ(paddedStatus, 0);
  EXPECT_EQ(paddedOut, limitedRun(small).second);
  EXPECT_TRUE(endsWith(out, "\n*************************************\n*** ERROR : Memory Allocation Failure\n*** FILE  : "
                            "run_driver\n*** LINE  : 76\n*************************************\n\n"))
      << out;
}

}  // namespace
}  // namespace pc::test
