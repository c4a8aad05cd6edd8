// The three forms of the ordered pockets: their exact bytes, an empty list,
// an open contour, a file that cannot be made or written, and the record
// contour file of a pocket far larger than the unit's buffer.
#include "output_fixture.h"

namespace pc::output_test {
namespace {

const std::string kResultSeparator = " 99999.000 99999.000 99999.000  9999\n";
const std::string kRecordSeparator = test::framedRecord(pack(99999.0f, 99999.0f, 99999.0f, -1001, std::int16_t{0}));
std::string pointRecord(float x, float y, float z) { return test::framedRecord(pack(x, y, z, -1003, std::int16_t{1})); }

// How a form of the ordered pockets lays them out: a start, per pocket a
// head, each contour (outer first) and a tail, then an end; and what an island
// blanked by the outline check leaves.
struct Form {
  int (*write)(const CheckedArray<Pocket*>&);
  std::string file, banner, start, end, tail, shortIsland;
  std::string (*head)(float z);
  std::string (*contour)(const Contour& points, float z);
};

enum { kResult, kTagged, kRecord };
const Form kForms[] = {
    {writePocketResultFile, "poches.res", "\n OUTPUT : poches.res\n",
     " 99999.000         0         0     0\n" + kResultSeparator, "", " 99999.000 99999.000 99999.000 -1004\n", "",
     [](float) { return std::string(); },
     [](const Contour& points, float z) {
       std::string s;
       for (const Point& p : points) s += resultLine(p.x, p.y, z, -1003);
       return s + kResultSeparator;
     }},
    {rewriteContourFile, "contour.bin", "", pack(256), "", pack('e', 0.0f, 0), "",
     [](float z) { return pack('n', z, static_cast<std::int32_t>(z)); },
     [](const Contour& points, float) {
       std::string s;
       for (const Point& p : points) s += pack('p', p.x, p.y);
       return s + pack('f', 0.0f);
     }},
    {writeRecordContourFile, "contour.bin", "", "", kRecordSeparator, "",
     kRecordSeparator + kRecordSeparator + kRecordSeparator + kRecordSeparator, [](float) { return std::string(); },
     [](const Contour& points, float z) {
       std::string s = kRecordSeparator;
       // An entry that is no point, between runs, is a separator record.
       for (const Point& p : points) s += isPointEntry(p) ? pointRecord(p.x, p.y, z) : kRecordSeparator;
       return s;
     }},
};

TEST_F(Outputs, PocketFormsLeaveAnEarlierFileAloneForAnEmptyListAndReplaceItOtherwise) {
  const auto two = list({pocket(square(0, 0, 20), -0.5f, {square(2, 2, 3), square(10, 10, 4)}),
                         pocket(square(50, 0, 5), -7.9f)});
  for (int k : {kResult, kTagged, kRecord}) {
    const Form& f = kForms[k];
    test::writeFile(dir.file(f.file), "earlier result");
    EXPECT_EQ(console([&] { return f.write(CheckedArray<Pocket*>(0, 1000)); }), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(written(f.file), "earlier result") << k;
    EXPECT_EQ(console([&] { return f.write(two); }), f.banner);
    EXPECT_EQ(result, 0);
    // The result file is a text file: its line ends are the platform's.
    const auto disk = [k](const std::string& text) { return k == kResult ? test::onDisk(text) : text; };
    EXPECT_EQ(written(f.file), disk(f.start + f.head(-0.5f) + f.contour(square(0, 0, 20), -0.5f) +
                                   f.contour(square(2, 2, 3), -0.5f) + f.contour(square(10, 10, 4), -0.5f) + f.tail +
                                   f.head(-7.9f) + f.contour(square(50, 0, 5), -7.9f) + f.tail + f.end))
        << k;
  }
}

TEST_F(Outputs, PocketFormsEndTheFileAfterThePocketsBeforeAnOpenContour) {
  Pocket* good = pocket(square(0, 0, 10), 4.0f, {kShortRun});
  const auto three = list({good, pocket(kOpenSquare, 2.0f), good});
  for (const Form& f : kForms) {
    EXPECT_EQ(console([&] { return f.write(three); }),
              f.banner + kBar + "*** OPEN CONTOUR (5 pts)\n*** First Point : X=0.000 Y=0.000 Z=2.000\n" +
                  "*** Last  Point : X=0.000 Y=1.000 Z=2.000\n" + kBar);
    EXPECT_EQ(result, -1);
    const std::string expected =
        f.start + f.head(4.0f) + f.contour(square(0, 0, 10), 4.0f) + f.shortIsland + f.tail + f.end;
    EXPECT_EQ(written(f.file), &f == &kForms[kResult] ? test::onDisk(expected) : expected) << f.file;
  }
}

TEST_F(Outputs, RecordContourFileOfAPocketLargerThanTheBufferHoldsEveryRecord) {
  // Two closed circles of 30000 points (1.5 MiB of records) in one contour,
  // parted by a NaN entry and a far one; an island of a square.
  Contour outer;
  for (const float r : {1000.0f, 500.0f}) {
    for (int i = 0; i < 30000; ++i) {
      const double a = 6.283185307179586 * i / 30000.0;
      outer.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    outer.push_back({r, 0.0f});
    if (r > 600.0f) outer.insert(outer.end(), {{std::nanf(""), 5.0f}, {3.0f, -95000.0f}});
  }
  const auto one = list({pocket(outer, -2.5f, {square(0, 0, 10)}), pocket(square(5, 5, 1), 8.0f)});
  EXPECT_EQ(console([&] { return writeRecordContourFile(one); }), "");
  EXPECT_EQ(result, 0);

  const Form& f = kForms[kRecord];
  const std::string expected =
      f.contour(outer, -2.5f) + f.contour(square(0, 0, 10), -2.5f) + f.contour(square(5, 5, 1), 8.0f) + f.end;
  const std::string file = written("contour.bin");
  EXPECT_TRUE(file == expected);
}

using OutputsDeathTest = Outputs;

TEST_F(OutputsDeathTest, PocketFileThatCannotBeCreatedOrWrittenEndsTheRun) {
  const auto one = list({pocket(square(0, 0, 10), 1.0f)});
  const std::string path = dir.file("contour.bin");
  const std::string reports[] = {"\n OUTPUT : poches.res\n*** Cannot open file poches.res in mode w.\n",
                                 "*** Cannot open file " + path + " in mode w+b.\n",
                                 "*** Cannot open file " + path + " in mode wb.\n"};
  const std::pair<int, std::function<void()>> losses[] = {
      {kResult, [] { refuse(platform::FileOperation::Open, "poches.res"); }},
      {kResult, [] { refuse(platform::FileOperation::Write, "poches.res"); }},
      {kTagged, [] { refuse(platform::FileOperation::Open, "contour.bin"); }},
      {kTagged, [] { refuse(platform::FileOperation::Write, "contour.bin"); }},
      {kTagged, [] { refuse(platform::FileOperation::Close, "contour.bin"); }},
      {kRecord, [] { refuse(platform::FileOperation::Write, "contour.bin"); }},
      {kRecord, [] { refuse(platform::FileOperation::Close, "contour.bin"); }},
      // A file the system refuses is reported before the unit layer could end
      // the run with a runtime error of its own. Last: the directory stays.
      {kRecord, [&] { std::filesystem::remove(path); std::filesystem::create_directories(path + "/keep"); }},
  };
  const auto lose = [&](int form, const std::function<void()>& breakFile) {
    breakFile();
    std::fflush(stdout);
    ::dup2(2, 1);  // the report goes to standard output, death tests see standard error
    kForms[form].write(one);
  };
  // Where a death test runs in a fresh process, that process has its own
  // temporary directory: only the report's end can be known.
  const auto report = [&](int form) -> testing::Matcher<const std::string&> {
    if (test::platformConventions().forkedDeathTests || form == kResult) return testing::Eq(reports[form]);
    std::string tail;  // the end from the last separator on, every punctuation mark escaped
    for (const char ch : reports[form].substr(reports[form].rfind(test::platformConventions().separator))) {
      if (std::ispunct(static_cast<unsigned char>(ch))) tail += '\\';
      tail += ch;
    }
    return testing::ContainsRegex(tail + "$");
  };
  for (const auto& [form, breakFile] : losses) {
    EXPECT_EXIT(lose(form, breakFile), testing::ExitedWithCode(test::platformConventions().fatalExitStatus),
                report(form));
  }
}

}  // namespace
}  // namespace pc::output_test
