// Reader of the package manifest (syntax in manifest.h).
#include "tools/manifest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "core/languages.h"
#include "core/plain_name.h"
#include "core/text16.h"

namespace touch {
namespace {

// Parses manifest text into a checked Manifest and turns each stored directive into a script
// record. ReadManifest loads a file and passes its text to ParseManifest, which feeds one Reader
// line by line and then calls Finish for the checks that need the whole file. The Reader writes
// straight into the caller's Manifest and error string and stops at the first failure, so a false
// result can leave the Manifest partly filled. The kKinds row chosen by a directive's name decides
// which fields get filled, and WriteDirective relies on those same fields by key.
enum class Args { Name, Path, PathText, Service, Drivers, License };

struct DirectiveKind {
  std::string_view name;
  std::uint8_t key;
  Args args;
};

// Root and Payload have no row because Line handles them before it searches here. A row's args
// must agree with the case that WriteDirective uses for its key: a Name row that fell into the
// default case there would read paths[0] of an empty vector.
constexpr DirectiveKind kKinds[] = {
    {"CompanyFolder", kCompanyFolder, Args::Name},
    {"MainApplication", kMainApplication, Args::Path},
    {"Uninstaller", kUninstaller, Args::Path},
    {"StartMenuShortcut", kStartMenuShortcut, Args::PathText},
    {"DesktopMenuEntry", kDesktopMenuEntry, Args::PathText},
    {"SystemFile", kSystemFile, Args::Path},
    {"DesktopShortcut", kDesktopShortcut, Args::PathText},
    {"Service", kService, Args::Service},
    {"DriverSet", kDriverSet, Args::Drivers},
    {"LicenseText", kLicenseText, Args::License},
    {"AutoStart", kAutoStart, Args::Path},
    {"LaunchAfterInstall", kLaunchAfterInstall, Args::Path},
    {"MainService", kMainService, Args::Path},
    {"ProductFolder", kProductFolder, Args::Name},
};

// "A, B, C" or "A B C" of the names.
template <typename Names>
std::string Listed(const Names& names, std::string_view separator) {
  std::string list;
  for (std::string_view name : names) {
    if (!list.empty()) list += separator;
    list += name;
  }
  return list;
}

std::string LanguageNames() {
  std::vector<std::string_view> names;
  for (const Language& l : kLanguages) names.push_back(l.manifestName);
  return Listed(names, " ");
}

// Splits a line into arguments; false on an unterminated quote.
bool Split(std::string_view line, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Trailing blanks end here; without this check they would add an empty argument.
    if (i == line.size()) break;
    std::string token;
    // Quotes may open and close inside a token, so a"b c"d is the single argument ab cd. A bare
    // pair of quotes still gives an argument, an empty one.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] != '"') {
        token.push_back(line[i++]);
        continue;
      }
      ++i;
      for (;;) {
        if (i == line.size()) return false;
        if (line[i] == '"') {
          // A doubled quote is tested before a closing one. Of four quotes in a row, the first
          // opens the run, the next two add one quote character and the last closes it.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            token.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token.push_back(line[i++]);
      }
    }
    out.push_back(std::move(token));
  }
  return true;
}

class Reader {
 public:
  Reader(Manifest& m, std::string& error) : m_(m), error_(error) {}

  bool Line(int number, std::string_view text) {
    line_ = number;
    // The file is read in binary mode, so a CRLF line still carries its carriage return.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The converted text is thrown away; only the check matters. It runs before comments are
    // skipped, so a comment that is not UTF-8 is an error too.
    std::u16string check;
    if (!FromUtf8(text, check)) return Fail("text is not UTF-8");
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos || text[first] == '#') return true;
    std::vector<std::string> args;
    if (!Split(text, args)) return Fail("unterminated quote");
    // There is at least one argument here, since blank lines have already returned.
    std::string name = args[0];
    args.erase(args.begin());
    if (name == "Root") {
      if (!m_.root.empty()) return Fail("Root given twice");
      if (args.size() != 1) return Fail("Root takes one name");
      if (!Text(args[0], m_.root)) return false;
      // The root becomes a folder beside setup.exe: one plain name.
      if (!IsPlainName(m_.root)) return Fail("Root must be one plain folder name");
      return true;
    }
    if (name == "Payload") {
      if (!m_.payload.empty()) return Fail("Payload given twice");
      if (args.size() != 1 || args[0].empty()) return Fail("Payload takes one folder");
      // For a manifest at a/b.txt, "Payload files" gives a/files. An absolute folder replaces the
      // base, as the path operator / does.
      std::filesystem::path base = std::filesystem::path(m_.file).parent_path();
      m_.payload = (base / args[0]).string();
      return true;
    }
    for (const auto& kind : kKinds) {
      if (kind.name == name) return Directive(kind, args);
    }
    return Fail("unknown directive " + name);
  }

  bool Finish() {
    // Line number 0 makes Fail leave the number out, as these errors belong to the whole file.
    line_ = 0;
    if (m_.root.empty()) return Fail("no Root line");
    if (m_.payload.empty()) return Fail("no Payload line");
    return true;
  }

  bool Fail(const std::string& message) {
    error_ = m_.file + (line_ ? ":" + std::to_string(line_) : std::string()) + ": " + message;
    return false;
  }

 private:
  // Converts an argument; names, paths and texts are at most 259 characters.
  bool Text(const std::string& arg, std::u16string& out, bool limited = true) {
    if (!FromUtf8(arg, out)) return Fail("text is not UTF-8");
    // The package stores every string up to a zero: one inside would cut it short.
    if (out.find(u'\0') != std::u16string::npos) return Fail("text holds a NUL character");
    if (limited && !FitsPath(out)) return Fail("\"" + arg.substr(0, 40) + "...\" is longer than 259 characters");
    return true;
  }

  // Builds the directive in a local and appends it only after its arguments and name have passed,
  // so a rejected line adds nothing to the list.
  bool Directive(const DirectiveKind& kind, const std::vector<std::string>& args) {
    ManifestDirective d;
    d.line = line_;
    d.key = kind.key;
    const std::string usage = std::string(kind.name) + ": wrong arguments";
    auto path = [&](const std::string& arg) {
      std::u16string p;
      if (!Text(arg, p)) return false;
      d.paths.push_back(std::move(p));
      return true;
    };
    switch (kind.args) {
      case Args::Name:
        if (args.size() != 1) return Fail(usage + ", expected NAME");
        if (!Text(args[0], d.text)) return false;
        d.hasText = true;
        break;
      case Args::Path:
        if (args.size() != 1) return Fail(usage + ", expected PATH");
        if (!path(args[0])) return false;
        break;
      case Args::PathText:
        if (args.size() != 2) return Fail(usage + ", expected PATH TEXT");
        if (!path(args[0]) || !Text(args[1], d.text)) return false;
        d.hasText = true;
        break;
      case Args::Service:
        if (args.empty() || args.size() > 2) return Fail(usage + ", expected PATH [DESCRIPTION]");
        if (!path(args[0])) return false;
        // A description is free of the 259 character limit but still may not hold a NUL. hasText
        // keeps an empty description apart from none at all.
        if (args.size() == 2) {
          if (!Text(args[1], d.text, false)) return false;
          d.hasText = true;
        }
        break;
      case Args::Drivers:
        if (args.empty()) return Fail(usage + ", expected SLOT=PATH ...");
        for (const auto& a : args) {
          // Splits at the first '=', so the path may contain more of them. In
          // x64_install=drv\a.inf the '=' is at 11, the slot has index 1 and the path starts at
          // 12.
          auto eq = a.find('=');
          std::string slot = a.substr(0, eq);
          std::uint8_t index = 0;
          while (index < kDriverSlotCount && kDriverSlotNames[index] != slot) ++index;
          if (eq == std::string::npos || index == kDriverSlotCount)
            return Fail(usage + ", \"" + a + "\" is not SLOT=PATH with a slot of " + Listed(kDriverSlotNames, ", "));
          if (!path(a.substr(eq + 1))) return false;
          // The path is kept twice: in paths like that of other directives, and here with its slot
          // for the script record.
          d.drivers.push_back({index, d.paths.back()});
        }
        break;
      case Args::License: {
        if (args.size() != 2) return Fail(usage + ", expected LANGUAGE PATH");
        const Language* language = nullptr;
        for (const Language& l : kLanguages)
          if (l.manifestName == args[0]) language = &l;
        if (!language) return Fail("unknown language " + args[0] + " (" + LanguageNames() + ")");
        d.code = language->license;
        if (!path(args[1])) return false;
        break;
      }
    }
    if (!NameIsPlain(d)) return false;
    m_.directives.push_back(std::move(d));
    return true;
  }

  // The names that the installer joins into paths follow the installer's own rule,
  // so that a package it would reject is never built.
  bool NameIsPlain(const ManifestDirective& d) {
    const std::string shown = "\"" + ToUtf8(d.text) + "\"";
    switch (d.key) {
      case kCompanyFolder:
      case kProductFolder:
        // An empty folder name is accepted here, unlike an empty root, which Finish refuses.
        if (d.text.empty() || IsPlainName(d.text)) return true;
        return Fail(shown + " is not one plain folder name (no \\ / :, not . or .., no trailing dot or blank, "
                            "no control character, not a device name such as CON or NUL)");
      case kStartMenuShortcut:
      case kDesktopShortcut:
        if (IsPlainName(d.text)) return true;
        return Fail(shown + " cannot be a link file name (no \\ / :, not . or .., no trailing dot or blank, "
                            "no control character, not a device name such as CON or NUL)");
      case kDesktopMenuEntry:
        if (IsPlainKeyName(d.text)) return true;
        return Fail(shown + " cannot be a menu entry (not empty, no \\, no control character)");
      default:
        return true;
    }
  }

  // Both references belong to the caller and must outlive the Reader.
  Manifest& m_;
  std::string& error_;
  int line_ = 0;
};

}  // namespace

bool ReadManifest(const std::string& path, Manifest& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Fail takes the file name from the Manifest, so it has to be set before the Reader reports.
    out = Manifest();
    out.file = path;
    return Reader(out, error).Fail("cannot read the manifest");
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseManifest(text, path, out, error);
}

bool ParseManifest(std::string_view text, const std::string& path, Manifest& out, std::string& error) {
  // The reset comes first, so neither text nor path may refer to strings held in out.
  out = Manifest();
  out.file = path;
  Reader reader(out, error);
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (!reader.Line(++number, text.substr(0, end))) return false;
    // The last line may lack a newline, and a final newline does not start another line. Empty
    // text skips the loop and fails in Finish for want of a Root line.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return reader.Finish();
}

// Expects a directive shaped as Reader::Directive leaves it, because paths[0] is read without a
// check.
void WriteDirective(const ManifestDirective& d, ScriptWriter& script) {
  switch (d.key) {
    case kCompanyFolder:
    case kProductFolder:
      script.Directive(d.key, {d.text});
      break;
    case kStartMenuShortcut:
    case kDesktopMenuEntry:
    case kDesktopShortcut:
      script.Directive(d.key, {d.paths[0], d.text});
      break;
    case kService:
      // Passes nullopt when no description was written, and an empty string when it was written as
      // empty.
      script.Service(d.paths[0], d.hasText ? std::optional<std::u16string>(d.text) : std::nullopt);
      break;
    case kDriverSet:
      script.DriverSet(d.drivers);
      break;
    case kLicenseText:
      script.LicenseText(d.code, d.paths[0]);
      break;
    // Covers the kinds that take a single path. A new kind with other arguments needs a case of
    // its own.
    default:
      script.Directive(d.key, {d.paths[0]});
      break;
  }
}

}  // namespace touch
