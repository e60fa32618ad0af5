#include "app/WinInput.h"

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace kirimo::win {

bool RegisterThreadHotKey(int id, unsigned modifiers, unsigned virtualKey) {
  return ::RegisterHotKey(nullptr, id, modifiers | MOD_NOREPEAT, virtualKey) != 0;
}

void UnregisterThreadHotKey(int id) { ::UnregisterHotKey(nullptr, id); }

unsigned HotKeyMessage() { return WM_HOTKEY; }

bool AnyKeyDown() {
  // The mouse buttons (1, 2, 4 to 6) are no keys.
  for (int key = 0x08; key <= 0xFE; ++key)
    if (::GetAsyncKeyState(key) & 0x8000) return true;
  return false;
}

bool PasteIntoForeground() {
  HWND foreground = ::GetForegroundWindow();
  if (!foreground) return false;
  DWORD process = 0;
  ::GetWindowThreadProcessId(foreground, &process);
  if (process == ::GetCurrentProcessId()) return false;
  INPUT inputs[4] = {};
  const WORD keys[4] = {VK_CONTROL, 'V', 'V', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  return ::SendInput(4, inputs, sizeof(INPUT)) == 4;
}

namespace {

// The SID of the account a token belongs to, as text ("S-1-5-21-…").
std::wstring SidOfToken(HANDLE token) {
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size ? size : 1);
  std::wstring text;
  if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    LPWSTR sid = nullptr;
    if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      text = sid;
      ::LocalFree(sid);
    }
  }
  return text;
}

// The SID of the account that runs a process.
std::wstring SidOfProcess(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  std::wstring text = SidOfToken(token);
  ::CloseHandle(token);
  return text;
}

std::wstring OwnSid() { return SidOfProcess(::GetCurrentProcess()); }

std::wstring SidOfProcessId(DWORD processId) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  std::wstring text = SidOfProcess(process);
  ::CloseHandle(process);
  return text;
}

}  // namespace

std::wstring AccountName() {
  wchar_t name[257] = {};
  DWORD size = 257;
  if (!::GetUserNameW(name, &size)) return {};
  return name;
}

std::wstring RecallPipeName(const std::string& digest) {
  return L"\\\\.\\pipe\\Kirimo-" + AccountName() + L"-" +
         std::wstring(digest.begin(), digest.end()) + L"-recall";
}

PipeServer::~PipeServer() {
  if (pipe_) {
    ::CancelIo(pipe_);
    ::CloseHandle(pipe_);
  }
  if (event_) ::CloseHandle(event_);
  delete static_cast<OVERLAPPED*>(overlapped_);
}

bool PipeServer::Listen(const std::wstring& name) {
  const std::wstring sid = OwnSid();
  if (sid.empty()) return false;
  // Only this account, and nobody over the network.
  const std::wstring descriptor = L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR security = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                              &security, nullptr))
    return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  pipe_ = ::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 256, 256, 0,
      &attributes);
  ::LocalFree(security);
  if (pipe_ == INVALID_HANDLE_VALUE) {
    pipe_ = nullptr;
    return false;
  }
  event_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  overlapped_ = new OVERLAPPED{};
  return event_ && WaitForClient();
}

bool PipeServer::WaitForClient() {
  auto* overlapped = static_cast<OVERLAPPED*>(overlapped_);
  *overlapped = OVERLAPPED{};
  overlapped->hEvent = event_;
  ::ResetEvent(event_);
  if (::ConnectNamedPipe(pipe_, overlapped)) {
    ::SetEvent(event_);
    return true;
  }
  switch (::GetLastError()) {
    case ERROR_IO_PENDING:
      return true;
    case ERROR_PIPE_CONNECTED:
      ::SetEvent(event_);
      return true;
    default:
      return false;
  }
}

std::optional<std::string> PipeServer::TakeRequest() {
  auto* overlapped = static_cast<OVERLAPPED*>(overlapped_);
  DWORD ignored = 0;
  if (!::GetOverlappedResult(pipe_, overlapped, &ignored, FALSE) &&
      ::GetLastError() != ERROR_PIPE_CONNECTED)
    return std::nullopt;
  // The client writes its one line at once; a second is the most it waits.
  std::string request;
  char buffer[64];
  for (int tries = 0; tries < 20 && request.find('\n') == std::string::npos; ++tries) {
    *overlapped = OVERLAPPED{};
    overlapped->hEvent = event_;
    ::ResetEvent(event_);
    DWORD read = 0;
    if (!::ReadFile(pipe_, buffer, sizeof buffer, &read, overlapped)) {
      if (::GetLastError() != ERROR_IO_PENDING) break;
      if (::WaitForSingleObject(event_, 50) != WAIT_OBJECT_0) {
        ::CancelIo(pipe_);
        ::GetOverlappedResult(pipe_, overlapped, &read, TRUE);
        if (read == 0) continue;
      } else if (!::GetOverlappedResult(pipe_, overlapped, &read, FALSE)) {
        break;
      }
    }
    request.append(buffer, read);
    if (request.size() > 256) break;
  }
  const size_t end = request.find('\n');
  if (end == std::string::npos) return std::nullopt;
  return request.substr(0, end);
}

void PipeServer::Answer(const std::string& answer) {
  auto* overlapped = static_cast<OVERLAPPED*>(overlapped_);
  if (!answer.empty()) {
    const std::string line = answer + "\n";
    *overlapped = OVERLAPPED{};
    overlapped->hEvent = event_;
    ::ResetEvent(event_);
    DWORD written = 0;
    if (!::WriteFile(pipe_, line.data(), static_cast<DWORD>(line.size()), &written, overlapped) &&
        ::GetLastError() == ERROR_IO_PENDING)
      ::GetOverlappedResult(pipe_, overlapped, &written, TRUE);
    ::FlushFileBuffers(pipe_);
  }
  ::DisconnectNamedPipe(pipe_);
  WaitForClient();
}

std::optional<std::string> AskPipe(const std::wstring& name, const std::string& request,
                                   unsigned timeoutMilliseconds) {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 20; ++tries) {
    pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    // Busy with another client: wait for it.
    if (::GetLastError() != ERROR_PIPE_BUSY || !::WaitNamedPipeW(name.c_str(), 500))
      return std::nullopt;
  }
  if (pipe == INVALID_HANDLE_VALUE) return std::nullopt;
  // A name held by a server of another account is none of ours.
  ULONG server = 0;
  if (!::GetNamedPipeServerProcessId(pipe, &server) || SidOfProcessId(server) != OwnSid()) {
    ::CloseHandle(pipe);
    return std::nullopt;
  }
  const std::string line = request + "\n";
  DWORD written = 0;
  std::optional<std::string> answer;
  if (::WriteFile(pipe, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
    std::string got;
    char buffer[64];
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMilliseconds;
    while (got.find('\n') == std::string::npos && ::GetTickCount64() < deadline) {
      DWORD available = 0;
      if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) break;
      if (available == 0) {
        ::Sleep(10);
        continue;
      }
      DWORD read = 0;
      if (!::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) || read == 0) break;
      got.append(buffer, read);
    }
    if (const size_t end = got.find('\n'); end != std::string::npos) answer = got.substr(0, end);
  }
  ::CloseHandle(pipe);
  return answer;
}

void WriteToParentConsole(const std::string& text) {
  // A program built for the desktop has no console of its own; the one it
  // was started from, if any, shows the message.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (!error || error == INVALID_HANDLE_VALUE) return;
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  DWORD written = 0;
  if (!::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    // Redirected to a file or a pipe: the bytes as they are.
    ::WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace kirimo::win
