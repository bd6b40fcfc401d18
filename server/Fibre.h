// A function run on a small stack of its own that hands the thread back
// whenever it must wait, so that one thread runs many visitors' intros, each
// written as if it had the thread to itself.
#pragma once

#include <ucontext.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace morrowg1::server {

class Fibre {
  public:
    // The body runs at the first resume. Only the pages of the stack that
    // the body touches take memory.
    Fibre(std::function<void()> body, std::size_t stackBytes);
    // Called only once the body has returned or thrown.
    ~Fibre();
    Fibre(const Fibre&) = delete;
    Fibre& operator=(const Fibre&) = delete;

    // From outside: runs the body until it suspends or ends. What the body
    // threw is thrown again here.
    void resume();
    // From inside the body: back to whoever resumed it.
    void suspend();

    bool finished() const { return finished_; }

  private:
    static void entry(unsigned int high, unsigned int low);
    void run();
    void switchInto();
    void switchOut();

    std::function<void()> body_;
    void* stack_ = nullptr;
    std::size_t mappedBytes_ = 0;
    ucontext_t own_{};
    ucontext_t caller_{};
    std::exception_ptr thrown_;
    bool finished_ = false;
    // The sanitizer's record of the stack left by a switch.
    void* fakeStack_ = nullptr;
    const void* callerStackBottom_ = nullptr;
    std::size_t callerStackSize_ = 0;
};

}  // namespace morrowg1::server
