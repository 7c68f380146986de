#pragma once

#include <cstddef>

namespace engine {

// Something that accepts typed text (a text field with the keyboard focus).
class IMEDelegate {
public:
    virtual ~IMEDelegate() = default;
    // `text` is UTF-8, `length` bytes, not zero-terminated; valid for the call only.
    virtual void insertText(const char* text, std::size_t length) = 0;
};

// Routes typed text from the window to the current receiver. The program
// installs no receiver, so typed characters normally end here. Main thread only.
class IMEDispatcher {
public:
    // The process-wide dispatcher, made on first use.
    static IMEDispatcher* sharedDispatcher();

    // Passes the text to the receiver; nothing when there is no receiver, the
    // text is null or the length is 0.
    void dispatchInsertText(const char* text, std::size_t length);

    // Not owned; the receiver clears itself (null) before it goes away.
    void setReceiver(IMEDelegate* receiver) { _receiver = receiver; }
    IMEDelegate* getReceiver() const { return _receiver; }

private:
    IMEDispatcher() = default;

    IMEDelegate* _receiver = nullptr;
};

} // namespace engine
