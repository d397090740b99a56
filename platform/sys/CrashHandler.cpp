#include "platform/sys/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <setjmp.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "platform/win/AppPath.h"

namespace {

// ---- Prepared at install time: nothing below allocates or locks once a fault has happened. ----

char g_dumpFolder[PATH_MAX];  // ".../Dmps/"
char g_logFolder[PATH_MAX];   // ".../Logs/"
long g_utcOffset = 0;         // seconds east of UTC when the handler was installed
std::atomic<long> g_dumpingThread{0};
std::atomic<bool> g_logEnabled{false};  // lock-free, so the handler may read it
alignas(16) char g_altStack[64 * 1024];
// Walking the stack of a thread that jumped to a wild address can fault again; the dumping thread
// then comes back here and writes the rest of the dump without the backtrace.
sigjmp_buf g_recover;
volatile sig_atomic_t g_recoverArmed = 0;

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Paths are built in fixed buffers; a folder too long for them is treated as unusable rather than
// cut short into some other folder's name.
constexpr size_t kMaxFolderLength = 900;

// A fixed buffer with the few formats the handler needs.
class Text {
 public:
  void Add(const char* s) {
    while (*s && m_length < sizeof(m_data) - 1) m_data[m_length++] = *s++;
    m_data[m_length] = '\0';
  }
  void AddChar(char c) {
    char s[2] = {c, '\0'};
    Add(s);
  }
  void AddDecimal(unsigned long long value, int width = 0) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    for (int pad = width - n; pad > 0; --pad) AddChar('0');
    while (n) AddChar(digits[--n]);
  }
  void AddSigned(long long value) {
    if (value < 0) {
      AddChar('-');
      AddDecimal(static_cast<unsigned long long>(-(value + 1)) + 1);
    } else {
      AddDecimal(static_cast<unsigned long long>(value));
    }
  }
  void AddHex(unsigned long long value, int width) {
    char digits[17];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value);
    for (int pad = width - n; pad > 0; --pad) AddChar('0');
    while (n) AddChar(digits[--n]);
  }
  const char* c_str() const { return m_data; }
  size_t size() const { return m_length; }
  void Clear() {
    m_length = 0;
    m_data[0] = '\0';
  }

 private:
  char m_data[1024] = {};
  size_t m_length = 0;
};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const Text& text) { WriteAll(fd, text.c_str(), text.size()); }

// Local calendar fields from the clock and the offset taken at install: localtime is not safe here.
struct Civil {
  int year, month, day, hour, minute, second;
};

Civil LocalNow() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long long t = static_cast<long long>(now.tv_sec) + g_utcOffset;
  long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long long secs = t - days * 86400;
  // Days since 1970-01-01 to a proleptic Gregorian date.
  long long z = days + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  Civil c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

// yyyy-mm-dd, as the daily log's file name and its lines write the date.
void AddDate(Text& text, const Civil& when) {
  text.AddDecimal(static_cast<unsigned>(when.year), 4);
  text.AddChar('-');
  text.AddDecimal(static_cast<unsigned>(when.month), 2);
  text.AddChar('-');
  text.AddDecimal(static_cast<unsigned>(when.day), 2);
}

// One line of the daily log, in the logger's own layout, when the logger has been switched on.
void LogLine(const Civil& when, const char* tag, const Text& message) {
  if (!g_logEnabled.load() || strlen(g_logFolder) > kMaxFolderLength) return;
  Text path;
  path.Add(g_logFolder);
  AddDate(path, when);
  path.Add(".log");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  Text line;
  AddDate(line, when);
  line.AddChar(' ');
  line.AddDecimal(static_cast<unsigned>(when.hour), 2);
  line.AddChar(':');
  line.AddDecimal(static_cast<unsigned>(when.minute), 2);
  line.AddChar(':');
  line.AddDecimal(static_cast<unsigned>(when.second), 2);
  line.Add(tag);
  line.Add(message.c_str());
  WriteText(fd, line);
  close(fd);
}

void LogInfo(const Civil& when, const Text& message) { LogLine(when, " [INFO]  ", message); }
void LogError(const Civil& when, const Text& message) { LogLine(when, " [ERROR] ", message); }

// Dmps/<year><month><day><hour><minute><second>.dmp, numbers without leading zeros. Moments such as
// 2023-1-11 and 2023-11-1 share a name: a later dump then takes the next free "-N" name and no dump
// is ever overwritten.
int CreateDumpFile(const Civil& when, Text& path) {
  if (strlen(g_dumpFolder) > kMaxFolderLength) return -1;
  Text base;
  base.Add(g_dumpFolder);
  base.AddDecimal(static_cast<unsigned>(when.year));
  base.AddDecimal(static_cast<unsigned>(when.month));
  base.AddDecimal(static_cast<unsigned>(when.day));
  base.AddDecimal(static_cast<unsigned>(when.hour));
  base.AddDecimal(static_cast<unsigned>(when.minute));
  base.AddDecimal(static_cast<unsigned>(when.second));
  for (int attempt = 0; attempt < 100; ++attempt) {
    path.Clear();
    path.Add(base.c_str());
    if (attempt > 0) {
      path.AddChar('-');
      path.AddDecimal(static_cast<unsigned>(attempt));
    }
    path.Add(".dmp");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_SYNC | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

struct FaultPlace {
  unsigned long long pc = 0;
  unsigned segment = 0;
};

FaultPlace PlaceOf(void* context) {
  FaultPlace place;
#if defined(__x86_64__)
  if (context) {
    const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
    place.pc = static_cast<unsigned long long>(m.gregs[REG_RIP]);
    place.segment = static_cast<unsigned>(m.gregs[REG_CSGSFS] & 0xFFFF);
  }
#elif defined(__aarch64__)
  if (context) place.pc = static_cast<ucontext_t*>(context)->uc_mcontext.pc;
#endif
  return place;
}

// The file name (without folder) of the mapping that holds `address`, read from /proc/self/maps
// with plain reads; "Unknown" when no named mapping holds it.
void ModuleOf(unsigned long long address, Text& name) {
  name.Clear();
  int fd = address ? open("/proc/self/maps", O_RDONLY | O_CLOEXEC) : -1;
  if (fd >= 0) {
    char line[1024];
    size_t used = 0;
    bool found = false;
    char chunk[512];
    ssize_t n;
    while (!found && (n = read(fd, chunk, sizeof(chunk))) > 0) {
      for (ssize_t i = 0; i < n && !found; ++i) {
        if (chunk[i] != '\n') {
          if (used < sizeof(line) - 1) line[used++] = chunk[i];
          continue;
        }
        line[used] = '\0';
        used = 0;
        char* end = nullptr;
        unsigned long long low = strtoull(line, &end, 16);
        if (!end || *end != '-') continue;
        unsigned long long high = strtoull(end + 1, &end, 16);
        if (address < low || address >= high) continue;
        const char* path = strchr(line, '/');
        if (path) {
          const char* slash = strrchr(path, '/');
          name.Add(slash + 1);
        }
        found = true;
      }
    }
    close(fd);
  }
  if (name.size() == 0) name.Add("Unknown");
}

void WriteRegisters(int fd, void* context) {
#if defined(__x86_64__)
  if (!context) return;
  static const struct {
    const char* name;
    int index;
  } kRegisters[] = {
      {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
      {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
      {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
      {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}, {"csgsfs", REG_CSGSFS}, {"err", REG_ERR},
      {"trapno", REG_TRAPNO},
  };
  const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
  Text text;
  text.Add("registers:\n");
  WriteText(fd, text);
  for (const auto& r : kRegisters) {
    text.Clear();
    text.Add("  ");
    text.Add(r.name);
    text.Add(" = 0x");
    text.AddHex(static_cast<unsigned long long>(m.gregs[r.index]), 16);
    text.AddChar('\n');
    WriteText(fd, text);
  }
#else
  (void)fd;
  (void)context;
#endif
}

[[gnu::noinline]] void WriteBacktrace(int fd) {
  static const char kTitle[] = "backtrace:\n";
  static const char kLost[] = "(the stack could not be walked)\n";
  WriteAll(fd, kTitle, sizeof(kTitle) - 1);
  if (sigsetjmp(g_recover, 1) == 0) {
    g_recoverArmed = 1;
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
  } else {
    WriteAll(fd, kLost, sizeof(kLost) - 1);
  }
  g_recoverArmed = 0;
}

bool WriteDump(int fd, int signal, siginfo_t* info, void* context, const FaultPlace& place, const Text& module) {
  Text text;
  text.Add("Korvane crash dump\nsignal: ");
  text.AddSigned(signal);
  text.AddChar(' ');
  text.Add(SignalName(signal));
  if (info) {
    text.Add("\ncode: ");
    text.AddSigned(info->si_code);
    text.Add("\nfault address: 0x");
    text.AddHex(reinterpret_cast<unsigned long long>(info->si_addr), 16);
  } else {
    text.Add("\nstd::terminate");
  }
  text.Add("\ninstruction: 0x");
  text.AddHex(place.pc, 16);
  text.Add("\nmodule: ");
  text.Add(module.c_str());
  text.Add("\nthread: ");
  text.AddSigned(syscall(SYS_gettid));
  text.AddChar('\n');
  WriteText(fd, text);
  WriteRegisters(fd, context);

  WriteBacktrace(fd);
  return fsync(fd) == 0 || errno == EINVAL;
}

// Lets the signal take its ordinary course: the process ends by it, with no handler in the way.
void EndBySignal(int signal) {
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void OnSignal(int signal, siginfo_t* info, void* context) {
  CrashDumpFilter(signal, info, context);
  EndBySignal(signal);
}

void OnTerminate() {
  CrashDumpFilter(SIGABRT, nullptr, nullptr);
  EndBySignal(SIGABRT);
}

void CopyPath(char* target, const std::string& path) {
  size_t n = path.size() < PATH_MAX - 1 ? path.size() : PATH_MAX - 1;
  std::memcpy(target, path.data(), n);
  target[n] = '\0';
}

}  // namespace

void CrashDumpFilter(int signal, siginfo_t* info, void* context) {
  // One dump per process. A second fault on the dumping thread ends the process at once; other
  // threads that fault meanwhile wait for the first dump to end the process.
  long self = static_cast<long>(syscall(SYS_gettid));
  long expected = 0;
  if (!g_dumpingThread.compare_exchange_strong(expected, self)) {
    if (expected == self) {
      if (g_recoverArmed) {
        g_recoverArmed = 0;
        siglongjmp(g_recover, 1);
      }
      EndBySignal(signal);
    }
    for (;;) pause();
  }

  Civil when = LocalNow();
  Text path;
  int fd = CreateDumpFile(when, path);
  Text message;
  message.Add("dump path:");
  message.Add(path.c_str());
  message.AddChar('\n');
  LogInfo(when, message);

  FaultPlace place = PlaceOf(context);
  Text module;
  ModuleOf(place.pc, module);

  if (fd < 0) {
    message.Clear();
    message.Add("create dump file failed!");
    LogError(when, message);
  } else {
    message.Clear();
    message.Add("dump start\n");
    LogInfo(when, message);
    bool written = WriteDump(fd, signal, info, context, place, module);
    message.Clear();
    message.Add(written ? "dump success\n" : "dump failed!\n");
    if (written) {
      LogInfo(when, message);
    } else {
      LogError(when, message);
    }
    close(fd);
  }

  message.Clear();
  message.Add("检测到错误(0x");
  message.AddHex(static_cast<unsigned>(signal), 8);
  message.Add(")发生于");
  message.Add(module.c_str());
  message.AddChar('(');
  message.AddHex(place.segment, 4);
  message.AddChar(':');
  message.AddHex(place.pc, 8);
  message.Add(")\n");
  LogInfo(when, message);
}

void SetCrashLogEnabled(bool enabled) { g_logEnabled.store(enabled); }

void InstallCrashHandler() {
  std::string folder = GetAppFolder();
  CopyPath(g_dumpFolder, folder + "Dmps/");
  CopyPath(g_logFolder, folder + "Logs/");
  mkdir(g_dumpFolder, 0755);

  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;

  // backtrace loads its unwinder on first use; do that now rather than inside the handler.
  void* warm[4];
  backtrace(warm, 4);

  // A stack overflow leaves no stack to run the handler on: give this thread a spare one.
  stack_t spare = {};
  spare.ss_sp = g_altStack;
  spare.ss_size = sizeof(g_altStack);
  sigaltstack(&spare, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  // SA_NODEFER: a fault while the dump is written reaches the handler again instead of killing the
  // process with the dump half done.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}
