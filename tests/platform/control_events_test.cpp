// The console control handler's work, called as Windows would call it on a
// thread of its own, while another thread reads a file through standard
// input's read-ahead: the reader stops where it is, and the file is set
// back to where its pieces end.
#include "platform/win32/control_events.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/platform.h"
#include "platform/standard_input.h"
#include "support/scripted_input.h"

namespace prumer {
namespace {

HANDLE MakeFile(const std::string& content) {
  char directory[MAX_PATH], path[MAX_PATH];
  ::GetTempPathA(MAX_PATH, directory);
  ::GetTempFileNameA(directory, "pce", 0, path);
  HANDLE h = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  DWORD n = 0;
  ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n, nullptr);
  LARGE_INTEGER start{};
  ::SetFilePointerEx(h, start, nullptr, FILE_BEGIN);
  return h;
}

std::size_t Position(HANDLE h) {
  LARGE_INTEGER zero{}, at;
  ::SetFilePointerEx(h, zero, &at, FILE_CURRENT);
  return static_cast<std::size_t>(at.QuadPart);
}

struct Reader {
  InputStream* stream;
  std::atomic<std::size_t> handedOut{0};  // bytes, counted once each piece is handed out
  std::atomic<bool> stop{false};
  std::atomic<int> work{0};  // each piece is worked on a while, as a parse would
};

DWORD WINAPI ReadPieces(void* argument) {
  auto* r = static_cast<Reader*>(argument);
  while (!r->stop) {
    ReadOutcome o = r->stream->Fill();
    if (o.error != 0 || o.count == 0) break;
    r->stream->pos = r->stream->HandedOut();
    r->handedOut += static_cast<std::size_t>(o.count);
    for (int i = 0; i < 2000; ++i) r->work.fetch_add(1, std::memory_order_relaxed);
  }
  return 0;
}

TEST(ControlEvents, CtrlCGivesBackTheFileWithTheReaderStopped) {
  const std::string content = testing::PseudoRandomBytes(1 << 22, 5);
  HANDLE file = MakeFile(content);
  UsePlatform(nullptr);
  StdIn.Open(CurrentPlatform().StandardInputSystem(), reinterpret_cast<Handle>(file));
  Reader reader{&StdIn};
  HANDLE thread = ::CreateThread(nullptr, 0, ReadPieces, &reader, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (reader.handedOut < 100000) ::Sleep(0);

  EXPECT_FALSE(GiveBackForControlEvent(CTRL_LOGOFF_EVENT));  // not one that ends a console program
  ASSERT_TRUE(GiveBackForControlEvent(CTRL_C_EVENT));
  // Stopped: its counters stay where the giving back found them.
  const std::int32_t handedOut = StdIn.HandedOut();
  const std::size_t counted = reader.handedOut;
  ::Sleep(50);
  EXPECT_EQ(StdIn.HandedOut(), handedOut);
  EXPECT_EQ(reader.handedOut, counted);
  // The file stands at the end of the pieces handed out: those counted, and
  // the one the reader was stopped in the middle of counting.
  const std::size_t at = Position(file);
  EXPECT_TRUE(at == counted || at == counted + kInputPiece) << at << " against " << counted;
  EXPECT_LT(at, content.size()) << "the reader was stopped before the end";

  reader.stop = true;
  ::ResumeThread(thread);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  StdIn.Close();
  ::CloseHandle(file);
}

}  // namespace
}  // namespace prumer
