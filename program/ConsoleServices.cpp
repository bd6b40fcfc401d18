/*
 * Passes each request of the intro straight to the console held by reference.
 */
#include "program/ConsoleServices.h"

namespace morrowg1::program {

void ConsoleServices::loadScreenImage(std::string_view fileName, std::source_location caller) {
    console_.loadScreenImage(fileName, caller);
}

void ConsoleServices::endProgram() {
    console_.endProgram();
}

}  // namespace morrowg1::program
