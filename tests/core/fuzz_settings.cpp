// libFuzzer target of the settings file reader: whatever script.ini holds, the
// reader either refuses it or ends with a base folder that is the default or an
// absolute local folder in its normal form, a language it knows, and at most one
// rewrite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/languages.h"
#include "core/local_folder.h"
#include "core/settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr char16_t kDefault[] = u"C:\\Program Files (x86)";

// The file lives in memory: reads come from the contents, a write goes to a memory
// stream.
struct MemoryFile {
  std::string contents;
  int writes = 0;
  char* written = nullptr;
  std::size_t writtenSize = 0;
  ~MemoryFile() { std::free(written); }
};

std::u16string Latin1(std::string_view s) { return std::u16string(s.begin(), s.end()); }
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

touch::SettingsPlatform Platform(MemoryFile& file) {
  touch::SettingsPlatform platform;
  platform.programFiles = kDefault;
  platform.widen = Latin1;
  platform.narrow = Narrow;
  platform.openFile = [&file](const std::u16string&, const char* mode) -> std::FILE* {
    if (mode[0] == 'r') return file.contents.empty() ? nullptr : fmemopen(file.contents.data(), file.contents.size(), mode);
    ++file.writes;
    std::free(file.written);
    file.written = nullptr;
    return open_memstream(&file.written, &file.writtenSize);
  };
  return platform;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace touch;
  MemoryFile file{std::string(reinterpret_cast<const char*>(data), size)};
  SetupSettings settings;
  if (!LoadSettings(u"script.ini", settings, Platform(file))) return 0;
  std::u16string normal;
  // A drive's root is kept as "C:", which reads as the root once a backslash follows.
  Check(settings.path == kDefault ||
        (NormalLocalFolder(settings.path + u"\\", normal) && normal == settings.path));
  Check(FindLanguage(settings.languageId) != nullptr);
  Check(file.writes <= 1);
  // TinyXML does not promise to print back what it read from a malformed document
  // (a declaration with mixed quotes, bytes of an undeclared encoding), so the
  // rewritten file is not read again here.
  return 0;
}
