/*
 * Prepares the SAUCE record for a picture about to be written, and tells whether a record holds
 * anything beyond the description of its data.
 */
#include "tools/picture/SauceDescription.h"

namespace morrowg1::picture {

SauceRecord describeForSauce(const Picture& picture, SauceDataType dataType, std::uint8_t fileType,
                             std::uint16_t typeInfo1, std::uint16_t typeInfo2) {
    // Starts from the picture's own record, so title, author, comments, font name, letter spacing
    // and aspect ratio carry over.
    SauceRecord record = picture.sauce.value_or(SauceRecord{});
    record.dataType = static_cast<std::uint8_t>(dataType);
    record.fileType = fileType;
    record.typeInfo1 = typeInfo1;
    record.typeInfo2 = typeInfo2;
    record.typeInfo3 = 0;
    record.typeInfo4 = 0;
    record.iceColours = picture.iceColours;
    return record;
}

// The type, size and iCE fields do not count: a record with only those gives false, as does no
// record.
bool carriesDescription(const std::optional<SauceRecord>& record) {
    return record &&
           (!record->title.empty() || !record->author.empty() || !record->group.empty() ||
            !record->date.empty() || !record->comments.empty() || !record->fontName.empty() ||
            record->letterSpacing != LetterSpacing::unspecified || record->aspectRatio != 0);
}

}  // namespace morrowg1::picture
