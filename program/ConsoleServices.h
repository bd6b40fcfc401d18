// The intro's services on the program's own console: pictures from its
// source loaded into its page, and its normal end.
#pragma once

#include <source_location>
#include <string_view>

#include "console/Console.h"
#include "intro/IntroSequence.h"

namespace morrowg1::program {

class ConsoleServices final : public intro::IntroServices {
  public:
    explicit ConsoleServices(console::Console& console) : console_(console) {}

    void loadScreenImage(std::string_view fileName, std::source_location caller) override;
    [[noreturn]] void endProgram() override;

  private:
    console::Console& console_;
};

}  // namespace morrowg1::program
