// The window's message boxes; see message_boxes.h.
#include "app/message_boxes.h"

#include "app/self_closing_box.h"
#include "system/error_text.h"
#include "system/win_handles.h"

namespace touch {

LRESULT ShowWorkerError(const BoxOwner& owner, const ProgressReaction& error) {
  const std::u16string& caption = GetText(owner.texts, error.captionIndex);
  std::u16string text = error.text;
  const std::u16string reason = SystemErrorText(error.systemError, owner.languageId);
  if (!reason.empty()) text += u"\r\n\r\n" + reason;
  // Modal; the worker waits inside SendMessageW until the box is closed. A
  // silent or passive run shows none: the run log and the exit code tell, and
  // the worker goes on at once as after a box.
  if (owner.ui != UiLevel::Full) {
    Note(owner.runLog, u"message not shown in a silent run: " + text);
    return 0;
  }
  // Nobody may be there to answer an unattended run's box: it closes itself.
  if (owner.unattended) {
    MessageBoxClosingAfter(owner.window, W(text), W(caption), kUnattendedBoxLimitMs);
    return 0;
  }
  const UINT buttons = error.retry ? MB_RETRYCANCEL : MB_OK;
  const int answer = MessageBoxW(owner.window, W(text), W(caption), buttons | MB_ICONERROR);
  return answer == IDRETRY ? static_cast<LRESULT>(kReplyRetry) : 0;
}

bool ConfirmCancel(const BoxOwner& owner) {
  if (owner.ui != UiLevel::Full || owner.unattended) return true;
  const int answer =
      MessageBoxW(owner.window, W(GetText(owner.texts, kTextConfirmCancel)), W(GetText(owner.texts, kTextCancellingSetup)),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  return answer == IDYES;
}

void ShowFolderProblem(const BoxOwner& owner, FolderProblem problem) {
  int index = -1;
  switch (problem) {
    case FolderProblem::None: return;
    case FolderProblem::NotLocalFixed: index = kTextFolderNotLocal; break;
    case FolderProblem::CannotCreate: index = kTextFolderNotCreatable; break;
    case FolderProblem::NotWritable: index = kTextFolderNotWritable; break;
  }
  if (owner.ui != UiLevel::Full) return;
  MessageBoxW(owner.window, W(GetText(owner.texts, index)), W(owner.title), MB_OK | MB_ICONWARNING);
}

}  // namespace touch
