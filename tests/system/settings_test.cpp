// The settings file against real files in a scratch folder, with a fixed Program
// Files folder and a one-byte code page standing in for the system's.
#include "core/settings.h"
#include "core/text16.h"
#ifdef _WIN32
#include "system/settings_win.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace touch {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kProgramFiles[] = u"C:\\Program Files (x86)";

// Print ends each top-level node with a line break, which "w" text mode turns into
// CR LF on Windows.
#ifdef _WIN32
constexpr const char* kNl = "\r\n";
#else
constexpr const char* kNl = "\n";
#endif

// The stand-in code page maps each byte to the unit of the same value (Latin-1).
std::u16string WidenLatin1(std::string_view s) {
  std::u16string out;
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
  return out;
}
std::string NarrowLatin1(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    folder_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(rd()));
    fs::create_directories(folder_);
    file_ = folder_ / "script.ini";
    platform_.programFiles = kProgramFiles;
    platform_.openFile = [this](const std::u16string& path, const char* mode) -> std::FILE* {
      if (failWrites_ && mode[0] == 'w') return nullptr;
      return std::fopen(fs::path(path).string().c_str(), mode);
    };
    platform_.widen = WidenLatin1;
    platform_.narrow = NarrowLatin1;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& bytes) {
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  std::string Read() {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Load() { return LoadSettings(file_.u16string(), settings_, platform_); }

  // A written element in TinyXML's print form.
  static std::string Element(const std::string& attributes) {
    return "<Unattended " + attributes + " />" + kNl;
  }

  fs::path folder_;
  fs::path file_;
  SettingsPlatform platform_;
  SetupSettings settings_;
  bool failWrites_ = false;
};

const std::string kDefaults =
    "Lang=\"English\" EndUserLicense=\"Disagree\" ShowPanel=\"No\" HID=\"1\" Path=\"C:\\Program Files (x86)\"";

TEST_F(SettingsTest, EmptyElementGetsEveryDefaultInOrder) {
  Write("<Unattended/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), Element(kDefaults));
  EXPECT_EQ(settings_.languageId, 1033u);
  EXPECT_FALSE(settings_.licenseAccepted);
  EXPECT_FALSE(settings_.showPanel);
  EXPECT_TRUE(settings_.deviceRequired);
  EXPECT_EQ(settings_.hid, 1);
  EXPECT_EQ(settings_.path, kProgramFiles);
}

TEST_F(SettingsTest, OtherRootGetsUnattendedAppendedAfterIt) {
  Write("<?xml version=\"1.0\" ?><Setup Mode=\"x\"><Item /></Setup><!-- note -->");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), std::string("<?xml version=\"1.0\" ?>") + kNl + "<Setup Mode=\"x\">" + kNl +
                        "    <Item />" + kNl + "</Setup>" + kNl + "<!-- note -->" + kNl + Element(kDefaults));
}

TEST_F(SettingsTest, MissingAttributesAreAppendedAfterPresentOnes) {
  Write("<Unattended Path=\"D:\\Touch\" Lang=\"Deutsch\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), Element("Path=\"D:\\Touch\" Lang=\"Deutsch\" EndUserLicense=\"Disagree\" ShowPanel=\"No\" HID=\"1\""));
  EXPECT_EQ(settings_.languageId, 1031u);
  EXPECT_EQ(settings_.path, u"D:\\Touch");
}

TEST_F(SettingsTest, HidValues) {
  struct Case {
    const char* value;
    std::int32_t hid;
    bool rewritten;
  };
  const Case cases[] = {
      {"3", 3, false},      {"abc", 1, true},  {"", 1, true},         {" 7x", 7, false},
      {"-2", -2, false},    {"+4", 4, false},  {"- 4", 1, true},      {"x3", 1, true},
      {"99999999999", INT32_MAX, false},       {"-99999999999", INT32_MIN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string original = std::string("<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"Yes\" HID=\"") +
                                 c.value + "\" Path=\"E:\\\"/>";
    Write(original);
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.hid, c.hid);
    if (c.rewritten) {
      // Overwritten in place with the current number.
      EXPECT_EQ(Read(), Element("Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"Yes\" HID=\"1\" Path=\"E:\\\""));
    } else {
      EXPECT_EQ(Read(), original);
    }
  }
}

TEST_F(SettingsTest, CompleteFileKeepsItsBytesWhateverItsValues) {
  // Unusual spacing, CR LF, a comment and unrecognised values: any rewrite would show.
  const std::string original =
      "\xEF\xBB\xBF<!-- preset -->\r\n<Unattended  Lang='French'\r\n EndUserLicense=\"agree\" ShowPanel=\"yes\""
      " HID=\"12\"   Path=\"F:\\Apps\" Extra=\"1\" >\r\n</Unattended>\r\n";
  Write(original);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), original);
  EXPECT_EQ(settings_.languageId, 1033u);
  EXPECT_FALSE(settings_.licenseAccepted);
  EXPECT_FALSE(settings_.showPanel);
  EXPECT_EQ(settings_.hid, 12);
  EXPECT_EQ(settings_.path, u"F:\\Apps");
}

TEST_F(SettingsTest, RecognisedValues) {
  struct Case {
    const char* lang;
    std::uint32_t id;
    const char* license;
    bool accepted;
    const char* panel;
    bool shown;
  };
  const Case cases[] = {
      {"English", 1033, "Agree", true, "Yes", true},      {"Chinese", 2052, "Disagree", false, "No", false},
      {"Italiano", 1040, "AGREE", false, "YES", false},   {"Deutsch", 1031, "Agree ", false, "Yes", true},
      {"Korean", 1042, "Agree", true, "", false},         {"German", 1033, "", false, "Yes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Write(std::string("<Unattended Lang=\"") + c.lang + "\" EndUserLicense=\"" + c.license + "\" ShowPanel=\"" +
          c.panel + "\" HID=\"1\" Path=\"C:\\\"/>");
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.languageId, c.id);
    EXPECT_EQ(settings_.licenseAccepted, c.accepted);
    EXPECT_EQ(settings_.showPanel, c.shown);
  }
}

TEST_F(SettingsTest, ByteOrderMarkIsKeptOrNotAdded) {
  Write("\xEF\xBB\xBF<Unattended Lang=\"Korean\"/>");
  ASSERT_TRUE(Load());
  const std::string tail =
      Element("Lang=\"Korean\" EndUserLicense=\"Disagree\" ShowPanel=\"No\" HID=\"1\" Path=\"C:\\Program Files (x86)\"");
  EXPECT_EQ(Read(), "\xEF\xBB\xBF" + tail);
  Write("<Unattended Lang=\"Korean\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), tail);
}

// The run log is asked for only by a Log attribute: its absence is no missing
// setting, and a rewrite for another attribute keeps it where it stands.
TEST_F(SettingsTest, LogIsReadWhenPresentAndNeverAdded) {
  const std::string complete =
      "<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"C:\\\"/>";
  Write(complete);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), complete);
  EXPECT_EQ(settings_.log, u"");

  const std::string withLog =
      "<Unattended Log=\"logs\\setup-caf\xE9.log\" Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" "
      "HID=\"1\" Path=\"C:\\\"/>";
  Write(withLog);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), withLog);
  EXPECT_EQ(settings_.log, u"logs\\setup-caf\u00e9.log");

  Write("<Unattended Log=\"D:\\setup.log\" Lang=\"Korean\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Read(), Element("Log=\"D:\\setup.log\" Lang=\"Korean\" EndUserLicense=\"Disagree\" ShowPanel=\"No\" "
                            "HID=\"1\" Path=\"C:\\Program Files (x86)\""));
  EXPECT_EQ(settings_.log, u"D:\\setup.log");

  // A name too long for a path asks for nothing, and stays in the file.
  const std::string overlong = "<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" "
                               "Path=\"C:\\\" Log=\"D:\\" + std::string(257, 'l') + "\"/>";
  Write(overlong);
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.log, u"");
  EXPECT_EQ(Read(), overlong);
}

// Device is optional like Log: a file without it waits for the device as ever and
// is not rewritten for it; only the exact "Skip" installs without the device.
TEST_F(SettingsTest, DeviceIsReadWhenPresentAndNeverAdded) {
  const std::string complete =
      "<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"C:\\\"";
  struct Case {
    const char* attribute;
    bool required;
  };
  const Case cases[] = {
      {"", true}, {" Device=\"Wait\"", true}, {" Device=\"Skip\"", false},
      {" Device=\"skip\"", true}, {" Device=\"\"", true},
  };
  for (const Case& c : cases) {
    const std::string file = complete + c.attribute + "/>";
    Write(file);
    ASSERT_TRUE(Load()) << c.attribute;
    EXPECT_EQ(settings_.deviceRequired, c.required) << c.attribute;
    EXPECT_EQ(settings_.deviceWaitSeconds, 0u) << c.attribute;
    EXPECT_EQ(Read(), file) << c.attribute;
  }
  Write("<Unattended Device=\"Skip\"/>");
  ASSERT_TRUE(Load());
  EXPECT_FALSE(settings_.deviceRequired);
  EXPECT_EQ(Read(), Element("Device=\"Skip\" " + kDefaults));
}

TEST_F(SettingsTest, PathValues) {
  // 8-bit text is widened through the code page.
  Write("<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"D:\\Caf\xE9\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.path, u"D:\\Caf\u00e9");

  // 259 characters fit; 260 are not cut into another folder: the default stays and
  // the file keeps its value (a present attribute causes no rewrite).
  for (std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{400}}) {
    SCOPED_TRACE(length);
    const std::string path = "D:\\" + std::string(length - 3, 'a');
    const std::string original =
        "<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"" + path + "\"/>";
    Write(original);
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.path, length <= 259 ? WidenLatin1(path) : std::u16string(kProgramFiles));
    EXPECT_EQ(Read(), original);
  }

  // Only an absolute local folder becomes the target, in its normal form; every
  // other value leaves the default, and the file keeps what it says.
  struct PathCase {
    const char* value;
    std::u16string path;
  };
  const PathCase cases[] = {
      {"", kProgramFiles},
      {"Touch", kProgramFiles},
      {"..\\Windows", kProgramFiles},
      {"\\Windows", kProgramFiles},
      {"C:Windows", kProgramFiles},
      {"\\\\server\\share", kProgramFiles},
      {"\\\\?\\C:\\Touch", kProgramFiles},
      {"\\\\.\\PhysicalDrive0", kProgramFiles},
      {"C:\\Touch\\CON", kProgramFiles},
      {"D:\\Users\\me\\..\\..\\Apps\\.\\Touch\\", u"D:\\Apps\\Touch"},
      {"D:\\..", u"D:"},
      // A variable would be expanded where the path becomes the service's image path.
      {"C:\\%SystemRoot%\\x", kProgramFiles},
      {"C:\\100%", kProgramFiles},
      // The platform's drive rule: here only C: and D: are local fixed drives.
      {"E:\\Touch", kProgramFiles},
      {"z:\\Touch", kProgramFiles},
  };
  platform_.usableDrive = [](std::u16string_view folder) { return folder[0] == u'C' || folder[0] == u'D'; };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string original = std::string("<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" "
                                             "HID=\"1\" Path=\"") + c.value + "\"/>";
    Write(original);
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.path, c.path);
    EXPECT_EQ(Read(), original);
  }

  // A missing Path is written as the default folder in 8-bit text.
  platform_.programFiles = u"C:\\Programme \u00fc";
  Write("<Unattended/>");
  ASSERT_TRUE(Load());
  EXPECT_NE(Read().find("Path=\"C:\\Programme \xFC\""), std::string::npos);
}

// A stand-in for the double-byte code pages of Korea and China: the pairs below
// are single characters, every other byte is Latin-1 as above. The last byte of
// each pair, like the Latin-1 letters, would start a UTF-8 sequence.
struct DoubleBytePair {
  const char* bytes;
  char16_t unit;
};
constexpr DoubleBytePair kDoubleByte[] = {
    {"\xC5\xCD", u'\uD130'}, {"\xC4\xA1", u'\uCE58'}, {"\xC6\xD0", u'\uD328'}, {"\xB3\xCE", u'\uB110'},
    {"\xB4\xA5", u'\u89E6'}, {"\xC3\xFE", u'\u6478'}, {"\xC6\xC1", u'\u5C4F'},
};
std::u16string WidenDoubleByte(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool pair = false;
    for (const DoubleBytePair& p : kDoubleByte) {
      if (s.substr(i, 2) == p.bytes) {
        out.push_back(p.unit);
        pair = true;
        ++i;
        break;
      }
    }
    if (!pair) out.push_back(static_cast<unsigned char>(s[i]));
  }
  return out;
}
std::string NarrowDoubleByte(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    bool pair = false;
    for (const DoubleBytePair& p : kDoubleByte) {
      if (p.unit == c) {
        out += p.bytes;
        pair = true;
      }
    }
    if (!pair) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  return out;
}

enum class Form { Utf8Mark, Utf8Declared, Utf8DeclaredLower, Utf16Le, Utf16Be, Ansi, AnsiDeclared, AnsiNamed };

const char* FormName(Form f) {
  switch (f) {
    case Form::Utf8Mark: return "UTF-8 with its mark";
    case Form::Utf8Declared: return "UTF-8 by its declaration";
    case Form::Utf8DeclaredLower: return "UTF-8 by a declaration in lower case and single quotes";
    case Form::Utf16Le: return "UTF-16 LE with its mark";
    case Form::Utf16Be: return "UTF-16 BE with its mark";
    case Form::Ansi: return "code page, no declaration";
    case Form::AnsiDeclared: return "code page, a declaration without an encoding";
    case Form::AnsiNamed: return "code page, a declaration naming it";
  }
  return "";
}

std::string Utf16Bytes(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    out.push_back(little ? low : high);
    out.push_back(little ? high : low);
  }
  return out;
}

// The document as a file of the given form.
std::string Encode(Form form, std::u16string_view document) {
  switch (form) {
    case Form::Utf8Mark: return "\xEF\xBB\xBF" + ToUtf8(document);
    case Form::Utf8Declared: return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + ToUtf8(document);
    case Form::Utf8DeclaredLower: return "<?xml version='1.0' encoding='utf-8' ?>\n" + ToUtf8(document);
    case Form::Utf16Le: return Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + std::u16string(document), true);
    case Form::Utf16Be: return Utf16Bytes(document, false);
    case Form::Ansi: return NarrowDoubleByte(document);
    case Form::AnsiDeclared: return "<?xml version=\"1.0\" ?>\n" + NarrowDoubleByte(document);
    case Form::AnsiNamed: return "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n" + NarrowDoubleByte(document);
  }
  return {};
}

// The written file back as UTF-16 text, by the form it was read in.
std::u16string Decode(Form form, const std::string& bytes) {
  std::u16string out;
  switch (form) {
    case Form::Utf8Mark:
      EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
      EXPECT_TRUE(FromUtf8(bytes.substr(3), out));
      return out;
    case Form::Utf8Declared:
    case Form::Utf8DeclaredLower:
      EXPECT_TRUE(FromUtf8(bytes, out));
      return out;
    case Form::Utf16Le:
    case Form::Utf16Be: {
      const bool little = form == Form::Utf16Le;
      EXPECT_EQ(bytes.substr(0, 2), little ? "\xFF\xFE" : "\xFE\xFF");
      for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(little ? (a | b << 8) : (a << 8 | b)));
      }
      return out;
    }
    case Form::Ansi:
    case Form::AnsiDeclared:
    case Form::AnsiNamed:
      return WidenDoubleByte(bytes);
  }
  return out;
}

// Every form Notepad writes is read as written, with the characters of the five
// interface languages in Path, the last one right before the closing quote.
TEST_F(SettingsTest, EachEncodingIsReadAsWritten) {
  platform_.widen = WidenDoubleByte;
  platform_.narrow = NarrowDoubleByte;
  const std::u16string paths[] = {
      u"C:\\Touch Screen",          // English
      u"C:\\Touch Ma\u00df",         // German, ending in sharp s
      u"C:\\Schermo tattile \u00e9",  // Italian, ending in e acute
      u"C:\\\uD130\uCE58 \uD328\uB110",  // Korean, ending in a syllable
      u"C:\\\u89E6\u6478\u5C4F",         // Chinese
  };
  const Form forms[] = {Form::Utf8Mark, Form::Utf8Declared, Form::Utf8DeclaredLower, Form::Utf16Le,
                        Form::Utf16Be,  Form::Ansi,         Form::AnsiDeclared,      Form::AnsiNamed};
  for (Form form : forms) {
    for (const std::u16string& path : paths) {
      SCOPED_TRACE(std::string(FormName(form)) + ": " + ToUtf8(path));
      // Complete: read, and left byte for byte.
      const std::string complete = Encode(form, u"<Unattended Lang=\"Korean\" EndUserLicense=\"Agree\" "
                                                u"ShowPanel=\"No\" HID=\"2\" Path=\"" + path + u"\"/>");
      Write(complete);
      ASSERT_TRUE(Load());
      EXPECT_EQ(settings_.path, path);
      EXPECT_EQ(settings_.languageId, 1042u);
      EXPECT_EQ(settings_.hid, 2);
      EXPECT_TRUE(settings_.pathRefusal.empty());
      EXPECT_EQ(Read(), complete);

      // Incomplete: rewritten in the same encoding, with its mark, Path intact.
      Write(Encode(form, u"<Unattended Path=\"" + path + u"\"/>"));
      ASSERT_TRUE(Load());
      EXPECT_EQ(settings_.path, path);
      const std::u16string written = Decode(form, Read());
      EXPECT_NE(written.find(u"<Unattended Path=\"" + path + u"\" Lang=\"English\" EndUserLicense=\"Disagree\""),
                std::u16string::npos);
      SetupSettings again;
      ASSERT_TRUE(LoadSettings(file_.u16string(), again, platform_));
      EXPECT_EQ(again.path, path);
    }
  }
}

// The default folder written into a file that lacks Path is in the file's encoding.
TEST_F(SettingsTest, MissingPathIsWrittenInTheFilesEncoding) {
  platform_.programFiles = u"C:\\Programme \u00fc";
  Write("\xEF\xBB\xBF<Unattended/>");
  ASSERT_TRUE(Load());
  EXPECT_NE(Read().find("Path=\"C:\\Programme \xC3\xBC\""), std::string::npos);
  Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Unattended/>");
  ASSERT_TRUE(Load());
  EXPECT_NE(Read().find("Path=\"C:\\Programme \xC3\xBC\""), std::string::npos);
  Write("<?xml version=\"1.0\"?><Unattended/>");
  ASSERT_TRUE(Load());
  EXPECT_NE(Read().find("Path=\"C:\\Programme \xFC\""), std::string::npos);
  // UTF-16 is a Windows text file whatever the platform: CR LF.
  Write(Utf16Bytes(u"<Unattended/>", true));
  ASSERT_TRUE(Load());
  EXPECT_EQ(Decode(Form::Utf16Le, Read()), u"<Unattended Lang=\"English\" EndUserLicense=\"Disagree\" "
                                            u"ShowPanel=\"No\" HID=\"1\" Path=\"C:\\Programme \u00fc\" />\r\n");
}

// A Path that cannot be used leaves the default and says what it was and why.
TEST_F(SettingsTest, RefusedPathIsKeptWithItsReason) {
  struct Case {
    std::string value;
    std::u16string refused;
    const char16_t* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"D:\\" + std::string(257, 'a'), u"D:\\" + std::u16string(257, u'a'), u"260 characters long"},
      {"D:\\" + std::string(297, 'a'), u"D:\\" + std::u16string(297, u'a'), u"300 characters long"},
      {"D:\\Touch.", u"D:\\Touch.", u"\"Touch.\" is no plain name"},
      {"D:\\Touch ", u"D:\\Touch ", u"\"Touch \" is no plain name"},
      {"\\\\server\\share", u"\\\\server\\share", u"network share"},
      {"Touch", u"Touch", u"not an absolute path"},
      {"", u"", u"empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 20));
    Write("<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"" + c.value +
          "\"/>");
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.path, kProgramFiles);
    EXPECT_EQ(settings_.refusedPath, c.refused);
    EXPECT_NE(settings_.pathRefusal.find(c.reason), std::u16string::npos) << ToUtf8(settings_.pathRefusal);
  }
  // A value that is no UTF-8 in a file that says it is.
  Write("\xEF\xBB\xBF<Unattended Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" "
        "Path=\"C:\\x\xFF\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.path, kProgramFiles);
  EXPECT_EQ(settings_.pathRefusal, u"it is not valid UTF-8 text");
}

TEST_F(SettingsTest, UnreadableFilesGiveNoSettingsAndStayAsTheyAre) {
  // The last two end inside a UTF-8 sequence in an open attribute value: the XML
  // reader steps over a lead byte's whole sequence before it looks for the end.
  const char* const contents[] = {"",
                                  "   ",
                                  "<Unattended",
                                  "<Unattended Lang=\"English\"></Other>",
                                  "plain text",
                                  "<Unattended Lang=\"English\" HID=\"\xc6",
                                  "<?xml version=\"1.0\" ?>\n<Unattended Path=\"C:\\\xf0"};
  for (const char* c : contents) {
    SCOPED_TRACE(c);
    Write(c);
    EXPECT_FALSE(Load());
    EXPECT_EQ(Read(), c);
  }
  fs::remove(file_);
  EXPECT_FALSE(Load());
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTest, UnwritableFileKeepsTheSettingsRead) {
  failWrites_ = true;
  Write("<Unattended Lang=\"Chinese\" ShowPanel=\"Yes\"/>");
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.languageId, 2052u);
  EXPECT_TRUE(settings_.showPanel);
  EXPECT_EQ(Read(), "<Unattended Lang=\"Chinese\" ShowPanel=\"Yes\"/>");
}

#ifdef _WIN32
// The Windows platform: the default folder is the system's Program Files folder,
// and the file is opened by its UTF-16 path, so a folder name outside the ANSI
// code page does not hide the settings.
TEST_F(SettingsTest, WindowsPlatformReadsAnyFolderName) {
  const fs::path folder = folder_ / u"\u8bbe\u7f6e \u00fc";
  fs::create_directories(folder);
  const fs::path file = folder / "script.ini";
  std::ofstream(file, std::ios::binary) << "<Unattended Lang=\"Korean\"/>";

  const SettingsPlatform windows = WindowsSettingsPlatform();
  EXPECT_FALSE(windows.programFiles.empty());
  SetupSettings settings;
  ASSERT_TRUE(LoadSettings(file.u16string(), settings));
  EXPECT_EQ(settings.languageId, 1042u);
  EXPECT_EQ(settings.path, windows.programFiles);

  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(written.find("Path=\"" + windows.narrow(windows.programFiles) + "\""), std::string::npos);
}
#endif

}  // namespace
}  // namespace touch
