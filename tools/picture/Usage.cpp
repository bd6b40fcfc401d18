/*
 * Builds the help texts of the tool as strings and prints nothing itself. One table,
 * subcommandHelp, holds the words for each subcommand; manualPage walks all of it, subcommandPage
 * picks one entry, and synopsis takes only the command lines. The format list comes from the
 * registry passed in, so it follows the formats registered there. Small helpers each make one
 * section, and the page functions put the blank lines between sections.
 */
#include "tools/picture/Usage.h"

#include <algorithm>
#include <span>
#include <vector>

#include "tools/picture/ManualText.h"

namespace morrowg1::picture {

namespace {

constexpr std::size_t kSectionIndent = 4;
constexpr std::size_t kNestedIndent = 8;
// The column where option texts start when the options stand at kNestedIndent; subcommandBody
// shifts it for other indents.
constexpr std::size_t kOptionColumn = 24;

// The views do not own their text. They point at string literals, so copies of these structs may
// outlive the table they came from.
struct Option {
    std::string_view term;
    std::string_view text;
};

struct Example {
    std::string_view command;  // without the tool's name
    std::string_view meaning;
};

// The table fills these fields by position, so their order here must match the order in
// subcommandHelp.
struct SubcommandHelp {
    Subcommand subcommand;
    std::string_view summary;   // for NAME
    std::string_view synopsis;  // after the tool's name
    std::vector<std::string_view> paragraphs;
    std::vector<Option> options;
    std::vector<Example> examples;
};

// Shared by convert, show and png, so that the three describe it in the same words.
constexpr Option kFromOption{"--from FORMAT",
                             "read the input in this format, whatever its name says"};

// Every subcommand needs an entry, since helpOf does not handle a missing one, and the order here
// is the order in the synopsis, the manual and its examples. The limits in the text are plain
// words, not taken from constants, so they must be changed by hand with the code they describe.
// The PNG limit is worked out from 80 columns of 9 by 16 pixels: a row takes 11520 pixels, and
// 134217728 / 11520 is a little over 11650 rows.
std::vector<SubcommandHelp> subcommandHelp() {
    return {
        {Subcommand::convert,
         "turn a picture from one format into another",
         "convert [--from FORMAT] [--to FORMAT] IN OUT",
         {"Reads the picture IN and writes it to OUT. Each file's format follows its name (see "
          "FORMATS) unless --from or --to names it.",
          "ANSI art, raw dumps and XBin hold pictures of any size, and a picture read from one "
          "keeps its SAUCE record when written to another. PNG draws the whole picture in its own "
          "font and colours. The screen image and the source hold one 80~x~25 page: a larger "
          "picture is cut to its first 80 columns and 25 rows, a smaller one is padded with black "
          "spaces, bright backgrounds (iCE colours) become their dark colours, as the PC shows "
          "them with blink on, since the page's bit 7 means blink, and colours beyond the PC's "
          "16 the nearest of them; each of these with a warning, as for any format that cannot "
          "hold what the picture has."},
         {kFromOption, {"--to FORMAT", "write OUT in this format, whatever its name says"}},
         {{"convert castle.ans zor1.bin",
           "Turns ANSI art drawn in an editor into the screen image that morrowg1 shows first."},
          {"convert zor1.bin zor1.art",
           "Turns a screen image into source that a text editor can "
           "change, and that the build turns back into the image."},
          {"convert --to bin zor1.bin dump.bin",
           "Writes the page alone, as a raw screen dump, without the screen image's header."},
          {"convert --from ans CASTLE.TXT castle.xb",
           "Reads ANSI art whose name does not say so and writes it as XBin."}}},
        {Subcommand::show,
         "show a picture on the terminal",
         "show [--from FORMAT] FILE",
         {"Shows the picture in FILE on the terminal as morrowg1 shows its pictures, blinking "
          "cells blinking, an 80~x~25 page at a time; then clears the screen. A picture that "
          "fits the page goes at any key. A longer or wider one scrolls and pans: Up and Down "
          "a row, Page Up and Page Down (or space) a page, Left and Right half a page across, "
          "Home to the top-left corner, End to the bottom; q or Esc leaves. The page shows what "
          "convert would keep of its cells, and the warnings follow once the screen is the "
          "shell's again. Standard output must be the terminal."},
         {kFromOption},
         {{"show castle.ans", "Shows the picture as the intro would, without running the intro."}}},
        {Subcommand::png,
         "draw a picture into a PNG file",
         "png [OPTION]... IN OUT",
         {"Draws the whole picture in IN, every row and column, into the PNG file OUT as the "
          "PC's VGA showed it in colour text mode: its own 8~x~16 glyphs and its 16 colours, "
          "9~x~16 pixels a cell. A picture that carries a font (XBin) is drawn in it, one whose "
          "SAUCE record names IBM EGA, IBM VGA50 or IBM EGA43 in the PC's 8~x~14 or 8~x~8 "
          "glyphs; a palette it carries, bright backgrounds (iCE colours) and exact 24-bit "
          "colours are drawn as they are. A picture with blinking cells becomes an animated PNG "
          "that blinks at the terminal's rate; a viewer without animation shows its first "
          "picture, with the glyphs shown. A PNG of more than 134217728 pixels (11650 rows of 80 "
          "columns at 9~x~16) is refused. convert writes the same file as png without "
          "options."},
         {kFromOption,
          {"--spacing 8|9",
           "letter spacing in pixels. With 9, the VGA's, the ninth pixel column repeats the "
           "eighth for the line-drawing codes 0xC0-0xDF only, so that their lines join; 8 gives "
           "640~x~400. By default, the spacing that the picture's SAUCE record asks for, else 8 "
           "for a "
           "picture that carries its own font or an XBin's record, as XBin's fonts are drawn for "
           "8, else 9"},
          {"--scale N", "every pixel N times across and down, N from 1 to 8"},
          {"--aspect",
           "rows repeated, each once or twice and evenly spread, so that the pixels have the "
           "shape the PC's monitor gave them, an 80~x~25 page 4:3, in the EGA's fonts too; no "
           "pixel is blended. Also "
           "where the picture's SAUCE record says it was made for the PC's screen (aspect ratio "
           "bits 01)"},
          {"--still", "one picture, the glyphs shown, even where cells blink"}},
         {{"png --scale 2 --aspect zor1.bin zor1.png",
           "Draws the title picture twice the size, at the PC's 4:3, for a web page."}}},
        {Subcommand::check,
         "say what a file is and whether morrowg1 loads it",
         "check FILE",
         {"Says on standard output what FILE is: its format, by its name or else its content, its "
          "size, and its SAUCE record. For a screen image file, whether morrowg1 loads it and "
          "what is odd about it: a short file, a length other than 4000, a marker other than "
          "0xFD, blinking cells. For any other file, what morrowg1 would make of its bytes, and "
          "the convert command that makes a screen image of it. The exit status is 0 when FILE "
          "is a screen image that morrowg1 loads."},
         {},
         {{"check zor1.bin",
           "Says whether morrowg1 will show the file, and what is odd about it."}}},
    };
}

// ".ans, .asc and .nfo are ans".
std::string extensionsOf(const PictureFormat& format) {
    std::string text = format.extension;
    for (std::size_t index = 0; index < format.otherExtensions.size(); ++index) {
        // The last extension is joined with "and", the ones before it with commas; with no others
        // the loop does not run.
        text += (index + 1 == format.otherExtensions.size() ? " and " : ", ") +
                format.otherExtensions[index];
    }
    // The verb agrees with the number of extensions: a format with just one reads ".xb is xb".
    return text + (format.otherExtensions.empty() ? " is " : " are ") + format.name;
}

// The result refers into `all`, so the caller must keep the vector for as long as it uses the
// entry. The search result is used without a test for the end, so the subcommand must be in the
// table.
const SubcommandHelp& helpOf(const std::vector<SubcommandHelp>& all, Subcommand subcommand) {
    return *std::find_if(all.begin(), all.end(),
                         [&](const SubcommandHelp& help) { return help.subcommand == subcommand; });
}

// Ends the line but adds no blank one; the space between sections is up to the callers.
std::string heading(std::string_view name) {
    return std::string(name) + '\n';
}

std::string synopsisLine(const SubcommandHelp& help) {
    return std::string(kSectionIndent, ' ') + kToolName + ' ' + std::string(help.synopsis) + '\n';
}

// Shared by the full manual and the short synopsis. The --help and --version lines belong to no
// table entry, so they are added by hand after the others.
std::string toolSynopsis(const std::vector<SubcommandHelp>& all) {
    std::string text = heading("SYNOPSIS");
    for (const SubcommandHelp& help : all) {
        text += synopsisLine(help);
    }
    text += std::string(kSectionIndent, ' ') + kToolName + " [SUBCOMMAND] --help\n";
    text += std::string(kSectionIndent, ' ') + kToolName + " --version\n";
    return text;
}

// The subcommand's paragraphs and options, `indent` spaces in.
std::string subcommandBody(const SubcommandHelp& help, std::size_t indent) {
    std::string text;
    for (const std::string_view paragraph : help.paragraphs) {
        // The separator goes before each paragraph but the first, so the body does not open with a
        // blank line.
        if (!text.empty()) {
            text += '\n';
        }
        text += filledParagraph(paragraph, indent);
    }
    // check has no options, and without this test its body would end in a stray line break.
    if (!help.options.empty()) {
        text += '\n';
    }
    // The texts keep the same distance from their terms at either indent: at 8 they start in
    // column 8 + 24 - 8 = 24, at 4 in column 20.
    for (const Option& option : help.options) {
        text +=
            definition(option.term, option.text, indent, indent + kOptionColumn - kNestedIndent);
    }
    return text;
}

// Takes a span so that it serves both one entry's examples and the list gathered for the manual.
// The command is added as it stands, not filled, so that it stays on one line and can be copied;
// only its meaning is wrapped.
std::string examples(std::span<const Example> list) {
    std::string text = heading("EXAMPLES");
    for (const Example& example : list) {
        text += std::string(kSectionIndent, ' ') + kToolName + ' ' + std::string(example.command) +
                '\n';
        text += filledParagraph(example.meaning, kNestedIndent);
    }
    return text;
}

std::string formatsSection(const FormatRegistry& formats) {
    // A first pass finds the longest name, so that all the descriptions can start in one column.
    // With a longest name of 4 characters that is 4 + 4 + 2 = 10, which leaves two spaces after
    // it.
    std::size_t widest = 0;
    for (const PictureFormat& format : formats.formats()) {
        widest = std::max(widest, format.name.size());
    }
    std::string text = heading("FORMATS");
    for (const PictureFormat& format : formats.formats()) {
        std::string description = format.description;
        // A format that lacks its reader or its writer is marked as such; one with both gets no
        // remark.
        if (!format.read) {
            description += " (written only)";
        } else if (!format.write) {
            description += " (read only)";
        }
        text += definition(format.name, description, kSectionIndent, kSectionIndent + widest + 2);
    }
    std::string byName;
    for (const PictureFormat& format : formats.formats()) {
        // A format without an extension cannot be chosen by a file's name, so it appears in the
        // list above but not in this sentence.
        if (!format.extension.empty()) {
            // The comma depends on what has been gathered, not on the position in the loop, so a
            // skipped format at the start leaves no stray comma.
            byName += (byName.empty() ? "" : ", ") + extensionsOf(format);
        }
    }
    text += '\n';
    // The list is joined into the sentence before filling, so that the lines wrap as one paragraph
    // however many formats there are.
    text += filledParagraph(
        "Unless --from or --to names it, a file's format follows its name: " + byName +
            ", in upper or lower case. A .bin is read by its content, as a screen image when its "
            "header says so and as a raw dump otherwise, and is written as a screen image unless "
            "--to bin.",
        kSectionIndent);
    text += '\n';
    text += filledParagraph(
        "A SAUCE record at the end of an ANSI art, raw dump or XBin file is read: the picture's "
        "width and lines, the iCE flag (bit 7 a bright background rather than blink), the letter "
        "spacing and the font name. Its text fields are read as code page 437, and NULs or stray "
        "bytes in them do no harm.",
        kSectionIndent);
    return text;
}

// The numbers are written out here rather than taken from the exit constants the commands return,
// so a change to those must be repeated in this text.
std::string exitStatus() {
    return heading("EXIT STATUS") +
           definition("0", "done; for check, the file is a screen image that morrowg1 loads",
                      kSectionIndent, kNestedIndent) +
           definition("1",
                      "a file could not be read, understood or written; for check, the file is "
                      "no such screen image",
                      kSectionIndent, kNestedIndent) +
           definition("2", "the command line makes no sense", kSectionIndent, kNestedIndent);
}

// Used by the full manual only; a subcommand's page puts that subcommand's own paragraphs under
// the same heading. File names and the size limit are fixed text here.
std::string toolDescription() {
    return heading("DESCRIPTION") +
           filledParagraph(
               "morrowg1 shows three pictures, zor1.bin, zor2.bin and zor3.bin, from the folder "
               "it runs in. Each is a screen image file: a 7-byte header, then the 80~x~25 text "
               "page of a PC in colour text mode, a character and an attribute byte for each "
               "cell. This tool turns pictures drawn in the ANSI art scene's editors (PabloDraw, "
               "Moebius, icy_draw) into such files and back, shows them on the terminal, draws "
               "them as PNG files, and checks them.",
               kSectionIndent) +
           '\n' +
           filledParagraph(
               "Errors and warnings go to standard error, one line each, naming the file they "
               "are about. Inputs are files: a FIFO or a device is refused, and so is a file "
               "larger than 64 MiB. An output file is written beside it without a name, or "
               "under a short temporary one, and put in its place only once it is whole, so a "
               "failure or a signal leaves no part of it behind, and an earlier file of that "
               "name as it was, whose mode the new one keeps. A file with other hard links is "
               "written where it is, so that every name shows the new picture. A symbolic link "
               "stays, and the file it names, even one not there yet, is written; a FIFO or a "
               "device is written into, and a FIFO that nothing reads is refused.",
               kSectionIndent);
}

}  // namespace

std::string manualPage(const FormatRegistry& formats) {
    // Kept in a local for the whole function, because the loop and toolSynopsis both work on
    // references into it.
    const std::vector<SubcommandHelp> all = subcommandHelp();
    std::string page = heading("NAME") + "    " + kToolName +
                       " - convert, show, draw and check text-mode pictures\n\n";
    page += toolSynopsis(all) + '\n';
    page += toolDescription() + '\n';
    page += heading("SUBCOMMANDS");
    // Examples are gathered while the bodies are written and printed in one section at the end, in
    // table order, instead of under each subcommand.
    std::vector<Example> allExamples;
    for (const SubcommandHelp& help : all) {
        page += std::string(kSectionIndent, ' ') + std::string(help.synopsis) + '\n';
        // The bodies are nested under their synopsis lines, so they stand 8 in, not 4.
        page += subcommandBody(help, kNestedIndent) + '\n';
        allExamples.insert(allExamples.end(), help.examples.begin(), help.examples.end());
    }
    page += formatsSection(formats) + '\n';
    page += exitStatus() + '\n';
    page += examples(allExamples);
    return page;
}

std::string subcommandPage(Subcommand subcommand, const FormatRegistry& formats) {
    const std::vector<SubcommandHelp> all = subcommandHelp();
    // Refers into `all`, which therefore has to be a named local: a reference into a temporary
    // table would be left dangling.
    const SubcommandHelp& help = helpOf(all, subcommand);
    std::string page = heading("NAME") + "    " + kToolName + ' ' +
                       std::string(nameOf(subcommand)) + " - " + std::string(help.summary) + "\n\n";
    page += heading("SYNOPSIS") + synopsisLine(help) + '\n';
    // Here the body stands directly under a section heading, so it takes the smaller indent and
    // its option texts start in column 20.
    page += heading("DESCRIPTION") + subcommandBody(help, kSectionIndent) + '\n';
    // check takes no --from or --to, so its page goes without the list of formats.
    if (subcommand != Subcommand::check) {
        page += formatsSection(formats) + '\n';
    }
    page += exitStatus() + '\n';
    // Only this subcommand's examples, unlike the manual, which shows those of all.
    page += examples(help.examples);
    page += '\n';
    page += heading("SEE ALSO") + "    " + kToolName + " --help, the whole manual\n";
    return page;
}

std::string versionLine() {
    return std::string(kToolName) + ' ' + MORROWG1_VERSION + '\n';
}

// The short form: the command lines and a pointer to the manual, without needing the format
// registry.
std::string synopsis() {
    return toolSynopsis(subcommandHelp()) + "Try '" + kToolName + " --help' for more.\n";
}

// Adds no line end, so the result can still go into a longer message. With a subcommand the
// pointer names that subcommand's page, as in "(see TOOL show --help)" with the tool's name for
// TOOL; without one it names the whole manual.
std::string withHelpPointer(std::string_view message, std::optional<Subcommand> subcommand) {
    std::string pointer = kToolName;
    if (subcommand) {
        pointer += ' ';
        pointer += nameOf(*subcommand);
    }
    return std::string(message) + " (see " + pointer + " --help)";
}

}  // namespace morrowg1::picture
