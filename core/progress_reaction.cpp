// The window's reading of a progress message. The message text comes from another
// thread's buffer through WM_COPYDATA, so its length is taken from cbData and never
// from a terminator the sender might have left out.
#include "core/progress_reaction.h"

#include <cstring>
#include <string_view>

#include "core/text16.h"

namespace touch {
namespace {

// The message text within cbData bytes, up to its first zero.
std::u16string_view MessageText(const char16_t* text, std::uint32_t cbData) {
  if (!text) return {};
  std::u16string_view all(text, cbData / sizeof(char16_t));
  return all.substr(0, all.find(u'\0'));
}

// The two-line status text: the action, then the path or name. Code 4 has always
// shown a blank before the line break.
ProgressReaction StatusLine(const TextTable& table, int index, std::u16string_view text,
                            bool blankBeforeBreak) {
  std::u16string line = GetText(table, index);
  if (blankBeforeBreak) line += u' ';
  line += u"\r\n";
  line.append(text);
  return {ProgressReaction::Kind::StatusLine, Truncated(line), -1};
}

// Status codes whose text follows the action on a second line.
struct StatusRule {
  std::uint32_t code;
  int index;
};
constexpr StatusRule kStatusRules[] = {
    {kProgressCopyFile, kTextCopyingFile},
    {kProgressDeleteFile, kTextDeletingFile},
    {kProgressInstallDriver, kTextInstallingDrivers},
    {kProgressInstallService, kTextInstallingService},
    {kProgressUninstallDriver, kTextUninstallingDriver},
    {kProgressDeleteService, kTextUninstallingService},
    {kProgressStartService, kTextConfiguringService},
    {kProgressStopService, kTextStoppingService},
    {kProgressPreviousVersion, kTextPreviousVersion},
};

// The step count: two unsigned 32-bit little-endian numbers, done then total.
ProgressReaction StepCount(const void* data, std::uint32_t cbData) {
  if (!data || cbData != kStepCountBytes) return {};
  ProgressReaction r;
  r.kind = ProgressReaction::Kind::Steps;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::memcpy(&r.stepsDone, bytes, sizeof(r.stepsDone));
  std::memcpy(&r.stepsTotal, bytes + sizeof(r.stepsDone), sizeof(r.stepsTotal));
  if (r.stepsDone > r.stepsTotal) r.stepsDone = r.stepsTotal;
  return r;
}

// A file error: the path, then (when the sender added it) the system's error
// code after the path's terminator.
ProgressReaction FileError(const char16_t* text, std::uint32_t cbData) {
  ProgressReaction r{ProgressReaction::Kind::ErrorBox, std::u16string(MessageText(text, cbData)), kTextErrorFiles};
  r.retry = true;
  const std::size_t codeAt = (r.text.size() + 1) * sizeof(char16_t);
  if (text && cbData >= codeAt + kErrorCodeBytes)
    std::memcpy(&r.systemError, reinterpret_cast<const std::uint8_t*>(text) + codeAt, kErrorCodeBytes);
  return r;
}

}  // namespace

ProgressReaction ReactToProgress(std::uintptr_t code, const void* data, std::uint32_t cbData,
                                 const TextTable& table, ProgressContext context) {
  const auto* text = static_cast<const char16_t*>(data);
  switch (code) {
    case kProgressSteps:
      return StepCount(data, cbData);
    case kProgressCancelled: {
      ProgressReaction r{ProgressReaction::Kind::StatusLine,
                         Truncated(GetText(table, context.failed ? kTextInstallFailed : kTextCancelled)), -1};
      r.failure = context.failed;
      return r;
    }
    case kProgressComplete:
      return {ProgressReaction::Kind::StatusLine, Truncated(GetText(table, kTextComplete)), -1};
    case kProgressDone:
      return {ProgressReaction::Kind::Complete, {}, -1};
    case kProgressErrorFile:
      return FileError(text, cbData);
    case kProgressErrorService:
      return {ProgressReaction::Kind::ErrorBox, std::u16string(MessageText(text, cbData)), kTextErrorService};
    case kProgressErrorPackage:
      return {ProgressReaction::Kind::ErrorBox, std::u16string(MessageText(text, cbData)), kTextPackageDamaged};
    default:
      break;
  }
  for (const StatusRule& rule : kStatusRules) {
    if (rule.code != code) continue;
    // Once the person has said Yes to cancelling, every line until the end says
    // so, with what the rollback (or the step just ending) is at under it.
    if (context.cancelling) return StatusLine(table, kTextCancellingSetup, MessageText(text, cbData), false);
    return StatusLine(table, rule.index, MessageText(text, cbData), code == kProgressInstallService);
  }
  return {};
}

}  // namespace touch
