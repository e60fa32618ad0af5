#pragma once
// The Windows calls behind the global shortcuts, the paste and the
// command line's channel, free of Qt so that they stay small and plain.
// Windows only.

#include <cstdint>
#include <optional>
#include <string>

namespace kirimo::win {

// The thread's hot key `id` (modifiers as RegisterHotKey takes them; a
// key held down is one press); false when another program holds the key.
bool RegisterThreadHotKey(int id, unsigned modifiers, unsigned virtualKey);
void UnregisterThreadHotKey(int id);
// WM_HOTKEY's message number.
unsigned HotKeyMessage();

// Whether any key of the keyboard is down.
bool AnyKeyDown();
// Ctrl+V through SendInput into the foreground window, unless that window
// is this process's own (or there is none).
bool PasteIntoForeground();

// The account's own named pipe for the command line: only this user can
// open it, and only one server holds the name.
class PipeServer {
 public:
  PipeServer() = default;
  ~PipeServer();
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;
  // Creates the pipe and waits for a client; the event (a HANDLE) is
  // signalled when one connects.
  bool Listen(const std::wstring& name);
  void* ConnectedEvent() const { return event_; }
  // The connected client's request (one line), or nullopt.
  std::optional<std::string> TakeRequest();
  // Answers, lets the client go and waits for the next one.
  void Answer(const std::string& answer);

 private:
  bool WaitForClient();
  void* pipe_ = nullptr;
  void* event_ = nullptr;
  void* overlapped_ = nullptr;
};

// Sends the request to the pipe's server and returns its answer line;
// nullopt when no server of this user holds the name.
std::optional<std::string> AskPipe(const std::wstring& name, const std::string& request,
                                   unsigned timeoutMilliseconds);

// The account's name as the system has it (USERNAME can be set to anything).
std::wstring AccountName();

// The pipe's name for a settings file's digest: per account.
std::wstring RecallPipeName(const std::string& digest);

// Writes text (UTF-8) to the console the command line was started from.
void WriteToParentConsole(const std::string& text);

}  // namespace kirimo::win
