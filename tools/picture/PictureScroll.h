// Where show's page stands on a picture larger than it, and the keys that
// move it as a viewer's do: the arrows a row or half a page across, Page Up
// and Page Down (and space) a page, Home the top-left corner, End the
// bottom; q, Esc or Ctrl+C leave. A picture that fits the page leaves at
// any key, as the intro's pictures do.
#pragma once

#include "console/keys/KeyString.h"

namespace morrowg1::picture {

enum class ScrollAction { moved, stayed, leave };

class PictureScroll {
  public:
    PictureScroll(int pictureWidth, int pictureHeight);

    ScrollAction press(const console::KeyString& key);

    // The picture's row and column (from 0) in the page's top-left corner.
    int top() const { return top_; }
    int left() const { return left_; }

  private:
    ScrollAction moveTo(int top, int left);

    int lastTop_;
    int lastLeft_;
    int top_ = 0;
    int left_ = 0;
};

}  // namespace morrowg1::picture
