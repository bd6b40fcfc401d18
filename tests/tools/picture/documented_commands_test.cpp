// Every command of the picture tool that the manual, the READMEs and the
// documents in docs/ show, run as written in a folder laid out as the
// project is, with a drawing beside it: a guide whose commands fail is no
// guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/ToolRun.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileText;

const fs::path kTool = MORROWG1_PICTURE_TOOL;
const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;
const fs::path kSourceDirectory = MORROWG1_SOURCE_DIR;

constexpr std::string_view kToolName = "morrowg1-picture";
constexpr std::string_view kToolInBuild = "build/morrowg1-picture";
constexpr std::string_view kFence = "```";

std::vector<std::string> wordsOf(const std::string& command) {
    std::istringstream stream(command);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

bool isToolCommand(const std::string& text) {
    return text.starts_with(std::string(kToolInBuild) + " ");
}

// The tool's commands in a Markdown text, in order: the lines of its code
// blocks, and its inline code.
std::vector<std::string> commandsInMarkdown(const std::string& markdown) {
    std::vector<std::string> commands;
    std::istringstream lines(markdown);
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string text = trimmed(line);
        if (text.starts_with(kFence)) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock) {
            if (isToolCommand(text)) {
                commands.push_back(text);
            }
            continue;
        }
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) {
                break;
            }
            const std::string code = line.substr(open + 1, close - open - 1);
            if (isToolCommand(code)) {
                commands.push_back(code);
            }
            open = line.find('`', close + 1);
        }
    }
    return commands;
}

// The lines of the manual's EXAMPLES that are commands.
std::vector<std::string> commandsInManual(const std::string& manual) {
    std::vector<std::string> commands;
    std::istringstream lines(manual.substr(manual.find("\nEXAMPLES\n")));
    for (std::string line; std::getline(lines, line);) {
        if (trimmed(line).starts_with(std::string(kToolName) + " ")) {
            commands.push_back(trimmed(line));
        }
    }
    return commands;
}

// The project as a person has it after the build, and a drawing of theirs
// saved from an editor in three formats.
void layOutProject(const fs::path& folder) {
    fs::create_directory(folder / "build");
    fs::create_directory(folder / "art");
    for (const std::string name : {"zor1", "zor2", "zor3"}) {
        fs::copy_file(kBuildDirectory / (name + ".bin"), folder / "build" / (name + ".bin"));
        fs::copy_file(kSourceDirectory / "art" / (name + ".art"), folder / "art" / (name + ".art"));
    }
    for (const std::string drawing : {"castle.ans", "castle.xb"}) {
        const ToolOutcome made = runTool(kTool, folder, {"convert", "build/zor1.bin", drawing});
        ASSERT_EQ(made.status, 0) << made.standardError;
    }
    fs::copy_file(folder / "castle.ans", folder / "CASTLE.TXT");
}

// show needs a terminal: the picture comes up, and a key ends it.
void runShow(const fs::path& folder, const std::vector<std::string>& arguments) {
    e2e::EmulatedScreen screen;
    e2e::PtyRunOptions options;
    options.binary = kTool;
    options.workingDirectory = folder;
    options.arguments = arguments;
    e2e::PtyRun run(screen, options);
    EXPECT_TRUE(run.waitUntil([&] { return !e2e::screenBlank(screen.terminal()); }))
        << "nothing shown";
    run.sendKeys("x");
    const std::optional<e2e::ExitStatus> status = run.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still showing after a key";
    EXPECT_EQ(e2e::describe(*status), e2e::describe({true, 0}))
        << e2e::screenDump(screen.terminal());
}

void runAsWritten(const fs::path& folder, const std::string& command) {
    SCOPED_TRACE(command);
    std::vector<std::string> words = wordsOf(command);
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (!arguments.empty() && arguments[0] == "show") {
        runShow(folder, arguments);
        return;
    }
    const ToolOutcome outcome = runTool(kTool, folder, arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardError, "");
}

std::vector<std::string> manualCommands() {
    const console::TemporaryDirectory folder;
    return commandsInManual(runTool(kTool, folder.path(), {"--help"}).standardOutput);
}

struct DocumentCase {
    std::string name;
    // The commands in the order the text gives them.
    std::function<std::vector<std::string>()> commands;

    friend void PrintTo(const DocumentCase& document, std::ostream* out) { *out << document.name; }
};

// "docs/figures.md" as a case name: "DocsFigures".
std::string caseNameOf(const fs::path& document) {
    std::string name;
    bool wordStart = true;
    for (const char c : (document.parent_path() / document.stem()).string()) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// Every Markdown document of the project that names the tool: the READMEs
// and those in docs/, so that a new document's commands are run too.
std::vector<DocumentCase> documentCases() {
    std::vector<fs::path> documents;
    for (const auto& entry : fs::directory_iterator(kSourceDirectory / "docs")) {
        if (entry.path().extension() == ".md") {
            documents.push_back(fs::relative(entry.path(), kSourceDirectory));
        }
    }
    std::sort(documents.begin(), documents.end());
    documents.insert(documents.begin(), {"README.md", "art/README.md"});
    std::vector<DocumentCase> cases;
    for (const fs::path& document : documents) {
        const std::string text = fileText(kSourceDirectory / document);
        if (text.find(kToolInBuild) != std::string::npos) {
            cases.push_back({caseNameOf(document), [text] { return commandsInMarkdown(text); }});
        }
    }
    cases.push_back({"Manual", manualCommands});
    return cases;
}

class DocumentedCommandsTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentedCommandsTest, EveryCommandWorksAsWritten) {
    const std::vector<std::string> commands = GetParam().commands();
    ASSERT_FALSE(commands.empty()) << "no commands found";
    const console::TemporaryDirectory folder;
    layOutProject(folder.path());
    for (const std::string& command : commands) {
        runAsWritten(folder.path(), command);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedCommandsTest, testing::ValuesIn(documentCases()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
