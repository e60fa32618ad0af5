// A Windows console program for the Wine journeys: it holds the Kirim.ini
// that Kirimo.exe wrote against Windows' own private-profile functions, writes
// one with them for Kirimo.exe to read, reads Kirimo.exe's version record and
// manifest as Windows does, and lists the clipboard as a clipboard history
// sees it. Built with the same toolchain as Kirimo.exe.
//
//   ini_interchange read FILE      every key through GetPrivateProfileStringA
//                                  and through Kirimo's reader; exits 1 on any
//                                  difference; prints the memos deciphered
//   ini_interchange write FILE     a settings file written key by key with
//                                  WritePrivateProfileStringA
//   ini_interchange version EXE    the version record's strings
//   ini_interchange manifest EXE   the application manifest (RT_MANIFEST 1)
//   ini_interchange clipboard      every format on the clipboard, one a line:
//                                  its name, its size, and its bytes in hex
//                                  when there are at most 16
//   ini_interchange lock TITLE     the session's lock, as Windows tells it,
//   ini_interchange suspend TITLE  or the sleep, to the windows of that name
//
// Started under the name notepad.exe it stands in for Notepad: it writes
// the command line it was given (UTF-8) to notepad-command-line.txt beside
// itself and ends.

#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cipher/Cipher.h"
#include "cipher/CodePage932.h"
#include "settings/Settings.h"

namespace {

// The memos "write" stores, and which the journey then recalls with
// Kirimo.exe: Japanese and ASCII, in two slots.
struct Memo {
  const char* slotSuffix;
  const char16_t* title;
  const char16_t* content;
};
constexpr Memo kMemos[] = {{"1", u"住所", u"東京都千代田区1-1"}, {"2", u"tel", u"03-1234-5678"}};
constexpr char kStamp[] = "20/04/01/09:30";

std::u16string Wide(const std::string& bytes) { return kirimo::cp932::FromShiftJis(bytes); }

std::string Utf8(const std::u16string& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.data()),
                                    static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.data()),
                      static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A list of NUL-terminated names, as the profile functions give sections
// and keys.
std::vector<std::string> Names(const char* section, const char* file) {
  std::vector<char> buffer(65536);
  const DWORD n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                           static_cast<DWORD>(buffer.size()), file);
  std::vector<std::string> names;
  for (DWORD i = 0; i < n;) {
    std::string name(buffer.data() + i);
    i += static_cast<DWORD>(name.size()) + 1;
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::string WindowsValue(const std::string& section, const std::string& key, const char* file,
                         DWORD size) {
  std::vector<char> buffer(size);
  const DWORD n =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), size, file);
  return std::string(buffer.data(), n);
}

class NoRandom final : public kirimo::RandomSource {
 public:
  double NextUniform() override { return 0.5; }
};

// file: the name in the ANSI code page, as the profile functions take it;
// path: the same file for Kirimo's reader, which takes Windows' wide names.
int Read(const char* file, const std::filesystem::path& path) {
  int keys = 0, differences = 0;
  std::u16string stamp;
  for (const std::string& section : Names(nullptr, file)) {
    for (const std::string& key : Names(section.c_str(), file)) {
      ++keys;
      // What the original read: a 255-byte buffer for a setting, and the
      // stored texts whole.
      const std::string windowsShort = WindowsValue(section, key, file, 255);
      const std::string windowsWhole = WindowsValue(section, key, file, 65536);
      const std::string oursShort =
          kirimo::cp932::ToShiftJis(kirimo::settings::ReadSetting(Wide(key), Wide(section), path));
      const std::string oursWhole = kirimo::cp932::ToShiftJis(
          kirimo::settings::ReadStoredText(Wide(key), Wide(section), path));
      if (windowsShort != oursShort || windowsWhole != oursWhole) {
        ++differences;
        std::printf("DIFFERENT [%s] %s: Windows '%s', Kirimo '%s'\n", section.c_str(), key.c_str(),
                    windowsWhole.c_str(), oursWhole.c_str());
      }
      if (section == "MyData" && key == "HIDUKE") stamp = Wide(windowsShort);
    }
  }
  std::printf("%d keys, %d different\n", keys, differences);
  // The memos as Kirimo would show them, from what Windows read.
  NoRandom random;
  std::u16string failure;
  const kirimo::FailureReporter report = [&](const std::u16string& message) { failure = message; };
  const kirimo::CipherContext context{stamp, random, report};
  for (const std::string& key : Names("MyData", file)) {
    if (key.rfind("DAIMEI", 0) != 0 && key.rfind("MEMO", 0) != 0) continue;
    const std::string stored = WindowsValue("MyData", key, file, 65536);
    if (stored.empty() || key == "DAIMEI0") continue;
    failure.clear();
    const std::u16string plain = kirimo::DecodeText(Wide(stored), context);
    std::printf("%s=%s%s\n", key.c_str(), Utf8(plain).c_str(),
                failure.empty() ? "" : (" (" + Utf8(failure) + ")").c_str());
  }
  return keys > 0 && differences == 0 ? 0 : 1;
}

bool Write(const char* section, const std::string& key, const std::string& value,
           const char* file) {
  if (WritePrivateProfileStringA(section, key.c_str(), value.c_str(), file)) return true;
  std::printf("WritePrivateProfileStringA [%s] %s failed: %lu\n", section, key.c_str(),
              GetLastError());
  return false;
}

int WriteSettingsFile(const char* file) {
  NoRandom random;
  const kirimo::FailureReporter report = [](const std::u16string&) {};
  const kirimo::CipherContext context{Wide(kStamp), random, report};
  bool ok = Write("MyData", "HIDUKE", kStamp, file) && Write("MyData", "SHYOKAI", "1", file) &&
            Write("frmMain", "LEFT", "1500", file) && Write("frmMain", "TOP", "3000", file);
  for (const Memo& memo : kMemos) {
    const std::string slot = memo.slotSuffix;
    ok = ok &&
         Write("MyData", "DAIMEI" + slot,
               kirimo::cp932::ToShiftJis(kirimo::EncodeText(memo.title, context)), file) &&
         Write("MyData", slot == "1" ? "MEMO" : "MEMO" + slot,
               kirimo::cp932::ToShiftJis(kirimo::EncodeText(memo.content, context)), file);
  }
  // Windows keeps written profiles in a cache until told to flush.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
  return ok ? 0 : 1;
}

int Version(const wchar_t* exe) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe, &handle);
  if (size == 0) {
    std::printf("no version record\n");
    return 1;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(exe, 0, size, data.data())) return 1;
  for (const wchar_t* name : {L"FileVersion", L"ProductVersion", L"OriginalFilename"}) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) {
      std::printf("%ls: missing\n", name);
      return 1;
    }
    std::printf(
        "%ls=%s\n", name,
        Utf8(std::u16string(reinterpret_cast<const char16_t*>(value), length ? length - 1 : 0))
            .c_str());
  }
  return 0;
}

int Manifest(const wchar_t* exe) {
  HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("cannot load %ls: %lu\n", exe, GetLastError());
    return 1;
  }
  int status = 1;
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) {
      std::fwrite(bytes, 1, size, stdout);
      std::printf("\n");
      status = 0;
    }
  } else {
    std::printf("no manifest\n");
  }
  FreeLibrary(module);
  return status;
}

std::string FormatName(UINT format) {
  wchar_t name[256];
  const int n = GetClipboardFormatNameW(format, name, 256);
  if (n > 0) return Utf8(std::u16string(reinterpret_cast<const char16_t*>(name), n));
  std::string number = "#";  // a predefined format: its number
  number += std::to_string(format);
  return number;
}

int Clipboard() {
  // Another program may hold the clipboard for a moment.
  bool open = false;
  for (int i = 0; i < 50 && !(open = OpenClipboard(nullptr)); ++i) Sleep(100);
  if (!open) {
    std::printf("cannot open the clipboard: %lu\n", GetLastError());
    return 1;
  }
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    std::string line = FormatName(format);
    HANDLE data = GetClipboardData(format);
    const SIZE_T size = data ? GlobalSize(data) : 0;
    line += ' ';
    line += std::to_string(size);
    const auto* bytes =
        data && size <= 16 ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    if (bytes) {
      line += ' ';
      char hex[3];
      for (SIZE_T i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        line += hex;
      }
      GlobalUnlock(data);
    }
    std::printf("%s\n", line.c_str());
  }
  CloseClipboard();
  return 0;
}

// Notepad's stand-in: the command line as the program got it.
int RecordCommandLine(const std::wstring& self) {
  const std::wstring file =
      self.substr(0, self.find_last_of(L'\\') + 1) + L"notepad-command-line.txt";
  const std::string line =
      Utf8(std::u16string(reinterpret_cast<const char16_t*>(GetCommandLineW())));
  HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(out);
  return 0;
}

bool CalledNotepad(std::wstring* self) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  self->assign(path, n);
  std::wstring name = self->substr(self->find_last_of(L'\\') + 1);
  for (wchar_t& c : name) c = static_cast<wchar_t>(towlower(c));
  return name == L"notepad.exe";
}

// What Windows tells a program whose session locks (the window that asked
// with WTSRegisterSessionNotification) or that is about to sleep (every
// top-level window), which Wine never sends: told to every window of the
// name given.
int Notify(const std::wstring& title, UINT message, WPARAM what) {
  struct Search {
    const std::wstring& title;
    UINT message;
    WPARAM what;
    int told = 0;
  } search{title, message, what};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        if (s.title == text && PostMessageW(window, s.message, s.what, 0)) ++s.told;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  std::printf("%d windows told\n", search.told);
  return search.told > 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  std::wstring self;
  if (CalledNotepad(&self)) return RecordCommandLine(self);
  if (argc == 2 && std::wstring(argv[1]) == L"clipboard") return Clipboard();
  if (argc != 3) {
    std::printf(
        "usage: ini_interchange read|write FILE | version|manifest EXE | lock|suspend TITLE | "
        "clipboard\n");
    return 2;
  }
  const std::wstring command = argv[1];
  if (command == L"version") return Version(argv[2]);
  if (command == L"manifest") return Manifest(argv[2]);
  if (command == L"lock") return Notify(argv[2], WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
  if (command == L"suspend") return Notify(argv[2], WM_POWERBROADCAST, PBT_APMSUSPEND);
  // The profile functions take the file's name in the ANSI code page (932
  // for the journeys, whose folder has Japanese in its name).
  char file[MAX_PATH];
  WideCharToMultiByte(CP_ACP, 0, argv[2], -1, file, MAX_PATH, nullptr, nullptr);
  if (command == L"read") return Read(file, std::filesystem::path(argv[2]));
  if (command == L"write") return WriteSettingsFile(file);
  std::printf("unknown command\n");
  return 2;
}
