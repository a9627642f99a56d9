// Program entry; see entry.h.
#include "app/entry.h"

#include <algorithm>
#include <memory>

#include "app/device_arrival.h"
#include "app/installer_window.h"
#include "core/command_line.h"
#include "core/exit_code.h"
#include "core/local_folder.h"
#include "core/path_helpers.h"
#include "core/run_log.h"
#include "core/text16.h"
#include "system/console_text.h"
#include "system/dll_search.h"
#include "system/package_resource.h"
#include "system/private_temp_folder.h"
#include "system/run_log_file.h"
#include "system/settings_win.h"
#include "system/shell_registry.h"
#include "system/single_instance.h"
#include "system/version_info.h"
#include "system/win_handles.h"

namespace touch {

std::u16string WindowClassName(std::u16string_view title) {
  std::u16string name(title.substr(0, kTitleUnits - 1));
  const std::u16string_view suffix = u"Class";
  name.append(suffix.substr(0, std::min<std::size_t>(suffix.size(), kTitleUnits - 1 - name.size())));
  return name;
}

bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &InstallerWindow::WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kWindowIconId));
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) != 0;
}

namespace {

// The run log the command line or the settings ask for, with its first lines; null
// without one, or when the file cannot be opened (the installation does not depend
// on its log). /log= may be a full path and comes first; the settings, which lie
// where the user's programs may write, only name the file.
std::shared_ptr<RunLog> OpenRequestedRunLog(const SetupCommandLine& line, const SetupSettings* settings,
                                            const std::u16string& exePath, const std::u16string& settingsPath) {
  std::shared_ptr<RunLog> log;
  if (line.log) {
    log = OpenRunLog(RunLogRequest::CommandLinePath, *line.log);
  } else if (settings && !settings->log.empty()) {
    log = OpenRunLog(RunLogRequest::SettingsName, settings->log);
  }
  if (!log) return nullptr;
  std::u16string version;
  if (!ReadProductVersion(exePath, version)) version = u"(no version)";
  log->Write(u"setup " + version + u" started: " + exePath + u" on " + WindowsVersionText());
  if (line.PresetsSettings() || line.log) log->Write(u"command line: " + DescribeCommandLine(line));
  if (settings) log->Write(u"settings " + settingsPath + u": " + DescribeSettings(*settings));
  return log;
}

void NoteExit(RunLog* log, int code, std::u16string_view why) {
  if (!log) return;
  std::u16string line = u"exit code " + Decimal(static_cast<std::uint32_t>(code)) + u": " + ExitCodeMeaning(code);
  if (!why.empty()) line += u" (" + std::u16string(why) + u")";
  log->Write(line);
}

// A run that installs at once has nobody to show the default folder to: a Path it
// cannot use ends it before it changes anything, with the value and the reason in
// the run log, rather than installing somewhere the administrator did not ask
// for. A run that shows the wizard keeps the default, which the page shows.
bool EndsOnUnusablePath(const SetupSettings* settings, RunLog* log) {
  if (!settings || !settings->licenseAccepted || settings->pathRefusal.empty()) return false;
  Note(log, u"settings: Path \"" + settings->refusedPath + u"\" cannot be used: " + settings->pathRefusal +
                u"; nothing was changed");
  return true;
}

std::u16string LoadTitle(HINSTANCE instance) {
  wchar_t buffer[kTitleUnits] = {};
  LoadStringW(instance, kTitleStringId, buffer, kTitleUnits);
  return U(buffer);
}

bool FileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The usage, for /? or a command line that was not understood: on the console
// when there is one, else in a box, except in a quiet run, which shows none.
void ShowUsage(const SetupCommandLine& line, const std::u16string& title) {
  std::u16string text;
  if (!line.fault.empty()) text = u"Not understood: " + line.fault + u"\r\n\r\n";
  text += SetupUsage();
  if (WriteToConsole(text) || line.ui == UiLevel::Quiet) return;
  MessageBoxW(nullptr, W(text), W(title), MB_OK | (line.fault.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
}

}  // namespace

int RunInstaller(HINSTANCE instance) {
  const std::u16string title = LoadTitle(instance);
  const std::u16string className = WindowClassName(title);

  // The command line is judged before anything happens: a run that asks for its
  // usage or holds a switch that is not understood changes nothing at all, not
  // even the settings file.
  const SetupCommandLine line = ParseSetupCommandLine(U(GetCommandLineW()));
  if (line.help || !line.fault.empty()) {
    ShowUsage(line, title);
    return line.fault.empty() ? kExitInstalled : kExitBadCommandLine;
  }

  // One window object for the whole run; WM_DESTROY releases what it holds.
  auto window = std::make_unique<InstallerWindow>();

  window->StartGraphics();

  SetProgramPathFromModule();
  const std::u16string& exePath = ProgramPath();
  const std::size_t cut = exePath.rfind(u'\\');
  std::u16string settingsPath;
  // Why a command-line run cannot go on; it then ends before any change.
  std::u16string refusal;
  if (line.settingsFile) {
    settingsPath = *line.settingsFile;
  } else if (cut != std::u16string::npos) {
    JoinPath(settingsPath, {std::u16string_view(exePath).substr(0, cut), u"script.ini"});
  }
  std::unique_ptr<SetupSettings> settings;
  if (!settingsPath.empty()) {
    auto loaded = std::make_unique<SetupSettings>();
    if (LoadSettings(settingsPath, *loaded)) {
      settings = std::move(loaded);
    } else if (line.settingsFile || (line.Unattended() && FileExists(settingsPath))) {
      // A file named on the command line, or one beside setup.exe in a silent run, that
      // cannot be read: the run never falls back to other settings.
      refusal = u"the settings file " + settingsPath + u" cannot be read";
    }
  }
  if (line.PresetsSettings() && refusal.empty()) {
    // Presets make a run with settings, with or without a file.
    if (!settings) {
      settingsPath = u"(none: the command line and the defaults)";
      settings = std::make_unique<SetupSettings>();
      const std::u16string programFiles = WindowsSettingsPlatform().programFiles;
      if (FitsPath(programFiles)) settings->path = programFiles;
    }
    ApplyCommandLine(line, *settings);
  }
  // /dir= names the product folder itself, taken by the rule of the settings' Path.
  std::u16string why;
  if (line.installFolder && refusal.empty()) {
    std::u16string folder;
    if (NormalProductFolder(*line.installFolder, folder, &why)) {
      settings->path = folder;
      settings->pathIsProductFolder = true;
    } else {
      refusal = u"/dir=" + *line.installFolder + u" cannot be used: " + why + u"; nothing was changed";
    }
  }
  window->UseSettings(std::move(settings));
  // A silent run starts the product's programs only when asked to.
  window->UseCommandLine(line.ui, !line.Unattended() || line.launch);

  // One installer at a time, decided before this copy has a window. A copy run
  // by a person shows the running copy's window; an unattended one just ends.
  SingleInstance singleInstance;
  if (singleInstance.Acquire(InstanceMutexName(kProductKeyPath)) == SingleInstance::Result::HeldElsewhere) {
    if (!window->settings()) BringOtherCopyForward(className, title);
    window->StopGraphics();
    // The running copy may be writing the same log: this one only adds its lines.
    NoteExit(OpenRequestedRunLog(line, window->settings(), exePath, settingsPath).get(),
             kExitAnotherInstallation, {});
    return kExitAnotherInstallation;
  }
  // The package's check starts now, on its own thread: a person reads the first
  // pages meanwhile, and an unattended run waits for it before its first change.
  StartProgramPackageCheck();
  const std::shared_ptr<RunLog> runLog =
      OpenRequestedRunLog(line, window->settings(), exePath, settingsPath);
  if (!refusal.empty()) {
    window->StopGraphics();
    NoteExit(runLog.get(), kExitFailed, refusal);
    return kExitFailed;
  }
  // An uninstaller's temporary copy that an earlier, killed removal left behind.
  for (const std::u16string& swept : RemoveStalePrivateFolders())
    Note(runLog.get(), u"temporary copy of an earlier removal removed: " + swept);
  // A folder from the command line stands in for the settings' Path.
  if (!line.installFolder && EndsOnUnusablePath(window->settings(), runLog.get())) {
    window->StopGraphics();
    NoteExit(runLog.get(), kExitFailed, u"the install folder cannot be used");
    return kExitFailed;
  }

  window->PlaceWindow();
  RegisterMainWindowClass(instance, W(className));

  HWND hwnd = CreateWindowExW(WS_EX_LAYERED, W(className), W(title), WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              nullptr, nullptr, instance, window.get());
  // Nothing was shown and nothing can be installed: that is a failed
  // installation, not a successful one. GDI+ is left running; the process ends.
  if (hwnd == nullptr) {
    NoteExit(runLog.get(), kExitFailed, u"the window could not be created");
    return kExitFailed;
  }
  RegisterDeviceArrival(hwnd);
  window->ConnectWorker(runLog);

  window->BuildWizard();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  const int exitCode = static_cast<int>(msg.wParam);
  NoteExit(runLog.get(), exitCode, {});
  return exitCode;
}

}  // namespace touch

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  touch::LimitDllSearchToSystemFolder();
  touch::PreloadSystemLibraries({L"propsys.dll", L"windowscodecs.dll"});
  return touch::RunInstaller(instance);
}
