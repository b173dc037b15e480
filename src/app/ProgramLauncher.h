#pragma once
// Starts a separate program with an argument vector (never through a shell). The program
// starts QProcess; tests put a recorder in its place.

#include <string>
#include <vector>

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // True when the program was started; it runs on by itself.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

class QtProgramLauncher final : public ProgramLauncher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
};

// Whether the path names a regular file that this user may execute.
bool IsExecutableFile(const std::string& path);
