// libFuzzer target of the install log reader: any bytes either parse into a log
// whose file image is exactly those bytes without their torn tail, or are rejected
// leaving an empty log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/install_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace touch;
  InstallLog log;
  std::size_t torn = 0;
  if (!ParseInstallLog(data, size, log, &torn)) {
    if (!log.records.empty() || !log.baseFolder.empty()) std::abort();
    return 0;
  }
  const std::string image = SerializeInstallLog(log);
  // A torn tail is shorter than a record header or than its own length says.
  if (torn > size || image.size() != size - torn || std::memcmp(image.data(), data, image.size()) != 0)
    std::abort();
  if (torn > 0 && torn >= 5) {
    const std::uint8_t* tail = data + image.size();
    const std::size_t length = tail[1] | tail[2] << 8 | tail[3] << 16 | std::size_t(tail[4]) << 24;
    if (5 + length <= torn) std::abort();
  }
  for (const LogRecord& record : log.records) {
    std::u16string text;
    std::uint32_t root;
    LogPayloadText(record, text);
    LogPayloadRegistryKey(record, root, text);
    FindLogRule(record.type);
    DecodeLogRecord(record);
  }
  return 0;
}
