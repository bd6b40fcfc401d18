// The record a writer appends: what the picture came with, with the fields
// that describe its data filled in for the format written.
#pragma once

#include "tools/picture/Picture.h"

namespace morrowg1::picture {

SauceRecord describeForSauce(const Picture& picture, SauceDataType dataType, std::uint8_t fileType,
                             std::uint16_t typeInfo1, std::uint16_t typeInfo2);

// Whether a record says more than any format's own header would: a title,
// an author, comments, a font or a letter spacing. Formats that need no
// record for their size write one only then, so a record gained on the way
// through ANSI art does not stay with the picture for good.
bool carriesDescription(const std::optional<SauceRecord>& record);

}  // namespace morrowg1::picture
