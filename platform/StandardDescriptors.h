// Standard input, output and error that were closed when the program was
// started (`prog <&-`) are opened on /dev/null. Left closed, the next file
// the program opens (a picture, the terminal) would take their number and
// be read as the keys or written as the output.
#pragma once

namespace morrowg1::platform {

void occupyClosedStandardDescriptors();

}  // namespace morrowg1::platform
