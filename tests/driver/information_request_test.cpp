#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/information_request.h"

namespace pc {
namespace {

// The request `args` (after the program name) answered on `out`.
InformationRequest answer(std::vector<const char*> args, std::FILE* out) {
  std::vector<char*> argv{const_cast<char*>("pocket-classifier")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return answerInformationRequest(static_cast<int>(argv.size()), argv.data(), "4.3.2.1", out);
}

struct Answer {
  InformationRequest request;
  std::string text;
};

Answer ask(std::vector<const char*> args) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  // Braced initialisers run in order: the answer is written before its size is taken.
  Answer a{answer(args, out), std::string(static_cast<std::size_t>(std::ftell(out)), '\0')};
  std::rewind(out);
  a.text.resize(std::fread(a.text.data(), 1, a.text.size(), out));
  std::fclose(out);
  return a;
}

// What the two words answer, and that they answer with status 0, is the
// whole run's (InformationRequestRun).

// Anything but the exact words keeps its first-character meaning: a near miss
// of a word (its other case, a longer word) is no answer, nor is the word in
// second place.
TEST(InformationRequest, OtherArgumentsAreLeftToTheRun) {
  for (const auto& args : std::vector<std::vector<const char*>>{{}, {"--HELP"}, {"--helpx"}, {"F", "--help"}}) {
    const Answer a = ask(args);
    EXPECT_EQ(a.request, InformationRequest::NotHandled) << (args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(a.text, "");
  }
}

// A standard output that refuses the text is a failure, not a silent 0.
TEST(InformationRequest, UnwritableOutputIsStatus255) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::FILE* readOnly = std::fopen(("/proc/self/fd/" + std::to_string(fileno(in))).c_str(), "r");
  ASSERT_NE(readOnly, nullptr);
  for (const char* word : {"--version", "--help"}) {
    const InformationRequest r = answer({word}, readOnly);
    EXPECT_EQ(r, InformationRequest::WriteFailed) << word;
    EXPECT_EQ(informationExitStatus(r), 255);
    std::clearerr(readOnly);
  }
  std::fclose(readOnly);
  std::fclose(in);
}

}  // namespace
}  // namespace pc
