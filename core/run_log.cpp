// The texts of the run log's lines.
#include "core/run_log.h"

#include <cstdio>

#include "core/languages.h"
#include "core/local_folder.h"
#include "core/plain_name.h"
#include "core/text16.h"

namespace touch {

std::string FormatRunLogLine(const LocalTime& t, std::u16string_view event) {
  char stamp[32];
  // With a four-digit year the stamp takes 25 characters, its two closing blanks included, plus
  // the terminator.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d  ", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond);
  std::u16string text(event);
  // Each break character is replaced on its own, so a CR LF inside the event leaves two blanks and
  // the line keeps its single break at the end.
  for (char16_t& c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  return stamp + ToUtf8(text) + "\r\n";
}

bool ResolveRunLogPath(RunLogRequest request, std::u16string_view adminFolder, std::u16string_view text,
                       std::u16string& out) {
  // Both kinds of request may give a plain name. With no adminFolder it is refused here and never
  // tried as a path.
  if (IsPlainName(text)) return !adminFolder.empty() && JoinPath(out, {adminFolder, text});
  if (request != RunLogRequest::CommandLinePath) return false;
  std::u16string normal;
  // A path that names the drive's root names no file.
  if (!NormalLocalFolder(text, normal) || normal.size() <= 2) return false;
  // Reached only after both checks, so a refused path leaves out as the caller had it.
  out = std::move(normal);
  return true;
}

std::u16string Decimal(std::uint64_t value) {
  std::u16string digits;
  // The test comes after the first digit, so 0 gives "0". Digits arrive lowest first and go in at
  // the front: 1033 grows as 3, 33, 033, 1033.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  return digits;
}

std::u16string DescribeLanguage(std::uint32_t languageId) {
  if (const Language* l = FindLanguage(languageId))
    return std::u16string(l->logName) + u" (" + Decimal(languageId) + u")";
  return Decimal(languageId);
}

std::u16string DescribeSettings(const SetupSettings& s) {
  // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
  const std::int64_t number = s.hid;
  std::u16string hid = number < 0 ? u"-" + Decimal(static_cast<std::uint64_t>(-number)) : Decimal(number);
  // A required device with a wait of 0 seconds adds nothing to the line; the seconds are ignored
  // when no device is required.
  return u"language " + DescribeLanguage(s.languageId) + u", license " +
         (s.licenseAccepted ? u"accepted" : u"not accepted") + u", panel " + (s.showPanel ? u"shown" : u"hidden") +
         u", HID " + hid + u", base folder " + s.path +
         (!s.deviceRequired             ? u", no wait for the device"
          : s.deviceWaitSeconds != 0 ? u", waiting for the device at most " + Decimal(s.deviceWaitSeconds) + u" s"
                                      : u"");
}

std::u16string DescribeLogRecord(const LogRecord& record) {
  const DecodedLogRecord d = DecodeLogRecord(record);
  const std::u16string size = u" (" + Decimal(record.payload.size()) + u" bytes)";
  // A type no step writes says nothing about the form of its payload.
  if (!d.rule) return u"type " + Decimal(record.type) + size;
  std::u16string name;
  for (const char* c = d.rule->name; *c; ++c) name.push_back(static_cast<char16_t>(*c));
  if (d.rule->form == LogPayloadForm::RegistryKey) {
    // A registry record needs both its root and its key text; with either one absent no partial
    // key is printed.
    if (!d.root || !d.text) return name + u" (malformed)";
    const std::uint32_t root = *d.root;
    const char16_t* rootName = root == 0x80000002u   ? u"HKLM"
                               : root == 0x80000001u ? u"HKCU"
                               : root == 0x80000000u ? u"HKCR"
                                                     : nullptr;
    // A root outside the three named ones is shown by number: 0x80000003 gives "root 2147483651\"
    // and then the key.
    return name + u" " + (rootName ? std::u16string(rootName) : u"root " + Decimal(root)) + u"\\" + *d.text;
  }
  // Text that could not be decoded is replaced by the payload's size, while text that decoded as
  // empty leaves the name alone.
  if (!d.text) return name + size;
  return d.text->empty() ? name : name + u" " + *d.text;
}

std::u16string DescribeError(std::uint32_t code, std::u16string_view systemText) {
  std::u16string text(systemText);
  // The system's texts end with a line break, sometimes after blanks.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
  // Tested after the trimming, so a system text of nothing but blanks and breaks gives the bare
  // number, without a colon.
  return text.empty() ? Decimal(code) : Decimal(code) + u": " + text;
}

}  // namespace touch
