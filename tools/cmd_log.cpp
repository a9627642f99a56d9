// pkgtool log [--json] FILE: decodes an install log, for the packager and for the
// scripts that check what an installation recorded.
//
// JSON form (one line):
//   {"readable": true, "base": "...", "company": "...", "product": "...",
//    "records": [{"type": N, "name": "LogFile"|null, "length": N,
//                 "payload": "<lower-case hex>", "text": "..."|null, "root": N|null}],
//    "torn": N}
// "text" is a string payload up to its terminator, or the sub-key of a registry key
// record, whose "root" is its first four bytes. "torn" counts the bytes of a last
// record cut short (an installation that was killed while it wrote its log), which
// are left out. An unreadable log prints only {"readable": false}. Exit code 0 when
// the log is readable, 2 otherwise.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/install_log.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/json_writer.h"

namespace touch {

namespace {

constexpr int kUnreadable = 2;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::string JsonOf(const InstallLog& log, std::size_t torn) {
  JsonWriter j;
  j.BeginObject().Key("readable").Bool(true);
  j.Key("base").String(log.baseFolder);
  j.Key("company").String(log.companyFolder);
  j.Key("product").String(log.productFolder);
  j.Key("records").BeginArray();
  for (const auto& record : log.records) {
    const DecodedLogRecord d = DecodeLogRecord(record);
    j.BeginObject().Key("type").Number(record.type);
    j.Key("name");
    if (d.rule)
      j.String8(d.rule->name);
    else
      j.Null();
    j.Key("length").Number(static_cast<std::int64_t>(record.payload.size()));
    j.Key("payload").String8(Hex(record.payload));
    j.Key("text").StringOrNull(d.text ? &*d.text : nullptr);
    j.Key("root");
    if (d.root)
      j.Number(*d.root);
    else
      j.Null();
    j.EndObject();
  }
  j.EndArray();
  j.Key("torn").Number(static_cast<std::int64_t>(torn));
  j.EndObject();
  return j.text();
}

void PrintListing(const InstallLog& log, std::size_t torn) {
  std::printf("base:    %s\ncompany: %s\nproduct: %s\nrecords: %zu\n", ToUtf8(log.baseFolder).c_str(),
              ToUtf8(log.companyFolder).c_str(), ToUtf8(log.productFolder).c_str(), log.records.size());
  for (std::size_t i = 0; i < log.records.size(); ++i) {
    const LogRecord& record = log.records[i];
    const DecodedLogRecord d = DecodeLogRecord(record);
    std::printf("%4zu  %-20s  %6zu bytes", i,
                d.rule ? d.rule->name : ("type " + std::to_string(record.type)).c_str(),
                record.payload.size());
    if (d.root) std::printf("  root 0x%08x", static_cast<unsigned>(*d.root));
    if (d.text) {
      std::printf("  \"%s\"", ToUtf8(*d.text).c_str());
    } else {
      std::printf("  payload %s", Hex(record.payload).c_str());
    }
    std::printf("\n");
  }
  if (torn > 0) std::printf("torn:    the last %zu bytes, a record cut short, are left out\n", torn);
}

}  // namespace

int RunLogCommand(int argc, char** argv) {
  bool json = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0 && !json) {
      json = true;
    } else if (!file) {
      file = argv[i];
    } else {
      file = nullptr;
      break;
    }
  }
  if (!file || (argc != 2 + (json ? 1 : 0))) {
    PrintUsage(kLogUsage);
    return kUnreadable;
  }
  std::u16string path;
  InstallLog log;
  std::size_t torn = 0;
  if (!FromUtf8(file, path) || !ReadInstallLog(log, path, &torn)) {
    std::fprintf(stderr, "pkgtool log: %s is not a readable install log\n", file);
    if (json) std::puts("{\"readable\": false}");
    return kUnreadable;
  }
  if (json) {
    std::puts(JsonOf(log, torn).c_str());
  } else {
    PrintListing(log, torn);
  }
  return 0;
}

}  // namespace touch
