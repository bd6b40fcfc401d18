/*
 * Keeps the top-left corner of an 80 x 25 page within a larger picture and turns key presses into
 * moves of it. press decides what a key asks for, and moveTo alone changes the corner, clamping it
 * and telling whether it really moved, so that the caller redraws only then.
 */
#include "tools/picture/PictureScroll.h"

#include <algorithm>

#include "console/keys/PcScanCodes.h"
#include "console/page/PageLayout.h"

namespace morrowg1::picture {

namespace {

using console::kPageColumns;
using console::kPageRows;
using console::PcKey;

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr int kHalfPageAcross = kPageColumns / 2;

std::uint8_t scanCode(PcKey key) {
    // The result is dereferenced unchecked, so only keys that have a scan code without modifiers
    // may be passed.
    return *console::scanCodeOf(key, {});
}

}  // namespace

// The furthest corner that still fills the page, or 0 on a side that fits: a picture 100 wide and
// 60 high gives lastTop_ 35 and lastLeft_ 20.
PictureScroll::PictureScroll(int pictureWidth, int pictureHeight)
    : lastTop_(std::max(0, pictureHeight - kPageRows)),
      lastLeft_(std::max(0, pictureWidth - kPageColumns)) {}

// Callers may ask for places past the edges. With lastTop_ 35, Page Down from 25 asks for 50 and
// gets 35; pressed again, it gives stayed.
ScrollAction PictureScroll::moveTo(int top, int left) {
    const int newTop = std::clamp(top, 0, lastTop_);
    const int newLeft = std::clamp(left, 0, lastLeft_);
    if (newTop == top_ && newLeft == left_) {
        return ScrollAction::stayed;
    }
    top_ = newTop;
    left_ = newLeft;
    return ScrollAction::moved;
}

ScrollAction PictureScroll::press(const console::KeyString& key) {
    if (lastTop_ == 0 && lastLeft_ == 0) {
        return ScrollAction::leave;
    }
    if (key.size() == 1) {
        switch (key[0]) {
            case 'q':
            case 'Q':
            case kEscape:
            case kCtrlC:
                return ScrollAction::leave;
            case ' ':
                return moveTo(top_ + kPageRows, left_);
            default:
                return ScrollAction::stayed;
        }
    }
    // Extended keys come as a zero character followed by a scan code; any other string moves
    // nothing.
    if (key.size() != 2 || key[0] != '\0') {
        return ScrollAction::stayed;
    }
    const auto code = static_cast<std::uint8_t>(key[1]);
    if (code == scanCode(PcKey::Up)) {
        return moveTo(top_ - 1, left_);
    }
    if (code == scanCode(PcKey::Down)) {
        return moveTo(top_ + 1, left_);
    }
    if (code == scanCode(PcKey::PageUp)) {
        return moveTo(top_ - kPageRows, left_);
    }
    if (code == scanCode(PcKey::PageDown)) {
        return moveTo(top_ + kPageRows, left_);
    }
    if (code == scanCode(PcKey::Left)) {
        return moveTo(top_, left_ - kHalfPageAcross);
    }
    if (code == scanCode(PcKey::Right)) {
        return moveTo(top_, left_ + kHalfPageAcross);
    }
    if (code == scanCode(PcKey::Home)) {
        return moveTo(0, 0);
    }
    if (code == scanCode(PcKey::End)) {
        // The column stays as it is, whereas Home resets both.
        return moveTo(lastTop_, left_);
    }
    return ScrollAction::stayed;
}

}  // namespace morrowg1::picture
