// What the page tells whoever shows it. The page itself does no I/O; the
// presenter and the pacing listen here.
#pragma once

#include <cstddef>

namespace morrowg1::console {

class PageListener {
  public:
    virtual ~PageListener() = default;

    // Called once, before the first screen operation does its own work.
    virtual void firstUse() = 0;
    // A raw page write is about to replace byteCount bytes.
    virtual void bytesAboutToChange(std::size_t /*byteCount*/) {}
    // Page bytes [firstByte, firstByte + byteCount) may hold new values.
    virtual void bytesChanged(std::size_t firstByte, std::size_t byteCount) = 0;
    // Rows topRow+1..bottomRow moved up one row and bottomRow was blanked.
    virtual void rowsScrolled(int topRow, int bottomRow) = 0;
    // A print put this many characters; the console paces drawing by it.
    virtual void charactersPrinted(std::size_t count) = 0;
};

// For a page that nobody shows.
class NoPageListener final : public PageListener {
  public:
    void firstUse() override {}
    void bytesChanged(std::size_t, std::size_t) override {}
    void rowsScrolled(int, int) override {}
    void charactersPrinted(std::size_t) override {}
};

}  // namespace morrowg1::console
