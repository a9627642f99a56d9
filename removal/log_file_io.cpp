// The one place where the portable install log touches the file system.
#include "removal/log_file_io.h"

#ifdef _WIN32
#include "engine/win_handles.h"
#else
#include <cstdio>
#include <memory>

#include "package/text16.h"
#endif

namespace touch {

#ifdef _WIN32

// out is assigned only after the last byte has arrived, so a false return leaves the caller's
// string as it was. An empty file is a success with an empty string.
bool ReadWholeFile(const std::u16string& path, std::string& out) {
  UniqueFile file(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size;
  // The log format has 32-bit lengths; a larger file is no log of ours.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    // One call may deliver less than asked: a 100-byte file may come as 60 and then 40. Zero bytes
    // before the end means the file has shrunk since its size was taken; going on would loop
    // forever.
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr) ||
        got == 0) {
      return false;
    }
    done += got;
  }
  out = std::move(bytes);
  return true;
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  UniqueFile file(CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // A short write counts as a failure even when WriteFile itself succeeds.
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

#else

namespace {
// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueStdFile = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& out) {
  UniqueStdFile file(std::fopen(ToUtf8(path).c_str(), "rb"));
  if (!file) return false;
  std::string bytes;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  // fread returns 0 both at the end and on an error; only ferror tells a complete file from a
  // broken read.
  if (std::ferror(file.get())) return false;
  out = std::move(bytes);
  return true;
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  UniqueStdFile file(std::fopen(ToUtf8(path).c_str(), "wb"));
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Closing flushes the buffer, so a full disk may show only here. fclose comes first in the
  // condition so that the file is closed even after a failed fwrite, and release keeps the deleter
  // from closing it twice.
  return std::fclose(file.release()) == 0 && ok;
}

#endif

}  // namespace touch
