/*
 * Stands in for the platform in tests, answering from fields a test can set and recording writes
 * in memory. A scope object installs the fake first and starts the console streams after it. Its
 * destructor starts them again while the fake is still installed, and only then uninstalls it.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>

#include "console/io_result.h"
#include "console/text_stream.h"
#include "platform/standard_input.h"

namespace prumer::testing {

std::string FakePlatform::Written(StdHandleId id) const {
  std::string all;
  for (const WriteCall& w : writes) {
    if (w.handle == HandleOf(id)) all += w.bytes;
  }
  return all;
}

ScriptedInput& FakePlatform::StandardInput() {
  // Built on first use and then kept, so repeated calls share one read position.
  if (!standardInput_) standardInput_.emplace(input);
  return *standardInput_;
}

std::size_t FakePlatform::PositionGivenBack() {
  GiveBackStandardInput();
  return StandardInput().Position();
}

bool FakePlatform::GetStdHandle(StdHandleId which, Handle& handle) {
  ++handleRequests;
  // The count check keeps operator[] from inserting an entry for an id the test never mentioned.
  if (missing.count(which) != 0 && missing[which]) return false;
  handle = HandleOf(which);
  return true;
}

HandleKind FakePlatform::GetFileType(Handle handle) {
  for (auto [id, kind] : kinds) {
    if (HandleOf(id) == handle) return kind;
  }
  return HandleKind::Other;
}

std::int32_t FakePlatform::Write(Handle handle, const void* data, std::int32_t size) {
  writes.push_back({handle, std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
  // Runs before the error lookup, so the callback can make this same write fail; the bytes are
  // recorded either way.
  if (onWrite) onWrite(handle);
  auto failure = writeErrors.find(handle);
  return failure != writeErrors.end() ? failure->second : 0;
}

std::int32_t FakePlatform::ToCodePage(std::uint32_t, const char16_t* text, std::int32_t length, char* out,
                                      std::int32_t capacity) {
  // Characters outside ASCII become '?', as a single-byte code page would show them.
  if (length > capacity) return 0;
  for (std::int32_t i = 0; i < length; ++i) out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return length;
}

ModuleInfo FakePlatform::FindModule(const void* address) {
  auto a = reinterpret_cast<std::uintptr_t>(address);
  ModuleInfo info{};
  // The end is exclusive: start 0x1000 with size 0x100 accepts 0x10FF and rejects 0x1100.
  if (a < moduleStart || a >= moduleStart + moduleSize) return info;
  info.found = true;
  info.imageStart = moduleStart;
  info.linkBase = moduleLinkBase;
  const char16_t name[] = u"prumer.exe";
  std::copy(std::begin(name), std::end(name), info.name);
  // Ten characters; the copy above also takes the terminating null, which is not counted.
  info.nameLength = 10;
  return info;
}

ModuleInfo FakePlatform::OwnModule() {
  ModuleInfo info{};
  const char16_t name[] = u"prumer.exe";
  std::copy(std::begin(name), std::end(name), info.name);
  info.nameLength = 10;
  return info;
}

FakePlatformScope::FakePlatformScope() {
  UsePlatform(&fake_);
  StartConsoleStreams();
  TakeIoResult();
}

FakePlatformScope::~FakePlatformScope() {
  StartConsoleStreams();
  TakeIoResult();
  UsePlatform(nullptr);
}

}  // namespace prumer::testing
