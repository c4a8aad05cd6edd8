/*
 * Runs a child process on Windows behind the same interface. The constructor converts program,
 * arguments, environment and directory from the process code page to wide strings. It builds a
 * quoted command line and a sorted environment block, then starts the child suspended, with
 * inheritable delete-on-close files as its output and NUL as its input. When a memory limit is
 * asked for, the child joins a job with a per-process memory limit before its thread resumes, and
 * is terminated if that fails. wait blocks on the process handle, keeps the exit code and reads
 * both files back from their start; the destructor waits, then closes every handle.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "support/process_launcher.h"

namespace pc::test {

namespace {

// Names reach the tests in the process code page, as they reach the program.
std::wstring widen(const std::string& text) {
  // The first call only measures the wide length; when the conversion fails (n is 0) the result is
  // empty.
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
  }
  return text;
}

// One argument as the C runtime's command-line parser splits it back:
// quotes around anything with blanks, backslashes doubled only before a quote.
void appendArgument(std::wstring& line, const std::wstring& arg) {
  // A non-empty argument with no blank or quote goes in bare; an empty one falls through and
  // becomes a pair of quotes, so it still counts as an argument.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t ch : arg) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
    // "a\\\"b". Backslashes before any other character stay as they are.
    line.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += ch;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

// The block CreateProcessW takes: entries sorted by name without regard to
// case, as the system keeps its own, each ended by a NUL, one NUL more at the end.
std::wstring environmentBlock(const std::vector<std::string>& entries) {
  std::vector<std::wstring> wide;
  for (const auto& e : entries) wide.push_back(widen(e));
  const auto upperName = [](const std::wstring& e) {
    // The search for = starts at position 1, so an entry that begins with =, as the system's
    // per-drive entries do, keeps that = in its name.
    std::wstring name = e.substr(0, e.find(L'=', 1));
    for (auto& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
    return name;
  };
  // A stable sort keeps entries with equal names in the caller's order.
  std::stable_sort(wide.begin(), wide.end(),
                   [&](const std::wstring& a, const std::wstring& b) { return upperName(a) < upperName(b); });
  std::wstring block;
  for (const auto& e : wide) block += e + L'\0';
  // An empty environment still needs two NULs, this one plus the closing one below.
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// An inheritable temporary file that the system deletes with its last handle.
HANDLE anonymousFile() {
  wchar_t directory[MAX_PATH + 1] = {};
  wchar_t file[MAX_PATH + 1] = {};
  if (::GetTempPathW(MAX_PATH + 1, directory) == 0 || ::GetTempFileNameW(directory, L"pcc", 0, file) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle =
      ::CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // GetTempFileNameW has already created the file, so it is removed here when it could not be
  // opened.
  if (handle == INVALID_HANDLE_VALUE) ::DeleteFileW(file);
  return handle;
}

std::string readAll(HANDLE handle) {
  std::string bytes;
  LARGE_INTEGER start{};
  // The child's writes left the shared file pointer at the end, so reading starts with a rewind to
  // the beginning.
  if (handle == INVALID_HANDLE_VALUE || !::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) return bytes;
  char buffer[8192];
  DWORD n = 0;
  while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  return bytes;
}

// Takes the handle by reference and leaves it INVALID_HANDLE_VALUE, so a second call does nothing;
// a null handle, which CreateJobObjectW returns on failure, is skipped too.
void closeHandle(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

}  // namespace

struct ChildProcess::State {
  HANDLE process = INVALID_HANDLE_VALUE;
  HANDLE job = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  HANDLE err = INVALID_HANDLE_VALUE;
  bool waited = false;
  ProcessOutcome outcome;
};

ChildProcess::ChildProcess(const Launch& launch) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.out = anonymousFile();
  s.err = anonymousFile();
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // NUL as standard input means a child that reads its input gets end of file at once.
  HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                            nullptr);
  // If any handle failed, process stays invalid, so started is false and wait returns the default
  // outcome; the destructor closes whichever output file did open.
  if (s.out == INVALID_HANDLE_VALUE || s.err == INVALID_HANDLE_VALUE || in == INVALID_HANDLE_VALUE) {
    closeHandle(in);
    return;
  }
  const std::wstring program = widen(launch.program);
  std::wstring line;
  // The program path also goes in as the first argument, quoted by the same rules.
  appendArgument(line, program);
  for (const auto& a : launch.args) {
    line += L' ';
    appendArgument(line, widen(a));
  }
  std::wstring environment = environmentBlock(launch.environment);
  const std::wstring directory = widen(launch.directory);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = s.out;
  startup.hStdError = s.err;
  PROCESS_INFORMATION info{};
  // Suspended, so that a memory limit holds from the child's first instruction.
  const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED | CREATE_NO_WINDOW;
  // CreateProcessW may write into the command line, so it gets line.data() from a non-const
  // string; inheriting handles is what passes the three standard handles on.
  const BOOL created = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                        environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup,
                                        &info);
  // This copy of NUL is closed whether or not the child started, because the child holds its own
  // inherited handle.
  closeHandle(in);
  if (!created) return;
  s.process = info.hProcess;
  if (launch.memoryLimit != 0) {
    s.job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = launch.memoryLimit;
    // s.job can be null here because CreateJobObjectW failed; that case also ends the child before
    // it runs.
    if (s.job == nullptr ||
        !::SetInformationJobObject(s.job, JobObjectExtendedLimitInformation, &limit, sizeof limit) ||
        !::AssignProcessToJobObject(s.job, s.process)) {
      // Without its limit the child must not run at all.
      ::TerminateProcess(s.process, 126);
    }
  }
  ::ResumeThread(info.hThread);
  ::CloseHandle(info.hThread);
}

ChildProcess::~ChildProcess() {
  wait();
  closeHandle(state_->process);
  closeHandle(state_->job);
  closeHandle(state_->out);
  closeHandle(state_->err);
}

bool ChildProcess::started() const { return state_->process != INVALID_HANDLE_VALUE; }

ProcessOutcome ChildProcess::wait() {
  State& s = *state_;
  if (s.waited || s.process == INVALID_HANDLE_VALUE) return s.outcome;
  s.waited = true;
  DWORD code = 0;
  // If the wait or GetExitCodeProcess fails, exitStatus stays kNoExitStatus.
  if (::WaitForSingleObject(s.process, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(s.process, &code)) {
    s.outcome.exitStatus = static_cast<int>(code);  // exit(-1) reads back as -1
  }
  s.outcome.out = readAll(s.out);
  s.outcome.err = readAll(s.err);
  return s.outcome;
}

ProcessOutcome runProcess(const Launch& launch) { return ChildProcess(launch).wait(); }

std::vector<std::string> currentEnvironment() {
  std::vector<std::string> entries;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  // The block is a run of NUL-ended strings closed by an empty one; each string is narrowed to the
  // process code page.
  for (const wchar_t* e = block; *e != L'\0'; e += std::wcslen(e) + 1) entries.push_back(narrow(e));
  ::FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace pc::test
