// A presenter written on ncurses: the changed cells go into its window and
// its own optimiser decides what to send, on a pseudo-terminal whose other
// end is read here.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "bench/comparison/Contender.h"
#include "console/rendering/ColourMode.h"

struct screen;

namespace morrowg1::bench {

// The ncurses the contender runs on, as it names itself: its bytes are that
// version's.
std::string cursesVersion();

class CursesPresenter final : public Contender {
  public:
    // The terminfo entry names the sequences ncurses may use.
    CursesPresenter(console::ColourMode colourMode, const std::string& terminalType);
    ~CursesPresenter() override;
    CursesPresenter(const CursesPresenter&) = delete;
    CursesPresenter& operator=(const CursesPresenter&) = delete;

    std::string setUp() override;
    std::string frame(const console::PageBytes& page) override;

  private:
    void readMaster();
    std::string drain();
    void initialiseColourPairs();

    console::ColourMode colourMode_;
    int master_ = -1;
    int slave_ = -1;
    std::FILE* output_ = nullptr;
    std::FILE* input_ = nullptr;
    screen* screen_ = nullptr;
    std::optional<console::PageBytes> previous_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string received_;
    bool masterClosed_ = false;
};

}  // namespace morrowg1::bench
