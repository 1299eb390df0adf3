#include "failure/report.h"

#include "platform/code_site.h"
#include "console/io_result.h"
#include "console/text_stream.h"
#include "failure/error_kinds.h"

namespace prumer {

namespace {

constexpr std::uintptr_t kImageBaseGuess = 0x1000;

// Writes out standard output and answers the failure code, with the place
// of this check as its location.
std::int32_t WriteOutBeforeReport(const void*& location) {
  WriteOut(StdOut);
  location = CodeSite<struct AfterWriteOutBeforeReport>();
  return TakeIoResult();
}

void WriteAll(Handle handle, const char* data, std::int32_t size) {
  (void)CurrentPlatform().Write(handle, data, size);  // nothing is left to tell a failure to
}

}  // namespace

ReportText FormatReport(const Failure& failure) {
  Platform& platform = CurrentPlatform();
  ModuleInfo module = platform.FindModule(failure.location);
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(failure.location);
  std::uint32_t offset;
  if (module.found) {
    offset = static_cast<std::uint32_t>(address - module.imageStart);
  } else {
    module = platform.OwnModule();
    offset = address == 0 ? 0 : static_cast<std::uint32_t>(address - kImageBaseGuess);
  }
  ReportText text;
  text.AppendAscii("Exception ");
  text.AppendAscii(ErrorKindInfo(failure.kind).className);
  text.AppendAscii(" in module ");
  text.Append(std::u16string_view(module.name, static_cast<std::size_t>(module.nameLength)));
  text.AppendAscii(" at ");
  text.AppendHex(offset, 8);
  text.AppendAscii(".\r\n");
  std::u16string_view message = failure.message.View();
  text.Append(message);
  if (!message.empty() && message.back() != u'.') text.AppendAscii(".");
  text.AppendAscii("\r\n");
  return text;
}

void ReportHook() {
  // Standard output goes first, so its text comes before the report. If that
  // fails, the failure is what gets reported; the buffer is empty by then,
  // so the second round has nothing to write.
  for (;;) {
    const void* checkLocation = nullptr;
    std::int32_t code = WriteOutBeforeReport(checkLocation);
    if (code == 0) break;
    RecordIoError(code, checkLocation);
  }
  ReportText text = FormatReport(RunFailure);

  Platform& platform = CurrentPlatform();
  static char bytes[kReportMax * 3];
  std::u16string_view units = text.View();
  std::int32_t size = platform.ToCodePage(platform.OemCodePage(), units.data(),
                                          static_cast<std::int32_t>(units.size()), bytes, sizeof bytes);
  Handle handle;
  if (platform.GetStdHandle(StdHandleId::Error, handle)) WriteAll(handle, bytes, size);
  if (platform.GetStdHandle(StdHandleId::Error, handle)) WriteAll(handle, "\r\n", 2);
  EndRun(1);
}

void RunErrorLine(int number, const void* location) {
  if (StdOut.state == TextStream::State::Output && StdOut.pos > 0) WriteOut(StdOut);
  char line[29] = "Runtime error ";
  int n = 14;
  for (int div = 100; div > 0; div /= 10) {
    line[n++] = number >= div || div == 1 ? static_cast<char>('0' + number / div % 10) : ' ';
  }
  for (char c : {' ', 'a', 't', ' '}) line[n++] = c;
  // The link-time address, as the image has at its preferred base: the
  // same in every run, wherever the loader put the image this time.
  Platform& platform = CurrentPlatform();
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(location);
  ModuleInfo module = platform.FindModule(location);
  if (module.found) address = address - module.imageStart + module.linkBase;
  for (int shift = 28; shift >= 0; shift -= 4) line[n++] = "0123456789ABCDEF"[(address >> shift) & 15u];
  Handle handle;
  if (platform.GetStdHandle(StdHandleId::Output, handle)) {
    WriteAll(handle, line, n);
    WriteAll(handle, "\r\n", 2);
  }
  EndRun(number);
}

}  // namespace prumer
