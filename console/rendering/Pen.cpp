/*
 * Turns a change of colours and blink into one SGR sequence. appendPenChange has penParameters
 * build a list that starts with a reset and, when the current pen is known, a second list of
 * differences, then sends the shorter. Colours are written in the form the colour mode asks for.
 * The caller keeps track of the current pen; nothing is remembered here.
 */
#include "console/rendering/Pen.h"

#include "console/page/Palette.h"
#include "console/rendering/SequenceWriting.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

enum class Layer { Foreground, Background };

// Writes bare parameters, so the caller must already have placed any separator before them.
void appendColour(std::string& out, ColourIndex colour, Layer layer, ColourMode colourMode) {
    const bool foreground = layer == Layer::Foreground;
    switch (colourMode) {
        case ColourMode::TrueColour: {
            const Rgb rgb = paletteRgb(colour);
            out += foreground ? sequence::kSgrDirectForeground : sequence::kSgrDirectBackground;
            appendNumber(out, rgb.red);
            out += ';';
            appendNumber(out, rgb.green);
            out += ';';
            appendNumber(out, rgb.blue);
            return;
        }
        case ColourMode::Indexed256:
            out += foreground ? sequence::kSgrIndexedForeground : sequence::kSgrIndexedBackground;
            appendNumber(out, xterm256ColourOf(colour));
            return;
        case ColourMode::Standard16: {
            const unsigned ansi = ansiColourOf(colour);
            // Backgrounds use only the eight base colours: 12 becomes base + 4. As a foreground,
            // 12 takes the bright range, also at + 4.
            if (!foreground) {
                appendNumber(out, sequence::kSgrBackground + (ansi & 7));
            } else if (ansi < 8) {
                appendNumber(out, sequence::kSgrForeground + ansi);
            } else {
                appendNumber(out, sequence::kSgrBrightForeground + ansi - 8);
            }
            return;
        }
    }
}

// Writes only the separator, before all parameters but the first. A leading one would leave an
// empty parameter, which SGR reads as 0, a reset.
void appendParameter(std::string& out, bool& first) {
    if (!first) {
        out += ';';
    }
    first = false;
}

// The SGR parameters for the fields of `wanted` that differ from `from`;
// after a reset every field counts as different, blink off excepted.
std::string penParameters(const std::optional<Pen>& from, const Pen& wanted,
                          ColourMode colourMode) {
    std::string parameters;
    bool first = true;
    // The reset has to lead, since it would wipe out any colour set before it. Both colours follow
    // because it restores the terminal's own defaults, which need not be 7 on 0.
    if (!from) {
        appendParameter(parameters, first);
        appendNumber(parameters, sequence::kSgrReset);
    }
    if (!from || from->foreground != wanted.foreground) {
        appendParameter(parameters, first);
        appendColour(parameters, wanted.foreground, Layer::Foreground, colourMode);
    }
    if (!from || from->background != wanted.background) {
        appendParameter(parameters, first);
        appendColour(parameters, wanted.background, Layer::Background, colourMode);
    }
    if (from ? from->blink != wanted.blink : wanted.blink) {
        appendParameter(parameters, first);
        appendNumber(parameters, wanted.blink ? sequence::kSgrBlink : sequence::kSgrBlinkOff);
    }
    return parameters;
}

}  // namespace

// Blink follows terminalBlink, which Presenter::render sets only for
// BlinkRendering::TerminalBlink; in its other modes a blinking cell gets a pen without blink.
Pen penOf(const ShownCell& cell) {
    return Pen{foregroundOf(cell.colours), backgroundOf(cell.colours), cell.terminalBlink};
}

void appendPenChange(std::string& out, const std::optional<Pen>& current, const Pen& wanted,
                     ColourMode colourMode) {
    // An unknown pen never equals `wanted`, so it goes on to the reset. For equal pens the
    // difference would be empty, and ESC[m without parameters is itself a reset.
    if (current == wanted) {
        return;
    }
    std::string parameters = penParameters(std::nullopt, wanted, colourMode);
    if (current) {
        std::string delta = penParameters(current, wanted, colourMode);
        // With 16 colours, going from blinking 37 on 40 to steady 31 on 44 takes "31;44;25" as a
        // difference but "0;31;44" with a reset, so the reset wins by a byte.
        if (delta.size() <= parameters.size()) {
            parameters = std::move(delta);
        }
    }
    out += sequence::kControlSequenceIntroducer;
    out += parameters;
    out += sequence::kSelectGraphicRenditionFinal;
}

}  // namespace morrowg1::console
