// The one place where the portable install log touches the file system: the C
// runtime's files, opened by their UTF-16 path on Windows (_wfopen, which shares the
// file for reading and writing as CreateFileW does here) and by its UTF-8 spelling
// elsewhere (the tools and native tests).
#include "core/log_file_io.h"

#include <cstdio>
#include <memory>

#include "core/text16.h"

namespace touch {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueStdFile = std::unique_ptr<std::FILE, FileCloser>;

// The log format has 32-bit lengths; a larger file is no log of ours.
constexpr std::size_t kMaxLogBytes = 0x7FFFFFFF;

std::FILE* OpenFile(const std::u16string& path, bool forWriting) {
#ifdef _WIN32
  return _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), forWriting ? L"wb" : L"rb");
#else
  return std::fopen(ToUtf8(path).c_str(), forWriting ? "wb" : "rb");
#endif
}

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& out) {
  UniqueStdFile file(OpenFile(path, false));
  if (!file) return false;
  std::string bytes;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (bytes.size() + got > kMaxLogBytes) return false;
    bytes.append(chunk, got);
  }
  if (std::ferror(file.get())) return false;
  out = std::move(bytes);
  return true;
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  UniqueStdFile file(OpenFile(path, true));
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && ok;
}

}  // namespace touch
