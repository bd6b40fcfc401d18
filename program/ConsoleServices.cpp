#include "program/ConsoleServices.h"

#include "console/images/ScreenImage.h"

namespace morrowg1::program {

void ConsoleServices::loadScreenImage(std::string_view fileName, std::source_location caller) {
    console::loadScreenImage(console_.screen(), console_, fileName, caller);
}

void ConsoleServices::endProgram() {
    console_.endProgram();
}

}  // namespace morrowg1::program
