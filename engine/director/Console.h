#pragma once

#include "engine/foundation/Ref.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The debug console's table of text commands for inspecting and steering the
// engine from a client connection. This program never opens a listening
// socket or accepts a client, so no command ever arrives: the console holds
// its table, ignores log lines unless "debugmsg on" was given, and is
// destroyed with the director. Commands reply on the client descriptor they
// are given; work on engine objects is posted to the main thread through the
// director's scheduler. Every command but "exit" ends its reply with the
// prompt, which is posted after the command's own work.
class Console : public Ref {
public:
    struct Command {
        std::string name;
        std::string help;
        // (client descriptor, argument text after the name, trimmed)
        std::function<void(int, const std::string&)> callback;
    };

    // Builds the command table.
    Console();
    // Stops the listener thread when one runs.
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Queues the text for clients when debug strings are on; otherwise nothing.
    void log(const char* text);

    // Ordered by name.
    const std::map<std::string, Command>& getCommands() const { return _commands; }
    bool isSendDebugStrings() const { return _sendDebugStrings; }
    std::vector<std::string> takePendingDebugStrings();

private:
    void createCommands();
    void addCommand(const std::string& name, const std::string& help,
        std::function<void(int, const std::string&)> callback);

    void commandConfig(int fd, const std::string& args);
    void commandDebugMsg(int fd, const std::string& args);
    void commandExit(int fd, const std::string& args);
    void commandFileUtils(int fd, const std::string& args);
    void commandFps(int fd, const std::string& args);
    void commandHelp(int fd, const std::string& args);
    void commandProjection(int fd, const std::string& args);
    void commandResolution(int fd, const std::string& args);
    void commandSceneGraph(int fd, const std::string& args);
    void commandTexture(int fd, const std::string& args);
    void commandDirector(int fd, const std::string& args);
    void commandTouch(int fd, const std::string& args);
    void commandUpload(int fd, const std::string& args);
    void commandVersion(int fd, const std::string& args);

    // Writes the whole text (or stops at the first error).
    static void sendText(int fd, const std::string& text);
    // "> " and a zero byte.
    static void sendPrompt(int fd);
    static void postToMainThread(std::function<void()> work);

    int _listenfd = -1;
    std::vector<int> _fds;
    std::thread _thread;
    bool _running = false;
    bool _endThread = false;
    std::string _writablePath;
    std::map<std::string, Command> _commands;
    bool _sendDebugStrings = false;
    std::mutex _debugStringsMutex;
    std::vector<std::string> _debugStrings;
    int _touchId = 0;
};

} // namespace engine
