#include "tool/frame_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "env/diagnostic_channels.h"
#include "env/env_testing.h"
#include "support/test_support.h"
#include "tool/file_names.h"
#include "tool/tool_view.h"

namespace pc {
namespace {

std::vector<std::string>& warnings() {
  static std::vector<std::string> lines;
  return lines;
}
void keepWarning(const char* message) { warnings().push_back(message); }

const std::string kIdentityView = "view\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n";
// A translation by (10, 0, 0): the fourth line is the last column.
const std::string kShiftedView = "view\n1 0 0 0\n0 1 0 0\n0 0 1 0\n10 0 0 1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n";

double at(const Matrix4& m, int r, int c) { return m[static_cast<std::size_t>(4 * r + c)]; }

Matrix4 diagonal(double a, double d) {
  Matrix4 m = scaleMatrix(a);
  m[15] = d;
  return m;
}

class FrameTableTest : public testing::Test {
 protected:
  FrameTableTest() : zoneEnv_("TRXZONE", dir_.path()) {
    env_testing::resetProcessState();
    resetFrameTable();
    warnings().clear();
    previous_ = setWarningHandler(keepWarning);
  }
  ~FrameTableTest() override {
    setWarningHandler(previous_);
    resetFrameTable();
    env_testing::resetProcessState();
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    test::writeFile(dir_.file(name), bytes);
    return dir_.file(name);
  }
  std::string machineFile() const { return dir_.file("transfo.dat"); }
  Frame& frame(int index) { return frameTable()[static_cast<std::size_t>(index)]; }

  test::TempDir dir_;
  test::ScopedEnv zoneEnv_;
  MessageHandler previous_ = nullptr;
};

// "CAD" is the scaling test's design frame; "CAO" names it too.
TEST_F(FrameTableTest, CadAndCaoNeedNoFile) {
  ASSERT_EQ(defineView(4, "CAO"), 0);
  EXPECT_TRUE(frame(4).defined && frame(4).loaded && frame(4).matIsIdentity);
  EXPECT_STREQ(frame(4).name.data(), "CAO");
  EXPECT_EQ(frame(4).mat, identityMatrix());
  EXPECT_EQ(defineView(5, "cad"), -1);  // exact names only; no file "cad"
  EXPECT_TRUE(warnings().empty());
}

TEST_F(FrameTableTest, MachineFrameAsIdentityAndFromItsFile) {
  ASSERT_EQ(loadView(kToolViewKind, 1.0, file("v.mul", kShiftedView).c_str()), 0);
  const Frame& machine = frame(kMachineFrame);
  EXPECT_TRUE(machine.defined && machine.loaded && machine.matIsIdentity);
  // Named after the file it would have come from; how its relative matrices
  // follow the view is the scaling test's.
  EXPECT_STREQ(machine.name.data(), machineFile().c_str());
  resetFrameTable();
  ASSERT_EQ(defineView(kMachineFrame, "MACHINE"), 0);
  EXPECT_STREQ(frame(kMachineFrame).name.data(), "MACHINE");

  file("transfo.dat", kShiftedView);
  resetFrameTable();
  ASSERT_EQ(loadView(kToolViewKind, 1.0, file("v.mul", kIdentityView).c_str()), 0);
  EXPECT_TRUE(machine.defined && machine.loaded && !machine.matIsIdentity);
  EXPECT_EQ(machine.name[0], '\0');
  EXPECT_EQ(at(machine.inv_mat, 0, 3), -10.0);
  resetFrameTable();
  ASSERT_EQ(defineView(6, "MACHINE"), 0);
  EXPECT_EQ(at(frame(6).mat, 0, 3), 10.0);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(FrameTableTest, ScalingTheToolViewUpdatesEveryLoadedFrame) {
  file("transfo.dat", kShiftedView);
  ASSERT_EQ(defineView(0, "CAD"), 0);
  ASSERT_EQ(defineView(7, file("seven.mul", kShiftedView).c_str()), 0);
  ASSERT_EQ(loadView(kToolViewKind, 2.0, file("v.mul", kIdentityView).c_str()), 0);
  const Matrix4& viewInverse = frame(kToolViewFrame).inv_mat;
  const Matrix4& viewMat = frame(kToolViewFrame).mat;
  for (int g : {0, 1, 2, 7}) {
    const Frame& f = frame(g);
    SCOPED_TRACE(g);
    EXPECT_EQ(f.matlec, multiply(f.mat, viewInverse));
    EXPECT_EQ(f.matecr, multiply(viewMat, f.inv_mat));
  }
  // The view itself in half-size units, flagged as an identity as read,
  // before the scale; the design frame in those units.
  EXPECT_EQ(viewMat, diagonal(0.5, 1.0));
  EXPECT_EQ(viewInverse, diagonal(2.0, 1.0));
  EXPECT_TRUE(frame(kToolViewFrame).matIsIdentity && frame(kToolViewFrame).matlecIsIdentity);
  EXPECT_EQ(frame(0).matlec, diagonal(2.0, 1.0));
  EXPECT_FALSE(frame(0).matlecIsIdentity);
  // Frames never defined are left alone.
  EXPECT_EQ(frame(5).matlec, Matrix4{});
}

TEST_F(FrameTableTest, AbsentAndMalformedViews) {
  EXPECT_EQ(loadView(kToolViewKind, 1.0, dir_.file("absent.mul").c_str()), -1);
  EXPECT_TRUE(warnings().empty());
  EXPECT_FALSE(frame(kToolViewFrame).loaded);
  EXPECT_FALSE(frame(kMachineFrame).loaded);  // not reached without a view
  // A view that cannot be opened or read says so and is not loaded either:
  // the warnings are the whole runs' (ToolViewRun).
  const std::string bad = file("bad.mul", "view\n1 0 0\n0 1 0\n");
  EXPECT_EQ(loadView(kToolViewKind, 1.0, bad.c_str()), -1);
  EXPECT_FALSE(frame(kToolViewFrame).loaded || frame(kToolViewFrame).defined);

  // Only the tool view's kind is loaded, and only from a name.
  const std::pair<int, const char*> refused[] = {{9, "CAD"}, {0, "CAD"}, {kToolViewKind, nullptr}};
  for (const auto& [kind, name] : refused) EXPECT_EQ(loadView(kind, 1.0, name), -1) << kind;
}

// Nothing loads the file-names table: the defaults apply (the machine file's
// is the frames' above), "" for an unknown code (no key and no default).
TEST(FileNames, UnknownKindHasNoName) {
  EXPECT_EQ(fileKindName(1027), "");
}

}  // namespace
}  // namespace pc
