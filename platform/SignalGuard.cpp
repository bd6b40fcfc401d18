#include "platform/SignalGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "console/rendering/TerminalSequences.h"
#include "platform/RetryOnInterrupt.h"
#include "platform/WakePipe.h"

namespace morrowg1::platform {

namespace {

// What a handler does with the signal it caught.
enum class Response {
    End,      // hand the terminal back, then die by the signal
    Stop,     // hand the terminal back, stop, take it again when continued
    Resume,   // take the terminal again: raw modes, and a repaint
    Repaint,  // the window changed size: a repaint, nothing else
};

struct GuardedSignal {
    int number;
    Response response;
};

// Every signal whose default action ends the process, then job control.
// The real-time signals end it too; their range is known at run time only.
constexpr auto kGuardedSignals = std::to_array<GuardedSignal>({
    // Sent from outside.
    {SIGTERM, Response::End},
    {SIGHUP, Response::End},
    {SIGINT, Response::End},
    {SIGQUIT, Response::End},
    {SIGUSR1, Response::End},  // the program gives these no meaning
    {SIGUSR2, Response::End},
#ifdef __linux__
    // Elsewhere the default of some of these is to ignore them (SIGPWR on
    // Solaris, SIGIO on the BSDs). SIGPOLL is SIGIO.
    {SIGIO, Response::End},
    {SIGPWR, Response::End},
    {SIGSTKFLT, Response::End},
#endif
    // A limit reached (ulimit -t, ulimit -f: an ignored SIGXFSZ stays
    // ignored, and the write fails instead), or a timer the program never
    // set: alarms and interval timers outlive exec, so whoever started it
    // may have left one running.
    {SIGXCPU, Response::End},
    {SIGXFSZ, Response::End},
    {SIGALRM, Response::End},
    {SIGVTALRM, Response::End},
    {SIGPROF, Response::End},
    // Crashes, a system call a sandbox's filter refused, a breakpoint with
    // no debugger attached; kill can send any of them too.
    {SIGSEGV, Response::End},
    {SIGBUS, Response::End},
    {SIGFPE, Response::End},
    {SIGILL, Response::End},
    {SIGABRT, Response::End},
    {SIGSYS, Response::End},
    {SIGTRAP, Response::End},
#ifdef SIGEMT
    {SIGEMT, Response::End},
#endif
    // With ISIG off no key raises these: they come from kill, or from
    // reading or setting the terminal while in the background.
    {SIGTSTP, Response::Stop},
    {SIGTTIN, Response::Stop},
    {SIGTTOU, Response::Stop},
    // Also after SIGSTOP, which no handler sees.
    {SIGCONT, Response::Resume},
    {SIGWINCH, Response::Repaint},
});

// Room for the handler when a crash came from running out of stack.
constexpr std::size_t kAlternateStackSize = 64 * 1024;

// CAN: cancels an escape sequence that the interrupted write left half sent,
// so the restore sequence is not swallowed into it.
constexpr std::string_view kCancelSequence = "\x18";

// A signal handler receives nothing but the signal number, so the prepared
// restore must be reachable from a global. It is the only one: set by the
// active SignalGuard's constructor, cleared by its destructor.
std::atomic<const EmergencyRestore*> activeRestore{nullptr};
static_assert(std::atomic<const EmergencyRestore*>::is_always_lock_free);

// How long an ending or stopping process offers its few restore bytes to a
// terminal that takes none (a frozen window, a connection that hangs), so
// that it never waits on a reader that may never come back.
constexpr int kEmergencyWriteWaitMilliseconds = 100;

// Blocking writes to a full terminal would hold the handler: while it runs
// the descriptor is non-blocking. The flag lives in the file description the
// shell shares, so it is put back before returning.
class NonBlockingWhileWriting {
  public:
    explicit NonBlockingWhileWriting(int descriptor)
        : descriptor_(descriptor), flags_(::fcntl(descriptor, F_GETFL)) {
        if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) {
            changed_ = ::fcntl(descriptor_, F_SETFL, flags_ | O_NONBLOCK) == 0;
        }
    }
    ~NonBlockingWhileWriting() {
        if (changed_) {
            ::fcntl(descriptor_, F_SETFL, flags_);
        }
    }
    NonBlockingWhileWriting(const NonBlockingWhileWriting&) = delete;
    NonBlockingWhileWriting& operator=(const NonBlockingWhileWriting&) = delete;

  private:
    int descriptor_;
    int flags_;
    bool changed_ = false;
};

bool becameWritable(int descriptor) {
    pollfd watched{descriptor, POLLOUT, 0};
    const int result =
        retryOnInterrupt([&] { return ::poll(&watched, 1, kEmergencyWriteWaitMilliseconds); });
    return result > 0 && (watched.revents & POLLOUT) != 0;
}

// A terminal that has gone away fails the write at once (EIO); one that
// still reads takes these bytes at once; one that stopped reading gets one
// short wait, and then the bytes are dropped.
void writeSignalSafe(int descriptor, std::string_view bytes) {
    const NonBlockingWhileWriting nonBlocking(descriptor);
    while (!bytes.empty()) {
        const ssize_t count =
            retryOnInterrupt([&] { return ::write(descriptor, bytes.data(), bytes.size()); });
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   becameWritable(descriptor)) {
            continue;
        } else {
            return;
        }
    }
}

// The terminal belongs to whichever process group is in its foreground; a
// job in the background must leave the shell's settings and screen alone.
// A terminal that is not our controlling one has no foreground for us
// (tcgetpgrp fails): it is ours to put right.
bool ownsTerminal(int descriptor) {
    const pid_t foreground = ::tcgetpgrp(descriptor);
    return foreground < 0 || foreground == ::getpgrp();
}

void setModesSignalSafe(int descriptor, const termios& modes) {
    // TCSANOW: a handler must not wait on a reader that may never drain.
    // All signals are blocked in the handlers, SIGTTOU too, so this would
    // succeed even in the background: ownsTerminal is asked first.
    retryOnInterrupt([&] { return ::tcsetattr(descriptor, TCSANOW, &modes); });
}

// A hang-up is sent by kill as often as by a terminal that went away, so it
// gets the whole hand-back too: a vanished terminal only fails the write.
bool displayNeedsRestore(const EmergencyRestore& restore) {
    return restore.displayDescriptor >= 0 && restore.displayTraces != nullptr &&
           restore.displayTraces->writtenTo.load() && !restore.displayTraces->vanished.load() &&
           ownsTerminal(restore.displayDescriptor);
}

void handBack(const EmergencyRestore& restore) {
    if (displayNeedsRestore(restore)) {
        writeSignalSafe(restore.displayDescriptor, kCancelSequence);
        if (restore.displayTraces->synchronizedFrameOpen.load()) {
            writeSignalSafe(restore.displayDescriptor, console::sequence::kEndSynchronizedUpdate);
        }
        writeSignalSafe(restore.displayDescriptor, console::sequence::kHandBackModes);
    }
    for (std::size_t index = 0; index < restore.modeCount; ++index) {
        if (ownsTerminal(restore.modeDescriptors[index])) {
            setModesSignalSafe(restore.modeDescriptors[index], restore.foundModes[index]);
        }
    }
}

// The flag first, then the wake: a wait that empties the pipe finds the
// flag already raised.
void requestRepaint(const EmergencyRestore& restore) {
    if (restore.displayTraces != nullptr) {
        restore.displayTraces->repaintRequested.store(true);
    }
    wakeFromSignal(restore.wakeDescriptor);
}

void setSignalMask(int how, int signalNumber) {
    sigset_t onlyThisSignal;
    sigemptyset(&onlyThisSignal);
    sigaddset(&onlyThisSignal, signalNumber);
    ::sigprocmask(how, &onlyThisSignal, nullptr);
}

bool ownsAllTerminals(const EmergencyRestore& restore) {
    for (std::size_t index = 0; index < restore.modeCount; ++index) {
        if (!ownsTerminal(restore.modeDescriptors[index])) {
            return false;
        }
    }
    return true;
}

// Stops the process as the signal's default action would, from inside a
// handler: pending while blocked, taken when let through, and the
// unblocking returns once the process is continued. In an orphaned process
// group the kernel drops the stop, and this returns at once.
void stopByDefaultAction(int signalNumber) {
    struct sigaction stopAction {};
    stopAction.sa_handler = SIG_DFL;
    sigemptyset(&stopAction.sa_mask);
    struct sigaction ownAction {};
    ::sigaction(signalNumber, &stopAction, &ownAction);
    ::raise(signalNumber);
    setSignalMask(SIG_UNBLOCK, signalNumber);
    setSignalMask(SIG_BLOCK, signalNumber);
    ::sigaction(signalNumber, &ownAction, nullptr);
}

// Nothing is written here: the next frame repaints the whole screen, and
// hides the cursor again, in the console's own order.
void takeTerminalAgain(const EmergencyRestore& restore) {
    if (!ownsAllTerminals(restore)) {
        // Continued in the background (the shell's bg), where the shell has
        // the terminal: wait stopped until brought to the foreground, as
        // setting the modes from there would have the kernel do. A shell's
        // fg sends no continue to a job that is running.
        stopByDefaultAction(SIGTTOU);
    }
    for (std::size_t index = 0; index < restore.modeCount; ++index) {
        if (ownsTerminal(restore.modeDescriptors[index])) {
            setModesSignalSafe(restore.modeDescriptors[index], restore.rawModes[index]);
        }
    }
    requestRepaint(restore);
}

void restoreAndRaiseAgain(int signalNumber) {
    const int savedErrno = errno;
    if (const EmergencyRestore* restore = activeRestore.load()) {
        handBack(*restore);
    }
    // SA_RESETHAND put the default action back on entry, and the signal is
    // blocked while the handler runs: raise it again, then let it through,
    // so the process ends by this signal as it would have without us.
    ::raise(signalNumber);
    setSignalMask(SIG_UNBLOCK, signalNumber);
    errno = savedErrno;
}

void handBackAndStop(int signalNumber) {
    const int savedErrno = errno;
    const EmergencyRestore* restore = activeRestore.load();
    if (restore != nullptr) {
        handBack(*restore);
    }
    // Stopped as it would have been without us; an orphaned process group,
    // where the kernel drops the stop, simply goes on.
    stopByDefaultAction(signalNumber);
    if (restore != nullptr) {
        takeTerminalAgain(*restore);
    }
    errno = savedErrno;
}

void resumeAfterContinue(int) {
    const int savedErrno = errno;
    if (const EmergencyRestore* restore = activeRestore.load()) {
        takeTerminalAgain(*restore);
    }
    errno = savedErrno;
}

void repaintAfterResize(int) {
    if (const EmergencyRestore* restore = activeRestore.load()) {
        requestRepaint(*restore);
    }
}

struct sigaction actionFor(Response response) {
    struct sigaction action {};
    // All signals wait while one is handled, so two hand-backs never
    // interleave.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    switch (response) {
        case Response::End:
            action.sa_handler = restoreAndRaiseAgain;
            action.sa_flags |= SA_RESETHAND;
            break;
        case Response::Stop:
            action.sa_handler = handBackAndStop;
            action.sa_flags |= SA_RESTART;
            break;
        case Response::Resume:
            action.sa_handler = resumeAfterContinue;
            action.sa_flags |= SA_RESTART;
            break;
        case Response::Repaint:
            action.sa_handler = repaintAfterResize;
            action.sa_flags |= SA_RESTART;
            break;
    }
    return action;
}

}  // namespace

SignalGuard::SignalGuard(const EmergencyRestore& prepared) : prepared_(prepared) {
    const EmergencyRestore* none = nullptr;
    if (!activeRestore.compare_exchange_strong(none, &prepared_)) {
        throw std::logic_error("a signal guard is already active");
    }
    installAlternateStack();
    installHandlers();
    ignoreBrokenPipe();
}

SignalGuard::~SignalGuard() {
    ::sigaction(SIGPIPE, &previousBrokenPipeAction_, nullptr);
    for (int signalNumber = 1; signalNumber < static_cast<int>(kSignalSlots); ++signalNumber) {
        restorePreviousAction(signalNumber);
    }
    activeRestore.store(nullptr);
    if (alternateStack_) {
        ::sigaltstack(&previousAlternateStack_, nullptr);
    }
}

void SignalGuard::installAlternateStack() {
    if (::sigaltstack(nullptr, &previousAlternateStack_) != 0 ||
        (previousAlternateStack_.ss_flags & SS_DISABLE) == 0) {
        return;  // one is there already (a sanitizer's, say); the handler shares it
    }
    alternateStack_ = std::make_unique<std::byte[]>(kAlternateStackSize);
    stack_t stack{};
    stack.ss_sp = alternateStack_.get();
    stack.ss_size = kAlternateStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        alternateStack_.reset();
    }
}

void SignalGuard::installHandlers() {
    for (const auto [signalNumber, response] : kGuardedSignals) {
        install(signalNumber, actionFor(response));
    }
#ifdef SIGRTMIN
    // Past the few that the C library keeps for its own threads.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        install(signalNumber, actionFor(Response::End));
    }
#endif
}

void SignalGuard::install(int signalNumber, const struct sigaction& action) {
    if (signalNumber <= 0 || signalNumber >= static_cast<int>(kSignalSlots)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(signalNumber);
    if (::sigaction(signalNumber, nullptr, &previousActions_[slot]) != 0 ||
        previousActions_[slot].sa_handler == SIG_IGN) {
        // nohup and background jobs start with some of these ignored;
        // they stay ignored.
        return;
    }
    // A tool the program runs under may keep a signal for itself (valgrind
    // takes the last real-time one) and refuse it: it is left alone.
    handlerInstalled_[slot] = ::sigaction(signalNumber, &action, nullptr) == 0;
}

void SignalGuard::releaseTerminal() {
    for (const auto [signalNumber, response] : kGuardedSignals) {
        if (response != Response::End) {
            restorePreviousAction(signalNumber);
        }
    }
}

void SignalGuard::restorePreviousAction(int signalNumber) {
    const auto slot = static_cast<std::size_t>(signalNumber);
    if (handlerInstalled_[slot]) {
        ::sigaction(signalNumber, &previousActions_[slot], nullptr);
        handlerInstalled_[slot] = false;
    }
}

void SignalGuard::ignoreBrokenPipe() {
    // A reader that closed the pipe on standard output makes writes fail with
    // EPIPE instead of killing the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousBrokenPipeAction_);
}

}  // namespace morrowg1::platform
