// libFuzzer target of the install log reader: any bytes either parse into a log
// whose file image is exactly those bytes, or are rejected leaving an empty log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/install_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace touch;
  InstallLog log;
  if (!ParseInstallLog(data, size, log)) {
    if (!log.records.empty() || !log.baseFolder.empty() || log.cursor) std::abort();
    return 0;
  }
  const std::string image = SerializeInstallLog(log);
  if (image.size() != size || std::memcmp(image.data(), data, size) != 0) std::abort();
  for (const LogRecord& record : log.records) {
    std::u16string text;
    std::uint32_t root;
    LogPayloadText(record, text);
    LogPayloadRegistryKey(record, root, text);
    FindLogRule(record.type);
  }
  for (MoveLogCursorToLast(log); LogCursorRecord(log); MoveLogCursorBack(log)) {
  }
  return 0;
}
