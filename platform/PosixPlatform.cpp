/*
 * Decides which descriptor serves as display, keyboard or plain stream, and holds the terminals in
 * raw mode for as long as the object lives. The constructor finds the display's output first, then
 * an input for it, then adds a separate keyboard if standard input is not what the display reads.
 * The streams watch the read end of one wake pipe, and the signal guard gets its write end. The
 * destructor writes the hand-back sequence, if still due, before it restores the modes.
 */
#include "platform/PosixPlatform.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "console/rendering/TerminalSequences.h"
#include "platform/CapabilityDetection.h"
#include "platform/StandardDescriptors.h"

namespace morrowg1::platform {

namespace {

PlatformStreams programStreams(bool takeTerminal) {
    // Has to come before the wake pipe and the terminal are opened: a new descriptor takes the
    // lowest free number, so with 0, 1 or 2 closed it would pass for a standard stream.
    occupyClosedStandardDescriptors();
    PlatformStreams streams;
    streams.colourTermValue = std::getenv("COLORTERM");
    streams.terminalType = std::getenv("TERM");
    streams.takeTerminal = takeTerminal;
    return streams;
}

bool isTerminal(int descriptor) {
    return descriptor >= 0 && ::isatty(descriptor) == 1;
}

// Two descriptors on one terminal share its modes: set them once.
bool sameTerminal(int first, int second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    return ::fstat(first, &firstStatus) == 0 && ::fstat(second, &secondStatus) == 0 &&
           S_ISCHR(firstStatus.st_mode) && firstStatus.st_rdev == secondStatus.st_rdev;
}

bool openForReading(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    // The access mode is a field, not single bits, so it is masked out and compared; read-only and
    // read-write both pass.
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

}  // namespace

PosixPlatform::PosixPlatform(bool takeTerminal) : PosixPlatform(programStreams(takeTerminal)) {}

PosixPlatform::PosixPlatform(const PlatformStreams& streams)
    : capabilities_(capabilitiesOf(TerminalDescription{
          streams.colourTermValue, streams.terminalType, readTerminfoEntry(streams.terminalType)})),
      inputIsTerminal_(streams.takeTerminal && isTerminal(streams.standardInput)),
      outputIsTerminal_(streams.takeTerminal && isTerminal(streams.standardOutput)),
      standardInput_(streams.standardInput, wakePipe_.readEnd()),
      standardOutput_(streams.standardOutput) {
    // With a null path and both terminal flags false, displayOutput becomes -1: no display, no
    // keyboard, no modes changed.
    const char* controllingTerminalPath =
        streams.takeTerminal ? streams.controllingTerminalPath : nullptr;
    const int displayOutput = outputIsTerminal_ ? streams.standardOutput
                                                : openControllingTerminal(controllingTerminalPath);
    if (displayOutput >= 0) {
        display_.emplace(displayInputFor(displayOutput, controllingTerminalPath), displayOutput,
                         wakePipe_.readEnd());
    }
    // With input 0 and output 1 on one terminal the display already reads 0, and no second object
    // is made.
    if (inputIsTerminal_ && !(display_ && display_->inputDescriptor() == streams.standardInput)) {
        keyboard_.emplace(streams.standardInput, -1, wakePipe_.readEnd());
    }
    enterRawMode(inputIsTerminal_ ? streams.standardInput : -1);
}

PosixPlatform::~PosixPlatform() {
    // The console hands the terminal back itself; this covers the ends that
    // skipped that (an exception).
    if (signalGuard_) {
        signalGuard_->releaseTerminal();
    }
    if (display_ && display_->traces().writtenTo.load() && !display_->traces().handedBack.load()) {
        display_->write(console::sequence::kHandBackModes);
    }
    for (auto& modes : modes_) {
        if (modes) {
            modes->restore();
        }
    }
    // The guard holds a pointer to the display's traces, so it must go while display_ still
    // exists.
    signalGuard_.reset();
}

console::Terminal* PosixPlatform::keyboard() {
    if (!inputIsTerminal_) {
        return nullptr;
    }
    // Without keyboard_, the constructor has made sure that display_ exists and reads standard
    // input.
    return keyboard_ ? &*keyboard_ : &*display_;
}

int PosixPlatform::openControllingTerminal(const char* path) {
    if (!controllingTerminal_.isOpen() && path != nullptr) {
        // O_NOCTTY: a process without a controlling terminal must not gain
        // one by looking for it.
        console::FileDescriptor opened(::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (isTerminal(opened.get())) {
            controllingTerminal_ = std::move(opened);
        }
    }
    return controllingTerminal_.get();
}

// The terminal's answers to queries come from the same device it shows on:
// standard input when that is the same terminal, else a descriptor of the
// display's own that can be read.
int PosixPlatform::displayInputFor(int displayOutput, const char* controllingTerminalPath) {
    if (inputIsTerminal_ && sameTerminal(standardInput_.descriptor(), displayOutput)) {
        return standardInput_.descriptor();
    }
    // When standard output is redirected, displayOutput already is this descriptor, and the
    // comparison holds trivially.
    const int controlling = openControllingTerminal(controllingTerminalPath);
    if (controlling >= 0 && sameTerminal(controlling, displayOutput)) {
        return controlling;
    }
    return openForReading(displayOutput) ? displayOutput : -1;
}

void PosixPlatform::enterRawMode(int keyboardDescriptor) {
    EmergencyRestore prepared;
    prepared.wakeDescriptor = wakePipe_.writeEnd();
    // One index describes the same terminal in all four arrays. There are at most two calls,
    // display and keyboard, so kMaximumTerminals must not be below 2.
    auto saveModes = [&](int descriptor) {
        modes_[prepared.modeCount].emplace(descriptor);
        prepared.modeDescriptors[prepared.modeCount] = descriptor;
        prepared.foundModes[prepared.modeCount] = modes_[prepared.modeCount]->found();
        prepared.rawModes[prepared.modeCount] = rawModeOf(prepared.foundModes[prepared.modeCount]);
        ++prepared.modeCount;
    };
    if (display_) {
        saveModes(display_->outputDescriptor());
        prepared.displayDescriptor = display_->outputDescriptor();
        prepared.displayTraces = &display_->traces();
    }
    // A terminal shared by both ends is saved once, leaving modeCount at 1; two different ones
    // make it 2.
    if (keyboardDescriptor >= 0 &&
        !(display_ && sameTerminal(keyboardDescriptor, display_->outputDescriptor()))) {
        saveModes(keyboardDescriptor);
    }
    // The way back is in place before the terminal changes.
    signalGuard_.emplace(prepared);
    for (auto& modes : modes_) {
        if (modes) {
            modes->enterRawMode();
        }
    }
}

}  // namespace morrowg1::platform
