/*
 * Starts a program as a child process in a temporary folder of its own and returns its exit
 * status, its screen bytes and the path of its drive folder. The typed lines go through a file
 * that becomes standard input, and standard output goes to a second file, which is read only after
 * the child has ended.
 */
#include "program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kintest {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& lines,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
    // The process id and this counter together name the folder, so runs within one process and in
    // parallel processes stay apart.
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("kinrun-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir / "drive-b");
    {
        // The inner scope closes the stream, so all typed lines are written out before the child
        // opens the file.
        std::ofstream input(dir / "typed.txt", std::ios::binary);
        for (const std::string& line : lines) input << line << '\n';
    }
    ProgramRun run;
    run.drive = dir / "drive-b";
    std::string drive = run.drive.string();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = open((dir / "typed.txt").c_str(), O_RDONLY);
        int out = open((dir / "screen.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("CALC_PAUSE", "0", 1);
        setenv("CALC_ENCODING", "cp866", 1);
        setenv("PC_DRIVE_B", drive.c_str(), 1);
        // Set last and with overwriting on, so a caller's value replaces any of the three defaults
        // above.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // The folder has already changed, so a relative program path is resolved from the new
        // folder; execl does not search PATH.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number: signal 11 becomes 139.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.screen = ReadFile(dir / "screen.out");
    return run;
}

}  // namespace kintest
