#include "console/platform/SignalGuard.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace morrowg1::console {

namespace {

// The sent-from-outside signals first, then the crashes.
constexpr std::array<int, 9> kGuardedSignals{
    SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
};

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

void writeSignalSafe(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

bool displayNeedsRestore(const EmergencyRestore& restore, int signalNumber) {
    // After SIGHUP the terminal has hung up; a write could only fail or block.
    return signalNumber != SIGHUP && restore.displayDescriptor >= 0 &&
           restore.displayTraces != nullptr && restore.displayTraces->writtenTo.load() &&
           !restore.displayTraces->vanished.load();
}

void restoreAndRaiseAgain(int signalNumber) {
    const int savedErrno = errno;
    if (const EmergencyRestore* restore = activeRestore.load()) {
        if (displayNeedsRestore(*restore, signalNumber)) {
            writeSignalSafe(restore->displayDescriptor, kCancelSequence);
            writeSignalSafe(restore->displayDescriptor, kRestoreSequence);
        }
        for (std::size_t index = 0; index < restore->modeCount; ++index) {
            // TCSANOW: a handler must not wait on a reader that may never drain.
            while (::tcsetattr(restore->modeDescriptors[index], TCSANOW,
                               &restore->foundModes[index]) != 0 &&
                   errno == EINTR) {
            }
        }
    }
    // SA_RESETHAND put the default action back on entry, and the signal is
    // blocked while the handler runs: raise it again, then let it through,
    // so the process ends by this signal as it would have without us.
    ::raise(signalNumber);
    sigset_t onlyThisSignal;
    sigemptyset(&onlyThisSignal);
    sigaddset(&onlyThisSignal, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &onlyThisSignal, nullptr);
    errno = savedErrno;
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
    for (std::size_t index = 0; index < kGuardedSignals.size(); ++index) {
        if (handlerInstalled_[index]) {
            ::sigaction(kGuardedSignals[index], &previousActions_[index], nullptr);
        }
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
    static_assert(kGuardedSignals.size() == kGuardedSignalCount);
    struct sigaction action {};
    action.sa_handler = restoreAndRaiseAgain;
    // All signals wait while one restores, so two restores never interleave.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (std::size_t index = 0; index < kGuardedSignals.size(); ++index) {
        const int signalNumber = kGuardedSignals[index];
        if (::sigaction(signalNumber, nullptr, &previousActions_[index]) != 0 ||
            previousActions_[index].sa_handler == SIG_IGN) {
            // nohup and background jobs start with some of these ignored;
            // they stay ignored.
            continue;
        }
        handlerInstalled_[index] = ::sigaction(signalNumber, &action, nullptr) == 0;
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

}  // namespace morrowg1::console
