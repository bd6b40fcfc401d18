// The page drawn into a window's pixels: the VGA's 720 x 400 text-mode
// picture, each native pixel repeated whole over the window's pixels that
// show it (WindowLayout), the rest black. Only the cells that change are
// drawn again, and only their pixels need to reach the screen.
#pragma once

#include <SDL_surface.h>

#include <array>
#include <cstdint>
#include <vector>

#include "console/page/PageLayout.h"
#include "raster/IndexedImage.h"
#include "raster/PageRaster.h"
#include "raster/ShownPage.h"
#include "window/WindowLayout.h"

namespace morrowg1::window {

inline constexpr int kPaletteSize = 16;
// The PC's colours as the surface stores them.
using SurfacePalette = std::array<std::uint32_t, kPaletteSize>;

// Surfaces of four bytes a pixel, as every window system gives today.
class WindowPicture {
  public:
    WindowPicture();

    const raster::ShownPage& shown() const { return shown_; }

    // Draws the page into the surface, which holds what the last draw left
    // unless it changed size or forget() was called; gives the rectangles
    // of the surface that changed.
    std::vector<SDL_Rect> draw(SDL_Surface& surface, const console::PageBytes& page,
                               raster::BlinkPhase phase);
    // What the surface holds is lost: the next draw draws it whole.
    void forget() { shown_.forget(); }

  private:
    SDL_Rect drawCell(SDL_Surface& surface, std::size_t index, console::ScreenCell cell,
                      raster::BlinkPhase phase);
    void drawWhole(SDL_Surface& surface, const console::PageBytes& page, raster::BlinkPhase phase);

    raster::IndexedImage native_;
    SurfacePalette palette_{};
    WindowLayout layout_;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    raster::ShownPage shown_;
};

}  // namespace morrowg1::window
