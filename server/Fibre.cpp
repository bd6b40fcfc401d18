/*
 * Runs a function on a stack mapped for it and moves the thread between that stack and the
 * resumer's with ucontext. The constructor only prepares own_; each resume() saves the resumer in
 * caller_ and enters the body, and suspend() swaps back. When the body ends, run() leaves for the
 * last time through setcontext. An exception cannot unwind from one stack into another, so run()
 * keeps it in thrown_ and resume() throws it on the resumer's side.
 */
#include "server/Fibre.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define MORROWG1_FIBRE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORROWG1_FIBRE_ASAN 1
#endif
#endif

#ifdef MORROWG1_FIBRE_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace morrowg1::server {

namespace {

constexpr unsigned kHalfBits = 32;

std::size_t pageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

Fibre::Fibre(std::function<void()> body, std::size_t stackBytes) : body_(std::move(body)) {
    // Rounded up to whole pages plus the guard: with 4096-byte pages, 65536 bytes map 69632 and
    // 65537 map 73728.
    const std::size_t page = pageSize();
    // One page below the stack stays inaccessible, so an overflow faults
    // instead of writing over another visitor's memory.
    mappedBytes_ = (stackBytes + page - 1) / page * page + page;
    stack_ = mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack_ == MAP_FAILED) {
        throw std::bad_alloc();
    }
    mprotect(stack_, page, PROT_NONE);
    // makecontext only alters a context that getcontext has filled, so this comes first.
    getcontext(&own_);
    own_.uc_stack.ss_sp = static_cast<char*>(stack_) + page;
    own_.uc_stack.ss_size = mappedBytes_ - page;
    // With no successor context, returning from entry would end the thread; run() must leave by
    // setcontext.
    own_.uc_link = nullptr;
    // makecontext passes int arguments only: the pointer goes in two halves.
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&own_, reinterpret_cast<void (*)()>(&Fibre::entry), 2,
                static_cast<unsigned int>(address >> kHalfBits),
                static_cast<unsigned int>(address & 0xFFFFFFFFu));
}

Fibre::~Fibre() {
    munmap(stack_, mappedBytes_);
}

void Fibre::resume() {
    if (finished_) {
        return;
    }
    switchInto();
    if (thrown_) {
        std::rethrow_exception(std::exchange(thrown_, nullptr));
    }
}

void Fibre::suspend() {
    switchOut();
}

void Fibre::entry(unsigned int high, unsigned int low) {
    // The high half is widened before the shift: 0x7f and 0x10 give 0x7f00000010.
    const auto address = static_cast<std::uintptr_t>(high) << kHalfBits | low;
    reinterpret_cast<Fibre*>(address)->run();
}

void Fibre::run() {
#ifdef MORROWG1_FIBRE_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &callerStackBottom_, &callerStackSize_);
#endif
    try {
        body_();
    } catch (...) {
        thrown_ = std::current_exception();
    }
    // Set before the switch, since nothing after setcontext runs; a later resume() then returns at
    // once.
    finished_ = true;
#ifdef MORROWG1_FIBRE_ASAN
    // The last switch: the sanitizer may forget this stack.
    __sanitizer_start_switch_fiber(nullptr, callerStackBottom_, callerStackSize_);
#endif
    setcontext(&caller_);
}

void Fibre::switchInto() {
#ifdef MORROWG1_FIBRE_ASAN
    __sanitizer_start_switch_fiber(&fakeStack_, own_.uc_stack.ss_sp, own_.uc_stack.ss_size);
#endif
    swapcontext(&caller_, &own_);
#ifdef MORROWG1_FIBRE_ASAN
    __sanitizer_finish_switch_fiber(fakeStack_, nullptr, nullptr);
#endif
}

void Fibre::switchOut() {
#ifdef MORROWG1_FIBRE_ASAN
    // A local on the fibre's own stack outlives the suspension; fakeStack_ is kept for the
    // resumer's side.
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, callerStackBottom_, callerStackSize_);
#endif
    swapcontext(&own_, &caller_);
#ifdef MORROWG1_FIBRE_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, &callerStackBottom_, &callerStackSize_);
#endif
}

}  // namespace morrowg1::server
