/*
 * Starts a program in a chosen folder with its output sent to files, and collects the result.
 * runTool makes those files in a temporary folder of its own, starts the child through startTool,
 * waits for it and then reads the files back. startTool returns without waiting, so its caller has
 * to reap the child.
 */
#include "tests/tools/picture/ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/TemporaryDirectory.h"

extern char** environ;

namespace morrowg1::picture {

using console::fileText;

ToolOutcome runTool(const std::filesystem::path& binary, const std::filesystem::path& folder,
                    const std::vector<std::string>& arguments) {
    // The streams go to files outside the folder, which the test inspects.
    const console::TemporaryDirectory streams;
    const ToolStreams files{streams.path() / "stdout", streams.path() / "stderr"};
    const pid_t child = startTool(binary, folder, arguments, files);
    int waitStatus = 0;
    // A signal caught by the test process can interrupt the wait, which is then taken up again.
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    ToolOutcome outcome;
    outcome.exited = WIFEXITED(waitStatus);
    outcome.status = outcome.exited ? WEXITSTATUS(waitStatus) : WTERMSIG(waitStatus);
    outcome.standardOutput = fileText(files.output);
    outcome.standardError = fileText(files.error);
    return outcome;
}

pid_t startTool(const std::filesystem::path& binary, const std::filesystem::path& folder,
                const std::vector<std::string>& arguments, const ToolStreams& streams) {
    std::vector<std::string> words{binary.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change or go away before the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.error.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added: relative stream paths are opened from the test's own
    // folder, while a relative binary path is looked up from the new one.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + binary.string());
    }
    return child;
}

}  // namespace morrowg1::picture
