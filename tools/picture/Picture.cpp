/*
 * Builds blank pictures, widening both sides before multiplying so that the cell count is not
 * computed in int.
 */
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

Picture blankPicture(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                         kBlankCell);
    return picture;
}

}  // namespace morrowg1::picture
