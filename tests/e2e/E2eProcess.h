#pragma once
// Small helpers of the multi-process tests: free loopback ports, child processes, command output.
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/room/transport/TestPorts.h"

extern char** environ;

namespace E2e
{

// An environment variable, empty when unset.
inline std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A file's whole text (empty when it cannot be read).
inline std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits, bounded, until the file holds the text.
inline bool WaitFor(const std::filesystem::path& file, const std::string& text, int seconds = 60)
{
    for (int attempt = 0; attempt < seconds * 20; ++attempt)
    {
        if (Read(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A port that was free a moment ago.
inline uint16_t FreePort(int type)
{
    return Corvid::Network::Testing::FreeTestPort(type);
}

// A child process with extra environment entries ("NAME=value"); stdout and stderr go to `output`.
class Child
{
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const std::string& output)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (_pid > 0 && !_reaped)
        {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Started() const { return _pid > 0; }
    void Signal(int signal) { ::kill(_pid, signal); }
    // The exit status once the child ends within `attempts` polls of 50 ms; -1 if it is still running.
    int Wait(int attempts)
    {
        for (int i = 0; i < attempts; ++i)
        {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid)
            {
                _reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t _pid = -1;
    bool _reaped = false;
};

// What a shell command prints on stdout.
inline std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        std::array<char, 512> buffer;
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return text;
}

inline std::filesystem::path Scratch(const std::string& name)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("e2e_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

} // namespace E2e
