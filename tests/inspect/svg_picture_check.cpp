// The picture of the bundled example byte for byte as the documentation shows
// it, and one level of a contour file parsed as XML with every text escaped.
// Built where expat is found.
#include <gtest/gtest.h>

#include <expat.h>

#include <map>
#include <string>
#include <vector>

#include "inspect/inspect_test_support.h"

namespace pc::test {
namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
};

struct Parsed {
  std::string error;  // empty for a well-formed document
  std::vector<Element> elements;  // in document order
  std::vector<std::size_t> open;  // while parsing: indexes of the elements being read
};

Parsed parseSvg(const std::string& document) {
  Parsed parsed;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &parsed);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* p = static_cast<Parsed*>(data);
        Element e{name, {}, {}};
        for (int i = 0; attributes[i] != nullptr; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
        p->open.push_back(p->elements.size());
        p->elements.push_back(std::move(e));
      },
      [](void* data, const XML_Char*) { static_cast<Parsed*>(data)->open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parsed*>(data);
    if (!p->open.empty()) p->elements[p->open.back()].text.append(text, static_cast<std::size_t>(length));
  });
  if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK) {
    parsed.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                   std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return parsed;
}

std::vector<const Element*> withClass(const Parsed& p, const std::string& name, const std::string& cls) {
  std::vector<const Element*> found;
  for (const Element& e : p.elements) {
    auto it = e.attributes.find("class");
    if (e.name == name && it != e.attributes.end() && it->second == cls) found.push_back(&e);
  }
  return found;
}

// The README's picture is what the tool draws of the bundled example today.
TEST(SvgPicture, DocumentationPictureIsUpToDate) {
  const ExampleRun run;
  const std::string svg = run.kept.file("example-part.svg");
  writeFile(run.kept.file("contour.bin"), readFile(run.tagged));
  const RunResult r = runExecutable(PC_INSPECT_EXECUTABLE, {"svg", "contour.bin", "-o", svg}, {}, run.kept.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(readFile(svg) == readFile(std::string(PC_SOURCE_DIR) + "/doc/example-part.svg"))
      << "doc/example-part.svg is stale: draw it again with pocket-inspect svg contour.bin -o doc/example-part.svg";
}

TEST(SvgPicture, OneLevelOfTheContourFileAndNamesThatNeedEscaping) {
  TempDir dir;
  const std::string name = dir.file("a<&>\"'\x01\xe9.inf");
  writeFile(name, readFile(std::string(PC_EXAMPLES_DIR) + "/zone/tmp/trxcon.inf"));
  const std::string svg = dir.file("level.svg");
  RunResult r = runInspect({"svg", name, "-o", svg, "--level", "2"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const Parsed p = parseSvg(readFile(svg));
  ASSERT_EQ(p.error, "");
  const auto levels = withClass(p, "g", "level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->attributes.at("id"), "level-2");
  EXPECT_EQ(levels[0]->attributes.at("data-z"), "36.78125");
  // Control characters and stray bytes of another encoding become '?'.
  std::vector<std::string> titles;
  for (const Element& e : p.elements) {
    if (e.name == "title") titles.push_back(e.text);
  }
  EXPECT_EQ(titles, std::vector<std::string>{dir.file("a<&>\"'??.inf")});

  r = runInspect({"svg", name, "-o", svg, "--level", "8"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "pocket-inspect: " + name + ": no level 8, the file has 8 levels (0 to 7)\n");
}

}  // namespace
}  // namespace pc::test
