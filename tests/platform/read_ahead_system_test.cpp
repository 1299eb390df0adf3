// The read-ahead over the system's own files and pipes: the answers of
// plain reads, the input left behind exactly, and the reading ahead
// really done (the file's position is ahead, the pipe still full).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/read_ahead.h"
#include "support/scripted_input.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/read_ahead_win32.h"
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/read_ahead_posix.h"
#endif

namespace prumer {
namespace {

using testing::PseudoRandomBytes;

#if defined(_WIN32)
using NativeSystem = Win32ReadAheadSystem;

HANDLE H(Handle h) { return reinterpret_cast<HANDLE>(h); }

void MakePipe(Handle& read, Handle& write) {
  HANDLE r, w;
  ASSERT_TRUE(::CreatePipe(&r, &w, nullptr, 1 << 20));
  read = reinterpret_cast<Handle>(r);
  write = reinterpret_cast<Handle>(w);
}

void WriteAll(Handle h, const std::string& data) {
  for (std::size_t done = 0; done < data.size();) {
    DWORD n = 0;
    if (!::WriteFile(H(h), data.data() + done, static_cast<DWORD>(data.size() - done), &n, nullptr)) return;
    done += n;
  }
}

void Close(Handle h) { ::CloseHandle(H(h)); }

Handle MakeFile(const std::string& content, std::size_t offset) {
  char directory[MAX_PATH], path[MAX_PATH];
  ::GetTempPathA(MAX_PATH, directory);
  ::GetTempFileNameA(directory, "pra", 0, path);
  HANDLE h = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  WriteAll(reinterpret_cast<Handle>(h), content);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  return reinterpret_cast<Handle>(h);
}

std::size_t Position(Handle h) {
  LARGE_INTEGER zero{}, at;
  ::SetFilePointerEx(H(h), zero, &at, FILE_CURRENT);
  return static_cast<std::size_t>(at.QuadPart);
}

std::size_t PipeHolds(Handle h) {
  DWORD available = 0;
  ::PeekNamedPipe(H(h), nullptr, 0, nullptr, &available, nullptr);
  return available;
}

bool PipesCanBeCopied() { return true; }

std::string ReadRest(Handle h) {
  std::string text;
  char buffer[65536];
  DWORD n;
  while (::ReadFile(H(h), buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
}
#else
using NativeSystem = PosixReadAheadSystem;

void MakePipe(Handle& read, Handle& write) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  read = fds[0];
  write = fds[1];
}

void WriteAll(Handle h, const std::string& data) {
  for (std::size_t done = 0; done < data.size();) {
    ssize_t n = ::write(static_cast<int>(h), data.data() + done, data.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void Close(Handle h) { close(static_cast<int>(h)); }

Handle MakeFile(const std::string& content, std::size_t offset) {
  char path[] = "/tmp/prumer-read-ahead-XXXXXX";
  int fd = mkstemp(path);
  unlink(path);
  WriteAll(fd, content);
  lseek(fd, static_cast<off_t>(offset), SEEK_SET);
  return fd;
}

std::size_t Position(Handle h) { return static_cast<std::size_t>(lseek(static_cast<int>(h), 0, SEEK_CUR)); }

std::size_t PipeHolds(Handle h) {
  int n = 0;
  ioctl(static_cast<int>(h), FIONREAD, &n);
  return static_cast<std::size_t>(n);
}

// Some hosts refuse tee(2) (a filter, an old kernel); the read-ahead then reads plainly.
bool PipesCanBeCopied() {
  int a[2], b[2];
  if (pipe(a) != 0 || pipe(b) != 0) return false;
  bool copied = ::write(a[1], "x", 1) == 1 && tee(a[0], b[1], 1, 0) == 1;
  for (int fd : {a[0], a[1], b[0], b[1]}) close(fd);
  return copied;
}

std::string ReadRest(Handle h) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(static_cast<int>(h), buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}
#endif

using testing::PieceReader;

// Requests of 128 bytes, as the input stream makes them; what they got, joined.
std::string Take(PieceReader& reader, int requests) {
  std::string got;
  for (int i = 0; i < requests; ++i) {
    testing::Answer a = reader.Request();
    if (a.error != 0 || a.count == 0) break;
    got += a.bytes;
  }
  return got;
}

TEST(ReadAheadOnThisSystem, FileIsReadAheadAndSetBackToWherePlainReadsEnd) {
  const std::string content = PseudoRandomBytes(200000, 99);
  Handle file = MakeFile(content, 1000);
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, file);
  EXPECT_TRUE(Take(*reader, 700) == content.substr(1000, 700 * 128));
  EXPECT_EQ(Position(file), 1000u + 2 * kInputBlock);
  reader->readAhead().GiveBack();
  EXPECT_EQ(Position(file), 1000u + 700 * 128);
  EXPECT_TRUE(ReadRest(file) == content.substr(1000 + 700 * 128));
  Close(file);
}

TEST(ReadAheadOnThisSystem, PipeIsCopiedAndOnlyWhatWasHandedOutTaken) {
  const std::string content = PseudoRandomBytes(60000, 99);  // fits in the pipe: no writer needs to wait
  Handle read, write;
  MakePipe(read, write);
  WriteAll(write, content);
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, read);
  EXPECT_TRUE(Take(*reader, 100) == content.substr(0, 100 * 128));
  const std::size_t heldBeforeTheEnd = PipeHolds(read);
  reader->readAhead().GiveBack();
  EXPECT_EQ(PipeHolds(read), content.size() - 100 * 128);
  Close(write);
  EXPECT_TRUE(ReadRest(read) == content.substr(100 * 128));
  Close(read);
  if (!PipesCanBeCopied()) GTEST_SKIP() << "this host refuses copies of pipes: plain reads took the bytes at once";
  EXPECT_EQ(heldBeforeTheEnd, content.size()) << "bytes taken from the pipe before the end";
}

#if !defined(_WIN32)
// The bytes handed out are taken from the pipe every step and at the end,
// into /dev/null or, without it, through the private pipe into a sink:
// either way the pipe keeps the rest, and the handed-out bytes stay as
// they were.
TEST(ReadAheadOnThisSystem, PipeHandedOutIsTakenEitherWay) {
  if (!PipesCanBeCopied()) GTEST_SKIP() << "this host refuses copies of pipes";
  const std::string content = PseudoRandomBytes(60000, 7);
  for (bool intoDevNull : {true, false}) {
    Handle read, write;
    MakePipe(read, write);
    WriteAll(write, content);
    PosixReadAheadSystem system(intoDevNull);
    auto reader = std::make_unique<PieceReader>(system, read);
    EXPECT_TRUE(Take(*reader, 300) == content.substr(0, 300 * 128)) << intoDevNull;
    EXPECT_LE(content.size() - PipeHolds(read), 300u * 128) << intoDevNull;
    EXPECT_GE(content.size() - PipeHolds(read), 300u * 128 - kPipeStep) << intoDevNull << ": a step taken";
    const unsigned char* last = reader->readAhead().Data() + reader->readAhead().HandedOut() - 128;
    reader->readAhead().GiveBack();
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(last), 128) == content.substr(299 * 128, 128)) << intoDevNull;
    EXPECT_TRUE(reader->keptIntact) << intoDevNull;
    EXPECT_EQ(PipeHolds(read), content.size() - 300 * 128) << intoDevNull;
    // Reading goes on from there: the next copy finds the private pipe empty.
    EXPECT_TRUE(Take(*reader, 10) == content.substr(300 * 128, 10 * 128)) << intoDevNull;
    reader->readAhead().GiveBack();
    EXPECT_EQ(PipeHolds(read), content.size() - 310 * 128) << intoDevNull;
    Close(write);
    EXPECT_TRUE(ReadRest(read) == content.substr(310 * 128)) << intoDevNull;
    Close(read);
  }
}
#endif

TEST(ReadAheadOnThisSystem, PipeLongerThanBlocksArrivesWholeAndEnds) {
  const std::string content = PseudoRandomBytes(300000, 99);
  Handle read, write;
  MakePipe(read, write);
  std::thread writer([&] {
    WriteAll(write, content);
    Close(write);
  });
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, read);
  std::string got = Take(*reader, 1 << 20);
  writer.join();
  EXPECT_EQ(got.size(), content.size());
  EXPECT_TRUE(got == content);
  reader->readAhead().GiveBack();
  Close(read);
}

#if !defined(_WIN32)
// Another reader empties the pipe while its writer stays: the end takes
// what it can without waiting for bytes that will not come, and gives up.
TEST(ReadAheadOnThisSystem, PipeEmptiedByAnotherReaderDoesNotHoldUpTheEnd) {
  const std::string content = PseudoRandomBytes(60000, 7);
  Handle read, write;
  MakePipe(read, write);
  WriteAll(write, content);
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, read);
  EXPECT_TRUE(Take(*reader, 100) == content.substr(0, 100 * 128));
  std::string other;
  while (std::size_t n = PipeHolds(read)) {
    std::string piece(n, '\0');
    ASSERT_EQ(::read(static_cast<int>(read), piece.data(), n), static_cast<ssize_t>(n));
    other += piece;
  }
  // A watchdog ends the writer, so that a wait ends too, and shows.
  std::atomic<bool> givenBack{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !givenBack; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Close(write);
  });
  auto start = std::chrono::steady_clock::now();
  reader->readAhead().GiveBack();
  givenBack = true;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(other == content);
  watchdog.join();
  Close(read);
}
#endif

#if defined(_WIN32)
// A message pipe, in either read mode, against plain reads of a twin: a
// look takes one message at a time, where a plain read in byte mode takes
// what the pipe holds, messages together, and one in message mode stops at
// a message's end. The read-ahead answers as plain reads.
TEST(ReadAheadOnThisSystem, MessagePipeIsAnsweredAsPlainReadsAnswer) {
  const std::string messages[] = {"1\n", "22\n", std::string(300, '3') + "\n", "4\n", "-1\n", "5\n"};
  for (DWORD readMode : {DWORD{PIPE_READMODE_MESSAGE}, DWORD{PIPE_READMODE_BYTE}}) {
    HANDLE servers[2], clients[2];
    for (int i = 0; i < 2; ++i) {
      std::string name = "\\\\.\\pipe\\prumer-read-ahead-" + std::to_string(::GetCurrentProcessId()) + "-" +
                         std::to_string(readMode) + "-" + std::to_string(i);
      servers[i] = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1,
                                      1 << 16, 1 << 16, 0, nullptr);
      ASSERT_NE(servers[i], INVALID_HANDLE_VALUE);
      clients[i] = ::CreateFileA(name.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(clients[i], INVALID_HANDLE_VALUE);
      ASSERT_TRUE(::SetNamedPipeHandleState(clients[i], &readMode, nullptr, nullptr));
      for (const std::string& m : messages) {
        DWORD n = 0;
        ASSERT_TRUE(::WriteFile(servers[i], m.data(), static_cast<DWORD>(m.size()), &n, nullptr));
      }
    }
    // Plain reads while the twin holds bytes: none of them waits.
    std::vector<std::string> plain;
    while (PipeHolds(reinterpret_cast<Handle>(clients[1])) > 0) {
      char buffer[128];
      DWORD n = 0;
      if (!::ReadFile(clients[1], buffer, sizeof buffer, &n, nullptr)) {
        ASSERT_EQ(::GetLastError(), DWORD{ERROR_MORE_DATA});
      }
      plain.emplace_back(buffer, n);
    }
    NativeSystem system;
    auto reader = std::make_unique<PieceReader>(system, reinterpret_cast<Handle>(clients[0]));
    std::vector<std::string> ahead;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      testing::Answer a = reader->Request();
      ASSERT_EQ(a.error, 0) << "read mode " << readMode;
      ahead.push_back(a.bytes);
    }
    EXPECT_TRUE(ahead == plain) << "read mode " << readMode << ": " << ahead.size() << " answers";
    reader->readAhead().GiveBack();
    EXPECT_EQ(PipeHolds(reinterpret_cast<Handle>(clients[0])), 0u) << "read mode " << readMode;
    for (HANDLE h : {servers[0], servers[1], clients[0], clients[1]}) ::CloseHandle(h);
  }
}
#endif

#if defined(__linux__)
// A pipe in packet mode gives a read of 128 bytes one packet, and drops
// what does not fit. Whether the read end shows the mode (made so) or only
// the packets do (the writer's end alone set to it), the read-ahead answers
// as plain reads, and leaves the rest in whole packets. The first copy
// finds one packet alone, longer than a request.
TEST(ReadAheadOnThisSystem, PacketPipeIsAnsweredAsPlainReadsAnswer) {
  for (bool modeShown : {true, false}) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_DIRECT), 0);
    if (!modeShown) {
      ASSERT_EQ(fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) & ~O_DIRECT), 0);
    }
    const std::string packets[3] = {std::string(200, 'a'), std::string(60, 'b'), std::string(90, 'c')};
    // A packet takes a page of the pipe: 15 fit without a reader.
    auto write = [&](int i) { return ::write(fds[1], packets[i % 3].data(), packets[i % 3].size()); };
    ASSERT_EQ(write(0), 200);
    NativeSystem system;
    auto reader = std::make_unique<PieceReader>(system, fds[0]);
    for (int i = 0; i < 10; ++i) {
      if (i == 1) {
        for (int k = 1; k < 15; ++k) ASSERT_GT(write(k), 0);
      }
      testing::Answer r = reader->Request();
      std::string want = packets[i % 3].substr(0, 128);
      ASSERT_EQ(r.count, static_cast<std::int32_t>(want.size()))
          << "read " << i << (modeShown ? "" : ", mode not shown");
      EXPECT_TRUE(r.bytes == want);
    }
    reader->readAhead().GiveBack();
    Close(fds[1]);
    char buffer[128];
    for (int i = 10; i < 15; ++i) {
      auto whole = static_cast<ssize_t>(std::min<std::size_t>(packets[i % 3].size(), sizeof buffer));
      EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), whole) << "left packet " << i;
    }
    EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), 0);
    Close(fds[0]);
  }
}

// Packets of every shape a first copy can have, their mode not shown on
// the read end, the read-ahead against plain reads of a twin pipe: the same
// answers and the same packets left. A writer may also turn packet mode on
// (fcntl on its end) after plain bytes: a copy of plain bytes ending in one
// packet is the residue the manual page lists, the packet handed out
// whole, in pieces, where plain reads cut it.
TEST(ReadAheadOnThisSystem, PacketShapesLeaveWhatPlainReadsLeave) {
  struct Shape {
    const char* name;
    std::size_t plainFirst;  // bytes written before packet mode is turned on
    std::vector<std::size_t> packets;
    bool residue;
  };
  const Shape shapes[] = {
      {"OneShortPacket", 0, {50}, false},
      {"OnePacketLongerThanAPiece", 0, {300}, false},
      {"PacketThenAByte", 0, {100, 1}, false},
      {"LongPacketThenAByte", 0, {200, 1}, false},
      {"PacketOfAPieceThenAShortOne", 0, {128, 100}, false},
      {"PacketOfAPieceThenAPieceAndAByte", 0, {128, 129}, false},
      {"PacketOfAPieceThenALongOne", 0, {128, 300}, false},
      {"PacketOfAPieceThenAPageLongOne", 0, {128, 4095}, false},
      {"TwoPacketsOfAPieceThenALongOne", 0, {128, 128, 300}, false},
      {"ManyPackets", 0, {60, 90, 200, 128, 5, 128, 128, 400}, false},
      {"PiecesOnly", 0, {128, 128, 128}, false},
      {"PlainBytesThenAShortPacket", 300, {40}, false},
      {"PlainBytesThenALongPacket", 4000, {300}, true},
  };
  for (const Shape& shape : shapes) {
    int ahead[2], plain[2];
    ASSERT_EQ(pipe(ahead), 0);
    ASSERT_EQ(pipe(plain), 0);
    std::string all = PseudoRandomBytes(shape.plainFirst, 99);
    for (int fd : {ahead[1], plain[1]}) {
      ASSERT_EQ(::write(fd, all.data(), all.size()), static_cast<ssize_t>(all.size()));
      ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_DIRECT), 0);
    }
    for (std::size_t i = 0; i < shape.packets.size(); ++i) {
      std::string packet = PseudoRandomBytes(shape.packets[i], static_cast<std::uint32_t>(i + 1));
      ASSERT_EQ(::write(ahead[1], packet.data(), packet.size()), static_cast<ssize_t>(packet.size()));
      ASSERT_EQ(::write(plain[1], packet.data(), packet.size()), static_cast<ssize_t>(packet.size()));
      all += packet;
    }
    Close(ahead[1]);
    Close(plain[1]);
    NativeSystem system;
    auto reader = std::make_unique<PieceReader>(system, ahead[0]);
    std::vector<std::string> gotAhead, gotPlain;
    for (;;) {
      testing::Answer a = reader->Request();
      ASSERT_EQ(a.error, 0);
      if (a.count == 0) break;
      gotAhead.push_back(a.bytes);
    }
    char buffer[128];
    for (ssize_t n; (n = ::read(plain[0], buffer, sizeof buffer)) > 0;) gotPlain.emplace_back(buffer, static_cast<std::size_t>(n));
    if (!shape.residue || !PipesCanBeCopied()) {
      EXPECT_TRUE(gotAhead == gotPlain) << shape.name;
    } else {
      // Every byte handed out, where plain reads lost the packet's end.
      std::string joinedAhead, joinedPlain;
      for (const std::string& piece : gotAhead) joinedAhead += piece;
      for (const std::string& piece : gotPlain) joinedPlain += piece;
      EXPECT_TRUE(joinedAhead == all) << shape.name;
      EXPECT_LT(joinedPlain.size(), all.size()) << shape.name;
    }
    Close(ahead[0]);
    Close(plain[0]);
  }
}

// A writer of packets of a page, a piece and a page, over and over, and a
// reader that finds the pipe empty at each first one: a plain read answers
// then, and the next copy finds [a piece, a page]. Plain reads of 128 bytes
// get each packet's first piece, the oracle here.
TEST(ReadAheadOnThisSystem, PacketWriterIsAnsweredAsPlainReadsAnswer) {
  const std::size_t sizes[3] = {4095, 128, 4095};
  constexpr int kRounds = 20;
  std::vector<std::string> packets;
  for (int i = 0; i < 3 * kRounds; ++i) {
    packets.push_back(PseudoRandomBytes(sizes[i % 3], static_cast<std::uint32_t>(i + 1)));
  }
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_DIRECT), 0);
  ASSERT_EQ(fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) & ~O_DIRECT), 0);
  std::atomic<int> asked{-1}, written{-1};
  std::thread writer([&] {
    for (int round = 0; round < kRounds; ++round) {
      // Written once the reader has asked, and is most likely waiting.
      while (asked < round) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (int i = 3 * round; i < 3 * round + 3; ++i) {
        const std::string& p = packets[static_cast<std::size_t>(i)];
        if (::write(fds[1], p.data(), p.size()) != static_cast<ssize_t>(p.size())) break;
      }
      written = round;
    }
    Close(fds[1]);
  });
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, fds[0]);
  for (int round = 0; round < kRounds; ++round) {
    asked = round;
    for (int i = 3 * round; i < 3 * round + 3; ++i) {
      testing::Answer a = reader->Request();
      if (i == 3 * round) {
        while (written < round) std::this_thread::yield();
      }
      EXPECT_TRUE(a.error == 0 && a.bytes == packets[static_cast<std::size_t>(i)].substr(0, 128)) << "packet " << i;
    }
  }
  testing::Answer end = reader->Request();
  EXPECT_EQ(end.count, 0);
  writer.join();
  Close(fds[0]);
}
#endif

#if defined(__linux__)
// A pipe of many tiny buffers (spliced in a few bytes at a time into a pipe
// made large): a copy stops at the private pipe's count of buffers, far
// below a piece, while a plain read crosses buffers and gets 128 bytes. The
// read-ahead answers as plain reads, and leaves the same bytes.
TEST(ReadAheadOnThisSystem, PipeOfTinyBuffersIsAnsweredAsPlainReadsAnswer) {
  const std::string content = PseudoRandomBytes(600, 11);  // 200 buffers: the large pipe holds 256
  int ahead[2], plain[2], feed[2];
  ASSERT_EQ(pipe(ahead), 0);
  ASSERT_EQ(pipe(plain), 0);
  ASSERT_EQ(pipe(feed), 0);
  if (fcntl(ahead[1], F_SETPIPE_SZ, 1 << 20) < 0 || fcntl(plain[1], F_SETPIPE_SZ, 1 << 20) < 0) {
    GTEST_SKIP() << "pipes cannot be made large here";
  }
  for (int* to : {ahead, plain}) {
    for (std::size_t at = 0; at < content.size(); at += 3) {
      ASSERT_EQ(::write(feed[1], content.data() + at, 3), 3);
      ASSERT_EQ(splice(feed[0], nullptr, to[1], nullptr, 3, 0), 3);
    }
  }
  NativeSystem system;
  auto reader = std::make_unique<PieceReader>(system, ahead[0]);
  char buffer[128];
  for (int i = 0; i < 4; ++i) {
    testing::Answer a = reader->Request();
    ssize_t n = ::read(plain[0], buffer, sizeof buffer);
    ASSERT_EQ(a.count, n) << "request " << i;
    EXPECT_TRUE(a.bytes == std::string(buffer, static_cast<std::size_t>(n))) << "request " << i;
  }
  reader->readAhead().GiveBack();
  for (int fd : {ahead[1], plain[1], feed[0], feed[1]}) Close(fd);
  EXPECT_TRUE(ReadRest(ahead[0]) == ReadRest(plain[0]));
  Close(ahead[0]);
  Close(plain[0]);
}
#endif

}  // namespace
}  // namespace prumer
